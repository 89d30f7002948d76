#pragma once

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <stdexcept>
#include <string>
#include <string_view>
#include <system_error>

#include "common/Text.h"

namespace quarzel::test {

// A fresh folder under the system's temporary folder, removed with everything in it at the end.
class TempDir {
 public:
  explicit TempDir(const std::string& stem = "quarzel") {
    std::random_device random;
    const auto base = std::filesystem::temp_directory_path();
    for (int attempt = 0; attempt < 100; ++attempt) {
      m_path = base / (stem + "-" + std::to_string(random()));
      if (std::filesystem::create_directory(m_path)) return;
    }
    throw std::runtime_error("no temporary folder could be made");
  }
  ~TempDir() {
    std::error_code ignored;
    std::filesystem::remove_all(m_path, ignored);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::filesystem::path& path() const { return m_path; }
  std::filesystem::path operator/(const std::filesystem::path& name) const { return m_path / name; }
  // The folder as UTF-8 text without a trailing separator.
  std::string text() const { return PathToUtf8(m_path); }

  // Writes bytes exactly as given to a file under this folder (relative path in UTF-8),
  // creating its parents.
  std::filesystem::path Write(std::string_view relative, std::string_view bytes) const {
    const auto file = m_path / PathFromUtf8(relative);
    std::filesystem::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return file;
  }
  // A small file under this folder, its parents created.
  std::filesystem::path File(std::string_view relative) const { return Write(relative, "x"); }
  std::filesystem::path Folder(std::string_view relative) const {
    const auto folder = m_path / PathFromUtf8(relative);
    std::filesystem::create_directories(folder);
    return folder;
  }

 private:
  std::filesystem::path m_path;
};

inline std::string ReadBytes(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void WriteBytes(const std::filesystem::path& file, const std::string& bytes) {
  std::ofstream(file, std::ios::binary) << bytes;
}

}  // namespace quarzel::test
