/*
 * Converts ANSI text to UTF-8 by way of UTF-16, the form MultiByteToWideChar produces.
 */
#include "localisation/LanguageText.h"

#include <windows.h>

#include <climits>
#include <string>

#include "common/WideText.h"

namespace quarzel::localisation {

std::string DecodeAnsi(std::string_view bytes) {
  if (bytes.empty() || bytes.size() > static_cast<std::size_t>(INT_MAX)) return {};
  const int inLength = static_cast<int>(bytes.size());
  // Without an output buffer the call only returns the length needed. As the input length is
  // explicit, no terminator is counted.
  const int wideLength = MultiByteToWideChar(CP_ACP, 0, bytes.data(), inLength, nullptr, 0);
  if (wideLength <= 0) return {};
  std::wstring wide(static_cast<std::size_t>(wideLength), L'\0');
  MultiByteToWideChar(CP_ACP, 0, bytes.data(), inLength, wide.data(), wideLength);
  return Utf8FromWide(wide);
}

}  // namespace quarzel::localisation
