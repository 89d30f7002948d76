#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/Message.h"
#include "history/BuildHistory.h"
#include "script/BuildOutcome.h"
#include "script/BuildStages.h"

// What a running build's watchers read from its report: which stage runs, each stage's time,
// the text of the window title and the status line's progress. Values in, values out.
namespace quarzel::history {

// The stage of a script step, none for the others (pause, copy, cd, game).
std::optional<Stage> StageOf(script::Step step);

// Each stage's time in the report: from its mark to the next step's (a pause is a step of its
// own, so the time waited there counts for no stage), the last one to the end. A stage that ran
// twice counts once, its last run.
StageTimes StageDurations(const script::BuildReport& report, std::chrono::milliseconds end);

// The stage that runs now, and since when (since the build's start); none when the last step
// seen is no stage.
struct RunningStage {
  Stage stage = Stage::Bsp;
  std::chrono::milliseconds since{};
  std::size_t mark = 0;  // its index in the report's marks

  bool operator==(const RunningStage&) const = default;
};
std::optional<RunningStage> CurrentStage(const script::BuildReport& report);

// The name of an outcome's kind as the history keeps it: "Built", "StageFailed", ….
std::string_view OutcomeKindName(script::BuildOutcome::Kind kind);

// The switches of a build as one text, what "the same build" means for an estimate:
// "BSP -v | VIS -fast | LIGHT -extra".
std::string SwitchesText(std::string_view bsp, std::string_view vis, std::string_view light);

// "obj_bridge — LIGHT 62 % — Quarzel"; "obj_bridge — LIGHT — Quarzel" without ticks;
// "obj_bridge — Quarzel" between stages; "Quarzel" without a build.
std::string WindowTitle(std::string_view mapItem, std::optional<Stage> stage,
                        std::optional<double> fraction);

// The status line's progress while a stage runs: "LIGHT 62 % · LightWorld · 2:10 of about
// 4:00"; the parts that are not known are left out.
Message ProgressMessage(Stage stage, std::string_view phase, std::optional<double> fraction,
                        std::chrono::milliseconds elapsed,
                        std::optional<std::chrono::milliseconds> estimate);

// The whole build beside it, pauses not counted, when there is an estimate for it:
// "build 5:10 of about 8:00"; none without one.
std::optional<Message> BuildTimeMessage(const script::BuildReport& report,
                                        std::chrono::milliseconds now, const StageTimes& estimate);

// The output as it arrives, from the store of its lines: the text that is new since the last
// call, for a reader of the running output. Finished lines are numbered for ever (the oldest
// may be dropped), then come the open rows that may still change: a row that grew gives what it
// grew by, one that got shorter was written anew ("\r" and the row); each line that follows
// starts with "\n".
class LineFeed {
 public:
  using LineAt = std::function<const std::string&(std::uint64_t)>;
  // Finished lines firstKept <= i < total through `line`, then the `open` rows; only the lines
  // before `before` (a stage's echo: what came before it belongs to the stage before).
  std::string Take(std::uint64_t firstKept, std::uint64_t total, const LineAt& line,
                   const std::vector<std::string>& open,
                   std::uint64_t before = std::numeric_limits<std::uint64_t>::max());
  void Reset() { *this = LineFeed(); }

 private:
  std::uint64_t m_line = 0;  // the line being fed: finished below `total`, open from there
  std::size_t m_fed = 0;     // its bytes given so far
};

}  // namespace quarzel::history
