// What a build printed, as any tool may print it (any bytes, control sequences, lines of any
// length), turned into lines as from a pipe and as on a live terminal, followed step by step,
// then judged and logged: no crash, every line within its bound, marks in the script's order on
// lines that exist.

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "console/LiveLines.h"
#include "console/OutputLines.h"
#include "script/BuildStages.h"

namespace {

using namespace quarzel::script;
using quarzel::console::LiveLines;
using quarzel::console::OutputLines;

void Check(bool ok, const char* what) {
  if (ok) return;
  std::fprintf(stderr, "%s\n", what);
  std::abort();
}

const std::vector<ScriptStep> kSteps = {
    {Step::Bsp, "\"C:\\TOOLS\\Q3map.exe\" -gamedir C:\\GAME C:\\MAPS\\\xC3\x9C" "bung.map"},
    {Step::Pause, "Pause"},
    {Step::Vis, "\"C:\\TOOLS\\Q3map.exe\" -vis 100%% C:\\MAPS\\x.map"},
    {Step::Light, "\"C:\\TOOLS\\MOHlight.exe\" C:\\MAPS\\x.map"},
    {Step::Copy, "copy C:\\MAPS\\x.bsp C:\\GAME\\main\\maps\\dm\\x.bsp"},
    {Step::ChangeDirectory, "cd /d C:\\GAME"},
    {Step::Game, "start MOHAA.exe +devmap dm/x"},
};

// Follows the finished lines of `out` and judges the build.
void FollowAndJudge(const OutputLines& out, bool stopped) {
  StepTracker tracker(kSteps);
  std::string log = BuildLogHead({}, kSteps, "1.0.0", "today");
  BuildReport report;
  report.steps = kSteps;
  for (std::uint64_t i = out.FirstKept(); i < out.Total(); ++i) {
    if (tracker.Look(i, out.Line(i), std::chrono::milliseconds(static_cast<long long>(i)))) {
      report.marks = tracker.Marks();
      log += BuildLogMark(report, report.marks.back());
      static_cast<void>(JudgeEndedStages({}, report));
    }
    log += out.Line(i) + "\n";
  }
  const std::vector<StepMark>& marks = tracker.Marks();
  for (std::size_t i = 0; i < marks.size(); ++i) {
    Check(marks[i].step < kSteps.size(), "a mark of no step");
    Check(marks[i].line < out.Total(), "a mark on no line");
    if (i > 0) {
      Check(marks[i].step > marks[i - 1].step, "marks out of the script's order");
      Check(marks[i].line >= marks[i - 1].line, "marks out of the output's order");
    }
  }
  report.marks = marks;
  report.lastSaid = tracker.LastSaid();
  report.endedAt = std::chrono::milliseconds(static_cast<long long>(out.Total()));
  report.stoppedByUser = stopped;
  BuildRecord record;
  record.mapItem = "x.map";
  record.bspName = "x.bsp";
  record.bsp = "/nonexistent-quarzel-fuzz/x.bsp";
  record.lin = "/nonexistent-quarzel-fuzz/x.lin";
  record.gameMapsFolder = "/nonexistent-quarzel-fuzz/maps";
  const BuildOutcome outcome = JudgeStages(record, report, ScriptEnd{ScriptEnd::Kind::Exited, 0});
  Check(!outcome.message.key.empty(), "an outcome without a message");
  log += BuildLogEnd(report, outcome.message.Text());
  Check(log.find("Outcome: ") != std::string::npos, "a log without its outcome");
  static_cast<void>(StageTimes(report));
  static_cast<void>(NothingRanYetMessage(report, std::chrono::seconds(31)));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(bytes), size);
  // The first byte: where the output arrives in parts, and the terminal's width.
  const std::size_t piece = size ? 1 + bytes[0] % 97 : 1;
  const int columns = size ? 8 + bytes[0] % 64 : 40;
  const std::string_view output = size ? text.substr(1) : text;

  // Any line cmd echoes after a prompt is known as its echo.
  for (std::size_t start = 0, n = 0; start < output.size() && n < 64; ++n) {
    const std::size_t end = std::min(output.find('\n', start), output.size());
    const std::string echoed = EchoedLine(output.substr(start, end - start));
    if (!echoed.empty()) Check(IsEchoOf("C:\\MAPS>" + echoed, echoed), "an echo not known");
    start = end + 1;
  }

  const OutputLines::Limits limits{500, 1 << 16, 300};
  quarzel::console::HighHalf half{};
  for (std::size_t i = 0; i < half.size(); ++i) half[i] = static_cast<char32_t>(0xA0 + i);
  OutputLines pipe(limits, half);
  LiveLines live(10, columns, limits, half);
  for (std::size_t at = 0; at < output.size(); at += piece) {
    pipe.Feed(output.substr(at, piece));
    live.Feed(output.substr(at, piece));
  }
  pipe.Close();
  live.Close();
  for (const OutputLines* out : {static_cast<const OutputLines*>(&pipe), &live.Output()}) {
    Check(out->Total() - out->FirstKept() <= limits.keepLines, "more lines kept than the bound");
    for (std::uint64_t i = out->FirstKept(); i < out->Total(); ++i)
      Check(out->Line(i).size() <= 4 * limits.maxLineChars + 4 * static_cast<std::size_t>(columns),
            "a line past its bound");
    FollowAndJudge(*out, size > 1 && bytes[1] % 2);
  }
  return 0;
}
