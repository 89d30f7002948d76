/*
 * Gives a test its own folder on disk and fills it on request: File and Folder take paths relative
 * to it, create the parents they need and return the full path. The folder lives as long as the
 * object.
 */
#pragma once

#include <filesystem>
#include <fstream>
#include <random>
#include <stdexcept>
#include <string>
#include <system_error>

#include "paths/PathText.h"

namespace quarzel::paths::testing {

// A fresh folder under the system's temp folder, removed with everything in it at the end.
class TempDir {
 public:
  TempDir() {
    std::random_device random;
    const auto base = std::filesystem::temp_directory_path();
    for (int attempt = 0; attempt < 100; ++attempt) {
      m_path = base / ("quarzel-paths-" + std::to_string(random()));
      // False means that the name is already taken, so another number is tried; other errors
      // throw.
      if (std::filesystem::create_directory(m_path)) return;
    }
    throw std::runtime_error("no temp folder could be made");
  }
  ~TempDir() {
    // With an error code remove_all does not throw, which a destructor must not do.
    std::error_code ignored;
    std::filesystem::remove_all(m_path, ignored);
  }
  // Two copies would both remove the same folder.
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::filesystem::path& path() const { return m_path; }
  // The folder as UTF-8 text without a trailing separator.
  std::string text() const { return Utf8FromPath(m_path); }

  std::filesystem::path File(const std::string& relative) const {
    const auto file = m_path / PathFromUtf8(relative);
    if (file.parent_path() != m_path) std::filesystem::create_directories(file.parent_path());
    // The temporary stream is closed at the end of this statement, so the file is complete on
    // return.
    std::ofstream(file) << "x";
    return file;
  }
  std::filesystem::path Folder(const std::string& relative) const {
    const auto folder = m_path / PathFromUtf8(relative);
    std::filesystem::create_directories(folder);
    return folder;
  }

 private:
  std::filesystem::path m_path;
};

}  // namespace quarzel::paths::testing
