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

constexpr std::array<std::uint16_t, 256> kWindows1252 = MakeWindows1252Table();

}  // namespace

std::string DecodeWindows1252(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size() + bytes.size() / 2);
  for (const char c : bytes) AppendUtf8(out, kWindows1252[static_cast<unsigned char>(c)]);
  return out;
}

std::string DecodeLanguageText(std::string_view bytes) {
  constexpr std::string_view kBom = "\xEF\xBB\xBF";
  if (bytes.starts_with(kBom)) bytes.remove_prefix(kBom.size());
  if (IsValidUtf8(bytes)) return std::string(bytes);
  return DecodeAnsi(bytes);
}

}  // namespace quarzel::localisation
