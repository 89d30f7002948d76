#include "wine/WinePaths.h"

#include <langinfo.h>
#include <locale.h>

#include <clocale>
#include <cstdlib>
#include <cstring>

namespace quarzel::wine {

namespace {

std::string Variable(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

}  // namespace

std::string LocaleFromEnvironment() {
  // Wine's own rule (ntdll at start): setlocale(LC_ALL, "") and the name LC_CTYPE then has.
  // That call fails as a whole when any category names a locale that is not installed, and
  // LC_CTYPE stays "C"; for "C" Wine falls back to the variable LC_ALL alone. So LANG naming a
  // missing locale gives the C locale (437), LC_ALL naming one still gives its code page.
  const locale_t resolved = ::newlocale(LC_ALL_MASK, "", locale_t(nullptr));
  if (resolved == locale_t(nullptr)) return Variable("LC_ALL");
  ::freelocale(resolved);
  for (const char* variable : {"LC_ALL", "LC_CTYPE", "LANG"}) {
    const char* value = std::getenv(variable);
    if (value == nullptr || *value == '\0') continue;
    return std::string_view(value) == "C" ? Variable("LC_ALL") : std::string(value);
  }
  return Variable("LC_ALL");  // nothing set: C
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

std::optional<std::string> TerminalLocale() {
  static constexpr const char* kUtf8 = "C.UTF-8";
  if (const locale_t own = ::newlocale(LC_ALL_MASK, "", locale_t(nullptr));
      own != locale_t(nullptr)) {
    const bool utf8 = std::strcmp(::nl_langinfo_l(CODESET, own), "UTF-8") == 0;
    ::freelocale(own);
    if (utf8) return std::nullopt;
  }
  const locale_t c = ::newlocale(LC_ALL_MASK, kUtf8, locale_t(nullptr));
  if (c == locale_t(nullptr)) return std::nullopt;
  ::freelocale(c);
  if (OemCodePageForLocale(kUtf8) != OemCodePageForLocale(LocaleFromEnvironment()))
    return std::nullopt;
  return std::string(kUtf8);
}

}  // namespace quarzel::wine
