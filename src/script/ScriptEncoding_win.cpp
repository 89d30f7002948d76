#include "common/TextCase.h"
#include "script/EncodingMessages.h"
#include "script/Platform.h"
#include "script/Win32Text.h"

namespace quarzel::script {

namespace {

// The bytes of wide text in the OEM code page; false when a character had to be replaced.
bool ToOem(std::wstring_view wide, std::string& bytes) {
  BOOL usedDefault = FALSE;
  const int size =
      WideCharToMultiByte(CP_OEMCP, WC_NO_BEST_FIT_CHARS, wide.data(),
                          static_cast<int>(wide.size()), nullptr, 0, nullptr, &usedDefault);
  if (size <= 0 || usedDefault) return false;
  bytes.assign(static_cast<std::size_t>(size), '\0');
  WideCharToMultiByte(CP_OEMCP, WC_NO_BEST_FIT_CHARS, wide.data(), static_cast<int>(wide.size()),
                      bytes.data(), size, nullptr, &usedDefault);
  return !usedDefault;
}

}  // namespace

unsigned ScriptCodePage() { return GetOEMCP(); }

EncodedText EncodeForScript(std::string_view utf8) {
  EncodedText result;
  if (utf8.empty()) return result;
  for (std::size_t pos = 0; pos < utf8.size();) {
    const std::size_t length = DecodeUtf8(utf8, pos);
    if (length == 0) {
      result.error = InvalidTextMessage();
      return result;
    }
    pos += length;
  }
  const std::wstring wide = WideFromUtf8(utf8);
  if (ToOem(wide, result.bytes)) return result;

  // Find the character that has no place in the code page, for the message.
  result.bytes.clear();
  for (std::size_t pos = 0; pos < utf8.size();) {
    const std::size_t length = DecodeUtf8(utf8, pos);
    const std::string_view character = utf8.substr(pos, length);
    std::string ignored;
    if (!ToOem(WideFromUtf8(character), ignored)) {
      result.error = UnrepresentableMessage(character, ScriptCodePage());
      return result;
    }
    pos += length;
  }
  result.error = UnrepresentableMessage(utf8.substr(0, DecodeUtf8(utf8, 0)), ScriptCodePage());
  return result;
}

}  // namespace quarzel::script
