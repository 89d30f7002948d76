/*
 * Converts UTF-8 text with iconv into the code page that Wine's command interpreter uses for the
 * locale in the environment. The result holds either the converted bytes or an error; bytes are
 * stored only after the whole input went through.
 */
#include "common/TextCase.h"
#include "script/EncodingMessages.h"
#include "script/Platform.h"
#include "wine/WinePaths.h"

#include <iconv.h>

#include <cerrno>
#include <cstdlib>

namespace quarzel::script {

unsigned ScriptCodePage() { return wine::OemCodePageForLocale(wine::LocaleFromEnvironment()); }

EncodedText EncodeForScript(std::string_view utf8) {
  const unsigned codePage = ScriptCodePage();
  EncodedText result;
  // iconv without //TRANSLIT stops at what the code page cannot hold, instead of guessing.
  const std::string target = "CP" + std::to_string(codePage);
  iconv_t cd = iconv_open(target.c_str(), "UTF-8");
  if (cd == reinterpret_cast<iconv_t>(-1)) {
    result.error = Message{"noconversion",
                           "This system cannot convert text to code page %1, which the command "
                           "interpreter reads build.bat in. Reinstall the C library's conversion "
                           "modules (Debian: the package libc6), or set a locale such as "
                           "en_US.UTF-8, then build again.",
                           {std::to_string(codePage)}};
    return result;
  }
  std::string input(utf8);
  char* in = input.data();
  std::size_t inLeft = input.size();
  // Only a first guess at the size: 3 input bytes get 22. Longer output ends in E2BIG below and
  // doubles the buffer.
  std::string out(input.size() * 2 + 16, '\0');
  char* outPtr = out.data();
  std::size_t outLeft = out.size();
  while (inLeft > 0) {
    if (iconv(cd, &in, &inLeft, &outPtr, &outLeft) != static_cast<std::size_t>(-1)) break;
    if (errno == E2BIG) {
      // iconv has already moved past what it converted, so the loop goes on from there. The resize
      // may move the buffer, so outPtr is rebuilt from the count of bytes written.
      const std::size_t used = out.size() - outLeft;
      out.resize(out.size() * 2);
      outPtr = out.data() + used;
      outLeft = out.size() - used;
      continue;
    }
    // iconv leaves the input pointer at the start of the sequence it could not convert, which
    // gives the character to name in the message.
    const std::size_t pos = static_cast<std::size_t>(in - input.data());
    const std::size_t length = DecodeUtf8(input, pos);
    result.error =
        length == 0 ? InvalidTextMessage()
                    : UnrepresentableMessage(std::string_view(input).substr(pos, length), codePage);
    iconv_close(cd);
    return result;
  }
  iconv_close(cd);
  out.resize(out.size() - outLeft);
  result.bytes = std::move(out);
  return result;
}

}  // namespace quarzel::script
