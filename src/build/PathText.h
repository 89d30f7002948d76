#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace quarzel::build {

// A path as UTF-8 text, and back; on Windows the narrow std::filesystem forms would use the ANSI
// code page instead.
inline std::string PathToUtf8(const std::filesystem::path& path) {
  const std::u8string text = path.u8string();
  return std::string(text.begin(), text.end());
}

inline std::filesystem::path PathFromUtf8(std::string_view text) {
  return std::filesystem::path(std::u8string(text.begin(), text.end()));
}

}  // namespace quarzel::build
