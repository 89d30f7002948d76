/*
 * Checks that one stored text gives the expected result in four parsers, since the same characters
 * can be valid for one kind of setting and not for another. Two tables drive parameterized tests:
 * the first compares the bare parsers, where a refusal is an empty optional, and the second the
 * variants that take a default text. A last test sends values through the writers and back through
 * the parsers, so the two sides cannot drift apart.
 */
#include "settings/TextForms.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>

namespace quarzel::settings {
namespace {

constexpr std::nullopt_t none = std::nullopt;

// One stored text against all three parsers.
struct ParseCase {
  std::string text;
  std::optional<int> checkState;
  std::optional<bool> optionFlag;
  std::optional<int> languageIndex;
  std::optional<int> pixels;
};

// Must stay in the namespace of ParseCase: gtest finds it by argument-dependent lookup when it
// prints the parameter of a failed case.
std::ostream& operator<<(std::ostream& out, const ParseCase& c) {
  return out << "text \"" << c.text << '"';
}

class ParseTest : public testing::TestWithParam<ParseCase> {};

TEST_P(ParseTest, ReadsTheTextForms) {
  const ParseCase& c = GetParam();
  EXPECT_EQ(ParseCheckState(c.text), c.checkState);
  EXPECT_EQ(ParseOptionFlag(c.text), c.optionFlag);
  EXPECT_EQ(ParseLanguageIndex(c.text), c.languageIndex);
  EXPECT_EQ(ParsePixels(c.text), c.pixels);
}

// The columns part where the ranges do: "3" is no check state but a true flag, "-1" is a language
// index but no pixel count, and the twenty-digit number is still a true flag although it fits no
// int. The last row passes its length, as the string would otherwise end at the NUL byte.
INSTANTIATE_TEST_SUITE_P(
    Texts, ParseTest,
    testing::Values(ParseCase{"0", 0, false, 0, 0}, ParseCase{"1", 1, true, 1, 1},
                    ParseCase{"2", 2, true, 2, 2}, ParseCase{"3", none, true, 3, 3},
                    ParseCase{"-1", none, true, -1, none}, ParseCase{"00", 0, false, 0, 0},
                    ParseCase{"01", 1, true, 1, 1}, ParseCase{"True", none, true, none, none},
                    ParseCase{"False", none, false, none, none}, ParseCase{"tRUE", none, true, none, none},
                    ParseCase{"FALSE", none, false, none, none},
                    ParseCase{"99999999999999999999", none, true, none, none},
                    ParseCase{"", none, none, none, none}, ParseCase{"yes", none, none, none, none},
                    ParseCase{"1.5", none, none, none, none}, ParseCase{"2x", none, none, none, none},
                    ParseCase{" 1", none, none, none, none}, ParseCase{"1 ", none, none, none, none},
                    ParseCase{"-", none, none, none, none}, ParseCase{"+", none, none, none, none},
                    ParseCase{"+1", 1, true, 1, 1}, ParseCase{"+-1", none, none, none, none},
                    ParseCase{"True ", none, none, none, none},
                    ParseCase{std::string("\x01\xff\0", 3), none, none, none, none}));

struct FallbackCase {
  std::string text;
  std::string defaultText;
  // Not optional: a value comes back even when both texts fail.
  int checkState;
  bool optionFlag;
};

std::ostream& operator<<(std::ostream& out, const FallbackCase& c) {
  return out << "text \"" << c.text << "\" default \"" << c.defaultText << '"';
}

class FallbackTest : public testing::TestWithParam<FallbackCase> {};

TEST_P(FallbackTest, TakesTheDefaultWhenTheTextDoesNotParse) {
  const FallbackCase& c = GetParam();
  EXPECT_EQ(CheckStateOr(c.text, c.defaultText), c.checkState);
  EXPECT_EQ(OptionFlagOr(c.text, c.defaultText), c.optionFlag);
}

// The default is parsed by the same rules as the text, so "2x" with "True" gives a true flag but
// check state 0, because "True" is no check state. With both texts empty the results are 0 and
// false.
INSTANTIATE_TEST_SUITE_P(
    Texts, FallbackTest,
    testing::Values(FallbackCase{"0", "1", 0, false}, FallbackCase{"yes", "1", 1, true},
                    FallbackCase{"", "0", 0, false}, FallbackCase{"2x", "True", 0, true},
                    FallbackCase{"1.5", "False", 0, false}, FallbackCase{"", "", 0, false}));

TEST(WrittenForms, ParseBackToWhatWasWritten) {
  for (int state : {0, 1, 2}) EXPECT_EQ(ParseCheckState(CheckStateText(state)), state);
  for (bool flag : {false, true}) EXPECT_EQ(ParseOptionFlag(OptionFlagText(flag)), flag);
  for (int row : {-1, 0, 7}) EXPECT_EQ(ParseLanguageIndex(LanguageIndexText(row)), row);
  for (int pixels : {0, 1, 480}) EXPECT_EQ(ParsePixels(PixelsText(pixels)), pixels);
  for (int place : {-2560, 0, 1920}) EXPECT_EQ(ParseCoordinate(CoordinateText(place)), place);
  EXPECT_EQ(CoordinateOr("-12", "0"), -12);
  EXPECT_EQ(CoordinateOr("left", "0"), 0);
  // The round trip alone would also pass with "1" or "tRUE", so the exact spelling is pinned here.
  EXPECT_EQ(OptionFlagText(true), "True");
  EXPECT_EQ(OptionFlagText(false), "False");
}

}  // namespace
}  // namespace quarzel::settings
