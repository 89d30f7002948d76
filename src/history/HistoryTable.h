#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "history/BuildHistory.h"

// What the build history window shows, as text: a stage's time, and how each stage's time
// changed from one build of a map to the next.
namespace quarzel::history {

// "2:10"; "–" for a stage that did not run.
std::string StageCell(const std::optional<std::chrono::milliseconds>& time);

// One build of a map in the stages' course: its times, each with the change since the build
// before it that ran the stage ("4:10 (+0:10)", "3:55 (−0:05)", "4:00 (±0:00)").
struct TrendRow {
  std::int64_t id = 0;
  std::int64_t started = 0;
  std::array<std::string, kStageCount> cells;

  bool operator==(const TrendRow&) const = default;
};
// The builds (newest first, as the history gives them) oldest first, as the course reads.
std::vector<TrendRow> StageTrend(const std::vector<BuildEntry>& newestFirst);

}  // namespace quarzel::history
