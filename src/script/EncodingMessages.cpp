/*
 * Builds the messages for text that cannot go into build.bat, each from a fixed id, an English
 * template and the arguments for its numbered markers.
 */
#include "script/EncodingMessages.h"

#include <cstdio>

#include "common/TextCase.h"

namespace quarzel::script {

Message UnrepresentableMessage(std::string_view character, unsigned codePage) {
  char32_t codePoint = 0;
  DecodeUtf8(character, 0, &codePoint);
  char code[16];
  // Pads to at least four hex digits, so é gives U+00E9 while U+1F600 keeps its five; even eight
  // digits fit the 16 bytes.
  std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(codePoint));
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
