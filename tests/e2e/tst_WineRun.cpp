// Real Wine: a game installed in a prefix of its own is built and started in that prefix, with
// its directories named through the prefix's drives; the 32-bit check agrees with what Wine
// does; the warm server runs for a limited time.
#include "FakeWine.h"
#include "Recorder.h"
#include "TempDir.h"
#include "common/Text.h"
#include "script/Build.h"
#include "wine/PeHeader.h"
#include "wine/WarmServer.h"
#include "wine/WineProgram.h"

#include <gtest/gtest.h>

#include <dirent.h>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

namespace quarzel::script {
namespace {

namespace fs = std::filesystem;
using quarzel::test::Invocation;
using quarzel::test::LongDos;
using quarzel::test::ReadBytes;
using quarzel::test::ReadRecord;
using quarzel::test::WaitUntil;

// The Unix folder of a DOS path in a prefix, as Wine resolves it.
fs::path UnixOf(const fs::path& prefix, const std::string& dos) {
  std::vector<std::string> env = wine::WineEnvironment(prefix);
  const wine::ChildOutput out = wine::RunAndRead({"winepath", "-u", dos}, env, 120000);
  std::string text = out.out;
  while (!text.empty() && (text.back() == '\n' || text.back() == '/')) text.pop_back();
  std::error_code ec;
  const fs::path canonical = fs::canonical(text, ec);
  return ec ? fs::path(text) : canonical;
}

// Runs a program under Wine in a prefix, to its end.
int RunInPrefix(const fs::path& prefix, const std::vector<std::string>& args) {
  std::vector<std::string> argv{"sh", QUARZEL_TEST_WINE_RUN, prefix.string()};
  argv.insert(argv.end(), args.begin(), args.end());
  const wine::ChildOutput out = wine::RunAndRead(argv, wine::WineEnvironment(prefix), 240000);
  return out.timedOut ? -1 : out.exitCode;
}

// Whether a wineserver of this prefix is running: one holds the prefix folder open.
bool ServerRunsFor(const fs::path& prefix) {
  const fs::path wanted = fs::canonical(prefix);
  std::error_code ec;
  for (const auto& proc : fs::directory_iterator("/proc", ec)) {
    const std::string comm = ReadBytes(proc.path() / "comm");
    if (!comm.starts_with("wineserver")) continue;
    for (const auto& fd : fs::directory_iterator(proc.path() / "fd", ec)) {
      std::error_code linkError;
      if (fs::read_symlink(fd.path(), linkError) == wanted) return true;
    }
  }
  return false;
}

class WineRun : public testing::Test {
 protected:
  void SetUp() override {
    m_prefix = fs::canonical(QUARZEL_TEST_GAME_PREFIX);
    const auto* info = testing::UnitTest::GetInstance()->current_test_info();
    m_work = fs::path(QUARZEL_TEST_WORK_DIR) / info->name();
    fs::remove_all(m_work);
    fs::create_directories(m_work);
    m_record = m_work / "record.txt";
    setenv("QUARZEL_STANDIN_RECORD", LongDos(m_record).c_str(), 1);
    setenv("WINEDEBUG", "-all", 1);
    setenv("WINEDLLOVERRIDES", "mscoree,mshtml=", 1);
  }

  fs::path m_prefix, m_work, m_record;
};

TEST_F(WineRun, ThePeCheckTellsThe32BitStandInFromThe64BitOne) {
  EXPECT_EQ(ReadPeKind(QUARZEL_TEST_RECORDER32), PeKind::X86);
  EXPECT_EQ(ReadPeKind(QUARZEL_TEST_RECORDER), PeKind::X64);
}

// What the check says of this machine's Wine is what Wine does with a 32-bit program.
TEST_F(WineRun, The32BitCheckAgreesWithWine) {
  const Result<wine::WineProgram> program = wine::FindWineProgram("");
  ASSERT_TRUE(program.ok()) << program.error().Text();
  const wine::Support support = wine::Runs32BitPrograms(program.value().wine);
  ASSERT_NE(support, wine::Support::Unknown) << "this machine's Wine layout is not recognised";
  const fs::path exe = m_work / "standin32.exe";
  fs::copy_file(QUARZEL_TEST_RECORDER32, exe);
  RunInPrefix(QUARZEL_TEST_WINEPREFIX, {exe.string()});
  EXPECT_EQ(!ReadRecord(m_record).empty(), support == wine::Support::Yes)
      << "the check says " << (support == wine::Support::Yes ? "yes" : "no");
}

// The game lies in its own prefix, with blanks in its path; the environment names another.
TEST_F(WineRun, ABuildRunsInThePrefixThatHoldsTheGame) {
  const fs::path game = m_prefix / "drive_c" / "Program Files" / "EA Games" / "MOHAA";
  const fs::path tools = m_prefix / "drive_c" / "MOHAA Tools";
  fs::remove_all(game);
  fs::remove_all(tools);
  fs::create_directories(game / "main" / "maps" / "dm");
  fs::create_directories(tools);
  for (const char* tool : {"Q3map.exe", "MOHlight.exe"})
    fs::copy_file(QUARZEL_TEST_RECORDER, tools / tool);
  fs::copy_file(QUARZEL_TEST_RECORDER, game / "MOHAA.exe");
  const fs::path maps = m_work / "Map Sources";
  fs::create_directories(maps);
  test::WriteBytes(maps / "test.map", "map");
  test::WriteBytes(maps / "test.bsp", "compiled");
  test::ScopedEnv env("WINEPREFIX", QUARZEL_TEST_WINEPREFIX);

  BuildInputs in;
  in.toolsDir = PathToUtf8(tools);
  in.gameDir = PathToUtf8(game);
  in.mapSourceDir = PathToUtf8(maps);
  in.mapItem = "test.map";
  in.expansion = Expansion::AlliedAssault;
  in.gameType = GameType::FreeForAll;
  in.copyBsp = in.launchGame = quarzel::CheckValue::Ticked;
  const Result<ScriptRunner> runner = PrepareRunner(in);
  ASSERT_TRUE(runner.ok()) << runner.error().Text();
  EXPECT_EQ(runner.value().prefix, m_prefix);
  const Result<std::filesystem::path> written = WriteBuildScript(in, runner.value());
  ASSERT_TRUE(written.ok()) << TextOf(written);
  const auto started = StartScript(written.value(), runner.value());
  ASSERT_TRUE(started.ok()) << started.error().Text();
  ASSERT_TRUE(WaitUntil([&] { return ReadRecord(m_record).size() == 4; }, 240))
      << ReadBytes(written.value());

  const std::vector<Invocation> runs = ReadRecord(m_record);
  for (const Invocation& run : runs) EXPECT_TRUE(run.exe.starts_with("C:\\")) << run.exe;
  const std::string gameArg = runs[0].args.at(runs[0].args.size() - 2);
  EXPECT_TRUE(gameArg.starts_with("C:\\")) << gameArg;
  EXPECT_EQ(gameArg.find(' '), std::string::npos) << gameArg;
  EXPECT_EQ(UnixOf(m_prefix, gameArg), fs::canonical(game)) << gameArg;
  EXPECT_EQ(UnixOf(m_prefix, runs[3].cwd), fs::canonical(game)) << runs[3].cwd;
  EXPECT_EQ(runs[3].args.back(), "test");
  EXPECT_EQ(ReadBytes(game / "main" / "maps" / "dm" / "test.bsp"), "compiled");
}

// The warm server starts in the background and ends by itself after its time.
TEST_F(WineRun, TheWarmServerRunsForALimitedTime) {
  // Whatever server of this prefix an earlier test left ends first (all of them are ours).
  {
    std::vector<std::string> env = wine::WineEnvironment(m_prefix);
    wine::RunAndRead({"wineserver", "-w"}, env, 120000);
  }
  ASSERT_FALSE(ServerRunsFor(m_prefix));
  BuildInputs in;
  in.winePrefix = PathToUtf8(m_prefix);
  const auto warmUp = wine::PlanWarmUp({in.wineProgram, in.winePrefix, in.gameDir}, 3);
  ASSERT_TRUE(warmUp.has_value());
  wine::RunDetached(*warmUp);
  EXPECT_TRUE(WaitUntil([&] { return ServerRunsFor(m_prefix); }, 120));
  EXPECT_TRUE(WaitUntil([&] { return !ServerRunsFor(m_prefix); }, 120));
}

}  // namespace
}  // namespace quarzel::script
