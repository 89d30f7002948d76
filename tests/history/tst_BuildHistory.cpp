// The build history: builds kept and listed, logs bounded per map, files that are not ours (or
// are newer) refused and left alone, two Quarzels writing at once, and the estimate from it.
#include "MessageTexts.h"
#include "ScopedEnv.h"
#include "TempDir.h"
#include "history/BuildHistory.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#ifndef _WIN32
#include <sys/wait.h>
#include <unistd.h>
#include <csignal>
#endif

namespace quarzel::history {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using quarzel::test::TempDir;
using std::chrono::milliseconds;

// Reads the whole file as raw bytes. A file that can't be opened gives an empty string, so
// comparing with a non-empty text also proves that the file exists.
std::string Read(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The start time is the same for every entry made here, so a test that expects newest first can't
// get that order from the start time alone.
BuildEntry Entry(std::string map, std::string switches, StageTimes stages = {},
                 std::string kind = "Built") {
  BuildEntry entry;
  entry.map = std::move(map);
  entry.switches = std::move(switches);
  entry.started = 1767225600;
  entry.stages = stages;
  entry.verdictKind = std::move(kind);
  entry.verdict = "Build of " + entry.map + " finished";
  return entry;
}

// A failed open is recorded without ending the test, and null is returned. Callers therefore need
// their own ASSERT_TRUE before they use the pointer.
std::unique_ptr<BuildHistory> OpenIn(const fs::path& folder) {
  auto opened = BuildHistory::Open(folder);
  if (!opened.ok()) ADD_FAILURE() << opened.error().Text();
  return opened.ok() ? std::move(opened.value()) : nullptr;
}

TEST(BuildHistory, KeepsEachBuildAndListsThemNewestFirst) {
  TempDir dir;
  {
    auto history = OpenIn(dir.path());
    ASSERT_TRUE(history);
    // An empty history is not an error: Last() succeeds and holds no entry.
    EXPECT_TRUE(history->Last().value() == std::nullopt);
    ASSERT_TRUE(history->Add(Entry("obj_bridge.map", "-v", {12s, 40s, 130s}), "log one").ok());
    ASSERT_TRUE(
        history
            ->Add(Entry("dm_yard.map", "-v", {3s, std::nullopt, std::nullopt}, "StageFailed"),
                  "log two")
            .ok());
    ASSERT_TRUE(history->Add(Entry("obj_bridge.map", "-fast", {11s, 41s, 120s}), "log three").ok());
  }
  // Kept across opening anew, as after Quarzel was closed.
  auto history = OpenIn(dir.path());
  ASSERT_TRUE(history);
  const std::vector<BuildEntry> all = history->Builds({}).value();
  ASSERT_EQ(all.size(), 3u);
  EXPECT_EQ(all[0].switches, "-fast");
  EXPECT_EQ(all[1].map, "dm_yard.map");
  EXPECT_EQ(all[1].verdictKind, "StageFailed");
  // A stage that did not run has to come back as no value, not as zero, or it would pass for a
  // stage that took no time.
  EXPECT_EQ(all[1].stages, (StageTimes{3s, std::nullopt, std::nullopt}));
  EXPECT_EQ(all[2].stages, (StageTimes{12s, 40s, 130s}));
  EXPECT_EQ(all[2].verdict, "Build of obj_bridge.map finished");
  EXPECT_EQ(Read(all[2].log), "log one");
  EXPECT_GT(all[0].id, all[1].id);

  BuildQuery bridge;
  bridge.map = "obj_bridge.map";
  EXPECT_EQ(history->Builds(bridge).value().size(), 2u);
  EXPECT_EQ(history->Count("obj_bridge.map").value(), 2u);
  EXPECT_EQ(history->Count("").value(), 3u);
  EXPECT_EQ(history->Maps().value(), (std::vector<std::string>{"dm_yard.map", "obj_bridge.map"}));
  BuildQuery byLight;
  byLight.order = BuildQuery::Order::Light;
  byLight.descending = false;
  const auto sorted = history->Builds(byLight).value();
  EXPECT_EQ(sorted.front().map, "dm_yard.map");  // no LIGHT first
  // Ascending by LIGHT, the builds are none, 120 s for -fast and 130 s for -v, so the first build
  // added comes last.
  EXPECT_EQ(sorted.back().switches, "-v");
  BuildQuery page;
  // Skips the newest build and takes one, which is the middle of the three.
  page.offset = 1;
  page.limit = 1;
  EXPECT_EQ(history->Builds(page).value().at(0).map, "dm_yard.map");
  // Both map and switches must match: the -fast build of the same map is left out although the
  // limit of 3 has room for it.
  EXPECT_EQ(history->SameBuilds("obj_bridge.map", "-v", 3).value().size(), 1u);
  EXPECT_EQ(history->Last().value()->switches, "-fast");
}

TEST(BuildHistory, KeepsTheLastLogsOfEachMapAndDropsTheOldest) {
  TempDir dir;
  auto history = OpenIn(dir.path());
  ASSERT_TRUE(history);
  // Five more than the limit, so that exactly the five oldest logs of big.map have to go.
  const std::size_t builds = BuildHistory::kLogsPerMap + 5;
  for (std::size_t i = 0; i < builds; ++i) {
    ASSERT_TRUE(history->Add(Entry("big.map", ""), "big " + std::to_string(i)).ok());
    // These three logs are among the first written. They must outlast the many later ones of
    // big.map, which shows that the limit is counted per map and not over the whole history.
    if (i < 3) {
      ASSERT_TRUE(history->Add(Entry("small.map", ""), "small").ok());
    }
  }
  BuildQuery big;
  big.map = "big.map";
  // Has to be at least the number of builds added, or the size check below fails. With five builds
  // over the limit, that holds while kLogsPerMap is at most 95.
  big.limit = 100;
  const auto entries = history->Builds(big).value();
  ASSERT_EQ(entries.size(), builds);  // every row stays
  for (std::size_t i = 0; i < entries.size(); ++i) {
    // Index 0 is the build added last, number builds - 1. Index kLogsPerMap is number 4, the
    // newest of the five (0 to 4) whose logs were dropped.
    const std::size_t number = builds - 1 - i;  // newest first
    if (i < BuildHistory::kLogsPerMap) {
      EXPECT_EQ(Read(entries[i].log), "big " + std::to_string(number));
    } else {
      // The row outlives its log, and its path is emptied so that it doesn't name a file that is
      // gone.
      EXPECT_TRUE(entries[i].log.empty()) << number;
    }
  }
  std::size_t files = 0;
  for ([[maybe_unused]] const auto& file : fs::directory_iterator(dir / "logs")) ++files;
  // Counts what is really on the disk: a log that was only struck from its row, but not deleted,
  // would show up here.
  EXPECT_EQ(files, BuildHistory::kLogsPerMap + 3);
}

TEST(BuildHistory, RefusesAFileItCannotTrustAndKeepsIt) {
  // A database of someone else, and one a newer Quarzel made, both made with SQLite itself.
  const auto madeBy = [](const char* sql) {
    return [sql](const fs::path& folder) {
      sqlite3* db = nullptr;
      // The handle is closed whether or not these steps worked, because SQLite can hand one out
      // even when opening fails. The close also comes before the test reads the file's bytes.
      bool made = sqlite3_open(PathToUtf8(folder / "history.db").c_str(), &db) == SQLITE_OK &&
                  sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
      sqlite3_close(db);
      return made;
    };
  };
  const struct {
    const char* name;
    std::function<bool(const fs::path&)> make;
    const char* key;
  } rows[] = {
      {"not a database",
       [](const fs::path& folder) {
         // The temporary stream closes at the end of this statement, so the bytes are on file
         // before the history is opened.
         std::ofstream(folder / "history.db", std::ios::binary) << std::string(4096, 'x');
         return true;
       },
       "historyDamaged"},
      {"cut short",
       [](const fs::path& folder) {
         // Writes 15 bytes without a closing zero, one short of the 16-byte signature that starts
         // an SQLite file.
         std::ofstream(folder / "history.db", std::ios::binary) << "SQLite format 3";
         return true;
       },
       "historyDamaged"},
      {"someone else's", madeBy("CREATE TABLE songs (title TEXT);"), "historyDamaged"},
      {"newer", madeBy("CREATE TABLE builds (id INTEGER); PRAGMA user_version=7;"), "historyNewer"},
  };
  for (const auto& row : rows) {
    TempDir dir;
    ASSERT_TRUE(row.make(dir.path())) << row.name;
    // Taken before opening, so that the comparison at the end of the loop catches a change made by
    // a refused open, such as a table added to a stranger's database.
    const std::string before = Read(dir / "history.db");
    const auto opened = BuildHistory::Open(dir.path());
    ASSERT_FALSE(opened.ok()) << row.name;
    EXPECT_EQ(opened.error().key, row.key) << row.name;
    EXPECT_NE(opened.error().Text().find(PathToUtf8(dir / "history.db")), std::string::npos);
    quarzel::test::ExpectShipped(opened.error());
    EXPECT_EQ(Read(dir / "history.db"), before) << row.name;
  }
}

TEST(BuildHistory, SaysWhenItCannotBeMade) {
  TempDir dir;
  std::ofstream(dir / "taken") << "a file where the folder would be";
  const auto opened = BuildHistory::Open(dir / "taken");
  ASSERT_FALSE(opened.ok());
  EXPECT_EQ(opened.error().key, "historyUnusable");
  quarzel::test::ExpectShipped(opened.error());
  EXPECT_EQ(Read(dir / "taken"), "a file where the folder would be");
}

TEST(BuildHistory, TwoQuarzelsWriteAtOnce) {
  TempDir dir;
  constexpr int kEach = 40;
  // Each thread opens a history of its own, so the two meet in the files and not in a shared
  // object. The first failure ends the loop and leaves its text in why.
  const auto writer = [&](const std::string& map, bool& ok, std::string& why) {
    auto history = BuildHistory::Open(dir.path());
    ok = history.ok();
    if (!ok) why = history.error().Text();
    for (int i = 0; ok && i < kEach; ++i) {
      const auto added = history.value()->Add(Entry(map, ""), "log");
      ok = added.ok();
      if (!ok) why = added.error().Text();
    }
  };
  bool firstOk = false;
  bool secondOk = false;
  std::string firstWhy;
  std::string secondWhy;
  // std::thread copies its arguments. std::ref lets the writer set the test's own variables, which
  // are read only after both joins.
  std::thread first(writer, "a.map", std::ref(firstOk), std::ref(firstWhy));
  std::thread second(writer, "b.map", std::ref(secondOk), std::ref(secondWhy));
  first.join();
  second.join();
  EXPECT_TRUE(firstOk) << firstWhy;
  EXPECT_TRUE(secondOk) << secondWhy;
  auto history = OpenIn(dir.path());
  ASSERT_TRUE(history);
  EXPECT_EQ(history->Count("a.map").value(), static_cast<std::size_t>(kEach));
  EXPECT_EQ(history->Count("b.map").value(), static_cast<std::size_t>(kEach));
}

#ifndef _WIN32
// Quarzel killed while it writes: the builds kept before stay, and the file stays usable.
TEST(BuildHistory, LosesNothingEarlierWhenKilledWhileWriting) {
  TempDir dir;
  // The child sends one byte through this pipe once kept.map is stored, so the parent doesn't
  // start counting before there is an earlier build to lose.
  int ready[2];
  ASSERT_EQ(pipe(ready), 0);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  // The child must never return into the test framework. It leaves by _exit, which skips the
  // destructors and exit handlers copied from the parent, or it writes until it is killed.
  if (child == 0) {
    auto history = BuildHistory::Open(dir.path());
    if (!history.ok() || !history.value()->Add(Entry("kept.map", ""), "kept").ok()) _exit(1);
    if (write(ready[1], "k", 1) != 1) _exit(1);
    for (;;) static_cast<void>(history.value()->Add(Entry("cut.map", ""), std::string(50000, 'x')));
  }
  // With the parent's copy of the write end closed, a child that exits early makes the read below
  // return 0 and fail the check, where it would otherwise wait forever.
  close(ready[1]);
  char mark = 0;
  ASSERT_EQ(read(ready[0], &mark, 1), 1);
  close(ready[0]);
  // Let it write on for a while: it is killed in the midst of some write.
  auto count = [&] {
    // Opens the history anew for each count, beside the writing child. A failed open counts as 0,
    // so the loop below just tries again.
    auto history = BuildHistory::Open(dir.path());
    return history.ok() ? history.value()->Count("cut.map").value() : 0;
  };
  int status = 0;
  while (count() < 20) {
    // WNOHANG returns at once while the child lives. Without this check, a child that had died
    // would leave the loop waiting for a count that no longer grows.
    if (waitpid(child, &status, WNOHANG) == child) FAIL() << "the writing process ended by itself";
  }
  ASSERT_EQ(kill(child, SIGKILL), 0);
  // Waits until the child is really gone, and its open files and locks with it, before the history
  // is opened again.
  ASSERT_EQ(waitpid(child, &status, 0), child);
  auto history = OpenIn(dir.path());
  ASSERT_TRUE(history);
  EXPECT_EQ(history->Count("kept.map").value(), 1u);
  // At least 20, not exactly: the child writes on between the last count and the kill.
  EXPECT_GE(history->Count("cut.map").value(), 20u);
  EXPECT_TRUE(history->Add(Entry("after.map", ""), "after").ok());
}
#endif

// The last three runs are picked for each stage by itself. In the final row BSP uses 1, 2 and 3 s
// and gives 2 s, while VIS reaches back to the fourth build for 5 and 7 s and gives their middle,
// 6 s.
TEST(EstimateStages, TakesTheMedianOfTheLastThreeRunsOfEachStage) {
  const std::optional<milliseconds> none;
  const struct {
    const char* name;
    std::vector<StageTimes> builds;  // newest first
    StageTimes estimate;
  } rows[] = {
      {"no history", {}, {none, none, none}},
      {"one build", {{10s, 20s, 30s}}, {10s, 20s, 30s}},
      {"two builds: their middle", {{10s, 20s, 30s}, {20s, 40s, 50s}}, {15s, 30s, 40s}},
      {"three: the median, not the mean",
       {{10s, 20s, 240s}, {12s, 20s, 230s}, {11s, 90s, 9000s}},
       {11s, 20s, 240s}},
      {"only the last three count",
       {{1s, none, none}, {2s, none, none}, {3s, none, none}, {100s, none, none}},
       {2s, none, none}},
      {"a stage that did not run is passed over",
       {{1s, none, none}, {2s, 5s, none}, {3s, none, none}, {4s, 7s, none}},
       {2s, 6s, none}},
  };
  for (const auto& row : rows) {
    std::vector<BuildEntry> builds;
    for (const StageTimes& times : row.builds) builds.push_back(Entry("m.map", "", times));
    EXPECT_EQ(EstimateStages(builds), row.estimate) << row.name;
  }
  // A stage without an estimate adds nothing to the sum, 10 + 30 = 40 s. With no stage known there
  // is no estimate at all, rather than zero.
  EXPECT_EQ(EstimateBuild({10s, none, 30s}), milliseconds(40s));
  EXPECT_EQ(EstimateBuild({none, none, none}), std::nullopt);
}

TEST(StageTimeText, SaysTheTimeAndTheEstimate) {
  // Minutes and seconds, with hours only when there are some: 3723 s is 3600 + 2 * 60 + 3. Parts
  // of a second are cut off, not rounded, and a negative time shows as zero.
  EXPECT_EQ(Clock(130s), "2:10");
  EXPECT_EQ(Clock(999ms), "0:00");
  EXPECT_EQ(Clock(3723s), "1:02:03");
  EXPECT_EQ(Clock(-5s), "0:00");
  const Message withEstimate = StageTimeText(Stage::Light, 130s, milliseconds(240s));
  EXPECT_EQ(withEstimate.Text(), "LIGHT 2:10 of about 4:00");
  const Message without = StageTimeText(Stage::Vis, 5s, std::nullopt);
  EXPECT_EQ(without.Text(), "VIS 0:05");
  quarzel::test::ExpectShipped(withEstimate);
  quarzel::test::ExpectShipped(without);
}

#ifdef _WIN32
TEST(DataFolder, IsQuarzelInTheLocalAppDataFolder) {
  quarzel::test::ScopedEnv local("LOCALAPPDATA", "C:\\Users\\d\\AppData\\Local");
  EXPECT_EQ(DataFolder(), fs::path(L"C:\\Users\\d\\AppData\\Local\\Quarzel"));
}
#else
// Both variables are passed in, so the rows don't depend on the environment of the machine. An
// empty or relative XDG value counts as unset and the home folder is used; with neither, the
// result is an empty path.
TEST(DataFolderFrom, FollowsTheDesktopsRule) {
  const std::optional<std::string> none;
  const struct {
    std::optional<std::string> xdg;
    std::optional<std::string> home;
    fs::path folder;
  } rows[] = {
      {"/data", "/home/d", "/data/Quarzel"},
      {"", "/home/d", "/home/d/.local/share/Quarzel"},
      {"relative/data", "/home/d", "/home/d/.local/share/Quarzel"},
      {none, "/home/d", "/home/d/.local/share/Quarzel"},
      {none, none, ""},
  };
  for (const auto& row : rows)
    EXPECT_EQ(DataFolderFrom(row.xdg, row.home), row.folder) << row.xdg.value_or("(unset)");
}
#endif

}  // namespace
}  // namespace quarzel::history
