/*
 * Checks ComposeOptionStrings with a table of cases, without any dialog. Each case gives the
 * switches as plain numbers and the three own texts; Values turns the numbers into CheckValue, and
 * one parameterised test compares the three resulting strings. The cases settle that only 1 counts
 * as ticked, that switches follow their index and that an own text comes last.
 */
#include "options/OptionStrings.h"

#include <gtest/gtest.h>

#include <array>
#include <cstddef>
#include <ostream>
#include <string>

namespace quarzel::options {
namespace {

// The switches as numbers, so a case can hold a value no check box has.
struct NumberedSwitches {
  // Filled from the left, with the rest zero, so {} in a case means a group with nothing ticked.
  std::array<int, 6> bsp{};
  std::array<int, 2> vis{};
  std::array<int, 6> light{};
};

// Converts without any range check, so the -1, 3 and 7 of the unknown-values case go on to the
// function under test.
template <std::size_t N>
std::array<CheckValue, N> Values(const std::array<int, N>& numbers) {
  std::array<CheckValue, N> values{};
  for (std::size_t i = 0; i < N; ++i) values[i] = static_cast<CheckValue>(numbers[i]);
  return values;
}

struct ComposeCase {
  // Becomes part of the test's name, so it must be unique and consist of letters, digits and
  // underscores.
  std::string name;
  NumberedSwitches switches;
  // In the order bsp, vis, light. An own text gets one blank in front unless it starts with one: "
  // -v" and "-meta" give " -v -meta", while "  -threads 2" keeps its two blanks.
  OwnTexts own;
  OptionStrings expected;
};

// GoogleTest finds this by argument lookup and prints the case name in place of the raw bytes of
// the struct.
void PrintTo(const ComposeCase& c, std::ostream* os) { *os << c.name; }

class ComposeOptionStringsTest : public testing::TestWithParam<ComposeCase> {};

TEST_P(ComposeOptionStringsTest, GivesTheThreeStrings) {
  const ComposeCase& c = GetParam();
  const SwitchStates switches{Values(c.switches.bsp), Values(c.switches.vis),
                              Values(c.switches.light)};
  const OptionStrings got = ComposeOptionStrings(switches, c.own);
  // EXPECT instead of ASSERT, so a failing case reports all of its differing strings.
  EXPECT_EQ(got.bsp, c.expected.bsp);
  EXPECT_EQ(got.vis, c.expected.vis);
  EXPECT_EQ(got.light, c.expected.light);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Cases, ComposeOptionStringsTest, testing::Values(
    ComposeCase{"nothing_ticked_gives_empty_strings", {}, {}, {"", "", ""}},
    ComposeCase{"bsp_in_index_order", {{1, 0, 1, 0, 0, 0}, {}, {}}, {}, {" -v -nohint", "", ""}},
    ComposeCase{"all_bsp", {{1, 1, 1, 1, 1, 1}, {}, {}}, {},
                {" -v -nocurves -nohint -nodetail -fulldetail -onlyents", "", ""}},
    ComposeCase{"all_light_verbose_first_vertex_last", {{}, {}, {1, 1, 1, 1, 1, 1}}, {},
                {"", "", " -verbose -extra -final -fast -notrace -vertex"}},
    ComposeCase{"grey_counts_as_unticked", {{2, 1, 2, 2, 2, 2}, {2, 2}, {2, 2, 2, 2, 2, 1}}, {},
                {" -nocurves", "", " -vertex"}},
    ComposeCase{"unknown_values_count_as_unticked", {{-1, 3, 0, 0, 0, 0}, {7, 0}, {}}, {},
                {"", "", ""}},
    ComposeCase{"vis_fast_only_in_vis", {{}, {1, 0}, {}}, {}, {"", " -fast", ""}},
    ComposeCase{"light_fast_only_in_light", {{}, {}, {0, 0, 0, 1, 0, 0}}, {}, {"", "", " -fast"}},
    ComposeCase{"vis_verbos_without_e", {{}, {0, 1}, {}}, {}, {"", " -verbos", ""}},
    ComposeCase{"light_verbose_with_e", {{}, {}, {1, 0, 0, 0, 0, 0}}, {}, {"", "", " -verbose"}},
    ComposeCase{"own_text_gets_one_blank", {{1, 0, 0, 0, 0, 0}, {}, {}}, {"-meta", "", ""},
                {" -v -meta", "", ""}},
    ComposeCase{"own_text_with_leading_blank_as_typed", {}, {"", "  -threads 2", ""},
                {"", "  -threads 2", ""}},
    ComposeCase{"own_text_alone", {}, {"", "", "-extra -bounce 8"},
                {"", "", " -extra -bounce 8"}},
    ComposeCase{"own_text_kept_verbatim_otherwise", {{}, {1, 0}, {}}, {"", "-x \"a b\" ", ""},
                {"", " -fast -x \"a b\" ", ""}}),
    [](const testing::TestParamInfo<ComposeCase>& info) { return info.param.name; });
// clang-format on

}  // namespace
}  // namespace quarzel::options
