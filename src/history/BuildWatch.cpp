/*
 * Turns a build report into stage times, the running stage and the texts shown for them, and cuts
 * a growing output into the pieces its reader has not had yet. The time functions rely on the
 * marks being in order, since each mark ends the step before it, and find a mark's stage through
 * its index into the steps. LineFeed alone keeps state between calls, so one object must follow
 * one output.
 */
#include "history/BuildWatch.h"

#include <algorithm>
#include <cmath>

namespace quarzel::history {

using std::chrono::milliseconds;

namespace {

constexpr std::string_view kDash = " \xE2\x80\x94 ";  // " — "

// Clamped before rounding, so a fraction outside 0 to 1 still reads 0 % or 100 %; 0.624 gives 62
// %.
std::string Percent(double fraction) {
  return std::to_string(static_cast<int>(std::lround(std::clamp(fraction, 0.0, 1.0) * 100))) + " %";
}

std::string MapName(std::string_view mapItem) {
  std::string name(mapItem);
  if (name.size() > 4 && (name.ends_with(".map") || name.ends_with(".MAP")))
    name.resize(name.size() - 4);
  return name;
}

}  // namespace

std::optional<Stage> StageOf(script::Step step) {
  switch (step) {
    case script::Step::Bsp:
      return Stage::Bsp;
    case script::Step::Vis:
      return Stage::Vis;
    case script::Step::Light:
      return Stage::Light;
    default:
      return std::nullopt;
  }
}

StageTimes StageDurations(const script::BuildReport& report, milliseconds end) {
  StageTimes times{};
  for (std::size_t i = 0; i < report.marks.size(); ++i) {
    const script::StepMark& mark = report.marks[i];
    // An index past the steps names no stage and is passed over, but such a mark still ends the
    // stage before it.
    if (mark.step >= report.steps.size()) continue;
    const std::optional<Stage> stage = StageOf(report.steps[mark.step].step);
    if (!stage) continue;
    // With BSP marked at 0 ms, VIS at 5000 and an end of 12000, BSP gets 5000 and VIS 7000.
    const milliseconds until = i + 1 < report.marks.size() ? report.marks[i + 1].at : end;
    // Assigned, not added, so a second run replaces the first; an end earlier than the mark gives
    // 0 instead of a negative time.
    times[static_cast<std::size_t>(*stage)] = std::max(milliseconds(0), until - mark.at);
  }
  return times;
}

std::optional<RunningStage> CurrentStage(const script::BuildReport& report) {
  if (report.marks.empty()) return std::nullopt;
  const script::StepMark& last = report.marks.back();
  if (last.step >= report.steps.size()) return std::nullopt;
  const std::optional<Stage> stage = StageOf(report.steps[last.step].step);
  if (!stage) return std::nullopt;
  return RunningStage{*stage, last.at, report.marks.size() - 1};
}

std::string_view OutcomeKindName(script::BuildOutcome::Kind kind) {
  using Kind = script::BuildOutcome::Kind;
  // Without a default a compiler can warn about a kind added without a name; a value outside the
  // kinds gives an empty text.
  switch (kind) {
    case Kind::Built:
      return "Built";
    case Kind::CopyMissing:
      return "CopyMissing";
    case Kind::NoBsp:
      return "NoBsp";
    case Kind::ScriptFailed:
      return "ScriptFailed";
    case Kind::StageFailed:
      return "StageFailed";
    case Kind::Leak:
      return "Leak";
    case Kind::Stopped:
      return "Stopped";
    case Kind::NothingRan:
      return "NothingRan";
  }
  return "";
}

// Builds are matched by this text, so another wording or order would set new builds apart from the
// rows already kept.
std::string SwitchesText(std::string_view bsp, std::string_view vis, std::string_view light) {
  return "BSP " + std::string(bsp) + " | VIS " + std::string(vis) + " | LIGHT " +
         std::string(light);
}

std::string WindowTitle(std::string_view mapItem, std::optional<Stage> stage,
                        std::optional<double> fraction) {
  if (mapItem.empty()) return "Quarzel";
  std::string title = MapName(mapItem);
  title += kDash;
  if (stage) {
    title += StageName(*stage);
    if (fraction) title += " " + Percent(*fraction);
    title += kDash;
  }
  return title + "Quarzel";
}

Message ProgressMessage(Stage stage, std::string_view phase, std::optional<double> fraction,
                        milliseconds elapsed, std::optional<milliseconds> estimate) {
  std::string head(StageName(stage));
  if (fraction) head += " " + Percent(*fraction);
  const std::string time = Clock(elapsed);
  const std::string shownPhase = phase.empty() ? std::string() : std::string(phase);
  if (estimate) {
    if (shownPhase.empty())
      return {"progressEstimate", "%1 \xC2\xB7 %2 of about %3", {head, time, Clock(*estimate)}};
    return {"progressPhaseEstimate",
            "%1 \xC2\xB7 %2 \xC2\xB7 %3 of about %4",
            {head, shownPhase, time, Clock(*estimate)}};
  }
  if (shownPhase.empty()) return {"progress", "%1 \xC2\xB7 %2", {head, time}};
  return {"progressPhase", "%1 \xC2\xB7 %2 \xC2\xB7 %3", {head, shownPhase, time}};
}

std::optional<Message> BuildTimeMessage(const script::BuildReport& report, milliseconds now,
                                        const StageTimes& estimate) {
  const std::optional<milliseconds> whole = EstimateBuild(estimate);
  if (!whole) return std::nullopt;
  milliseconds soFar{0};
  for (const auto& stage : StageDurations(report, now))
    if (stage) soFar += *stage;
  return Message{"progressBuild", "build %1 of about %2", {Clock(soFar), Clock(*whole)}};
}

std::string LineFeed::Take(std::uint64_t firstKept, std::uint64_t total, const LineAt& line,
                           const std::vector<std::string>& allOpen, std::uint64_t before) {
  std::string text;
  std::vector<std::string> cut;
  const std::vector<std::string>* rows = &allOpen;
  if (before < total + allOpen.size()) {
    // Up to that line, which starts what comes next: nothing once it is reached.
    if (before <= m_line) return text;
    if (before <= total) {
      total = before;
      rows = &cut;
    } else {
      cut.assign(allOpen.begin(), allOpen.begin() + static_cast<std::ptrdiff_t>(before - total));
      rows = &cut;
    }
  }
  const std::vector<std::string>& open = *rows;
  const std::uint64_t end = total + open.size();
  // A limit cannot cause this, because one at or before m_line has returned above.
  if (end < m_line) {
    // Fewer lines than were read: the output began anew.
    if (m_fed > 0 || m_line > 0) text += '\n';
    m_line = 0;
    m_fed = 0;
  }
  if (m_line < firstKept) {
    // Dropped before they were read: go on at the oldest kept.
    if (m_fed > 0) text += '\n';
    m_line = firstKept;
    m_fed = 0;
  }
  // With "a" finished and "bc" open, this gives both rows with a line end between them and stays
  // on the second with two bytes given. Once that row is "bcd" the next call gives "d", and once
  // it is finished just its line end.
  while (m_line < end) {
    const std::string& current = m_line < total ? line(m_line) : open[m_line - total];
    if (current.size() < m_fed) {
      text += '\r';
      m_fed = 0;
    }
    text.append(current, m_fed, std::string::npos);
    m_fed = current.size();
    // A finished line has ended; an open row only where another follows it.
    if (m_line + 1 >= end && m_line >= total) break;
    text += '\n';
    ++m_line;
    m_fed = 0;
  }
  return text;
}

}  // namespace quarzel::history
