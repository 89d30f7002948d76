#include "localisation/Utf8.h"

namespace quarzel::localisation {

namespace {

bool IsContinuation(unsigned char c) { return (c & 0xC0) == 0x80; }

// Length of the UTF-8 sequence starting with this lead byte (1 for a stray byte).
std::size_t SequenceLength(unsigned char lead) {
  if (lead < 0xC0) return 1;
  if (lead < 0xE0) return 2;
  if (lead < 0xF0) return 3;
  return 4;
}

}  // namespace

std::string_view FirstCodePoints(std::string_view text, std::size_t maxCodePoints) {
  std::size_t i = 0;
  for (std::size_t count = 0; i < text.size() && count < maxCodePoints; ++count) {
    i += SequenceLength(static_cast<unsigned char>(text[i]));
  }
  return text.substr(0, i < text.size() ? i : text.size());
}

std::optional<std::string> DropLastCodePoints(std::string_view text, std::size_t count) {
  std::size_t end = text.size();
  for (std::size_t dropped = 0; dropped < count; ++dropped) {
    if (end == 0) return std::nullopt;
    --end;
    // Step back over continuation bytes to the start of this code point.
    while (end > 0 && IsContinuation(static_cast<unsigned char>(text[end]))) --end;
  }
  return std::string(text.substr(0, end));
}

std::string FoldCase(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (c >= 'a' && c <= 'z') {
      out += static_cast<char>(c - 'a' + 'A');
    } else if (c == 0xC3 && i + 1 < text.size()) {
      // U+00E0..U+00FE (except U+00F7) are the lower-case partners of U+00C0..U+00DE.
      const auto d = static_cast<unsigned char>(text[i + 1]);
      out += static_cast<char>(c);
      out += static_cast<char>(d >= 0xA0 && d <= 0xBE && d != 0xB7 ? d - 0x20 : d);
      ++i;
    } else {
      out += static_cast<char>(c);
    }
  }
  return out;
}

}  // namespace quarzel::localisation
