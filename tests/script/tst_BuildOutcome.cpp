// How a build ended, judged from the .bsp and its copy that the script left on disk.
#include "MessageTexts.h"
#include "TempDir.h"
#include "common/Text.h"
#include "script/BuildOutcome.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <ostream>
#include <string>

namespace quarzel::script {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using quarzel::test::TempDir;

// A duration shows at most two units, the larger first, and what is smaller than the last one is
// cut off, not rounded: 3725 s is 1 h, 2 min and 5 s and reads "1 h 2 min". The rows stand on both
// sides of each change of unit, 59 and 60, 3599 and 3600. A negative duration reads as "0 s",
// which the rows with a .bsp dated just before the start rely on.
TEST(Duration, SaysSecondsMinutesAndHours) {
  const struct {
    long long seconds;
    const char* text;
  } rows[] = {{0, "0 s"},
              {59, "59 s"},
              {60, "1 min 0 s"},
              {72, "1 min 12 s"},
              {3599, "59 min 59 s"},
              {3600, "1 h 0 min"},
              {3725, "1 h 2 min"},
              {-5, "0 s"}};
  // The row's seconds are printed on a failure, as the compared texts alone would not tell which
  // input gave them.
  for (const auto& row : rows)
    EXPECT_EQ(Duration(std::chrono::seconds(row.seconds)), row.text) << row.seconds;
}

// What was on disk before the build, and what the script left.
enum class Bsp {
  None,
  // An hour-old .bsp lies there before the start and the script overwrites it.
  Old,
  // The same hour-old .bsp, but the script leaves it alone, so it must not pass for this build's.
  OldUntouched,
  // None before; the script writes one 72 s after the start.
  Fresh,
  // Like Fresh, but named TEST.BSP: where the file system tells case apart, the judge must still
  // find it for test.map.
  FreshUpperCase,
  // None before; the one written is dated 1 s before the start and still counts as this build's.
  FreshJustBeforeStart,
  RewrittenSameTime,  // an earlier one just before the start, rewritten within the same step
  NewButDatedBefore,  // none before; the one there now is dated an hour before the start
};
// The copy as the script leaves it. OldUntouched has the very bytes of a fresh .bsp, so its size
// matches and its age alone gives it away; OtherSize has the right time and one byte too many, so
// its size alone does.
enum class Copy { None, Fresh, OldUntouched, OtherSize };

// One case: copy and launch are the options the build was started with, bsp and copied choose the
// files before and after it, end is how the script is said to have ended, and the last three
// fields are the expected verdict.
struct OutcomeRow {
  const char* name;
  bool copy;
  bool launch;
  Bsp bsp;
  Copy copied;
  ScriptEnd end;
  BuildOutcome::Kind kind;
  const char* key;
  const char* text;
};

// GoogleTest finds this overload by the type's namespace and names the row by it; without it a
// failure would show the raw bytes of the struct.
void PrintTo(const OutcomeRow& row, std::ostream* out) { *out << row.name; }

class Outcomes : public testing::TestWithParam<OutcomeRow> {};

// An ordinary end with exit code 0, for the rows where the files alone decide.
constexpr ScriptEnd kClean{ScriptEnd::Kind::Exited, 0};

// Each row runs in a fixed order: lay down the earlier build's files, record the start, do what
// the script would do, then judge. The file times are set by hand around one "now", so no row has
// to wait or depends on how fast the test runs.
TEST_P(Outcomes, AreJudgedFromTheFiles) {
  const OutcomeRow& row = GetParam();
  TempDir root;
  root.Folder("maps");
  root.Folder("game/main/maps/dm");
  const fs::path bsp = root / "maps" / "test.bsp";
  const fs::path copy = root / "game" / "main" / "maps" / "dm" / "test.bsp";
  // Whole seconds: some file systems and runtimes keep no more.
  const auto now = std::chrono::time_point_cast<fs::file_time_type::duration>(
      std::chrono::floor<std::chrono::seconds>(fs::file_time_type::clock::now()));
  // An earlier build's files, an hour old.
  if (row.bsp == Bsp::Old || row.bsp == Bsp::OldUntouched) {
    // "earlier" has 7 bytes and the later "compiled" has 8, so a rewrite shows in the size too.
    root.Write("maps/test.bsp", "earlier");
    fs::last_write_time(bsp, now - 1h);
  }
  if (row.bsp == Bsp::RewrittenSameTime) {
    root.Write("maps/test.bsp", "earlier");
    // The rewrite below gets this same time again, so the size, 7 bytes before and 8 after, is the
    // one trace of it.
    fs::last_write_time(bsp, now - 1s);
  }
  if (row.copied == Copy::OldUntouched) {
    // The same 8 bytes as this build's .bsp: a judge that compared sizes alone would take this old
    // copy for a good one.
    root.Write("game/main/maps/dm/test.bsp", "compiled");
    fs::last_write_time(copy, now - 1h);
  }

  BuildInputs in;
  in.gameDir = PathToUtf8(root / "game");
  in.mapSourceDir = PathToUtf8(root / "maps");
  in.mapItem = "test.map";
  in.expansion = Expansion::AlliedAssault;
  in.gameType = GameType::FreeForAll;
  in.copyBsp = quarzel::CheckValueFromNumber(row.copy);
  in.launchGame = quarzel::CheckValueFromNumber(row.launch);
  // This has to stand between the earlier files and the script's. Taken sooner, the record would
  // miss the old .bsp; taken later, it would hold the new one as if it had been there before, and
  // RewrittenSameTime could not be told from an untouched file.
  const BuildRecord record = RecordBuildStart(in, now);

  // What the script did.
  const auto written = now + 72s;
  // Both end with the same file on disk and differ in what the record saw. The time of the .bsp
  // gives the length of the build: 72 s after the start reads "1 min 12 s".
  if (row.bsp == Bsp::Fresh || row.bsp == Bsp::Old) {
    root.Write("maps/test.bsp", "compiled");
    fs::last_write_time(bsp, written);
  } else if (row.bsp == Bsp::FreshUpperCase) {
    root.Write("maps/TEST.BSP", "compiled");
    fs::last_write_time(root / "maps" / "TEST.BSP", written);
  } else if (row.bsp == Bsp::FreshJustBeforeStart || row.bsp == Bsp::RewrittenSameTime) {
    root.Write("maps/test.bsp", "compiled");
    fs::last_write_time(bsp, now - 1s);  // a file system of 2-second steps
  } else if (row.bsp == Bsp::NewButDatedBefore) {
    root.Write("maps/test.bsp", "compiled");
    // An hour is far beyond what coarse file times explain, so this one is judged NoBsp, while 1 s
    // before the start still gives Built.
    fs::last_write_time(bsp, now - 1h);
  }
  if (row.copied == Copy::Fresh || row.copied == Copy::OtherSize) {
    root.Write("game/main/maps/dm/test.bsp", row.copied == Copy::Fresh ? "compiled" : "compiled?");
    // OtherSize gets the right time as well, which leaves its 9 bytes against 8 as the one sign of
    // a copy cut short.
    fs::last_write_time(copy, written);  // Copy keeps the source's time
  }

  const BuildOutcome outcome = JudgeBuild(record, row.end);
  EXPECT_EQ(outcome.kind, row.kind);
  // The key is checked besides the kind because one kind can have several messages: NoBsp has one
  // with the exit code and one without.
  EXPECT_EQ(outcome.message.key, row.key);
  EXPECT_EQ(outcome.message.Text(), row.text);
  quarzel::test::ExpectShipped(outcome.message);
}

// An em dash as its UTF-8 bytes. It is a macro because neighbouring string literals are joined at
// compile time, which a constant could not take part in.
#define DASH "\xE2\x80\x94"
// The files come before the exit code: with a fresh .bsp, code 1 still gives Built. Without one,
// the end picks the message: code 0 or an unknown end gives the plain text, code 1 is named in it,
// and a signal or the closed console gives ScriptFailed instead of NoBsp. The row names become
// test names, so they have to be unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Table, Outcomes,
    testing::Values(
        OutcomeRow{"CopiedAndLaunched", true, true, Bsp::Fresh, Copy::Fresh, kClean,
                   BuildOutcome::Kind::Built, "statusBuiltCopiedLaunched",
                   "test.map built in 1 min 12 s: test.bsp copied to main\\maps\\dm, game started"},
        OutcomeRow{"Copied", true, false, Bsp::Fresh, Copy::Fresh, kClean,
                   BuildOutcome::Kind::Built, "statusBuiltCopied",
                   "test.map built in 1 min 12 s: test.bsp copied to main\\maps\\dm"},
        OutcomeRow{"Launched", false, true, Bsp::Fresh, Copy::None, kClean,
                   BuildOutcome::Kind::Built, "statusBuiltLaunched",
                   "test.map built in 1 min 12 s: test.bsp written, game started"},
        OutcomeRow{"CompiledOnly", false, false, Bsp::Fresh, Copy::None, kClean,
                   BuildOutcome::Kind::Built, "statusBuilt",
                   "test.map built in 1 min 12 s: test.bsp written"},
        OutcomeRow{"OverAnEarlierBsp", false, false, Bsp::Old, Copy::None, kClean,
                   BuildOutcome::Kind::Built, "statusBuilt",
                   "test.map built in 1 min 12 s: test.bsp written"},
        OutcomeRow{"ToolWroteUpperCase", false, false, Bsp::FreshUpperCase, Copy::None, kClean,
                   BuildOutcome::Kind::Built, "statusBuilt",
                   "test.map built in 1 min 12 s: test.bsp written"},
        OutcomeRow{"CoarseFileTimes", false, false, Bsp::FreshJustBeforeStart, Copy::None, kClean,
                   BuildOutcome::Kind::Built, "statusBuilt",
                   "test.map built in 0 s: test.bsp written"},
        // Its time did not move (the same 2-second step), its size did: written anew.
        OutcomeRow{"SizeChangedTimeDidNot", false, false, Bsp::RewrittenSameTime, Copy::None,
                   kClean, BuildOutcome::Kind::Built, "statusBuilt",
                   "test.map built in 0 s: test.bsp written"},
        // Not there before, but dated before the start (put there, not compiled): not this
        // build's.
        OutcomeRow{"DatedBeforeTheStart", false, false, Bsp::NewButDatedBefore, Copy::None, kClean,
                   BuildOutcome::Kind::NoBsp, "statusNoBsp",
                   "BSP wrote no test.bsp: the compile failed " DASH
                   " tick 'pause after BSP' to read its output"},
        // The exit code is the last line's, here the game's: the files say the build was good.
        OutcomeRow{"GameEndedWithACode", false, true, Bsp::Fresh, Copy::None,
                   ScriptEnd{ScriptEnd::Kind::Exited, 1}, BuildOutcome::Kind::Built,
                   "statusBuiltLaunched",
                   "test.map built in 1 min 12 s: test.bsp written, game started"},
        OutcomeRow{
            "CopyMissing", true, true, Bsp::Fresh, Copy::None, kClean,
            BuildOutcome::Kind::CopyMissing, "statusNotCopied",
            "test.map built in 1 min 12 s, but test.bsp was not copied to main\\maps\\dm " DASH
            " tick 'pause after compile' to read why"},
        OutcomeRow{
            "CopyLeftFromEarlier", true, false, Bsp::Fresh, Copy::OldUntouched, kClean,
            BuildOutcome::Kind::CopyMissing, "statusNotCopied",
            "test.map built in 1 min 12 s, but test.bsp was not copied to main\\maps\\dm " DASH
            " tick 'pause after compile' to read why"},
        OutcomeRow{
            "CopyCutShort", true, false, Bsp::Fresh, Copy::OtherSize, kClean,
            BuildOutcome::Kind::CopyMissing, "statusNotCopied",
            "test.map built in 1 min 12 s, but test.bsp was not copied to main\\maps\\dm " DASH
            " tick 'pause after compile' to read why"},
        OutcomeRow{"NoBsp", true, true, Bsp::None, Copy::None, kClean, BuildOutcome::Kind::NoBsp,
                   "statusNoBsp",
                   "BSP wrote no test.bsp: the compile failed " DASH
                   " tick 'pause after BSP' to read its output"},
        OutcomeRow{"OnlyAnEarlierBsp", false, false, Bsp::OldUntouched, Copy::None, kClean,
                   BuildOutcome::Kind::NoBsp, "statusNoBsp",
                   "BSP wrote no test.bsp: the compile failed " DASH
                   " tick 'pause after BSP' to read its output"},
        OutcomeRow{"NoBspEndUnknown", false, false, Bsp::None, Copy::None, ScriptEnd{},
                   BuildOutcome::Kind::NoBsp, "statusNoBsp",
                   "BSP wrote no test.bsp: the compile failed " DASH
                   " tick 'pause after BSP' to read its output"},
        OutcomeRow{"NoBspWithExitCode", false, false, Bsp::None, Copy::None,
                   ScriptEnd{ScriptEnd::Kind::Exited, 1}, BuildOutcome::Kind::NoBsp,
                   "statusNoBspExitCode",
                   "build.bat ended with exit code 1 and BSP wrote no test.bsp " DASH
                   " tick 'pause after BSP' to read its output"},
        OutcomeRow{"StoppedBySignal", false, false, Bsp::None, Copy::None,
                   ScriptEnd{ScriptEnd::Kind::Stopped, 9}, BuildOutcome::Kind::ScriptFailed,
                   "statusScriptStopped",
                   "build.bat was stopped (signal 9) before BSP wrote test.bsp " DASH
                   " build again"},
        // Windows' status for a console closed under the running script.
        OutcomeRow{"ConsoleClosed", false, false, Bsp::OldUntouched, Copy::None,
                   ScriptEnd{ScriptEnd::Kind::Exited, 0xC000013ALL},
                   BuildOutcome::Kind::ScriptFailed, "statusScriptStopped",
                   "build.bat was stopped (exit code 0xC000013A) before BSP wrote test.bsp " DASH
                   " build again"}),
    [](const auto& info) { return std::string(info.param.name); });

// A file system or runtime of whole seconds dates a .bsp written 72.3 s after a start at .7 s
// on second 72: the start counts in whole seconds too, not 71.3 s rounded down.
TEST(BuildTime, WholeSecondFileTimesCountTheStartInWholeSeconds) {
  TempDir root;
  root.Folder("maps");
  // Cut to the whole second, so that the 700 ms added below are the exact fraction of the start.
  const auto second = std::chrono::time_point_cast<fs::file_time_type::duration>(
      std::chrono::floor<std::chrono::seconds>(fs::file_time_type::clock::now()));
  BuildInputs in;
  in.mapSourceDir = PathToUtf8(root / "maps");
  in.mapItem = "test.map";
  const BuildRecord record = RecordBuildStart(in, second + 700ms);
  root.Write("maps/test.bsp", "compiled");
  // The plain difference is 72 - 0.7 = 71.3 s, which would read "1 min 11 s"; the expected text
  // has 12 s.
  fs::last_write_time(root / "maps" / "test.bsp", second + 72s);
  EXPECT_EQ(JudgeBuild(record, kClean).message.Text(),
            "test.map built in 1 min 12 s: test.bsp written");
}

// The map's name is all this message is given from the record; the time so far is passed in, and
// 75 s reads as 1 min 15 s. The bytes before it are the UTF-8 form of an ellipsis.
TEST(BuildingMessage, NamesTheMapAndTheTimeSoFar) {
  BuildRecord record;
  record.mapItem = "dm_forest.map";
  const Message message = BuildingMessage(record, 75s);
  EXPECT_EQ(message.key, "statusBuilding");
  quarzel::test::ExpectShipped(message);
  EXPECT_EQ(message.Text(), "Building dm_forest.map\xE2\x80\xA6 1 min 15 s");
}

}  // namespace
}  // namespace quarzel::script
