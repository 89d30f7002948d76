#pragma once

#include "common/Message.h"
#include "script/BuildOutcome.h"

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quarzel::script {

// What a line of build.bat does.
enum class Step { Bsp, Vis, Light, Pause, Copy, ChangeDirectory, Game };

// One line of build.bat as written (UTF-8, without line end) and what it does.
struct ScriptStep {
  Step step;
  std::string line;

  bool operator==(const ScriptStep&) const = default;
};

// "BSP", "VIS", "LIGHT", "copy", "game"; "Pause" and "cd" for the others.
std::string_view StepName(Step step);
// The steps the pane marks and the judge looks at: the three stages, the copy, the game.
bool IsStage(Step step);

// A script line as cmd echoes it before it runs it: "%%" read as "%".
std::string EchoedLine(std::string_view line);
// Whether `output` is cmd's echo of a script line: its prompt (the current directory, then
// ">") followed by `echoed`, trailing blanks aside.
bool IsEchoOf(std::string_view output, std::string_view echoed);

// A step whose echo was seen in the output, and what the step printed that the status line
// may quote (kept as the lines go by: the output itself is not kept whole).
struct StepMark {
  std::size_t step = 0;            // index into the script's steps
  std::uint64_t line = 0;          // output line of the echo
  std::chrono::milliseconds at{};  // since the build's start
  std::optional<FileStamp> bsp;    // the .bsp as the step began; none when there was none
  std::string firstError;          // its first line holding "error"
  std::string leakLine;            // its line that says where the map leaks
  std::string lastSaid;            // its last line that is not blank (nor cmd's prompt)
};

// Whether a line of the output is cmd's own: its prompt, or its echo of a command.
bool IsPromptLine(std::string_view line);

// How a line of the output reads: a tool's line holding "error" or "leak", one holding
// "warning", or neither. cmd's own lines are neither: they hold the map's name, which may hold
// any word.
enum class LineTone { Plain, Error, Warning };
LineTone ToneOf(std::string_view line);

// Follows the output of a running build.bat line by line and notes when each of its lines
// starts, from cmd's echo of it. Echoes are looked for in the script's order; one that never
// showed (a line that was garbled) does not hold up the later ones.
class StepTracker {
 public:
  explicit StepTracker(std::vector<ScriptStep> steps);

  // One finished output line, numbered as the output numbers it. True when it is the echo of
  // a script line: a new mark, to which the caller may add the .bsp's stamp (Marks().back()).
  bool Look(std::uint64_t index, std::string_view line, std::chrono::milliseconds at);

  const std::vector<ScriptStep>& Steps() const { return m_steps; }
  const std::vector<StepMark>& Marks() const { return m_marks; }
  StepMark& MarkAt(std::size_t index) { return m_marks[index]; }
  // The step that runs now (the last one echoed), if any.
  std::optional<Step> Current() const;
  // The last lines that were not blank (nor cmd's prompt), oldest first, at most three.
  const std::vector<std::string>& LastSaid() const { return m_lastSaid; }

 private:
  std::vector<ScriptStep> m_steps;
  std::vector<std::string> m_echoed;
  std::vector<StepMark> m_marks;
  std::vector<std::string> m_lastSaid;
  std::size_t m_nextStep = 0;
  // The start of an echo that a terminal wrapped into the next lines (a live terminal only).
  std::vector<std::string> m_pending;  // the ways its rows may join
  std::uint64_t m_pendingIndex = 0;
  int m_pendingParts = 0;
  bool Mark(std::uint64_t index, std::string_view line, std::chrono::milliseconds at);
};

// What a build on Quarzel's terminal showed, for the judge and the log.
struct BuildReport {
  std::vector<ScriptStep> steps;
  std::vector<StepMark> marks;
  std::vector<std::string> lastSaid;  // StepTracker::LastSaid
  std::optional<FileStamp> bspAtEnd;
  std::chrono::milliseconds endedAt{};
  bool stoppedByUser = false;
};

// The time waited at pauses up to `at` (a Pause's mark up to the next mark, or up to `at`).
std::chrono::milliseconds PausedUpTo(const BuildReport& report, std::chrono::milliseconds at);
// The stage that runs or ran last ("BSP"), if any.
std::optional<Step> LastStage(const BuildReport& report);

// How long each stage that ran took, up to the next step's start (a pause is not counted);
// "BSP 12 s, VIS 40 s, LIGHT 20 s".
std::string StageTimes(const BuildReport& report);

// How a build on Quarzel's terminal went, stage by stage: BSP wrote a new .bsp (and no leak
// file); VIS and LIGHT each rewrote it after their start; the copy is there and whole; the game
// was started. The first stage that failed or never ran is named, with the first error line it
// printed. When the game was started over a failed build, `note` says which map it runs.
BuildOutcome JudgeStages(const BuildRecord& record, const BuildReport& report,
                         const ScriptEnd& end);
// While the build runs: the first of the compile stages that ended (the next step's echo came)
// and failed, if any, so that the build is stopped before the next stage does work.
std::optional<BuildOutcome> JudgeEndedStages(const BuildRecord& record, const BuildReport& report);

// The status line while a build waits for a key at a Pause after `after` ("BSP").
Message WaitingMessage(const BuildRecord& record, std::string_view after);
// The status line when nothing ran after `elapsed`: what Wine or cmd printed, if anything.
Message NothingRanYetMessage(const BuildReport& report, std::chrono::seconds elapsed);

// build.log, written as the build runs: its head (the date, the map, Quarzel's version, the
// script's lines), then the output with a line where each stage began, then its end (each
// stage's time and the outcome: its English text; `outcome` as said in the chosen language).
std::string BuildLogHead(const BuildRecord& record, const std::vector<ScriptStep>& steps,
                         std::string_view version, std::string_view date);
std::string BuildLogMark(const BuildReport& report, const StepMark& mark);
std::string BuildLogEnd(const BuildReport& report, std::string_view outcome);

}  // namespace quarzel::script
