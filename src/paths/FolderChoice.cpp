/*
 * Decides where the folder chooser opens and how a confirmed path is spelled, working on paths
 * alone without any widget.
 */
#include "paths/FolderChoice.h"

#include <system_error>

#include "common/Text.h"

namespace quarzel::paths {
namespace {

bool IsExistingDirectory(const std::filesystem::path& path) {
  std::error_code error;
  // With the error code a folder that cannot be examined counts as missing instead of throwing.
  return !path.empty() && std::filesystem::is_directory(path, error);
}

// "/home/k/../m/" becomes "/home/m/" by normalising and then "/home/m".
std::filesystem::path Tidy(const std::filesystem::path& path) {
  std::error_code error;
  std::filesystem::path absolute = std::filesystem::absolute(path, error);
  if (error) absolute = path;
  absolute = absolute.lexically_normal();
  // "/home/k/" normalises to "/home/k/": drop the empty last part, keep the root itself.
  if (!absolute.has_filename() && absolute.has_relative_path()) absolute = absolute.parent_path();
  return absolute;
}

}  // namespace

std::filesystem::path ChooserStartFolder(const std::string& startFolder,
                                         const std::filesystem::path& home) {
  const std::filesystem::path start = PathFromUtf8(startFolder);
  if (IsExistingDirectory(start)) return Tidy(start);
  if (IsExistingDirectory(home)) return Tidy(home);
  return std::filesystem::path("/");
}

std::string ChosenFolderText(const std::string& folderPath) {
  // Stopping at one character keeps the root: "//" becomes "/", "/a//" becomes "/a", and an empty
  // text stays empty.
  std::string text = folderPath;
  while (text.size() > 1 && text.back() == '/') text.pop_back();
  return text;
}

}  // namespace quarzel::paths
