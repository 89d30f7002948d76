#include "script/EncodingMessages.h"

#include <cstdio>

namespace quarzel::script {

std::size_t Utf8SequenceLength(std::string_view text, std::size_t pos) {
  if (pos >= text.size()) return 0;
  const auto lead = static_cast<unsigned char>(text[pos]);
  std::size_t length = 0;
  char32_t code = 0;
  if (lead < 0x80) return 1;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
    code = lead & 0x1F;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    code = lead & 0x0F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    code = lead & 0x07;
  } else {
    return 0;
  }
  if (pos + length > text.size()) return 0;
  for (std::size_t i = 1; i < length; ++i) {
    const auto c = static_cast<unsigned char>(text[pos + i]);
    if ((c & 0xC0) != 0x80) return 0;
    code = (code << 6) | (c & 0x3F);
  }
  // Overlong forms, surrogates and values past U+10FFFF are not UTF-8.
  const char32_t least[] = {0, 0, 0x80, 0x800, 0x10000};
  if (code < least[length] || (code >= 0xD800 && code <= 0xDFFF) || code > 0x10FFFF) return 0;
  return length;
}

namespace {

char32_t CodePoint(std::string_view character) {
  const auto lead = static_cast<unsigned char>(character.front());
  if (character.size() == 1) return lead;
  const unsigned char masks[] = {0, 0, 0x1F, 0x0F, 0x07};
  char32_t code = lead & masks[character.size()];
  for (std::size_t i = 1; i < character.size(); ++i)
    code = (code << 6) | (static_cast<unsigned char>(character[i]) & 0x3F);
  return code;
}

}  // namespace

Message UnrepresentableMessage(std::string_view character, unsigned codePage) {
  char code[16];
  std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(CodePoint(character)));
  return {"unrepresentable",
          "The build needs the character \"%1\" (%2), which the command interpreter cannot "
          "read: it reads build.bat in code page %3. Rename the map or folder whose name holds "
          "it, or take it out of the compile options, then build again.",
          {std::string(character), code, std::to_string(codePage)}};
}

Message InvalidTextMessage() {
  return {"invalidtext",
          "A map name, folder name or compile option holds bytes that are not valid text, so "
          "build.bat cannot be written. Rename the map or folder, or retype the compile "
          "options, then build again.",
          {}};
}

}  // namespace quarzel::script
