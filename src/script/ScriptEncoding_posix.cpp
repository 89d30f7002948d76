#include "common/TextCase.h"
#include "script/EncodingMessages.h"
#include "script/Platform.h"
#include "script/WinePaths.h"

#include <iconv.h>

#include <cerrno>
#include <cstdlib>

namespace quarzel::script {

namespace wine {

std::string LocaleFromEnvironment() {
  for (const char* name : {"LC_ALL", "LC_CTYPE", "LANG"})
    if (const char* value = std::getenv(name); value && *value) return value;
  return {};
}

unsigned OemCodePageForLocale(std::string_view locale) {
  // "ll_TT.charset@modifier": language and territory decide.
  const std::string_view name = locale.substr(0, locale.find_first_of(".@"));
  const std::string_view language = name.substr(0, name.find('_'));
  const std::string_view territory = name.find('_') == std::string_view::npos
                                         ? std::string_view()
                                         : name.substr(name.find('_') + 1);

  struct Row {
    std::string_view language;
    std::string_view territory;  // "" for every territory not listed before it
    unsigned codePage;
  };
  static constexpr Row kTable[] = {
      {"en", "US", 437}, {"en", "ZA", 437}, {"en", "PH", 437}, {"en", "IN", 437},
      {"en", "", 850},  // en_GB, en_AU, en_CA, en_IE, en_NZ ...
      {"de", "", 850},   {"fr", "", 850},   {"es", "", 850},   {"it", "", 850},
      {"nl", "", 850},   {"pt", "", 850},   {"da", "", 850},   {"sv", "", 850},
      {"nb", "", 850},   {"nn", "", 850},   {"no", "", 850},   {"fi", "", 850},
      {"is", "", 850},   {"ca", "", 850},   {"eu", "", 850},   {"gl", "", 850},
      {"ga", "", 850},   {"af", "", 850},   {"id", "", 850},   {"ms", "", 850},
      {"cs", "", 852},   {"pl", "", 852},   {"hu", "", 852},   {"sk", "", 852},
      {"sl", "", 852},   {"hr", "", 852},   {"ro", "", 852},   {"sq", "", 852},
      {"bs", "", 852},   {"sr", "", 855},   {"ru", "", 866},   {"uk", "", 866},
      {"be", "", 866},   {"bg", "", 866},   {"el", "", 737},   {"tr", "", 857},
      {"et", "", 775},   {"lv", "", 775},   {"lt", "", 775},   {"he", "", 862},
      {"ja", "", 932},   {"zh", "CN", 936}, {"zh", "", 950},   {"ko", "", 949},
      {"th", "", 874},   {"vi", "", 1258},
  };
  if (language == "en" && territory.empty()) return 437;
  for (const Row& row : kTable)
    if (row.language == language && (row.territory.empty() || row.territory == territory))
      return row.codePage;
  return 437;  // C, POSIX, and what the table does not know
}

}  // namespace wine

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
  std::string out(input.size() * 2 + 16, '\0');
  char* outPtr = out.data();
  std::size_t outLeft = out.size();
  while (inLeft > 0) {
    if (iconv(cd, &in, &inLeft, &outPtr, &outLeft) != static_cast<std::size_t>(-1)) break;
    if (errno == E2BIG) {
      const std::size_t used = out.size() - outLeft;
      out.resize(out.size() * 2);
      outPtr = out.data() + used;
      outLeft = out.size() - used;
      continue;
    }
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
