#pragma once

#include <filesystem>
#include <string>

namespace quarzel::paths {

// The decisions of the Qt folder chooser, apart from the dialog.

// The folder the chooser opens at: the start folder when it names an existing directory
// (made absolute, without a trailing separator), otherwise the home folder when that exists,
// otherwise the root. A Windows start such as "c:\" names no folder here and opens at home.
std::filesystem::path ChooserStartFolder(const std::string& startFolder,
                                         const std::filesystem::path& home);

// The text the chooser returns for a confirmed folder path: "/" for the root, any other
// folder without a trailing "/".
std::string ChosenFolderText(const std::string& folderPath);

}  // namespace quarzel::paths
