/*
 * Checks the rule that turns a row of stored true/false flags into the one selected button of a
 * group. Each case gives the selection before loading, the flags as a short string and the
 * selection expected afterwards.
 */
#include "settings/OptionGroup.h"

#include <gtest/gtest.h>

#include <array>
#include <cctype>
#include <ostream>
#include <span>
#include <string>

namespace quarzel::settings {
namespace {

struct GroupCase {
  std::string name;
  GroupSelection initial;  // the form's own selection
  std::string flags;       // stored flags in table order: T true, - false
  GroupSelection expected;
};

std::ostream& operator<<(std::ostream& out, const GroupCase& c) { return out << c.name; }

class GroupRuleTest : public testing::TestWithParam<GroupCase> {};

TEST_P(GroupRuleTest, LastTrueWinsAndNoneTrueLeavesNone) {
  const std::string& text = GetParam().flags;
  // A std::array because std::vector<bool> packs its bits and cannot be viewed as a span of bool.
  // Its size limits a case's flags to 8 characters.
  std::array<bool, 8> flags{};
  for (std::size_t i = 0; i < text.size(); ++i) flags[i] = text[i] == 'T';
  EXPECT_EQ(AssignOptions(GetParam().initial, std::span(flags.data(), text.size())),
            GetParam().expected);
}

// An empty list differs from an all-false one: "---" clears the selection 1, while "" leaves it at
// 1. With "-TT" index 1 is overridden by index 2.
INSTANTIATE_TEST_SUITE_P(
    Groups, GroupRuleTest,
    testing::Values(GroupCase{"fresh expansions select Breakthrough over the form's mark", 0, "--T",
                              2},
                    GroupCase{"fresh game types", 1, "-T-", 1},
                    GroupCase{"a later false leaves the earlier true", 0, "-T-", 1},
                    GroupCase{"none true clears the form's mark", 1, "---", std::nullopt},
                    GroupCase{"two true select the later", 0, "-TT", 2},
                    GroupCase{"first true against a later mark", 2, "T--", 0},
                    GroupCase{"no selection and one true", std::nullopt, "--T", 2},
                    GroupCase{"no buttons keep the selection", 1, "", 1}),
    [](const auto& info) {
      // gtest accepts only letters, digits and underscores in a test name, so the rest becomes
      // '_'; names must still differ after that.
      std::string name = info.param.name;
      for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
      return name;
    });

}  // namespace
}  // namespace quarzel::settings
