// A build on Quarzel's terminal: where each step of build.bat began, seen from cmd's echo of it;
// each stage judged from that and the disk; the log of it all.
#include "MessageTexts.h"
#include "TempDir.h"
#include "common/Text.h"
#include "script/BuildStages.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace quarzel::script {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using quarzel::test::TempDir;

// Each pair of percent signs becomes one, read from the left, and a single one left over stays:
// "%%%" is a pair and a rest and gives "%%". Spaces at the end are dropped, since they could not
// be told from the empty rest of a terminal line. An empty line stays empty.
TEST(EchoedLine, ReadsDoubledPercentsAsCmdPrintsThem) {
  const struct {
    const char* line;
    const char* echoed;
  } rows[] = {{"Pause", "Pause"},
              {"\"C:\\m%%OS%%\\Q3map.exe\" -vis test.map", "\"C:\\m%OS%\\Q3map.exe\" -vis test.map"},
              {"copy a b   ", "copy a b"},
              {"100%% done", "100% done"},
              {"%%%", "%%"},
              {"", ""}};
  for (const auto& row : rows) EXPECT_EQ(EchoedLine(row.line), row.echoed) << row.line;
}

// The output must be a prompt, a drive or server path closed by ">", and then the whole line with
// nothing between them. "C>Pause" has no path before the ">", and "xPause" has a letter too many.
// An empty line has no echo, or each bare prompt would be one.
TEST(IsEchoOf, TakesOnlyAPromptFollowedByTheLine) {
  const struct {
    const char* output;
    // In the rows with bytes outside ASCII the literal is split before "bung", because b is a hex
    // digit and would be read as part of the \x escape. The leniency covers that one character:
    // "UUbung" has one too many, "bung" one too few, and "Ubunk" differs in an ASCII letter, so
    // all three are refused.
    const char* echoed;
    bool echo;
  } rows[] = {{"C:\\MAPS>Pause", "Pause", true},
              {"Z:\\>Pause  ", "Pause", true},
              {"Z:\\home\\designer\\maps>cd /d Z:\\game", "cd /d Z:\\game", true},
              {"\\\\server\\share\\maps>Pause", "Pause", true},
              // A tool that prints the line, and a line that only ends like it.
              {"Pause", "Pause", false},
              {"Press Pause", "Pause", false},
              {"C:\\MAPS>xPause", "Pause", false},
              {"C>Pause", "Pause", false},
              {"C:\\MAPS>Pause", "", false},
              // A character outside ASCII as Wine writes it in the C locale ("U"), in another
              // charset than UTF-8 (U+FFFD), and as it is; it stands for one character only.
              {"Z:\\maps>Q3map.exe Z:\\maps\\Ubung.map", "Q3map.exe Z:\\maps\\\xC3\x9C" "bung.map", true},
              {"Z:\\maps>Q3map.exe \xEF\xBF\xBD" "bung.map", "Q3map.exe \xC3\x9C" "bung.map", true},
              {"Z:\\maps>Q3map.exe \xC3\x9C" "bung.map", "Q3map.exe \xC3\x9C" "bung.map", true},
              {"Z:\\maps>Q3map.exe bung.map", "Q3map.exe \xC3\x9C" "bung.map", false},
              {"Z:\\maps>Q3map.exe UUbung.map", "Q3map.exe \xC3\x9C" "bung.map", false},
              {"Z:\\maps>Q3map.exe Ubunk.map", "Q3map.exe \xC3\x9C" "bung.map", false}};
  for (const auto& row : rows)
    EXPECT_EQ(IsEchoOf(row.output, row.echoed), row.echo) << row.output << " / " << row.echoed;
}

// The finished lines of the output of Wine's cmd, fed to the tracker one by one as they come.
struct TrackerRow {
  const char* name;
  std::vector<ScriptStep> steps;
  std::vector<std::string> lines;
  // (step, output line) of every mark, in order.
  std::vector<std::pair<std::size_t, std::uint64_t>> marks;
  // The step of the last mark, or nothing while no echo has been seen.
  std::optional<Step> current;
};

// Names the row in GoogleTest's messages instead of its bytes.
void PrintTo(const TrackerRow& row, std::ostream* out) { *out << row.name; }

class Tracker : public testing::TestWithParam<TrackerRow> {};

TEST_P(Tracker, MarksEachStepWhereCmdEchoedIt) {
  const TrackerRow& row = GetParam();
  StepTracker tracker(row.steps);
  std::chrono::milliseconds at{0};
  // Numbered as the output numbers them: the first lines may have left its window.
  std::uint64_t index = 1000;
  for (const std::string& line : row.lines) {
    tracker.Look(index++, line, at);
    at += 1s;
  }
  std::vector<std::pair<std::size_t, std::uint64_t>> marks;
  for (const StepMark& mark : tracker.Marks()) marks.emplace_back(mark.step, mark.line - 1000);
  EXPECT_EQ(marks, row.marks);
  EXPECT_EQ(tracker.Current(), row.current);
}

// This and kVis differ by "-vis" alone, so the tracker has to compare the whole line to tell the
// two stages apart.
const std::string kBsp = "\"C:\\TOOLS\\Q3map.exe\" -gamedir C:\\GAME C:\\MAPS\\test.map";
const std::string kVis = "\"C:\\TOOLS\\Q3map.exe\" -vis -gamedir C:\\GAME C:\\MAPS\\test.map";
// As it stands in the script, with doubled percent signs; its row feeds the echo with single ones.
const std::string kPercent = "\"C:\\m%%OS%%\\Q3map.exe\" -gamedir C:\\GAME test.map";

INSTANTIATE_TEST_SUITE_P(
    Table, Tracker,
    testing::Values(
        TrackerRow{"PromptAndLine",
                   {{Step::Bsp, kBsp}, {Step::Pause, "Pause"}, {Step::Vis, kVis}},
                   {"", "C:\\MAPS>" + kBsp, "Q3Map v1.0", "", "C:\\MAPS>Pause",
                    "Press any key to continue...", "", "C:\\MAPS>" + kVis},
                   {{0, 1}, {1, 4}, {2, 7}},
                   Step::Vis},
        TrackerRow{"DoubledPercentEchoedSingle",
                   {{Step::Bsp, kPercent}},
                   {"C:\\m%OS%>\"C:\\m%OS%\\Q3map.exe\" -gamedir C:\\GAME test.map"},
                   {{0, 0}},
                   Step::Bsp},
        TrackerRow{"TwoPausesInARowAreTwoMarks",
                   {{Step::Pause, "Pause"}, {Step::Pause, "Pause"}, {Step::Vis, kVis}},
                   {"C:\\MAPS>Pause", "Press any key", "C:\\MAPS>Pause", "C:\\MAPS>" + kVis},
                   {{0, 0}, {1, 2}, {2, 3}},
                   Step::Vis},
        // Deep folders: a prompt and line of several hundred characters are one line.
        TrackerRow{"EchoOfAnyLength",
                   {{Step::Bsp, "\"" + std::string(300, 'T') + "\\Q3map.exe\" " + std::string(300, 'M')}},
                   {"Z:\\" + std::string(300, 'M') + ">\"" + std::string(300, 'T') + "\\Q3map.exe\" " +
                    std::string(300, 'M')},
                   {{0, 0}},
                   Step::Bsp},
        // A terminal wrapped the echo, also where a row ended on a blank (trimmed).
        TrackerRow{"WrappedEchoJoined",
                   {{Step::Bsp, "\"C:\\T\\Q3map.exe\" -v C:\\M\\test.map"}, {Step::Pause, "Pause"}},
                   {"C:\\M>\"C:\\T\\Q3map.exe\"", "-v C:\\M\\test", ".map", "working",
                    "C:\\M>Pa", "use"},
                   {{0, 0}, {1, 4}},
                   Step::Pause},
        // An echo that was garbled does not hold up the next one.
        TrackerRow{"MissedEchoDoesNotHoldUpTheNext",
                   {{Step::Bsp, kBsp}, {Step::Pause, "Pause"}, {Step::Vis, kVis}},
                   {"C:\\MAPS>\"C:\\TOOLS\\Q3ma#garbled", "C:\\MAPS>" + kVis},
                   {{2, 1}},
                   Step::Vis},
        // A tool that prints a line of the script is no echo of it.
        TrackerRow{"ToolPrintingTheLineIsNoEcho",
                   {{Step::Pause, "Pause"}},
                   {"Pause", "  Pause"},
                   {},
                   std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ToneOf, SetsOffTheToolsLinesNotCmdsEchoOfTheMapsName) {
  const struct {
    const char* line;
    LineTone tone;
  } rows[] = {{"ERROR: brush 12 has no faces", LineTone::Error},
              {"**** leaked ****", LineTone::Error},
              {"  Warning: 3 brushes are tiny", LineTone::Warning},
              {"Q3Map v1.0", LineTone::Plain},
              {"Z:\\maps>\"Z:\\tools\\Q3map.exe\" error_room.map", LineTone::Plain},
              {"Z:\\maps\\warning_shots>", LineTone::Plain}};
  for (const auto& row : rows) EXPECT_EQ(ToneOf(row.line), row.tone) << row.line;
}

TEST(Tracker, KeepsWhatTheStatusLineQuotesOfEachStep) {
  StepTracker tracker({{Step::Bsp, "bsp test.map"}, {Step::Vis, "vis test.map"}});
  for (const char* line : {"wine: starting", "C:\\MAPS>bsp test.map", "Q3Map v1.0",
                           "ERROR: brush 12 has no faces", "ERROR: again", "**** leaked ****",
                           "Leak entity: info_player_start at (12 -40 8)", "C:\\MAPS>",
                           "done", "", "C:\\MAPS>vis test.map", "   "})
    tracker.Look(0, line, 0ms);
  ASSERT_EQ(tracker.Marks().size(), 2u);
  const StepMark& bsp = tracker.Marks()[0];
  EXPECT_EQ(bsp.firstError, "ERROR: brush 12 has no faces");
  EXPECT_EQ(bsp.leakLine, "Leak entity: info_player_start at (12 -40 8)");
  EXPECT_EQ(bsp.lastSaid, "done");
  EXPECT_EQ(tracker.Marks()[1].lastSaid, "");
  EXPECT_EQ(tracker.LastSaid(),
            (std::vector<std::string>{"**** leaked ****",
                                      "Leak entity: info_player_start at (12 -40 8)", "done"}));
}

// What happened in a build, step by step: the echo at a time, what the step printed, what it
// left on disk.
enum class Disk { Nothing, WritesBsp, WritesBspAndLin, Copies, CopiesPart };

// One step that ran. Its changes on disk are dated a second after its echo, and a step without an
// Event was never echoed.
struct Event {
  Step step;
  int at;  // seconds since the start
  std::vector<std::string> printed;
  Disk disk = Disk::Nothing;
};

// One build as played to the judge, then what the judge must say. The copy and launch flags set
// both the options and the list of steps, so the two cannot disagree.
struct JudgeRow {
  const char* name;
  bool copy;
  bool launch;
  bool earlierCopy;  // an earlier build's copy lies in the maps folder
  // In the order of StepsOf, which the test relies on when it looks each one up.
  std::vector<Event> events;
  // Lines with no mark before them, such as Wine's own messages.
  std::vector<std::string> printedBeforeAnyStep;
  bool stopped;
  // Seconds since the start; it closes the last step, which has no later echo to end it.
  int endedAt;
  BuildOutcome::Kind kind;
  const char* text;
  const char* note;  // "" when none
};

// Names the row in GoogleTest's messages instead of its bytes.
void PrintTo(const JudgeRow& row, std::ostream* out) { *out << row.name; }

class Judge : public testing::TestWithParam<JudgeRow> {};

// The steps of a build with these flags: BSP, a Pause after it, VIS, LIGHT, copy, cd, game.
std::vector<ScriptStep> StepsOf(bool copy, bool launch) {
  // The lines are short stand-alone texts, as the judge is given the marks and need not find the
  // echoes. A mark's step is an index in this list, so the order here is part of each case.
  std::vector<ScriptStep> steps = {{Step::Bsp, "bsp test.map"},
                                   {Step::Pause, "Pause"},
                                   {Step::Vis, "vis test.map"},
                                   {Step::Light, "light test.map"}};
  // The copy goes before the game, so the game can start with the map just built.
  if (copy) steps.push_back({Step::Copy, "Copy test.bsp maps\\dm"});
  if (launch) {
    steps.push_back({Step::ChangeDirectory, "cd /d C:\\GAME"});
    steps.push_back({Step::Game, "MOHAA.exe +devmap dm/test"});
  }
  return steps;
}

// test.map of `root`/maps for the game in `root`/game.
BuildInputs InputsIn(const TempDir& root, bool copy, bool launch) {
  BuildInputs in;
  in.gameDir = PathToUtf8(root / "game");
  in.mapSourceDir = PathToUtf8(root / "maps");
  in.mapItem = "test.map";
  in.expansion = Expansion::AlliedAssault;
  in.gameType = GameType::FreeForAll;
  in.copyBsp = CheckValueFromNumber(copy);
  in.launchGame = CheckValueFromNumber(launch);
  return in;
}

TEST_P(Judge, NamesTheFirstStageThatFailedOrNeverRan) {
  const JudgeRow& row = GetParam();
  TempDir root;
  root.Folder("maps");
  root.Folder("game/main/maps/dm");
  const fs::path bsp = root / "maps" / "test.bsp";
  const fs::path copy = root / "game" / "main" / "maps" / "dm" / "test.bsp";
  const auto now = std::chrono::time_point_cast<fs::file_time_type::duration>(
      std::chrono::floor<std::chrono::seconds>(fs::file_time_type::clock::now()));
  if (row.earlierCopy) {
    root.Write("game/main/maps/dm/test.bsp", "earlier");
    fs::last_write_time(copy, now - 1h);
  }
  const BuildRecord record = RecordBuildStart(InputsIn(root, row.copy, row.launch), now);

  // Plays the build as BuildRun sees it: an echo marks its step with the .bsp as it is then.
  BuildReport report;
  report.steps = StepsOf(row.copy, row.launch);
  StepTracker tracker(report.steps);
  std::uint64_t index = 0;
  for (const std::string& line : row.printedBeforeAnyStep) tracker.Look(index++, line, 0s);
  std::size_t next = 0;
  std::string bspBytes = "b";
  for (const Event& event : row.events) {
    while (report.steps[next].step != event.step) ++next;
    tracker.Look(index++, "", std::chrono::seconds(event.at));
    EXPECT_TRUE(tracker.Look(index++, "C:\\MAPS>" + report.steps[next].line,
                             std::chrono::seconds(event.at)));
    tracker.MarkAt(tracker.Marks().size() - 1).bsp = BspNow(record);
    ++next;
    for (const std::string& line : event.printed) tracker.Look(index++, line, std::chrono::seconds(event.at));
    const auto written = now + std::chrono::seconds(event.at + 1);
    switch (event.disk) {
      case Disk::Nothing:
        break;
      case Disk::WritesBspAndLin:
        root.Write("maps/test.lin", "leak");
        fs::last_write_time(root / "maps" / "test.lin", written);
        [[fallthrough]];
      case Disk::WritesBsp:
        bspBytes += "b";  // each stage writes it anew, bigger
        root.Write("maps/test.bsp", bspBytes);
        fs::last_write_time(bsp, written);
        break;
      case Disk::Copies:
      case Disk::CopiesPart:
        root.Write("game/main/maps/dm/test.bsp",
                   event.disk == Disk::Copies ? bspBytes : bspBytes.substr(1));
        fs::last_write_time(copy, fs::last_write_time(bsp));
        break;
    }
  }
  tracker.Look(index++, "", 0s);
  tracker.Look(index++, "C:\\GAME>", 0s);
  report.marks = tracker.Marks();
  report.lastSaid = tracker.LastSaid();
  report.endedAt = std::chrono::seconds(row.endedAt);
  report.bspAtEnd = BspNow(record);
  report.stoppedByUser = row.stopped;

  const BuildOutcome outcome =
      JudgeStages(record, report, ScriptEnd{ScriptEnd::Kind::Exited, row.stopped ? 1 : 0});
  EXPECT_EQ(outcome.kind, row.kind);
  EXPECT_EQ(outcome.message.Text(), row.text);
  quarzel::test::ExpectShipped(outcome.message);
  EXPECT_EQ(outcome.note ? outcome.note->Text() : std::string(), row.note);
  if (outcome.note) quarzel::test::ExpectShipped(*outcome.note);

  // While it ran, a compile stage that failed was known as soon as the next step's echo came,
  // as the same failure; a good build was never stopped for one.
  const std::optional<BuildOutcome> early = JudgeEndedStages(record, report);
  const bool compileFailure =
      outcome.message.key == "statusLeak" || outcome.message.key == "statusBspFailed" ||
      outcome.message.key == "statusVisFailed" ||
      (outcome.message.key == "statusLightFailed" && (row.copy || row.launch));
  EXPECT_EQ(early.has_value(), compileFailure);
  if (early && compileFailure) {
    EXPECT_EQ(early->message.Text(), outcome.message.Text());
  }
}

using K = BuildOutcome::Kind;
// The user answers the Pause after 18 s: the wait counts for no stage.
const std::vector<Event> kGoodStages = {
    {Step::Bsp, 0, {"Q3Map v1.0", "writing test.bsp"}, Disk::WritesBsp},
    {Step::Pause, 12, {"Press any key to continue..."}},
    {Step::Vis, 30, {"VIS 100%"}, Disk::WritesBsp},
    {Step::Light, 70, {"light done"}, Disk::WritesBsp}};

// The events are taken by value, so the shared kGoodStages stays as it is for the other rows.
std::vector<Event> With(std::vector<Event> events, const std::vector<Event>& more) {
  events.insert(events.end(), more.begin(), more.end());
  return events;
}

INSTANTIATE_TEST_SUITE_P(
    Table, Judge,
    testing::Values(
        JudgeRow{"GoodBuildCopiedAndStarted", true, true, false,
                 With(kGoodStages, {{Step::Copy, 90, {"        1 file(s) copied."}, Disk::Copies},
                                    {Step::ChangeDirectory, 91, {}},
                                    {Step::Game, 91, {}}}),
                 {}, false, 95, K::Built,
                 "test.map built in 1 min 12 s (BSP 12 s, VIS 40 s, LIGHT 20 s): copied to "
                 "main\\maps\\dm, game started",
                 ""},
        JudgeRow{"GoodBuildOnly", false, false, false, kGoodStages, {}, false, 90, K::Built,
                 "test.map built in 1 min 12 s (BSP 12 s, VIS 40 s, LIGHT 20 s): test.bsp written",
                 ""},
        JudgeRow{"BspFailedWithItsFirstErrorLine", false, false, false,
                 {{Step::Bsp, 0, {"Q3Map v1.0", "ERROR: brush 12 has no faces", "ERROR: again"}},
                  {Step::Pause, 2, {}}, {Step::Vis, 3, {"ERROR: no test.bsp"}},
                  {Step::Light, 4, {}}},
                 {}, false, 5, K::StageFailed,
                 "BSP failed: ERROR: brush 12 has no faces (no test.bsp written).", ""},
        JudgeRow{"Leak", false, false, false,
                 {{Step::Bsp, 0, {"**** leaked ****", "Leak entity: info_player_start at (1 2 3)"}, Disk::WritesBspAndLin},
                  {Step::Pause, 5, {}}, {Step::Vis, 6, {}}, {Step::Light, 7, {}}},
                 {}, false, 8, K::Leak, "The map leaks (Leak entity: info_player_start at (1 2 3)): BSP wrote test.lin, and VIS needs a sealed map.",
                 ""},
        JudgeRow{"VisDidNotRewrite", false, false, false,
                 {{Step::Bsp, 0, {}, Disk::WritesBsp}, {Step::Pause, 5, {}},
                  {Step::Vis, 6, {"reading portals", "   "}}, {Step::Light, 7, {}, Disk::WritesBsp}},
                 {}, false, 8, K::StageFailed, "VIS failed: reading portals (test.bsp has no vis).",
                 ""},
        JudgeRow{"LightDidNotRewrite", false, false, false,
                 {{Step::Bsp, 0, {}, Disk::WritesBsp}, {Step::Pause, 5, {}},
                  {Step::Vis, 6, {}, Disk::WritesBsp}, {Step::Light, 7, {}}},
                 {}, false, 8, K::StageFailed, "LIGHT failed (test.bsp has no light).", ""},
        JudgeRow{"LightFailedQuotingItsError", false, false, false,
                 {{Step::Bsp, 0, {}, Disk::WritesBsp}, {Step::Pause, 5, {}},
                  {Step::Vis, 6, {}, Disk::WritesBsp},
                  {Step::Light, 7, {"MOHlight 2.0", "  ERROR: couldn't load test.bsp  "}}},
                 {}, false, 8, K::StageFailed,
                 "LIGHT failed: ERROR: couldn't load test.bsp (test.bsp has no light).", ""},
        JudgeRow{"StoppedAfterBsp", false, false, false,
                 {{Step::Bsp, 0, {}, Disk::WritesBsp}, {Step::Pause, 5, {"Press any key"}}}, {},
                 true, 9, K::Stopped, "test.map: stopped after BSP", ""},
        JudgeRow{"StoppedDuringVis", false, false, false,
                 {{Step::Bsp, 0, {}, Disk::WritesBsp}, {Step::Pause, 5, {}}, {Step::Vis, 6, {"25%"}}},
                 {}, true, 9, K::Stopped, "test.map: stopped during VIS", ""},
        JudgeRow{"StoppedBeforeBsp", false, false, false, {}, {"Z:\\>"}, true, 1, K::Stopped,
                 "test.map: stopped before BSP", ""},
        JudgeRow{"CopyMissing", true, false, false,
                 With(kGoodStages,
                      {{Step::Copy, 90, {"The system cannot find the path specified."}}}),
                 {}, false, 91, K::CopyMissing,
                 "The copy failed: The system cannot find the path specified. (test.bsp is not in "
                 "main\\maps\\dm).",
                 ""},
        JudgeRow{"CopyIncomplete", true, false, false,
                 With(kGoodStages, {{Step::Copy, 90, {}, Disk::CopiesPart}}), {}, false, 91,
                 K::CopyMissing, "The copy failed (test.bsp is not in main\\maps\\dm).", ""},
        JudgeRow{"GameNotStarted", false, true, false,
                 With(kGoodStages, {{Step::ChangeDirectory, 90, {}}}), {}, false, 91,
                 K::StageFailed, "game did not run: build.bat ended before it.", ""},
        // The game starts whatever came before: which map it runs then.
        JudgeRow{"GameRunsThePreviousMap", true, true, true,
                 {{Step::Bsp, 0, {"ERROR: bad brush"}}, {Step::Pause, 1, {}}, {Step::Vis, 2, {}},
                  {Step::Light, 3, {}}, {Step::Copy, 4, {"The system cannot find the file specified."}},
                  {Step::ChangeDirectory, 5, {}}, {Step::Game, 5, {}}},
                 {}, false, 9, K::StageFailed, "BSP failed: ERROR: bad brush (no test.bsp written).",
                 "The game runs the previous test.bsp of main\\maps\\dm."},
        JudgeRow{"GameRunsNoMap", true, true, false,
                 {{Step::Bsp, 0, {"ERROR: bad brush"}}, {Step::Pause, 1, {}}, {Step::Vis, 2, {}},
                  {Step::Light, 3, {}}, {Step::Copy, 4, {}}, {Step::ChangeDirectory, 5, {}},
                  {Step::Game, 5, {}}},
                 {}, false, 9, K::StageFailed, "BSP failed: ERROR: bad brush (no test.bsp written).",
                 "The game runs no test.bsp: main\\maps\\dm holds none yet."},
        JudgeRow{"GameRunsTheUnfinishedMap", true, true, false,
                 {{Step::Bsp, 0, {}, Disk::WritesBsp}, {Step::Pause, 1, {}},
                  {Step::Vis, 2, {}, Disk::WritesBsp}, {Step::Light, 3, {"ERROR: out of memory"}},
                  {Step::Copy, 4, {}, Disk::Copies}, {Step::ChangeDirectory, 5, {}},
                  {Step::Game, 5, {}}},
                 {}, false, 9, K::StageFailed,
                 "LIGHT failed: ERROR: out of memory (test.bsp has no light).",
                 "The game runs this build's test.bsp as the failed stage left it."},
        JudgeRow{"NothingRanWithWhatWineSaid", false, false, false, {},
                 {"wine: could not load kernel32.dll, status c0000135", "Z:\\>"}, false, 31,
                 K::NothingRan,
                 "build.bat ran no stage. Wine or cmd said: wine: could not load kernel32.dll, "
                 "status c0000135",
                 ""},
        JudgeRow{"NothingRanSilently", false, false, false, {}, {}, false, 31, K::NothingRan,
                 "build.bat ran no stage and printed nothing. Run wine cmd /c echo ok in a "
                 "terminal to see whether Wine works.",
                 ""}),
    [](const auto& info) { return std::string(info.param.name); });

// The stamps the judge compares, where a build's files look like another build's: a leak file a
// former build left, a rewrite within one tick of the file clock, a copy that failed over an
// earlier copy of the same size.
TEST(Judge, TellsThisBuildsFilesFromAFormerBuilds) {
  TempDir root;
  root.Folder("maps");
  root.Folder("game/main/maps/dm");
  const auto now = std::chrono::time_point_cast<fs::file_time_type::duration>(
      std::chrono::floor<std::chrono::seconds>(fs::file_time_type::clock::now()));
  const fs::path lin = root.Write("maps/test.lin", "old leak");
  fs::last_write_time(lin, now - 2h);
  const fs::path copy = root.Write("game/main/maps/dm/test.bsp", "bbbb");
  fs::last_write_time(copy, now - 1h);
  const BuildInputs in = InputsIn(root, true, false);
  const BuildRecord record = RecordBuildStart(in, now);

  BuildReport report;
  report.steps = StepsOf(true, false);
  const fs::path bsp = root.Write("maps/test.bsp", "bbb");
  fs::last_write_time(bsp, now + 1s);
  const FileStamp bspAfterBsp = *BspNow(record);
  // VIS rewrites it within the same tick of the file clock: only its size tells.
  root.Write("maps/test.bsp", "bbbb");
  fs::last_write_time(bsp, now + 1s);
  const FileStamp bspAfterVis = *BspNow(record);
  root.Write("maps/test.bsp", "bbbbb");
  fs::last_write_time(bsp, now + 2s);
  const FileStamp bspAfterLight = *BspNow(record);
  report.marks = {{0, 1, 0s, std::nullopt, {}, {}, {}},
                  {2, 3, 1s, bspAfterBsp, {}, {}, {}},
                  {3, 5, 2s, bspAfterVis, {}, {}, {}},
                  {4, 7, 3s, bspAfterLight, {}, {}, {"The system cannot find the file."}}};
  report.bspAtEnd = bspAfterLight;
  report.endedAt = 4s;
  // The old leak file is no leak of this build, VIS's rewrite counts, and the copy that failed
  // is seen although an earlier copy of a size of its own lies there.
  const BuildOutcome outcome = JudgeStages(record, report, ScriptEnd{ScriptEnd::Kind::Exited, 0});
  EXPECT_EQ(outcome.kind, BuildOutcome::Kind::CopyMissing) << outcome.message.Text();
  // The earlier copy has the size of this build's .bsp: still no copy of this build.
  root.Write("game/main/maps/dm/test.bsp", "bbbbb");
  fs::last_write_time(copy, now - 1h);
  const BuildRecord sameSize = RecordBuildStart(in, now);
  EXPECT_EQ(JudgeStages(sameSize, report, ScriptEnd{ScriptEnd::Kind::Exited, 0}).kind,
            BuildOutcome::Kind::CopyMissing);
  // A VIS that did not rewrite it, not even within the tick, failed.
  report.marks[2].bsp = bspAfterBsp;
  report.marks[3].bsp = bspAfterBsp;
  EXPECT_EQ(JudgeStages(record, report, ScriptEnd{ScriptEnd::Kind::Exited, 0}).message.key,
            "statusVisFailed");
  EXPECT_FALSE(IsStage(Step::ChangeDirectory));
  EXPECT_FALSE(IsStage(Step::Pause));
}

TEST(WhileItRuns, TheStatusLineSaysTheWaitAndWhatWineSaid) {
  BuildRecord record;
  record.mapItem = "test.map";
  const Message waiting = WaitingMessage(record, "VIS");
  EXPECT_EQ(waiting.Text(), "test.map waits after VIS: press Continue (or Enter) to go on");
  quarzel::test::ExpectShipped(waiting);

  BuildReport report;
  const Message silent = NothingRanYetMessage(report, 31s);
  EXPECT_EQ(silent.key, "statusNothingYetSilent");
  quarzel::test::ExpectShipped(silent);
  report.lastSaid = {"err:module:import_dll Library MSVCRT.dll not found"};
  const Message said = NothingRanYetMessage(report, 31s);
  EXPECT_EQ(said.Text(),
            "Nothing has run after 31 s. Wine or cmd said: err:module:import_dll Library "
            "MSVCRT.dll not found \xE2\x80\x94 stop the build if it does not go on");
  quarzel::test::ExpectShipped(said);
}

TEST(BuildLog, HoldsDateMapVersionLinesOutputTimesAndOutcome) {
  BuildRecord record;
  record.mapItem = "test.map";
  BuildReport report;
  report.steps = StepsOf(false, false);
  StepTracker tracker(report.steps);
  // Written as the build runs: the head, each line with a stage's mark before its echo, the end.
  std::string log = BuildLogHead(record, report.steps, "2.1.0", "2026-12-25T10:00:00");
  std::uint64_t index = 0;
  const std::pair<const char*, std::chrono::seconds> lines[] = {
      {"", 0s}, {"C:\\MAPS>bsp test.map", 0s}, {"Q3Map v1.0", 1s}, {"", 2s},
      {"C:\\MAPS>Pause", 12s}, {"Press any key to continue...", 12s}, {"", 20s},
      {"C:\\MAPS>vis test.map", 20s}, {"VIS 40%", 30s}};
  for (const auto& [line, at] : lines) {
    if (tracker.Look(index++, line, at)) {
      report.marks = tracker.Marks();
      log += BuildLogMark(report, report.marks.back());
    }
    log += std::string(line) + "\n";
  }
  report.endedAt = 65s;
  report.stoppedByUser = true;
  log += BuildLogEnd(report, "test.map: stopped during VIS");
  // The 8 s waited at the Pause count for no stage and no time of the build.
  const std::string expected =
      "Quarzel 2.1.0 build log\n"
      "Date: 2026-12-25T10:00:00\n"
      "Map: test.map\n"
      "\n"
      "build.bat:\n"
      "  bsp test.map\n"
      "  Pause\n"
      "  vis test.map\n"
      "  light test.map\n"
      "\n"
      "Output:\n"
      "\n"
      "==== BSP at 0 s ====\n"
      "C:\\MAPS>bsp test.map\n"
      "Q3Map v1.0\n"
      "\n"
      "C:\\MAPS>Pause\n"
      "Press any key to continue...\n"
      "\n"
      "==== VIS at 12 s ====\n"
      "C:\\MAPS>vis test.map\n"
      "VIS 40%\n"
      "\n"
      "Stages:\n"
      "  BSP: 12 s\n"
      "  VIS: 45 s\n"
      "Stopped by the user after 57 s.\n"
      "\n"
      "Outcome: test.map: stopped during VIS\n";
  EXPECT_EQ(log, expected);
}

}  // namespace
}  // namespace quarzel::script
