#pragma once

#include <string>
#include <string_view>

namespace quarzel::paths {

// UTF-8 <-> UTF-16 for the wide-character Win32 calls (Windows builds only).
std::wstring Widen(std::string_view utf8);
std::string Narrow(std::wstring_view wide);

}  // namespace quarzel::paths
