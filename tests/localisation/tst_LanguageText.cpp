/*
 * Checks how the bytes of a language file become UTF-8 text. IsValidUtf8 decides the way: valid
 * text passes through DecodeLanguageText unchanged, other text is decoded as ANSI, and a byte
 * order mark is dropped in both. DecodeWindows1252 is tested over all 256 byte values.
 */
#include "localisation/LanguageText.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "common/TextCase.h"

namespace quarzel::localisation {
namespace {

using namespace std::string_literals;

struct Utf8Case {
  const char* name;
  std::string bytes;
  bool valid;
};

std::ostream& operator<<(std::ostream& os, const Utf8Case& c) { return os << c.name; }

class Utf8Validity : public testing::TestWithParam<Utf8Case> {};

TEST_P(Utf8Validity, DecidesHowAFileIsRead) {
  const Utf8Case& c = GetParam();
  // The table holds no byte order mark, since dropping it would make even valid text differ from
  // its input.
  EXPECT_EQ(IsValidUtf8(c.bytes), c.valid);
  // Valid text comes back unchanged; anything else goes through the ANSI code page.
  EXPECT_EQ(DecodeLanguageText(c.bytes) == c.bytes, c.valid);
}

// The bad rows sit at the edges of the encoding: C0 80 is NUL in two bytes, ED A0 80 is the
// surrogate U+D800, and F4 90 80 80 would be 110000, one past the last code point.
INSTANTIATE_TEST_SUITE_P(
    Sequences, Utf8Validity,
    testing::Values(Utf8Case{"Ascii", "plain=text", true}, Utf8Case{"Empty", "", true},
                    Utf8Case{"Nul", "a\0b"s, true}, Utf8Case{"TwoByte", "\xC3\xA4", true},
                    Utf8Case{"ThreeByte", "\xE2\x82\xAC", true},
                    Utf8Case{"FourByte", "\xF0\x9F\x98\x80", true},
                    Utf8Case{"HighestCodePoint", "\xF4\x8F\xBF\xBF", true},
                    Utf8Case{"LoneLatin1Byte", "\xE4", false},
                    Utf8Case{"StrayContinuation", "\x80", false},
                    Utf8Case{"TruncatedAtEnd", "ab\xE2\x82", false},
                    Utf8Case{"OverlongTwoByte", "\xC0\x80", false},
                    Utf8Case{"OverlongThreeByte", "\xE0\x80\xAF", false},
                    Utf8Case{"Surrogate", "\xED\xA0\x80", false},
                    Utf8Case{"AboveUnicode", "\xF4\x90\x80\x80", false},
                    Utf8Case{"F5Lead", "\xF5\x80\x80\x80", false}),
    [](const testing::TestParamInfo<Utf8Case>& info) { return std::string(info.param.name); });

TEST(DecodeLanguageText, DropsTheByteOrderMarkEitherWay) {
  EXPECT_EQ(DecodeLanguageText("\xEF\xBB\xBF[Form1]"), "[Form1]");
  // A mark followed by text that is not UTF-8: the mark still goes, the rest is ANSI.
  EXPECT_EQ(DecodeLanguageText("\xEF\xBB\xBF\xC4"), "\u00c4");
  EXPECT_EQ(DecodeLanguageText("\xEF\xBB\xBF"), "");
}

TEST(DecodeWindows1252, MapsEveryByteToOneCodePoint) {
  std::string all;
  // The counter is an int because a char could never reach 256 to end the loop.
  for (int b = 0; b < 256; ++b) all += static_cast<char>(b);
  const std::string decoded = DecodeWindows1252(all);
  ASSERT_TRUE(IsValidUtf8(decoded));
  // The two checks together prove exactly 256 code points: 256 take in the whole text, and 255
  // fall short of it.
  EXPECT_EQ(FirstCharacters(decoded, 256), decoded);
  EXPECT_NE(FirstCharacters(decoded, 255), decoded);
  EXPECT_EQ(DecodeWindows1252("\x80\x9F\xA0\xFF"), "\u20ac\u0178\u00a0\u00ff");
}

}  // namespace
}  // namespace quarzel::localisation
