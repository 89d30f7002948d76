/*
 * Fills message texts in two separate passes: FillCaptions replaces caption references,
 * FillPlaceholders the numbered values. Message::Text runs the captions first, so a name or path
 * among the values is not itself searched for references.
 */
#include "common/Message.h"

#include <algorithm>

namespace quarzel {

std::string FillPlaceholders(std::string_view pattern, const std::vector<std::string>& args) {
  std::string out;
  out.reserve(pattern.size());
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    const char c = pattern[i];
    // A % at the very end has no partner and is copied as it is.
    if (c != '%' || i + 1 == pattern.size()) {
      out += c;
      continue;
    }
    // With the single value "a.map", "100%% of %1" gives "100% of a.map"; for "%2" only the % is
    // copied here, and the 2 follows on the next turn.
    const char next = pattern[i + 1];
    if (next == '%') {
      out += '%';
      ++i;
    } else if (next >= '1' && next <= '9' && static_cast<std::size_t>(next - '1') < args.size()) {
      out += args[static_cast<std::size_t>(next - '1')];
      ++i;
    } else {
      out += c;
    }
  }
  return out;
}

std::string FillCaptions(
    std::string_view pattern,
    const std::function<std::optional<std::string>(std::string_view)>& captionOf) {
  std::string out;
  out.reserve(pattern.size());
  std::size_t i = 0;
  while (i < pattern.size()) {
    const std::size_t start = pattern.find("%{", i);
    // Without an opening, `end` takes over npos, so the one test below covers both a missing "%{"
    // and a missing brace.
    const std::size_t end = start == std::string_view::npos ? start : pattern.find('}', start);
    if (end == std::string_view::npos) break;
    out += pattern.substr(i, start - i);
    const std::string_view reference = pattern.substr(start + 2, end - start - 2);
    const std::size_t colon = reference.find(':');
    const std::string_view key = reference.substr(0, colon);
    // "%{close:Close}" splits into the key "close" and the fallback "Close"; without a colon the
    // key serves as its own fallback.
    const std::string_view english =
        colon == std::string_view::npos ? key : reference.substr(colon + 1);
    std::optional<std::string> caption;
    if (captionOf) caption = captionOf(key);
    if (caption && !caption->empty())
      out += *caption;
    else
      out += english;
    i = end + 1;
  }
  // After a break, `i` still stands behind the last filled reference, so an unclosed one is copied
  // whole.
  out += pattern.substr(std::min(i, pattern.size()));
  return out;
}

std::string Message::Text() const { return FillPlaceholders(FillCaptions(english, {}), args); }

}  // namespace quarzel
