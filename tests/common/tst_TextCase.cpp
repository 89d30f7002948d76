/*
 * Checks the case rules and the UTF-8 functions at the edges where they change behaviour. The case
 * and decoding tests run over tables of rows, and each row gives the test its name. Decoding and
 * encoding are checked against each other, and bytes that form no valid sequence must survive and
 * count as one character each. The last test ties the separator the program writes to those it
 * recognises.
 */
#include "common/TextCase.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "common/PathSeparator.h"

namespace quarzel {
namespace {

using namespace std::string_literals;

// Both results are spelled out in each row because the two rules differ: U+00FF becomes U+0178 in
// `upper` but stays U+00FF in `folded`.
struct CaseRow {
  const char* name;
  std::string text;
  std::string upper;   // ToUpper
  std::string folded;  // FoldCase
};

// GoogleTest prints a failing row through this operator, so it shows the name and not the raw
// bytes, some of which are invalid UTF-8.
std::ostream& operator<<(std::ostream& os, const CaseRow& row) { return os << row.name; }

class CaseRules : public testing::TestWithParam<CaseRow> {};

TEST_P(CaseRules, EachCopiesItsWindowsRule) {
  EXPECT_EQ(ToUpper(GetParam().text), GetParam().upper);
  EXPECT_EQ(FoldCase(GetParam().text), GetParam().folded);
}

// The edges of each range ToUpper maps, the letters just outside them, and where the language
// file's fold differs (it keeps to Latin-1).
INSTANTIATE_TEST_SUITE_P(
    RangeEdges, CaseRules,
    testing::Values(
        CaseRow{"AsciiLetters", "azAZ", "AZAZ", "AZAZ"},
        CaseRow{"AsciiNeighbours", "`{@[", "`{@[", "`{@["},
        CaseRow{"LatinSmallAGrave", "\u00e0", "\u00c0", "\u00c0"},
        CaseRow{"LatinSmallThorn", "\u00fe", "\u00de", "\u00de"},
        CaseRow{"DivisionSignStays", "\u00f7", "\u00f7", "\u00f7"},
        CaseRow{"MultiplicationSignStays", "\u00d7", "\u00d7", "\u00d7"},
        CaseRow{"SharpSStays", "\u00df", "\u00df", "\u00df"},
        // Their capitals lie outside Latin-1: the fold keeps them.
        CaseRow{"YWithDiaeresis", "\u00ff", "\u0178", "\u00ff"},
        CaseRow{"MicroSign", "\u00b5", "\u039c", "\u00b5"},
        CaseRow{"BelowMicroSign", "\u00b4\u00aa", "\u00b4\u00aa", "\u00b4\u00aa"},
        CaseRow{"LatinExtendedAPairs", "\u0101\u0137\u013a\u0148\u014b\u0177\u017a\u017e",
                "\u0100\u0136\u0139\u0147\u014a\u0176\u0179\u017d",
                "\u0101\u0137\u013a\u0148\u014b\u0177\u017a\u017e"},
        CaseRow{"LatinExtendedAWithoutPartner", "\u0138\u0149\u0178", "\u0138\u0149\u0178",
                "\u0138\u0149\u0178"},
        CaseRow{"DotlessIAndLongS", "\u0131\u017f", "IS", "\u0131\u017f"},
        CaseRow{"GreekAlphaToOmega", "\u03b1\u03c9", "\u0391\u03a9", "\u03b1\u03c9"},
        CaseRow{"GreekFinalSigma", "\u03c2", "\u03a3", "\u03c2"},
        CaseRow{"GreekTonos", "\u03ac\u03ad\u03af\u03cc\u03cd\u03ce",
                "\u0386\u0388\u038a\u038c\u038e\u038f", "\u03ac\u03ad\u03af\u03cc\u03cd\u03ce"},
        CaseRow{"GreekDialytika", "\u03ca\u03cb", "\u03aa\u03ab", "\u03ca\u03cb"},
        CaseRow{"GreekOutsideTheRange", "\u03b0\u03d0\u0390", "\u03b0\u03d0\u0390",
                "\u03b0\u03d0\u0390"},
        CaseRow{"CyrillicAToYa", "\u0430\u044f", "\u0410\u042f", "\u0430\u044f"},
        CaseRow{"CyrillicIeGraveToDzhe", "\u0450\u045f", "\u0400\u040f", "\u0450\u045f"},
        CaseRow{"CyrillicOutsideTheRange", "\u0461\u042f\u0401", "\u0461\u042f\u0401",
                "\u0461\u042f\u0401"},
        CaseRow{"InvalidBytesStay", "a\xC3\x28\xFF\x80", "A\xC3\x28\xFF\x80", "A\xC3\x28\xFF\x80"},
        CaseRow{"TruncatedAtEnd", "x\xC3", "X\xC3", "X\xC3"}),
    [](const testing::TestParamInfo<CaseRow>& info) { return std::string(info.param.name); });

// `pos` is where decoding starts, counted in bytes. With a `length` of 0 the `code` is not
// compared.
struct DecodeRow {
  const char* name;
  std::string bytes;
  std::size_t pos;
  std::size_t length;  // 0: no valid sequence there
  char32_t code;
};

std::ostream& operator<<(std::ostream& os, const DecodeRow& row) { return os << row.name; }

class Decode : public testing::TestWithParam<DecodeRow> {};

// The one decoder replaced three: the boundaries where they could have disagreed.
TEST_P(Decode, GivesLengthAndCodePoint) {
  // No code point has this value, so a decoder that returns the right length but leaves `code`
  // unset fails for the valid rows.
  char32_t code = 0xFFFFFFFF;
  EXPECT_EQ(DecodeUtf8(GetParam().bytes, GetParam().pos, &code), GetParam().length);
  // The code point is compared only after a valid sequence. Encoding it again must give the very
  // bytes it came from, which holds because UTF-8 has just one valid form for each code point.
  if (GetParam().length != 0) {
    EXPECT_EQ(code, GetParam().code);
    std::string again;
    AppendUtf8(again, code);
    EXPECT_EQ(again, GetParam().bytes.substr(GetParam().pos, GetParam().length));
  }
}

// The valid rows take the first and last code point of a sequence length, the others lie just past
// such an edge. E0 A0 80 gives 0x20 << 6 = 0x800, the first that needs three bytes; E0 9F BF would
// give 0x7FF, which fits in two and is therefore refused. The s suffix in "\0"s keeps the one zero
// byte, where a plain literal would make an empty string.
INSTANTIATE_TEST_SUITE_P(
    Boundaries, Decode,
    testing::Values(DecodeRow{"Nul", "\0"s, 0, 1, 0}, DecodeRow{"LastAscii", "\x7F", 0, 1, 0x7F},
                    DecodeRow{"FirstTwoByte", "\xC2\x80", 0, 2, 0x80},
                    DecodeRow{"LastTwoByte", "\xDF\xBF", 0, 2, 0x7FF},
                    DecodeRow{"FirstThreeByte", "\xE0\xA0\x80", 0, 3, 0x800},
                    DecodeRow{"LastThreeByte", "\xEF\xBF\xBF", 0, 3, 0xFFFF},
                    DecodeRow{"FirstFourByte", "\xF0\x90\x80\x80", 0, 4, 0x10000},
                    DecodeRow{"Highest", "\xF4\x8F\xBF\xBF", 0, 4, 0x10FFFF},
                    DecodeRow{"AtAnOffset", "ab\xC3\xA4", 2, 2, 0xE4},
                    DecodeRow{"AtTheEnd", "ab", 2, 0, 0},
                    DecodeRow{"OverlongTwoByte", "\xC1\xBF", 0, 0, 0},
                    DecodeRow{"OverlongThreeByte", "\xE0\x9F\xBF", 0, 0, 0},
                    DecodeRow{"OverlongFourByte", "\xF0\x8F\xBF\xBF", 0, 0, 0},
                    DecodeRow{"Surrogate", "\xED\xA0\x80", 0, 0, 0},
                    DecodeRow{"AboveUnicode", "\xF4\x90\x80\x80", 0, 0, 0},
                    DecodeRow{"StrayContinuation", "\x80", 0, 0, 0},
                    DecodeRow{"ContinuationMissing", "\xE2\x82(", 0, 0, 0},
                    DecodeRow{"Truncated", "\xF0\x9F\x98", 0, 0, 0}),
    [](const testing::TestParamInfo<DecodeRow>& info) { return std::string(info.param.name); });

TEST(Characters, InvalidBytesCountOneEach) {
  const std::string text = "\xC3\xA4\x80\xE2\x82\xAC\xFFz";  // ä, stray, €, stray, z
  // The characters take 2, 1, 3, 1 and 1 bytes, so they start at 0, 2, 3, 6 and 7 of the 8 bytes.
  EXPECT_EQ(CharacterStarts(text), (std::vector<std::size_t>{0, 2, 3, 6, 7}));
  // Three characters are 2 + 1 + 3 = 6 bytes, the stray one included. Asking for more than the
  // five there are gives the whole text.
  EXPECT_EQ(FirstCharacters(text, 3), "\xC3\xA4\x80\xE2\x82\xAC");
  EXPECT_EQ(FirstCharacters(text, 9), text);
  EXPECT_EQ(LastCharacters(text, 2), "\xFFz");
  EXPECT_EQ(DropLastCharacters(text, 2), "\xC3\xA4\x80\xE2\x82\xAC");
  EXPECT_EQ(DropLastCharacters(text, 5), "");
  // Dropping all five leaves an empty text, but a sixth is not there to drop: the answer is then
  // no text at all, which callers can tell from "".
  EXPECT_EQ(DropLastCharacters(text, 6), std::nullopt);
  EXPECT_EQ(DropLastCharacters("", 0), "");
}

TEST(DirectorySeparator, TheOneWrittenIsOneThatCounts) {
  // A path joined with the program's own separator must be split at it again.
  EXPECT_TRUE(IsDirectorySeparator(kDirectorySeparator));
  EXPECT_TRUE(IsDirectorySeparator('\\'));
#ifdef _WIN32
  // On Windows only the backslash counts, elsewhere both do.
  EXPECT_FALSE(IsDirectorySeparator('/'));
#else
  EXPECT_TRUE(IsDirectorySeparator('/'));
#endif
  EXPECT_FALSE(IsDirectorySeparator(':'));
}

}  // namespace
}  // namespace quarzel
