// The parsers of the stored settings texts with any text: no crash, results in range, and every
// value they accept is written back in a form that parses to the same value.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "settings/TextForms.h"

namespace {

void Check(bool ok, const char* what, std::string_view text) {
  if (ok) return;
  std::fprintf(stderr, "%s for [%.*s]\n", what, static_cast<int>(text.size()), text.data());
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
  namespace s = quarzel::settings;
  const std::string_view text(reinterpret_cast<const char*>(bytes), size);

  if (const auto state = s::ParseCheckState(text)) {
    Check(*state >= 0 && *state <= 2, "check state out of range", text);
    Check(s::ParseCheckState(s::CheckStateText(*state)) == state, "check state round trip", text);
  }
  if (const auto flag = s::ParseOptionFlag(text))
    Check(s::ParseOptionFlag(s::OptionFlagText(*flag)) == flag, "option flag round trip", text);
  if (const auto index = s::ParseLanguageIndex(text))
    Check(s::ParseLanguageIndex(s::LanguageIndexText(*index)) == index, "index round trip", text);

  // A stored text that does not parse falls back to the row's default, never to garbage.
  const int state = s::CheckStateOr(text, "0");
  Check(state >= 0 && state <= 2, "CheckStateOr out of range", text);
  Check(s::ParseCheckState(text) || state == 0, "CheckStateOr ignored the default", text);
  Check(s::ParseOptionFlag(text) || !s::OptionFlagOr(text, "False"), "OptionFlagOr default", text);
  Check(s::ParseOptionFlag(text) || s::OptionFlagOr(text, "1"), "OptionFlagOr numeric default",
        text);
  return 0;
}
