/*
 * Asks Windows for the short form of UTF-8 paths, directly at each call.
 */
#include "script/Build.h"
#include "script/Platform.h"
#include "script/Win32Text.h"

namespace quarzel::script {

std::string ShortPath(const std::string& path) {
  if (path.empty()) return {};
  const std::wstring wide = WideFromUtf8(path);
  std::wstring buffer(MAX_PATH, L'\0');
  for (;;) {
    const DWORD n =
        GetShortPathNameW(wide.c_str(), buffer.data(), static_cast<DWORD>(buffer.size()));
    // Zero means failure, for instance for a path that does not exist; callers see an empty
    // string.
    if (n == 0) return {};
    // Too small: n is the size needed, terminator included; ask again with that much.
    if (n >= buffer.size()) {
      buffer.assign(n, L'\0');
      continue;
    }
    buffer.resize(n);
    return Utf8FromWide(buffer);
  }
}

// Nothing is kept between calls here, so there is nothing to learn ahead.
void LearnShortNames(const BuildInputs&, const ScriptRunner&) {}

// Answers keep the order of the paths, failed ones as empty strings: WriteScript picks them by
// position.
std::vector<std::string> ShortPaths(const std::vector<std::string>& paths) {
  std::vector<std::string> result;
  result.reserve(paths.size());
  for (const std::string& path : paths) result.push_back(ShortPath(path));
  return result;
}

}  // namespace quarzel::script
