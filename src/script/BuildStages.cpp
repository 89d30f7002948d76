/*
 * Follows build.bat through its output and judges the build stage by stage. StepTracker compares
 * each line with the echoes cmd prints for the script's steps; a match adds a mark, and other text
 * is credited to the latest mark. The judging, timing and log functions read a BuildReport, whose
 * marks point into its steps by index and are taken to be in order of step and time. A step lasts
 * until the next mark, or until the build's end. JudgeEndedStages looks at the steps that another
 * mark follows, JudgeStages at the whole build.
 */
#include "script/BuildStages.h"

#include "common/Text.h"
#include "common/TextCase.h"
#include "script/Preflight.h"

#include <algorithm>
#include <cctype>
#include <utility>

namespace quarzel::script {

namespace {

using std::chrono::milliseconds;
using std::chrono::seconds;

// The result is a view into the caller's text and lives no longer than it. The carriage return
// goes too, so lines ending in CR LF compare equal to plain ones.
std::string_view TrimRight(std::string_view text) {
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r'))
    text.remove_suffix(1);
  return text;
}

std::string_view Trim(std::string_view text) {
  text = TrimRight(text);
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  return text;
}

// `word` is ASCII: compared without regard to case, without a copy of the line.
bool Holds(std::string_view line, std::string_view word) {
  const auto upper = [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c; };
  if (word.empty()) return true;
  // Written as a sum because line.size() - word.size() would wrap around when the word is longer
  // than the line.
  for (std::size_t i = 0; i + word.size() <= line.size(); ++i) {
    if (upper(line[i]) != upper(word[0])) continue;
    std::size_t j = 1;
    while (j < word.size() && upper(line[i + j]) == upper(word[j])) ++j;
    if (j == word.size()) return true;
  }
  return false;
}

// Rounds to the nearest second, a half going to the even one: 2500 ms gives 2 s, 3500 ms gives 4
// s.
seconds Seconds(milliseconds time) { return std::chrono::round<seconds>(time); }

// A step's mark, if its echo was seen, and the mark of the step after it.
struct Span {
  const StepMark* mark = nullptr;
  const StepMark* next = nullptr;
};

// `next` is the mark that follows, whatever its step, so it may be a pause. Both stay null when
// the step's echo was not seen.
Span SpanOf(const BuildReport& report, std::size_t step) {
  Span span;
  for (const StepMark& mark : report.marks) {
    // Tested before the match below, or the step's own mark would be taken for the one after it.
    if (span.mark && !span.next) span.next = &mark;
    if (mark.step == step) span = {&mark, nullptr};
  }
  return span;
}

// What a step printed that the status line quotes behind ": ": its first line holding
// "error", else its last line that is not blank; "" when it printed nothing.
std::string Quote(const StepMark& mark) {
  if (!mark.firstError.empty()) return ": " + mark.firstError;
  if (!mark.lastSaid.empty()) return ": " + mark.lastSaid;
  return {};
}

// What Wine or cmd printed, for a script that ran no stage: its last lines that are not blank.
std::string WhatWasSaid(const BuildReport& report) {
  // Joined with " / " to fit one status line: "a / b / c".
  std::string text;
  for (const std::string& line : report.lastSaid) text += (text.empty() ? "" : " / ") + line;
  return text;
}

std::string StageLabel(Step step) { return std::string(StepName(step)); }

// The last stage that ended before `span`'s step (for "stopped after BSP").
std::optional<Step> LastStageBefore(const BuildReport& report, std::size_t step) {
  // Marks come in step order, so the last one that fits is the nearest. Pauses and directory
  // changes are passed over.
  std::optional<Step> last;
  for (const StepMark& mark : report.marks)
    if (mark.step < step && IsStage(report.steps[mark.step].step))
      last = report.steps[mark.step].step;
  return last;
}

Message StoppedMessage(const BuildRecord& record, const BuildReport& report) {
  // The last step that began: a stage that was cut short, or a pause after one.
  if (report.marks.empty())
    return {"statusStoppedBefore", "%1: stopped before BSP", {record.mapItem}};
  const StepMark& last = report.marks.back();
  const Step step = report.steps[last.step].step;
  if (IsStage(step))
    return {"statusStoppedDuring", "%1: stopped during %2", {record.mapItem, StageLabel(step)}};
  // The last mark is a pause or a directory change here, so this finds the stage that ended before
  // it.
  const std::optional<Step> before = LastStageBefore(report, last.step + 1);
  if (!before) return {"statusStoppedBefore", "%1: stopped before BSP", {record.mapItem}};
  return {"statusStoppedAfter", "%1: stopped after %2", {record.mapItem, StageLabel(*before)}};
}

}  // namespace

std::string_view StepName(Step step) {
  switch (step) {
    case Step::Bsp:
      return "BSP";
    case Step::Vis:
      return "VIS";
    case Step::Light:
      return "LIGHT";
    case Step::Pause:
      return "Pause";
    case Step::Copy:
      return "copy";
    case Step::ChangeDirectory:
      return "cd";
    case Step::Game:
      return "game";
  }
  // Reached only by a value outside the enumerators.
  return "";
}

// Copy and game count as stages here, unlike in IsCompileStage, which takes only the steps that
// write the .bsp.
bool IsStage(Step step) { return step != Step::Pause && step != Step::ChangeDirectory; }

// cmd prints a doubled percent sign of a batch file as a single one: "50%%" is echoed as "50%".
// Blanks at the end are dropped, as IsEchoOf drops them from the output.
std::string EchoedLine(std::string_view line) {
  std::string echoed;
  for (std::size_t i = 0; i < line.size(); ++i) {
    echoed += line[i];
    if (line[i] == '%' && i + 1 < line.size() && line[i + 1] == '%') ++i;
  }
  return std::string(TrimRight(echoed));
}

// True when `output` is a directory prompt followed by exactly `echoed`. For "C:\maps>bsp test"
// and "bsp test" the offset is 16 - 8 = 8, which leaves the prompt "C:\maps>".
bool IsEchoOf(std::string_view output, std::string_view echoed) {
  output = TrimRight(output);
  // An empty command would match a bare prompt.
  if (echoed.empty()) return false;
  // Compared from the end, character by character. A character outside ASCII may come back as
  // another one (Wine writes only ASCII in the C locale, "Ü" as "U"; another charset than UTF-8
  // comes back as U+FFFD): it matches any one character there.
  const std::vector<std::size_t> outStarts = CharacterStarts(output);
  const std::vector<std::size_t> echoStarts = CharacterStarts(echoed);
  // At least one character must be left over for the prompt. Counting characters and not bytes
  // keeps the two aligned when a character came back with another length.
  if (outStarts.size() <= echoStarts.size()) return false;
  const auto piece = [](std::string_view text, const std::vector<std::size_t>& starts,
                        std::size_t i) {
    const std::size_t end = i + 1 < starts.size() ? starts[i + 1] : text.size();
    return text.substr(starts[i], end - starts[i]);
  };
  const std::size_t offset = outStarts.size() - echoStarts.size();
  for (std::size_t i = 0; i < echoStarts.size(); ++i) {
    const std::string_view want = piece(echoed, echoStarts, i);
    // A first byte of 0x80 or more means a character outside ASCII, which is not compared.
    if (static_cast<unsigned char>(want.front()) >= 0x80) continue;
    if (piece(output, outStarts, offset + i) != want) return false;
  }
  // The offset counts characters; outStarts turns it into the byte where the command begins.
  const std::string_view prompt = output.substr(0, outStarts[offset]);
  // "C:\maps>", "Z:\>", "\\server\share>": a directory, then ">".
  if (prompt.size() < 2 || prompt.back() != '>') return false;
  // The length is tested first, so that prompt[2] is there to be read.
  return (prompt.size() >= 3 && prompt[1] == ':' && prompt[2] == '\\') ||
         prompt.starts_with("\\\\");
}

// Looks only at the text before the first '>', so it knows a prompt whatever command follows it
// and needs no list of steps.
bool IsPromptLine(std::string_view line) {
  line = Trim(line);
  const std::size_t close = line.find('>');
  if (close == std::string_view::npos) return false;
  const std::string_view prompt = line.substr(0, close);
  return (prompt.size() >= 3 && std::isalpha(static_cast<unsigned char>(prompt[0])) &&
          prompt[1] == ':' && prompt[2] == '\\') ||
         prompt.starts_with("\\\\");
}

// Prompts are sorted out first, or a command run in "C:\errors>" would be shown as an error. The
// words are also found inside longer ones: "leaked" counts as "leak".
LineTone ToneOf(std::string_view line) {
  if (IsPromptLine(line)) return LineTone::Plain;
  if (Holds(line, "error") || Holds(line, "leak")) return LineTone::Error;
  if (Holds(line, "warning")) return LineTone::Warning;
  return LineTone::Plain;
}

// m_echoed runs parallel to m_steps: the same index gives a step and the echo expected for it.
StepTracker::StepTracker(std::vector<ScriptStep> steps) : m_steps(std::move(steps)) {
  for (const ScriptStep& step : m_steps) m_echoed.push_back(EchoedLine(step.line));
}

// Searches forward from the step after the last one marked and never goes back, which keeps the
// marks in step order. If step 1 is expected and step 3's echo comes, step 3 is marked and 1 and 2
// stay without a mark. Of two equal lines, such as two pauses, the earlier one still due is taken.
bool StepTracker::Mark(std::uint64_t index, std::string_view line, milliseconds at) {
  for (std::size_t step = m_nextStep; step < m_steps.size(); ++step) {
    if (!IsEchoOf(line, m_echoed[step])) continue;
    m_marks.push_back({step, index, at, std::nullopt, {}, {}, {}});
    m_nextStep = step + 1;
    return true;
  }
  return false;
}

// Returns true only when this line is, or completes, a step's echo. Otherwise the line may be kept
// as part of a wrapped echo, and it is also recorded as output unless it is blank or a prompt.
bool StepTracker::Look(std::uint64_t index, std::string_view line, milliseconds at) {
  if (Mark(index, line, at)) {
    m_pending.clear();
    return true;
  }
  // An echo wider than a terminal goes on in the next lines; where a row ended on a blank,
  // the blank went with the row's end, so both joins are tried.
  if (!m_pending.empty()) {
    std::vector<std::string> joins;
    for (const std::string& start : m_pending)
      for (const char* between : {"", " "}) joins.push_back(start + between + std::string(line));
    // A match is marked with the index of the echo's first row but with the time of its last.
    for (const std::string& joined : joins)
      if (Mark(m_pendingIndex, joined, at)) {
        m_pending.clear();
        return true;
      }
    m_pending.clear();
    // Row 1 sets the count to 1 and each row that completes nothing adds one, so an echo may take
    // up to four rows. The joins double with each row, 2, 4, then 8, and after the fourth they are
    // dropped, which bounds the work.
    if (++m_pendingParts < 4) m_pending = std::move(joins);
  }
  // What may be the first row of a wrapped echo: a drive's or a share's prompt.
  if (m_pending.empty() && m_nextStep < m_steps.size() && line.size() >= 3 &&
      ((std::isalpha(static_cast<unsigned char>(line[0])) && line[1] == ':' && line[2] == '\\') ||
       line.starts_with("\\\\"))) {
    // Only a guess: an ordinary line that begins like a path is held as well, and is still
    // recorded as output below unless it looks like a prompt.
    m_pending = {std::string(line)};
    m_pendingIndex = index;
    m_pendingParts = 1;
  }
  const std::string_view said = Trim(line);
  if (said.empty() || IsPromptLine(said)) return false;
  // Keeps the last three lines of the whole run, with or without a mark, for a script that never
  // reaches a stage.
  if (m_lastSaid.size() == 3) m_lastSaid.erase(m_lastSaid.begin());
  m_lastSaid.emplace_back(said);
  // Before the first echo there is no step to credit the text to.
  if (m_marks.empty()) return false;
  StepMark& mark = m_marks.back();
  mark.lastSaid = said;
  // The first error is kept because later ones often follow from it, while lastSaid is replaced by
  // each line.
  if (mark.firstError.empty() && Holds(said, "error")) mark.firstError = said;
  // "Leak entity: … at (x y z)" says where; a line that only says it leaked comes second.
  if (Holds(said, "leak") && (mark.leakLine.empty() || (Holds(said, "leak entity") &&
                                                       !Holds(mark.leakLine, "leak entity"))))
    mark.leakLine = said;
  return false;
}

// The step marked last, even if it has already ended; none before the first echo.
std::optional<Step> StepTracker::Current() const {
  if (m_marks.empty()) return std::nullopt;
  return m_steps[m_marks.back().step].step;
}

// Adds up the pauses before `at`, cutting off one that is still going on then. For a pause from 10
// s to 25 s, `at` 20 s gives 10 s and `at` 30 s gives 15 s.
milliseconds PausedUpTo(const BuildReport& report, milliseconds at) {
  milliseconds paused{};
  for (std::size_t i = 0; i < report.marks.size(); ++i) {
    if (report.steps[report.marks[i].step].step != Step::Pause) continue;
    const milliseconds from = report.marks[i].at;
    // A pause with no mark after it is taken to last up to `at`.
    const milliseconds to = i + 1 < report.marks.size() ? report.marks[i + 1].at : at;
    if (from < at) paused += std::min(to, at) - from;
  }
  return paused;
}

// Counts only BSP, VIS and LIGHT; a copy, a game start or a pause after them does not change the
// answer.
std::optional<Step> LastStage(const BuildReport& report) {
  std::optional<Step> last;
  for (const StepMark& mark : report.marks) {
    const Step step = report.steps[mark.step].step;
    if (step == Step::Bsp || step == Step::Vis || step == Step::Light) last = step;
  }
  return last;
}

// Gives text such as "BSP 2 s, VIS 30 s". A pause has a mark of its own, which ends the stage
// before it, so waiting is not counted.
std::string StageTimes(const BuildReport& report) {
  std::string text;
  for (std::size_t i = 0; i < report.marks.size(); ++i) {
    const Step step = report.steps[report.marks[i].step].step;
    if (step != Step::Bsp && step != Step::Vis && step != Step::Light) continue;
    const milliseconds end =
        i + 1 < report.marks.size() ? report.marks[i + 1].at : report.endedAt;
    text += (text.empty() ? "" : ", ") + StageLabel(step) + " " +
            Duration(Seconds(end - report.marks[i].at));
  }
  return text;
}

namespace {

// How one compile stage went, given the .bsp as the step after it began (or as the build
// ended): a failure, or nothing when it did its work.
std::optional<BuildOutcome> JudgeCompileStage(const BuildRecord& record, Step step,
                                              const StepMark& mark,
                                              const std::optional<FileStamp>& after) {
  const std::string quote = Quote(mark);
  switch (step) {
    case Step::Bsp: {
      // The leak file is looked at before the .bsp, so a leak is reported even when BSP wrote one.
      // It must differ from the file found at the start and be no more than 2 s older than the
      // start, or an earlier build's leak would be blamed on this one.
      const std::optional<FileStamp> lin = StampOf(record.lin);
      if (lin && (!record.linBefore || lin->written != record.linBefore->written ||
                  lin->size != record.linBefore->size) &&
          lin->written >= record.started - std::chrono::seconds(2))
        return BuildOutcome{BuildOutcome::Kind::Leak,
                            {"statusLeak",
                             "The map leaks%2: BSP wrote %1, and VIS needs a sealed map.",
                             {PathToUtf8(record.lin.filename()),
                              mark.leakLine.empty() ? std::string() : " (" + mark.leakLine + ")"}}};
      if (!WrittenByBuild(record, after))
        return BuildOutcome{BuildOutcome::Kind::StageFailed,
                            {"statusBspFailed", "BSP failed%2 (no %1 written).", {record.bspName, quote}}};
      return std::nullopt;
    }
    case Step::Vis:
    case Step::Light: {
      // VIS and LIGHT rewrite the .bsp that is already there, so it is compared with its stamp
      // from when the stage began, not from when the build did. With no stamp from then, a .bsp
      // that is there now counts as written.
      const bool rewritten = after && (!mark.bsp || after->written != mark.bsp->written ||
                                       after->size != mark.bsp->size);
      if (rewritten) return std::nullopt;
      return BuildOutcome{
          BuildOutcome::Kind::StageFailed,
          step == Step::Vis
              ? Message{"statusVisFailed", "VIS failed%2 (%1 has no vis).", {record.bspName, quote}}
              : Message{"statusLightFailed", "LIGHT failed%2 (%1 has no light).",
                        {record.bspName, quote}}};
    }
    // Other steps are not judged by the .bsp.
    default:
      return std::nullopt;
  }
}

bool IsCompileStage(Step step) { return step == Step::Bsp || step == Step::Vis || step == Step::Light; }

}  // namespace

// Can be asked while the build runs: the last mark is left out because its step may not have
// ended. The first failure is returned. A step without a mark is passed over here, whereas
// JudgeStages reports it.
std::optional<BuildOutcome> JudgeEndedStages(const BuildRecord& record, const BuildReport& report) {
  // Written as i + 1 < size so that an empty list does not wrap around.
  for (std::size_t i = 0; i + 1 < report.marks.size(); ++i) {
    const Step step = report.steps[report.marks[i].step].step;
    if (!IsCompileStage(step)) continue;
    if (auto failed = JudgeCompileStage(record, step, report.marks[i], report.marks[i + 1].bsp))
      return failed;
  }
  return std::nullopt;
}

// Goes through the script's stages in order, and the first that failed, was cut short or did not
// run decides the outcome. A note may then say which map a started game runs.
BuildOutcome JudgeStages(const BuildRecord& record, const BuildReport& report,
                         const ScriptEnd& end) {
  // The exit code has no say: the marks and the files decide.
  static_cast<void>(end);
  BuildOutcome outcome{BuildOutcome::Kind::Built, {}, std::nullopt};
  const std::optional<FileStamp> bspNow = report.bspAtEnd;
  bool failed = false;
  // Also sets `failed`, which ends the loop over the steps and leads to the return before the
  // success messages.
  const auto fail = [&](BuildOutcome::Kind kind, Message message) {
    outcome.kind = kind;
    outcome.message = std::move(message);
    failed = true;
  };

  // With no marks one of these branches always sets `failed`, so the loop below does not run and
  // cannot replace the message.
  if (report.marks.empty()) {
    if (report.stoppedByUser) {
      fail(BuildOutcome::Kind::Stopped, StoppedMessage(record, report));
    } else if (const std::string said = WhatWasSaid(report); !said.empty()) {
      fail(BuildOutcome::Kind::NothingRan,
           {"statusNothingRan", "build.bat ran no stage. Wine or cmd said: %1", {said}});
    } else {
      fail(BuildOutcome::Kind::NothingRan,
           {"statusNothingRanSilent",
            "build.bat ran no stage and printed nothing. Run wine cmd /c echo ok in a terminal "
            "to see whether Wine works.",
            {}});
    }
  }

  // Looked up even when no copy was asked for, as the note about the game needs to know what the
  // folder holds.
  const std::optional<FileStamp> copyNow = StampOf(
      FindWithoutCase(record.gameMapsFolder, record.bspName)
          .value_or(record.gameMapsFolder / PathFromUtf8(record.bspName)));
  for (std::size_t i = 0; i < report.steps.size() && !failed; ++i) {
    const Step step = report.steps[i].step;
    if (!IsStage(step)) continue;
    const Span span = SpanOf(report, i);
    if (!span.mark) {
      if (report.stoppedByUser)
        fail(BuildOutcome::Kind::Stopped, StoppedMessage(record, report));
      else
        fail(BuildOutcome::Kind::StageFailed,
             {"statusStageNotRun", "%1 did not run: build.bat ended before it.", {StageLabel(step)}});
      break;
    }
    // The user's stop cut this stage short, so its files are not judged. A stage with a mark after
    // it had ended before the stop and is judged as usual.
    if (report.stoppedByUser && !span.next) {
      fail(BuildOutcome::Kind::Stopped, StoppedMessage(record, report));
      break;
    }
    // The .bsp as the step after this one began, or as the build ended.
    const std::optional<FileStamp> after = span.next ? span.next->bsp : bspNow;
    if (IsCompileStage(step)) {
      if (std::optional<BuildOutcome> stage = JudgeCompileStage(record, step, *span.mark, after))
        fail(stage->kind, std::move(stage->message));
    } else if (step == Step::Copy) {
      // The copy must have the size of the final .bsp and must differ in time or size from the
      // copy found at the start; an old copy that happens to have the same size does not pass.
      if (!copyNow || !bspNow || copyNow->size != bspNow->size ||
          (record.copyBefore && copyNow->written == record.copyBefore->written &&
           copyNow->size == record.copyBefore->size))
        fail(BuildOutcome::Kind::CopyMissing,
             {"statusCopyFailed",
              "The copy failed%2 (%1 is not in %3).",
              {record.bspName, Quote(*span.mark), record.gameMapsFolderShown}});
    }
  }

  // Taken from the marks, not from what was asked for: the game counts as started once its echo
  // was seen.
  const bool gameStarted = [&] {
    for (const StepMark& mark : report.marks)
      if (report.steps[mark.step].step == Step::Game) return true;
    return false;
  }();
  if (failed) {
    // The game is started whatever came before: it runs the map the maps folder held.
    if (gameStarted && outcome.kind != BuildOutcome::Kind::Stopped) {
      // The same test as for the copy step, repeated because the loop may have ended at an earlier
      // stage while the script went on and copied.
      const bool copiedNow = record.copy && copyNow && bspNow && copyNow->size == bspNow->size &&
                             (!record.copyBefore || copyNow->written != record.copyBefore->written ||
                              copyNow->size != record.copyBefore->size);
      // Otherwise the game finds an older map if a copy was there at the start, or if the folder
      // holds one that this build was not asked to replace. With neither, it finds none.
      if (copiedNow)
        outcome.note = Message{"statusGameUnfinishedMap",
                               "The game runs this build's %1 as the failed stage left it.",
                               {record.bspName}};
      else if (record.copyBefore || (copyNow && !record.copy))
        outcome.note = Message{"statusGameOldMap",
                               "The game runs the previous %1 of %2.",
                               {record.bspName, record.gameMapsFolderShown}};
      else
        outcome.note = Message{"statusGameNoMap",
                               "The game runs no %1: %2 holds none yet.",
                               {record.bspName, record.gameMapsFolderShown}};
    }
    return outcome;
  }

  // The compile ends where the step after LIGHT begins (or the build ends); waits at a pause
  // are no build time.
  milliseconds compiled = report.endedAt;
  // Without a LIGHT mark that another mark follows, the end of the build stands.
  for (std::size_t i = 0; i < report.marks.size(); ++i)
    if (report.steps[report.marks[i].step].step == Step::Light && i + 1 < report.marks.size())
      compiled = report.marks[i + 1].at;
  // With a pause from 10 s to 25 s and LIGHT ending at 65 s, the build took 65 - 15 = 50 s.
  const std::string took = Duration(Seconds(compiled - PausedUpTo(report, compiled)));
  const std::string times = StageTimes(report);
  if (record.copy && gameStarted)
    outcome.message = {"statusBuiltStagesCopiedLaunched",
                       "%1 built in %2 (%3): copied to %4, game started",
                       {record.mapItem, took, times, record.mapsFolderShown}};
  else if (record.copy)
    outcome.message = {"statusBuiltStagesCopied",
                       "%1 built in %2 (%3): copied to %4",
                       {record.mapItem, took, times, record.mapsFolderShown}};
  else if (gameStarted)
    outcome.message = {"statusBuiltStagesLaunched",
                       "%1 built in %2 (%3): %4 written, game started",
                       {record.mapItem, took, times, record.bspName}};
  else
    outcome.message = {"statusBuiltStages",
                       "%1 built in %2 (%3): %4 written",
                       {record.mapItem, took, times, record.bspName}};
  return outcome;
}

Message WaitingMessage(const BuildRecord& record, std::string_view after) {
  return {"statusWaiting",
          "%1 waits after %2: press Continue (or Enter) to go on",
          {record.mapItem, std::string(after)}};
}

Message NothingRanYetMessage(const BuildReport& report, std::chrono::seconds elapsed) {
  // The elapsed time is %2 in this message but %1 in the silent one, which has no output to quote.
  if (const std::string said = WhatWasSaid(report); !said.empty())
    return {"statusNothingYet",
            "Nothing has run after %2. Wine or cmd said: %1 \xE2\x80\x94 stop the build if it "
            "does not go on",
            {said, Duration(elapsed)}};
  return {"statusNothingYetSilent",
          "Nothing has run after %1 and nothing was printed \xE2\x80\x94 Wine may be setting up "
          "its prefix; stop the build if it does not go on",
          {Duration(elapsed)}};
}

// The script's lines are written as they stand in the file, so a doubled percent sign stays
// doubled here, unlike in the echoes under "Output:".
std::string BuildLogHead(const BuildRecord& record, const std::vector<ScriptStep>& steps,
                         std::string_view version, std::string_view date) {
  std::string log;
  log += "Quarzel " + std::string(version) + " build log\n";
  log += "Date: " + std::string(date) + "\n";
  log += "Map: " + record.mapItem + "\n\n";
  log += "build.bat:\n";
  for (const ScriptStep& step : steps) log += "  " + step.line + "\n";
  log += "\nOutput:\n";
  return log;
}

// The time is counted without the pauses before the mark: a stage that begins at 40 s after a 15 s
// pause is headed "at 25 s". Pauses and directory changes give an empty string.
std::string BuildLogMark(const BuildReport& report, const StepMark& mark) {
  const Step step = report.steps[mark.step].step;
  if (!IsStage(step)) return {};
  return "==== " + StageLabel(step) + " at " + Duration(Seconds(mark.at - PausedUpTo(report, mark.at))) +
         " ====\n";
}

// Relies on endedAt, which closes the last stage and gives the time of a stop. Copy and game are
// listed too, and a stage's time runs from its mark to the next one.
std::string BuildLogEnd(const BuildReport& report, std::string_view outcome) {
  std::string log = "\nStages:\n";
  for (std::size_t i = 0; i < report.marks.size(); ++i) {
    const Step step = report.steps[report.marks[i].step].step;
    if (!IsStage(step)) continue;
    const milliseconds end =
        i + 1 < report.marks.size() ? report.marks[i + 1].at : report.endedAt;
    log += "  " + StageLabel(step) + ": " + Duration(Seconds(end - report.marks[i].at)) + "\n";
  }
  if (report.stoppedByUser)
    log += "Stopped by the user after " +
           Duration(Seconds(report.endedAt - PausedUpTo(report, report.endedAt))) + ".\n";
  log += "\nOutcome: " + std::string(outcome) + "\n";
  return log;
}

}  // namespace quarzel::script
