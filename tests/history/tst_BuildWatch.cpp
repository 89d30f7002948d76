// What a running build's watchers read from its report: stage times without the pauses, the
// stage that runs, the title and progress texts, and the output's new text as it arrives.
#include "MessageTexts.h"
#include "history/BuildWatch.h"
#include "history/HistoryTable.h"
#include "script/StageProgress.h"

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

namespace quarzel::history {
namespace {

using namespace std::chrono_literals;
using script::Step;
using std::chrono::milliseconds;

// A report whose steps ran at these times (since the start).
script::BuildReport Ran(const std::vector<std::pair<Step, milliseconds>>& marks) {
  script::BuildReport report;
  for (const auto& [step, at] : marks) {
    script::StepMark mark;
    mark.step = report.steps.size();
    mark.at = at;
    report.marks.push_back(mark);
    report.steps.push_back({step, std::string(script::StepName(step))});
  }
  return report;
}

TEST(StageDurations, CountEachStageUpToTheNextStepAndNoPause) {
  const std::optional<milliseconds> none;
  const struct {
    const char* name;
    script::BuildReport report;
    milliseconds end;
    StageTimes times;
  } rows[] = {
      {"nothing ran", Ran({}), 5s, {none, none, none}},
      {"three stages",
       Ran({{Step::Bsp, 1s}, {Step::Vis, 11s}, {Step::Light, 31s}}),
       61s,
       {10s, 20s, 30s}},
      {"a pause after BSP waited for an hour",
       Ran({{Step::Bsp, 1s}, {Step::Pause, 11s}, {Step::Vis, 3611s}, {Step::Light, 3631s}}),
       3661s,
       {10s, 20s, 30s}},
      {"copy and game after LIGHT",
       Ran({{Step::Light, 0s}, {Step::Copy, 9s}, {Step::Game, 10s}}),
       600s,
       {none, none, 9s}},
      {"BSP still running at the end", Ran({{Step::Bsp, 2s}}), 7s, {5s, none, none}},
  };
  for (const auto& row : rows)
    EXPECT_EQ(StageDurations(row.report, row.end), row.times) << row.name;
}

TEST(CurrentStage, IsTheLastStepSeenWhenItIsAStage) {
  EXPECT_EQ(CurrentStage(Ran({})), std::nullopt);
  EXPECT_EQ(CurrentStage(Ran({{Step::Bsp, 1s}, {Step::Vis, 11s}})),
            (RunningStage{Stage::Vis, 11s, 1}));
  EXPECT_EQ(CurrentStage(Ran({{Step::Bsp, 1s}, {Step::Pause, 11s}})), std::nullopt);
}

TEST(WindowTitle, NamesTheMapTheStageAndHowFarItIs) {
  const std::optional<Stage> noStage;
  const std::optional<double> noTicks;
  const struct {
    const char* map;
    std::optional<Stage> stage;
    std::optional<double> fraction;
    const char* title;
  } rows[] = {
      {"obj_bridge.map", Stage::Light, 0.6,
       "obj_bridge \xE2\x80\x94 LIGHT 60 % \xE2\x80\x94 Quarzel"},
      {"obj_bridge.map", Stage::Light, 0.62,
       "obj_bridge \xE2\x80\x94 LIGHT 62 % \xE2\x80\x94 Quarzel"},
      {"dm.MAP", Stage::Bsp, noTicks, "dm \xE2\x80\x94 BSP \xE2\x80\x94 Quarzel"},
      {"dm.map", noStage, noTicks, "dm \xE2\x80\x94 Quarzel"},
      {"", noStage, noTicks, "Quarzel"},
  };
  for (const auto& row : rows)
    EXPECT_EQ(WindowTitle(row.map, row.stage, row.fraction), row.title) << row.title;
}

TEST(ProgressMessage, LeavesOutWhatIsNotKnown) {
  const struct {
    std::string_view phase;
    std::optional<double> fraction;
    std::optional<milliseconds> estimate;
    const char* text;
  } rows[] = {
      {"LightWorld", 0.6, milliseconds(240s),
       "LIGHT 60 % \xC2\xB7 LightWorld \xC2\xB7 2:10 of about 4:00"},
      {"", 0.6, milliseconds(240s), "LIGHT 60 % \xC2\xB7 2:10 of about 4:00"},
      {"LightWorld", std::nullopt, std::nullopt, "LIGHT \xC2\xB7 LightWorld \xC2\xB7 2:10"},
      {"", std::nullopt, std::nullopt, "LIGHT \xC2\xB7 2:10"},
  };
  for (const auto& row : rows) {
    const Message message =
        ProgressMessage(Stage::Light, row.phase, row.fraction, 130s, row.estimate);
    EXPECT_EQ(message.Text(), row.text);
    quarzel::test::ExpectShipped(message);
  }
}

TEST(BuildTimeMessage, SaysTheWholeBuildWithoutItsPauses) {
  const script::BuildReport report =
      Ran({{Step::Bsp, 0s}, {Step::Pause, 10s}, {Step::Vis, 3610s}, {Step::Light, 3630s}});
  const std::optional<milliseconds> none;
  EXPECT_EQ(BuildTimeMessage(report, 3660s, {none, none, none}), std::nullopt);
  const auto message = BuildTimeMessage(report, 3660s, {15s, 30s, 240s});
  ASSERT_TRUE(message);
  EXPECT_EQ(message->Text(), "build 1:00 of about 4:45");
  quarzel::test::ExpectShipped(*message);
}

// The store of lines as the build's output keeps them: finished ones (the oldest dropped
// from `first` on), then the open rows.
struct Lines {
  std::uint64_t first = 0;
  std::vector<std::string> finished;  // from `first` on
  std::vector<std::string> open;
  std::string Take(LineFeed& feed) const {
    return feed.Take(
        first, first + finished.size(),
        [this](std::uint64_t i) -> const std::string& { return finished[i - first]; }, open);
  }
};

TEST(LineFeed, GivesWhatIsNewSinceTheLastLook) {
  LineFeed feed;
  Lines lines;
  EXPECT_EQ(lines.Take(feed), "");
  lines.finished = {"--- Light ---"};
  lines.open = {"0..."};
  EXPECT_EQ(lines.Take(feed), "--- Light ---\n0...");
  lines.open = {"0...1...2..."};  // a tick line that grows without a line end
  EXPECT_EQ(lines.Take(feed), "1...2...");
  EXPECT_EQ(lines.Take(feed), "");
  lines.open = {"3"};  // written anew, shorter
  EXPECT_EQ(lines.Take(feed), "\r3");
  lines.finished.push_back("3 done");  // the open line ended as it was written on
  lines.open = {};
  EXPECT_EQ(lines.Take(feed), " done\n");
  lines.finished.push_back("next");
  lines.open = {"row one", "row two"};  // a terminal's rows that may still change
  EXPECT_EQ(lines.Take(feed), "next\nrow one\nrow two");
  // Lines dropped before they were read: on at the oldest kept.
  lines.first = 10;
  lines.finished = {"ten"};
  lines.open = {};
  EXPECT_EQ(lines.Take(feed), "\nten\n");
  // The output begun anew.
  lines = Lines{0, {}, {"again"}};
  EXPECT_EQ(lines.Take(feed), "\nagain");
}

// Up to a stage's echo first, the rest after: what came before it was the last stage's.
TEST(LineFeed, StopsBeforeALineWhenAsked) {
  LineFeed feed;
  const std::vector<std::string> finished{"9... (3)", "Z:\\maps>vis", "--- Vis ---"};
  const auto line = [&](std::uint64_t i) -> const std::string& { return finished[i]; };
  const std::vector<std::string> open{"0..."};
  EXPECT_EQ(feed.Take(0, 3, line, open, 1), "9... (3)\n");
  EXPECT_EQ(feed.Take(0, 3, line, open, 1), "");
  EXPECT_EQ(feed.Take(0, 3, line, open), "Z:\\maps>vis\n--- Vis ---\n0...");
  EXPECT_EQ(feed.Take(0, 3, line, open, 2), "");  // passed already
}

TEST(LineFeed, FeedsTheProgressReaderAsTheOutputGrows) {
  LineFeed feed;
  script::StageProgress progress;
  Lines lines{0, {"Z:\\maps>MOHlight.exe test.map", "--- LightWorld ---"}, {""}};
  progress.Feed(lines.Take(feed));
  for (const char* tick : {"0...", "1...", "2...", "3..."}) {
    lines.open.back() += tick;
    progress.Feed(lines.Take(feed));
  }
  EXPECT_EQ(progress.Phase(), "LightWorld");
  EXPECT_EQ(progress.Fraction(), 0.3);
}

TEST(StageTrend, ShowsEachStagesChangeFromBuildToBuild) {
  const std::optional<milliseconds> none;
  const auto build = [](std::int64_t id, StageTimes times) {
    BuildEntry entry;
    entry.id = id;
    entry.stages = times;
    return entry;
  };
  // Newest first, as the history gives them.
  const std::vector<BuildEntry> builds{build(4, {10s, 30s, 250s}), build(3, {12s, none, 240s}),
                                       build(2, {12s, 20s, 241900ms}), build(1, {11s, 25s, 245s})};
  const std::vector<TrendRow> trend = StageTrend(builds);
  ASSERT_EQ(trend.size(), 4u);
  EXPECT_EQ(trend[0].id, 1);
  EXPECT_EQ(trend[0].cells, (std::array<std::string, 3>{"0:11", "0:25", "4:05"}));
  EXPECT_EQ(trend[1].cells, (std::array<std::string, 3>{"0:12 (+0:01)",
                                                        "0:20 (\xE2\x88\x92"
                                                        "0:05)",
                                                        "4:01 (\xE2\x88\x92"
                                                        "0:04)"}));
  // A stage that did not run: a dash, and the next build compares with the one before it.
  EXPECT_EQ(trend[2].cells, (std::array<std::string, 3>{"0:12 (\xC2\xB1"
                                                        "0:00)",
                                                        "\xE2\x80\x93",
                                                        "4:00 (\xE2\x88\x92"
                                                        "0:01)"}));
  EXPECT_EQ(trend[3].cells, (std::array<std::string, 3>{"0:10 (\xE2\x88\x92"
                                                        "0:02)",
                                                        "0:30 (+0:10)", "4:10 (+0:10)"}));
  EXPECT_TRUE(StageTrend({}).empty());
}

}  // namespace
}  // namespace quarzel::history
