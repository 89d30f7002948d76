#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace quarzel {

// The program's text is UTF-8 on every platform; std::filesystem's narrow forms would use the
// ANSI code page on Windows instead.
inline std::string PathToUtf8(const std::filesystem::path& path) {
  const std::u8string text = path.u8string();
  return std::string(text.begin(), text.end());
}

inline std::filesystem::path PathFromUtf8(std::string_view text) {
  return std::filesystem::path(std::u8string(text.begin(), text.end()));
}

}  // namespace quarzel
