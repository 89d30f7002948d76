// What a build printed, as any tool may print it (any bytes, lines of any width), followed step
// by step as the terminal shows it and then judged and logged: no crash, and the marks stay in
// the script's order, one a line, on lines that exist.

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "script/BuildStages.h"

namespace {

using namespace quarzel::script;

void Check(bool ok, const char* what) {
  if (ok) return;
  std::fprintf(stderr, "%s\n", what);
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(bytes), size);
  // The first byte: the terminal's width and where the output arrives in parts.
  const std::size_t columns = size ? 8 + bytes[0] % 64 : 40;
  std::vector<std::string> all;
  std::size_t start = size ? 1 : 0;
  for (std::size_t end; (end = text.find('\n', start)) != std::string_view::npos; start = end + 1)
    all.emplace_back(text.substr(start, end - start));
  all.emplace_back(text.substr(start));

  std::vector<ScriptStep> steps = {
      {Step::Bsp, "\"C:\\TOOLS\\Q3map.exe\" -gamedir C:\\GAME C:\\MAPS\\\xC3\x9C" "bung.map"},
      {Step::Pause, "Pause"},
      {Step::Vis, "\"C:\\TOOLS\\Q3map.exe\" -vis 100%% C:\\MAPS\\x.map"},
      {Step::Light, "\"C:\\TOOLS\\MOHlight.exe\" C:\\MAPS\\x.map"},
      {Step::Copy, "copy C:\\MAPS\\x.bsp C:\\GAME\\main\\maps\\dm\\x.bsp"},
      {Step::ChangeDirectory, "cd /d C:\\GAME"},
      {Step::Game, "start MOHAA.exe +devmap dm/x"},
  };
  // Any line cmd echoes after a prompt is known as its echo.
  for (std::size_t i = 0; i < all.size() && i < 64; ++i) {
    const std::string echoed = EchoedLine(all[i]);
    if (!echoed.empty()) Check(IsEchoOf("C:\\MAPS>" + echoed, echoed), "an echo not known");
  }

  StepTracker tracker(steps, columns);
  // The output grows a line at a time, the last line now and then rewritten, as on a terminal.
  std::vector<std::string> shown;
  for (std::size_t i = 0; i < all.size(); ++i) {
    std::size_t first = shown.size();
    if (!shown.empty() && (all[i].size() % 3) == 0) {
      shown.back() += all[i];
      first = shown.size() - 1;
    } else {
      shown.push_back(all[i]);
    }
    tracker.Update(shown, first, std::chrono::milliseconds(static_cast<long long>(i) * 10));
  }
  const std::vector<StepMark>& marks = tracker.Marks();
  for (std::size_t i = 0; i < marks.size(); ++i) {
    Check(marks[i].step < steps.size(), "a mark of no step");
    Check(marks[i].line < shown.size(), "a mark on no line");
    if (i > 0) {
      Check(marks[i].step > marks[i - 1].step, "marks out of the script's order");
      Check(marks[i].line > marks[i - 1].line, "two marks on one line, or out of order");
    }
  }

  BuildReport report;
  report.steps = steps;
  report.marks = marks;
  report.lines = shown;
  report.endedAt = std::chrono::milliseconds(static_cast<long long>(all.size()) * 10);
  report.stoppedByUser = size > 1 && bytes[1] % 2;
  BuildRecord record;
  record.mapItem = "x.map";
  record.bspName = "x.bsp";
  record.bsp = "/nonexistent-quarzel-fuzz/x.bsp";
  record.lin = "/nonexistent-quarzel-fuzz/x.lin";
  record.gameMapsFolder = "/nonexistent-quarzel-fuzz/maps";
  const BuildOutcome outcome = JudgeStages(record, report, ScriptEnd{ScriptEnd::Kind::Exited, 0});
  Check(!outcome.message.key.empty(), "an outcome without a message");
  const std::string log = BuildLogText(record, report, "1.0.0", "today", outcome.message.Text());
  Check(log.find("Outcome: ") != std::string::npos, "a log without its outcome");
  static_cast<void>(StageTimes(report));
  static_cast<void>(NothingRanYetMessage(report, std::chrono::seconds(31)));
  return 0;
}
