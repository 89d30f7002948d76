/*
 * Decodes, cuts and upper-cases UTF-8 text without using the locale. DecodeUtf8 is the base,
 * giving the byte length of one valid character or 0. The cutting functions step with
 * NextCharacter, which counts an invalid byte as one character, so they agree on where characters
 * begin. ToUpper copies invalid bytes unchanged, while FoldCase works on bytes and changes only
 * ASCII and Latin-1 letters.
 */
#include "common/TextCase.h"

namespace quarzel {
namespace {

// Maps one code point to one code point; a letter not covered here, such as U+00DF, comes back
// unchanged.
char32_t UpperOf(char32_t c) {
  if (c >= U'a' && c <= U'z') return c - 0x20;
  if (c < 0xB5) return c;
  if (c == 0xB5) return 0x39C;
  // U+00F7, the division sign, sits among the letters and has no capital.
  if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return c - 0x20;
  if (c == 0xFF) return 0x178;
  // Has to stand before the pair ranges: U+0131 lies within U+0100..U+0137 and would become U+0130
  // there.
  if (c == 0x131) return U'I';
  if (c == 0x17F) return U'S';
  // Capitals are even here and their small letters the next odd number: U+0101 gives U+0100.
  if (c >= 0x100 && c <= 0x137) return (c & 1) ? c - 1 : c;
  // Here the pairs are the other way round, with odd capitals: U+013A gives U+0139.
  if (c >= 0x139 && c <= 0x148) return (c & 1) ? c : c - 1;
  if (c >= 0x14A && c <= 0x177) return (c & 1) ? c - 1 : c;
  if (c >= 0x179 && c <= 0x17E) return (c & 1) ? c : c - 1;
  if (c == 0x3AC) return 0x386;
  if (c >= 0x3AD && c <= 0x3AF) return c - 37;
  // The final sigma shares its capital with U+03C3; taking off 0x20 as below would give U+03A2,
  // which is no letter.
  if (c == 0x3C2) return 0x3A3;
  if (c >= 0x3B1 && c <= 0x3CB) return c - 0x20;
  if (c == 0x3CC) return 0x38C;
  if (c == 0x3CD || c == 0x3CE) return c - 63;
  if (c >= 0x430 && c <= 0x44F) return c - 0x20;
  if (c >= 0x450 && c <= 0x45F) return c - 0x50;
  return c;
}

std::size_t NextCharacter(std::string_view text, std::size_t pos) {
  const std::size_t length = DecodeUtf8(text, pos);
  // Moving on by at least one byte is what ends the loops that step with this function.
  return pos + (length == 0 ? 1 : length);
}

}  // namespace

std::size_t DecodeUtf8(std::string_view text, std::size_t pos, char32_t* code) {
  if (pos >= text.size()) return 0;
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = byte(pos);
  if (lead < 0x80) {
    if (code) *code = lead;
    return 1;
  }
  // The lead byte gives the length, its payload bits and the least code point of that length.
  std::size_t length = 0;
  char32_t cp = 0;
  char32_t least = 0;
  // 0xC0 and 0xC1 are left out because they could only start overlong forms of ASCII; lead bytes
  // above 0xF4 would go beyond U+10FFFF.
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
    cp = lead & 0x1F;
    least = 0x80;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    cp = lead & 0x0F;
    least = 0x800;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    cp = lead & 0x07;
    least = 0x10000;
  } else {
    return 0;
  }
  // A character cut off by the end of the text is invalid, and byte() below must not read past it.
  if (pos + length > text.size()) return 0;
  for (std::size_t i = 1; i < length; ++i) {
    const unsigned char next = byte(pos + i);
    if ((next & 0xC0) != 0x80) return 0;
    // Each further byte adds six bits: C3 A9 starts with 0x03, and (0x03 << 6) | 0x29 gives 0xE9.
    cp = (cp << 6) | (next & 0x3F);
  }
  // Refuses overlong forms (E0 80 80 gives 0, below 0x800), values past U+10FFFF and surrogates.
  // `code` is written only after this test, so a failed decode leaves it untouched.
  if (cp < least || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
  if (code) *code = cp;
  return length;
}

// Expects a valid code point and does not check it. U+20AC takes the three-byte branch and becomes
// E2 82 AC.
void AppendUtf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

bool IsValidUtf8(std::string_view text) {
  for (std::size_t pos = 0; pos < text.size();) {
    const std::size_t length = DecodeUtf8(text, pos);
    if (length == 0) return false;
    pos += length;
  }
  return true;
}

std::vector<std::size_t> CharacterStarts(std::string_view text) {
  std::vector<std::size_t> starts;
  starts.reserve(text.size());
  for (std::size_t pos = 0; pos < text.size();) {
    starts.push_back(pos);
    pos = NextCharacter(text, pos);
  }
  return starts;
}

// The result is a view into `text` and must not outlive its storage; a count past the end gives
// the whole text.
std::string_view FirstCharacters(std::string_view text, std::size_t count) {
  std::size_t pos = 0;
  for (; pos < text.size() && count > 0; --count) pos = NextCharacter(text, pos);
  return text.substr(0, pos);
}

std::string_view LastCharacters(std::string_view text, std::size_t count) {
  // Forward scans only, so the characters are cut exactly as CharacterStarts counts them.
  std::size_t total = 0;
  for (std::size_t pos = 0; pos < text.size(); pos = NextCharacter(text, pos)) ++total;
  if (count >= total) return text;
  std::size_t pos = 0;
  // Of five characters with a count of 2, the first three are skipped.
  for (std::size_t skip = total - count; skip > 0; --skip) pos = NextCharacter(text, pos);
  return text.substr(pos);
}

std::optional<std::string> DropLastCharacters(std::string_view text, std::size_t count) {
  // Answered first, since starts[starts.size()] would lie past the end.
  if (count == 0) return std::string(text);
  const std::vector<std::size_t> starts = CharacterStarts(text);
  if (starts.size() < count) return std::nullopt;
  // For "abcde" and a count of 2 this cuts at starts[3] = 3 and leaves "abc"; a count of all five
  // leaves an empty string, and a larger one has already given nullopt.
  return std::string(text.substr(0, starts[starts.size() - count]));
}

std::string ToUpper(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t pos = 0; pos < text.size();) {
    const unsigned char lead = static_cast<unsigned char>(text[pos]);
    if (lead < 0x80) {  // the common case of file names, kept fast for large folders
      out +=
          (lead >= 'a' && lead <= 'z') ? static_cast<char>(lead - 0x20) : static_cast<char>(lead);
      ++pos;
      continue;
    }
    char32_t cp = 0;
    const std::size_t length = DecodeUtf8(text, pos, &cp);
    if (length == 0) {
      out += text[pos];
      ++pos;
      continue;
    }
    // The capital can differ in byte length: U+017F takes two bytes, its S one. So `pos` advances
    // by the length read, not the length written.
    AppendUtf8(out, UpperOf(cp));
    pos += length;
  }
  return out;
}

// The result has as many bytes as the input. Letters beyond Latin-1 stay as they are, unlike in
// ToUpper, so results of the two functions should not be compared with each other.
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
      // The second byte alone tells the case: C3 A9 becomes C3 89. 0xB7 is the division sign and
      // stays.
      out += static_cast<char>(d >= 0xA0 && d <= 0xBE && d != 0xB7 ? d - 0x20 : d);
      ++i;
    } else {
      out += static_cast<char>(c);
    }
  }
  return out;
}

}  // namespace quarzel
