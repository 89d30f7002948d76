#pragma once

#include <cstdint>
#include <filesystem>
#include <string_view>

namespace quarzel::localisation {

// The largest file setlang takes as a language file. Real ones hold about a kilobyte; one far
// larger (a stray file named *.lang) would be read 40 times over and freeze the start.
inline constexpr std::uintmax_t kMaxLanguageFileSize = 1024 * 1024;

// The file of a language: programFolder/lang/<name>.lang. Where the file system tells letter
// case apart the name is still matched without regard to it, as on Windows: the exact name
// first, else the first (by name order) file of the folder whose name matches ignoring case.
// When neither exists the exact path is returned, whose lookups then give the defaults.
std::filesystem::path LanguageFilePath(const std::filesystem::path& programFolder,
                                       std::string_view languageName);

}  // namespace quarzel::localisation
