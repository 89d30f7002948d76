/*
 * Checks how a message's text is made from a pattern and its values, and how a Result carries
 * either a value or such a message. Numbered placeholders take the values, while %{key:text} takes
 * a caption from a lookup or falls back to its own text.
 */
#include "common/Message.h"

#include <gtest/gtest.h>

namespace quarzel {
namespace {

struct FillCase {
  const char* name;
  const char* pattern;
  std::vector<std::string> args;
  const char* expected;
};

class Fill : public testing::TestWithParam<FillCase> {};

// One pass over the pattern: the value "%2" put in for %1 stays "%2".
TEST_P(Fill, ReplacesPlaceholdersOnly) {
  EXPECT_EQ(FillPlaceholders(GetParam().pattern, GetParam().args), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Fill,
    testing::Values(FillCase{"Plain", "no map", {}, "no map"},
                    FillCase{"TwoInOrder", "%1 in %2", {"a.map", "C:\\maps"}, "a.map in C:\\maps"},
                    FillCase{"Reordered", "%2 / %1", {"x", "y"}, "y / x"},
                    // A value holding a placeholder is not filled again.
                    FillCase{"ValueNotRescanned", "%1!", {"%2"}, "%2!"},
                    FillCase{"DoublePercent", "100%% of %1", {"it"}, "100% of it"},
                    FillCase{"MissingValueKept", "%1 and %3", {"a"}, "a and %3"},
                    FillCase{"TrailingPercent", "50%", {}, "50%"},
                    FillCase{"ZeroIsNoPlaceholder", "%0", {"a"}, "%0"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Captions, TheEnglishTextNamesTheProgramsOwnCaption) {
  // The value looks like a caption itself and must come out unchanged: only the pattern's captions
  // are replaced.
  const Message ticked{"k", "'%{startm:Launch MOH after compile}' is ticked in %1", {"%{x:y}"}};
  EXPECT_EQ(ticked.Text(), "'Launch MOH after compile' is ticked in %{x:y}");
  const auto german = [](std::string_view key) -> std::optional<std::string> {
    if (key == "startm") return "Starte MOH";
    return std::nullopt;
  };
  // The lookup knows startm but not chg, so the second caption keeps its English text.
  EXPECT_EQ(FillCaptions("'%{startm:Launch}' and '%{chg:change}'", german),
            "'Starte MOH' and 'change'");
  // Without a closing brace it is no caption and stays as written.
  EXPECT_EQ(FillCaptions("no %{end", german), "no %{end");
}

TEST(ResultTest, CarriesValueOrMessage) {
  const Result<int> good = 7;
  ASSERT_TRUE(good.ok());
  EXPECT_EQ(good.value(), 7);

  const Result<int> bad = Message{"k", "%1 is missing", {"Q3map.exe"}};
  ASSERT_FALSE(bad.ok());
  EXPECT_EQ(bad.error().Text(), "Q3map.exe is missing");

  // A Status has no value to carry: default-made it means success.
  EXPECT_TRUE(Status{}.ok());
  const Status refused = Message{"k", "no", {}};
  EXPECT_FALSE(refused.ok());
}

}  // namespace
}  // namespace quarzel
