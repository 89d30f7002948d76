#pragma once

#include <filesystem>
#include <string_view>

namespace quarzel::localisation {

// The file of a language: programFolder/lang/<name>.lang. Where the file system tells letter
// case apart the name is still matched without regard to it, as on Windows: the exact name
// first, else the first (by name order) file of the folder whose name matches ignoring case.
// When neither exists the exact path is returned, whose lookups then give the defaults.
std::filesystem::path LanguageFilePath(const std::filesystem::path& programFolder,
                                       std::string_view languageName);

}  // namespace quarzel::localisation
