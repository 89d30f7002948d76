#pragma once

namespace quarzel {

// What the program puts after a directory: "\" on Windows; "/" elsewhere, where a directory
// reads naturally with it.
#ifdef _WIN32
inline constexpr char kDirectorySeparator = '\\';
#else
inline constexpr char kDirectorySeparator = '/';
#endif

// Whether a character ends a directory in a path: "\" on Windows; "/" or "\" elsewhere, since a
// folder typed the Windows way or restored from Windows settings still ends there.
constexpr bool IsDirectorySeparator(char c) {
#ifdef _WIN32
  return c == '\\';
#else
  return c == '/' || c == '\\';
#endif
}

}  // namespace quarzel
