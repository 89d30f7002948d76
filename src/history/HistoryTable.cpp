/*
 * Formats stage times for display, alone and as a run of builds in which each time carries its
 * change. StageTrend walks from the oldest build to the newest and remembers each stage's last
 * known time.
 */
#include "history/HistoryTable.h"

namespace quarzel::history {

using std::chrono::milliseconds;

std::string StageCell(const std::optional<milliseconds>& time) {
  return time ? Clock(*time) : std::string("\xE2\x80\x93");
}

std::vector<TrendRow> StageTrend(const std::vector<BuildEntry>& newestFirst) {
  std::vector<TrendRow> rows;
  rows.reserve(newestFirst.size());
  std::array<std::optional<milliseconds>, kStageCount> before{};
  for (auto entry = newestFirst.rbegin(); entry != newestFirst.rend(); ++entry) {
    TrendRow row{entry->id, entry->started, {}};
    for (std::size_t stage = 0; stage < kStageCount; ++stage) {
      const std::optional<milliseconds>& time = entry->stages[stage];
      std::string cell = StageCell(time);
      if (time && before[stage]) {
        // Whole seconds, as the times show.
        const auto seconds = [](milliseconds t) { return t.count() / 1000; };
        // Cutting to seconds before subtracting keeps the change in step with the shown times:
        // 125900 ms after 120100 ms is 125 - 120, so +0:05.
        const long long change = seconds(*time) - seconds(*before[stage]);
        const std::string amount = Clock(milliseconds((change < 0 ? -change : change) * 1000));
        cell += change > 0   ? " (+" + amount + ")"
                : change < 0 ? " (\xE2\x88\x92" + amount + ")"
                             : " (\xC2\xB1" + amount + ")";
      }
      // A build that skipped the stage leaves the older time in place for the next comparison.
      if (time) before[stage] = time;
      row.cells[stage] = std::move(cell);
    }
    rows.push_back(std::move(row));
  }
  return rows;
}

}  // namespace quarzel::history
