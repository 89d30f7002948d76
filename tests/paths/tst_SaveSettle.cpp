#include "paths/SaveSettle.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace quarzel::paths {
namespace {

using namespace std::chrono_literals;

// One look at the file: how long after the last one, what it showed (none: missing), and
// whether the save counts as finished then.
struct Look {
  std::chrono::milliseconds after;
  std::optional<FileStamp> stamp;
  bool saved;
};

struct SettleCase {
  std::string name;
  std::optional<FileStamp> before;
  std::vector<Look> looks;
};

void PrintTo(const SettleCase& row, std::ostream* os) { *os << row.name; }

class SaveSettleTest : public testing::TestWithParam<SettleCase> {};

TEST_P(SaveSettleTest, TellsASaveOnceTheFileStoppedChanging) {
  SaveSettle settle(1000ms);
  settle.Start(GetParam().before);
  SaveSettle::Clock::time_point now{};
  int look = 0;
  for (const Look& step : GetParam().looks) {
    now += step.after;
    EXPECT_EQ(settle.Look(step.stamp, now), step.saved) << "look " << look;
    ++look;
  }
}

const FileStamp kOld{100, 1};

// clang-format off
INSTANTIATE_TEST_SUITE_P(Cases, SaveSettleTest, testing::Values(
    SettleCase{"nothing_changed", kOld,
               {{200ms, kOld, false}, {2000ms, kOld, false}}},
    // The usual way: the old file goes (or is replaced at once) by a temporary one renamed.
    SettleCase{"temporary_file_renamed_over_it", kOld,
               {{200ms, std::nullopt, false}, {100ms, FileStamp{120, 2}, false},
                {900ms, FileStamp{120, 2}, false}, {200ms, FileStamp{120, 2}, true},
                {2000ms, FileStamp{120, 2}, false}}},
    // Written in place in pieces, each a while after the other: only the last one counts.
    SettleCase{"written_in_place_in_pieces", kOld,
               {{200ms, FileStamp{0, 2}, false}, {600ms, FileStamp{40, 3}, false},
                {600ms, FileStamp{80, 4}, false}, {600ms, FileStamp{130, 5}, false},
                {1000ms, FileStamp{130, 5}, true}}},
    SettleCase{"same_size_new_time", kOld,
               {{100ms, FileStamp{100, 9}, false}, {1000ms, FileStamp{100, 9}, true}}},
    SettleCase{"deleted_for_good_is_no_save", kOld,
               {{100ms, std::nullopt, false}, {5000ms, std::nullopt, false}}},
    SettleCase{"first_save_of_a_new_map", std::nullopt,
               {{100ms, FileStamp{10, 1}, false}, {1000ms, FileStamp{10, 1}, true}}},
    SettleCase{"two_saves_two_builds", kOld,
               {{100ms, FileStamp{1, 2}, false}, {1000ms, FileStamp{1, 2}, true},
                {100ms, FileStamp{2, 3}, false}, {1000ms, FileStamp{2, 3}, true}}}),
    [](const testing::TestParamInfo<SettleCase>& info) { return info.param.name; });
// clang-format on

}  // namespace
}  // namespace quarzel::paths
