/*
 * Turns the bytes of a language file into UTF-8. DecodeLanguageText tests for a UTF-16 mark, then
 * drops a UTF-8 mark, then checks validity, and leaves what fails to DecodeAnsi, which each
 * platform defines separately. DecodeWindows1252 and DecodeUtf16 both work out code points and
 * write them through AppendUtf8.
 */
#include "localisation/LanguageText.h"

#include <array>
#include <cstdint>

#include "common/TextCase.h"

namespace quarzel::localisation {

namespace {

// 0x80..0x9F are the only bytes where Windows-1252 and Latin-1 differ.
constexpr std::array<std::uint16_t, 32> kHighControls = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,  // 80-87
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,  // 88-8F
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 90-97
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,  // 98-9F
};

constexpr std::array<std::uint16_t, 256> MakeWindows1252Table() {
  std::array<std::uint16_t, 256> table{};
  for (std::size_t b = 0; b < table.size(); ++b) {
    table[b] = b >= 0x80 && b <= 0x9F ? kHighControls[b - 0x80] : static_cast<std::uint16_t>(b);
  }
  return table;
}

// Built at compile time, so a lookup per byte is all that is left at run time.
constexpr std::array<std::uint16_t, 256> kWindows1252 = MakeWindows1252Table();

}  // namespace

std::string DecodeWindows1252(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size() + bytes.size() / 2);
  // The cast keeps bytes from 0x80 up from becoming negative indexes where char is signed.
  for (const char c : bytes) AppendUtf8(out, kWindows1252[static_cast<unsigned char>(c)]);
  return out;
}

// UTF-16 after its byte-order mark (Notepad's "Unicode"). A lone surrogate becomes U+FFFD; an
// odd last byte is dropped.
static std::string DecodeUtf16(std::string_view bytes, bool bigEndian) {
  const auto unit = [&](std::size_t at) {
    const auto first = static_cast<unsigned char>(bytes[at]);
    const auto second = static_cast<unsigned char>(bytes[at + 1]);
    return static_cast<char32_t>(bigEndian ? first << 8 | second : second << 8 | first);
  };
  std::string out;
  out.reserve(bytes.size());
  for (std::size_t at = 0; at + 1 < bytes.size(); at += 2) {
    char32_t code = unit(at);
    if (code >= 0xD800 && code <= 0xDBFF && at + 3 < bytes.size() && unit(at + 2) >= 0xDC00 &&
        unit(at + 2) <= 0xDFFF) {
      // For example 0xD83D 0xDE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600. The extra step in at,
      // added to the loop's own, passes the second unit.
      code = 0x10000 + ((code - 0xD800) << 10) + (unit(at + 2) - 0xDC00);
      at += 2;
    } else if (code >= 0xD800 && code <= 0xDFFF) {
      code = 0xFFFD;
    }
    AppendUtf8(out, code);
  }
  return out;
}

std::string DecodeLanguageText(std::string_view bytes) {
  if (bytes.starts_with("\xFF\xFE")) return DecodeUtf16(bytes.substr(2), false);
  if (bytes.starts_with("\xFE\xFF")) return DecodeUtf16(bytes.substr(2), true);
  constexpr std::string_view kBom = "\xEF\xBB\xBF";
  if (bytes.starts_with(kBom)) bytes.remove_prefix(kBom.size());
  // A Windows-1252 text with 0xE9 (é) before an ASCII letter fails this check and so reaches
  // DecodeAnsi.
  if (IsValidUtf8(bytes)) return std::string(bytes);
  return DecodeAnsi(bytes);
}

}  // namespace quarzel::localisation
