// A build's Wine as a whole: the prefix that holds the game and the chosen Wine decide the
// paths in the script and how it is started; what cannot run is refused before anything is
// written; the warm server is started in the background.
#include "FakeWine.h"
#include "TempDir.h"
#include "common/Text.h"
#include "script/Build.h"
#include "wine/WarmServer.h"
#include "wine/WinePrefix.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>

#include <cerrno>
#include <string>
#include <vector>

namespace quarzel::script {
namespace {

namespace fs = std::filesystem;
using quarzel::test::MakePrefix;
using quarzel::test::ReadBytes;
using quarzel::test::ReadRecords;
using quarzel::test::TempDir;
using quarzel::test::WaitUntil;
using quarzel::test::WriteScript;

// A game installed in its own prefix (with a blank in its path), tools in the same prefix, map
// sources outside it; a Wine installation laid out as Debian's, with or without wine32.
class WineSetup : public testing::Test {
 protected:
  void SetUp() override {
    m_prefix = fs::canonical(MakePrefix(m_tmp / "games/aa"));
    m_game = m_tmp.Folder("games/aa/drive_c/Program Files/EA Games/MOHAA");
    m_tools = m_tmp.Folder("games/aa/drive_c/MOHTOOLS");
    m_maps = m_tmp.Folder("maps");
    m_tmp.Write("maps/test.map", "map");
    m_record = m_tmp / "wine-record.txt";
    m_tmp.Write("wine/lib/wine/wine64", test::ElfHeader(64));
    m_tmp.File("wine/lib/x86_64-linux-gnu/wine/x86_64-unix/ntdll.so");
    // Debian's launcher names both loaders; which exist decides what it runs.
    m_wine = test::WriteRecordingWine(m_tmp / "wine/bin/wine", m_record,
                                      "wine32=" + m_tmp.text() + "/wine/lib/wine/wine\nwine64=" +
                                          m_tmp.text() + "/wine/lib/wine/wine64\n");
    SetTools(test::Pe32());
  }

  void SetTools(const std::string& bytes) {
    for (const char* tool : {"Q3map.exe", "MOHlight.exe"}) test::WriteBytes(m_tools / tool, bytes);
  }
  void AddWine32() { m_tmp.Write("wine/lib/wine/wine", test::ElfHeader(32)); }
  // winepath beside wine: records its prefix and answers each path as the body says.
  void SetWinepath(const std::string& answer) {
    WriteScript(
        m_tmp / "wine/bin/winepath",
        "shift\necho \"$WINEPREFIX\" > '" + (m_tmp / "winepath-prefix").string() + "'\n" + answer);
  }

  static wine::WineSettings Settings(const BuildInputs& in) {
    return {in.wineProgram, in.winePrefix, in.gameDir};
  }

  BuildInputs Inputs() const {
    BuildInputs in;
    in.toolsDir = PathToUtf8(m_tools);
    in.gameDir = PathToUtf8(m_game);
    in.mapSourceDir = PathToUtf8(m_maps);
    in.mapItem = "test.map";
    in.expansion = Expansion::AlliedAssault;
    in.gameType = GameType::FreeForAll;
    in.wineProgram = m_wine.string();
    return in;
  }

  std::string ZForm(const fs::path& path) const {
    std::string text = "Z:" + fs::canonical(path).string();
    for (char& c : text)
      if (c == '/') c = '\\';
    return text;
  }

  TempDir m_tmp{"quarzel-winesetup"};
  fs::path m_prefix, m_game, m_tools, m_maps, m_record, m_wine;
};

struct AnswerCase {
  const char* name;
  const char* winepath;  // the stand-in's answer to its paths
  const char* game;      // how the -gamedir argument stands in the script
};

// The game's prefix wins over $WINEPREFIX; its drive C: names the game and the tools, Wine's
// short form comes from winepath in that prefix, and without it the long form stays, quoted.
TEST_F(WineSetup, DirectoriesAreWrittenThroughTheGamesPrefix) {
  test::ScopedEnv env("WINEPREFIX", (m_tmp / "elsewhere").c_str());
  SetTools(test::Pe64());
  const AnswerCase cases[] = {
      {"short forms", "for a in \"$@\"; do printf '%s\\n' \"$a\" | tr -d ' '; done\n",
       "C:\\ProgramFiles\\EAGames\\MOHAA"},
      {"empty lines", "for a in \"$@\"; do echo; done\n", "\"C:\\Program Files\\EA Games\\MOHAA\""},
      {"no answer", "exit 0\n", "\"C:\\Program Files\\EA Games\\MOHAA\""},
      {"too few lines", "echo C:\\\\X\nexit 0\n", "\"C:\\Program Files\\EA Games\\MOHAA\""},
  };
  for (const AnswerCase& c : cases) {
    SCOPED_TRACE(c.name);
    SetWinepath(c.winepath);
    BuildInputs in = Inputs();
    in.mapSourceDir = PathToUtf8(m_tmp.Folder("games/aa/drive_c/My Maps"));
    m_tmp.Write("games/aa/drive_c/My Maps/test.map", "map");
    const Result<ScriptRunner> runner = PrepareRunner(in);
    ASSERT_TRUE(runner.ok()) << runner.error().Text();
    EXPECT_EQ(runner.value().prefix, m_prefix);
    EXPECT_TRUE(runner.value().notices.empty());
    const Result<std::filesystem::path> written = WriteBuildScript(in, runner.value());
    ASSERT_TRUE(written.ok()) << TextOf(written);
    const std::string script = ReadBytes(written.value());
    const std::string first = script.substr(0, script.find("\r\n"));
    EXPECT_TRUE(
        first.starts_with("\"C:\\MOHTOOLS\\Q3map.exe\" -gamedir " + std::string(c.game) + " "))
        << first;
    EXPECT_EQ(first.find("Z:\\"), std::string::npos) << first;
    EXPECT_EQ(ReadBytes(m_tmp / "winepath-prefix"), m_prefix.string() + "\n");
  }
}

// Short forms learned before the click (when a directory changed) serve the click without a
// winepath run; a directory not learned, or renamed since, is asked at the click, and only it.
TEST_F(WineSetup, ShortFormsLearnedBeforeTheClickServeIt) {
  SetTools(test::Pe64());
  const fs::path calls = m_tmp / "winepath-calls";
  SetWinepath("echo \"$@\" >> '" + calls.string() +
              "'\nfor a in \"$@\"; do printf '%s\\n' \"$a\" | tr -d ' '; done\n");
  const auto callsMade = [&] {
    std::ifstream in(calls);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  };
  const auto firstLine = [](const fs::path& script) {
    const std::string text = ReadBytes(script);
    return text.substr(0, text.find("\r\n"));
  };
  BuildInputs in = Inputs();
  const Result<ScriptRunner> runner = PrepareRunner(in);
  ASSERT_TRUE(runner.ok()) << runner.error().Text();
  LearnShortNames(in, runner.value());
  ASSERT_EQ(callsMade().size(), 1u);
  EXPECT_EQ(callsMade()[0], "C:\\Program Files\\EA Games\\MOHAA");

  Result<std::filesystem::path> written = WriteBuildScript(in, runner.value());
  ASSERT_TRUE(written.ok()) << TextOf(written);
  EXPECT_EQ(callsMade().size(), 1u);
  EXPECT_NE(firstLine(written.value()).find("-gamedir C:\\ProgramFiles\\EAGames\\MOHAA "),
            std::string::npos)
      << firstLine(written.value());

  // The game folder renamed: its new name is asked at the click.
  fs::rename(m_game, m_game.parent_path() / "MOHAA Gold");
  in.gameDir = PathToUtf8(m_game.parent_path() / "MOHAA Gold");
  written = WriteBuildScript(in, runner.value());
  ASSERT_TRUE(written.ok()) << TextOf(written);
  ASSERT_EQ(callsMade().size(), 2u);
  EXPECT_EQ(callsMade()[1], "C:\\Program Files\\EA Games\\MOHAA Gold");
  EXPECT_NE(firstLine(written.value()).find("-gamedir C:\\ProgramFiles\\EAGames\\MOHAAGold "),
            std::string::npos)
      << firstLine(written.value());
  // Asked at the click, not learned: the next click asks again.
  ASSERT_TRUE(WriteBuildScript(in, runner.value()).ok());
  EXPECT_EQ(callsMade().size(), 3u);
}

TEST_F(WineSetup, FoldersOutsideThePrefixGoThroughItsZDrive) {
  SetTools(test::Pe64());
  SetWinepath("for a in \"$@\"; do echo \"$a\"; done\n");
  const Result<ScriptRunner> runner = PrepareRunner(Inputs());
  ASSERT_TRUE(runner.ok()) << runner.error().Text();
  const Result<std::filesystem::path> written = WriteBuildScript(Inputs(), runner.value());
  ASSERT_TRUE(written.ok()) << TextOf(written);
  EXPECT_NE(ReadBytes(written.value()).find(" " + ZForm(m_maps) + "\\test.map\r\n"),
            std::string::npos)
      << ReadBytes(written.value());
}

struct RefusalCase {
  const char* name;
  bool wine32;
  std::string tools;  // bytes of Q3map.exe and MOHlight.exe
  std::string game;   // bytes of mohaa.exe ("" for none)
  int launch;
  const char* refused;  // the programs the refusal names, "" when the build may run
};

TEST_F(WineSetup, ThirtyTwoBitProgramsNeedWinesThirtyTwoBitPart) {
  const RefusalCase cases[] = {
      {"32-bit tools, no wine32", false, test::Pe32(), "", 0, "Q3map.exe, MOHlight.exe"},
      {"32-bit tools, wine32", true, test::Pe32(), "", 0, ""},
      {"64-bit tools, no wine32", false, test::Pe64(), "", 0, ""},
      {"32-bit game not started", false, test::Pe64(), test::Pe32(), 0, ""},
      {"32-bit game started", false, test::Pe64(), test::Pe32(), 1, "MOHAA.exe"},
      {"launch greyed", false, test::Pe64(), test::Pe32(), 2, ""},
      {"tools that are no programs", false, "text", "", 0, ""},
  };
  for (const RefusalCase& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove(m_tmp / "wine/lib/wine/wine");
    if (c.wine32) AddWine32();
    SetTools(c.tools);
    fs::remove(m_game / "mohaa.exe");
    // Lower case on disk: Wine finds it as MOHAA.exe, so must the check.
    if (!c.game.empty()) test::WriteBytes(m_game / "mohaa.exe", c.game);
    BuildInputs in = Inputs();
    in.launchGame = quarzel::CheckValueFromNumber(c.launch);
    const Result<ScriptRunner> runner = PrepareRunner(in);
    if (!*c.refused) {
      EXPECT_TRUE(runner.ok()) << runner.error().Text();
      continue;
    }
    ASSERT_FALSE(runner.ok());
    EXPECT_EQ(runner.error().key, "wine_no_32bit");
    const std::string text = runner.error().Text();
    for (const std::string& part :
         {std::string(c.refused), m_wine.string(), std::string("sudo dpkg --add-architecture i386"),
          std::string("apt-get install wine32:i386")})
      EXPECT_NE(text.find(part), std::string::npos) << text;
  }
}

// A Wine whose layout is not known (a wrapper naming no loader) may well run 32-bit programs:
// nothing is refused on a guess.
TEST_F(WineSetup, AWineOfUnknownLayoutIsNotRefusedFor32BitTools) {
  SetTools(test::Pe32());
  const fs::path wrapper = test::WriteRecordingWine(m_tmp / "wrapper/wine", m_record);
  BuildInputs in = Inputs();
  in.wineProgram = wrapper.string();
  in.launchGame = quarzel::CheckValue::Ticked;
  test::WriteBytes(m_game / "MOHAA.exe", test::Pe32());
  const Result<ScriptRunner> runner = PrepareRunner(in);
  EXPECT_TRUE(runner.ok()) << runner.error().Text();
}

TEST_F(WineSetup, AChosenPrefixMustBeOneOrNew) {
  SetTools(test::Pe64());
  m_tmp.File("not-a-prefix/notes.txt");
  m_tmp.File("a-file");
  m_tmp.Folder("empty");
  struct Row {
    const char* name;
    const char* prefix;  // below the temporary folder
    const char* key;     // of the refusal, or of the notice after the start
  };
  const Row rows[] = {
      {"a folder with other things", "not-a-prefix", "wineprefix_not_prefix"},
      {"a file", "a-file", "wineprefix_not_prefix"},
      {"an empty folder", "empty", "wineprefix_setup"},
      {"a folder to come", "new/pfx", "wineprefix_setup"},
      // Not a prefix Wine would set up where the user thinks: refused. "=" marks a path given
      // as it stands.
      {"a relative path", "=games/aa", "wineprefix_relative"},
      {"a path from the home folder", "=~/pfx", "wineprefix_relative"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    BuildInputs in = Inputs();
    in.winePrefix =
        row.prefix[0] == '=' ? std::string(row.prefix + 1) : PathToUtf8(m_tmp / row.prefix);
    const Result<ScriptRunner> runner = PrepareRunner(in);
    if (std::string(row.key) != "wineprefix_setup") {
      ASSERT_FALSE(runner.ok());
      EXPECT_EQ(runner.error().key, row.key);
      continue;
    }
    ASSERT_TRUE(runner.ok()) << runner.error().Text();
    EXPECT_EQ(runner.value().prefix, m_tmp / row.prefix);
    ASSERT_EQ(runner.value().notices.size(), 1u);
    EXPECT_EQ(runner.value().notices[0].key, row.key);
    // Not made behind the user's back, and no winepath that would make it: the long forms.
    SetWinepath("echo called > '" + (m_tmp / "winepath-called").string() + "'\n");
    const Result<std::filesystem::path> written = WriteBuildScript(in, runner.value());
    ASSERT_TRUE(written.ok()) << TextOf(written);
    EXPECT_NE(ReadBytes(written.value()).find("-gamedir \"Z:\\"), std::string::npos)
        << ReadBytes(written.value());
    EXPECT_FALSE(fs::exists(m_tmp / "winepath-called"));
    EXPECT_EQ(fs::exists(m_tmp / "new"), false);
  }
}

TEST_F(WineSetup, AFolderNoDriveReachesIsRefusedNotLeftEmpty) {
  SetTools(test::Pe64());
  const fs::path sealed = MakePrefix(m_tmp / "sealed", /*withZ=*/false);
  BuildInputs in = Inputs();
  in.winePrefix = PathToUtf8(sealed);
  const Result<ScriptRunner> runner = PrepareRunner(in);
  ASSERT_FALSE(runner.ok());
  EXPECT_EQ(runner.error().key, "wineprefix_no_drive");
  EXPECT_EQ(runner.error().args.front(), in.toolsDir);
  EXPECT_FALSE(fs::exists(m_maps / "build.bat"));
}

TEST_F(WineSetup, WhatWriteBuildScriptRefusesIsLeftToIt) {
  BuildInputs in = Inputs();
  in.mapItem.clear();
  in.wineProgram = PathToUtf8(m_tmp / "no-wine-here");
  const Result<ScriptRunner> runner = PrepareRunner(in);
  ASSERT_TRUE(runner.ok());
  EXPECT_FALSE(WriteBuildScript(in, runner.value()).ok());
}

// The chosen Wine and the game's prefix start the script, with exactly these arguments.
TEST_F(WineSetup, TheScriptStartsWithTheChosenWineInTheChosenPrefix) {
  SetTools(test::Pe64());
  test::ScopedEnv env("WINEPREFIX", (m_tmp / "elsewhere").c_str());
  const Result<ScriptRunner> runner = PrepareRunner(Inputs());
  ASSERT_TRUE(runner.ok()) << runner.error().Text();
  const Result<std::filesystem::path> written = WriteBuildScript(Inputs(), runner.value());
  ASSERT_TRUE(written.ok()) << TextOf(written);
  // No winepath beside this Wine: the short forms were asked of `wine winepath`.
  ASSERT_EQ(ReadRecords(m_record).size(), 1u);
  EXPECT_EQ(ReadRecords(m_record).front(),
            (std::vector<std::string>{"prefix=" + m_prefix.string(), "arg=winepath", "arg=-s",
                                      "arg=C:\\Program Files\\EA Games\\MOHAA"}));
  const auto started = StartScript(written.value(), runner.value());
  ASSERT_TRUE(started.ok()) << started.error().Text();
  ASSERT_TRUE(WaitUntil([&] { return ReadRecords(m_record).size() == 2; }));
  EXPECT_EQ(ReadRecords(m_record).back(),
            (std::vector<std::string>{"prefix=" + m_prefix.string(), "arg=start", "arg=/wait",
                                      "arg=/min", "arg=C:\\windows\\system32\\cmd.exe",
                                      "arg=/c", "arg=.\\build.bat"}));
}

TEST_F(WineSetup, WithoutARunnerTheWineOnPathAndTheEnvironmentsPrefixStartIt) {
  const fs::path bin = m_tmp / "path-bin";
  // It notes the folder it runs in, where the script's name alone leads to the script.
  test::WriteRecordingWine(bin / "wine", m_record, "pwd > '" + (m_tmp / "cwd").string() + "'\n");
  const fs::path script = m_tmp.Write("maps/build.bat", "Pause\r\n");
  test::ScopedEnv path("PATH", bin.c_str());
  test::ScopedEnv env("WINEPREFIX", "/from/the/environment");
  ASSERT_TRUE(StartScript(script).ok());
  ASSERT_TRUE(WaitUntil([&] { return ReadRecords(m_record).size() == 1; }));
  EXPECT_EQ(ReadRecords(m_record).front(),
            (std::vector<std::string>{"prefix=/from/the/environment", "arg=start", "arg=/wait",
                                      "arg=/min", "arg=C:\\windows\\system32\\cmd.exe",
                                      "arg=/c", "arg=.\\build.bat"}));
  EXPECT_EQ(ReadBytes(m_tmp / "cwd"), fs::canonical(script.parent_path()).string() + "\n");
}

TEST_F(WineSetup, TheWarmUpStartsTheServerThenTheServicesOfAnUpToDatePrefix) {
  WriteScript(m_tmp / "wine/bin/wineserver", "exit 0\n");
  const fs::path inf = m_tmp.Write("wine/share/wine/wine.inf", "[Version]");
  struct stat info {};
  ASSERT_EQ(stat(inf.c_str(), &info), 0);
  const std::string server = (m_tmp / "wine/bin/wineserver").string();
  const std::vector<std::string> services{m_wine.string(), "cmd", "/c", "exit"};

  m_tmp.Write("games/aa/.update-timestamp", std::to_string(info.st_mtime));
  auto warmUp = wine::PlanWarmUp(Settings(Inputs()), 180);
  ASSERT_TRUE(warmUp.has_value());
  EXPECT_EQ(warmUp->commands, (std::vector<std::vector<std::string>>{{server, "-p180"}, services}));
  EXPECT_EQ(std::count(warmUp->env.begin(), warmUp->env.end(), "WINEPREFIX=" + m_prefix.string()),
            1);

  EXPECT_EQ(warmUp->undo, (std::vector<std::string>{server, "-k"}));

  // An outdated prefix: Wine would update it with a window of its own; and a server without a
  // program of its own would never end. Nothing.
  m_tmp.Write("games/aa/.update-timestamp", "1");
  EXPECT_FALSE(wine::PlanWarmUp(Settings(Inputs()), 180).has_value());

  // A prefix Wine has not set up is left to the first build.
  BuildInputs fresh = Inputs();
  fresh.winePrefix = PathToUtf8(m_tmp / "fresh");
  EXPECT_FALSE(wine::PlanWarmUp(Settings(fresh), 180).has_value());
  EXPECT_FALSE(fs::exists(m_tmp / "fresh"));

  // No server known for this Wine, or no Wine at all: nothing to warm.
  fs::remove(m_tmp / "wine/bin/wineserver");
  EXPECT_FALSE(wine::PlanWarmUp(Settings(Inputs()), 180).has_value());
  BuildInputs none = Inputs();
  none.wineProgram = PathToUtf8(m_tmp / "gone");
  EXPECT_FALSE(wine::PlanWarmUp(Settings(none), 180).has_value());
}

TEST_F(WineSetup, TheWarmUpRunsInTheBackgroundInItsOrder) {
  const fs::path log = m_tmp / "warm.txt";
  const fs::path go = m_tmp / "go";
  // The server step waits until the test lets it go: the call must have returned before.
  const fs::path server = WriteScript(
      m_tmp / "warm/wineserver", "while [ ! -e '" + go.string() + "' ]; do sleep 0.05; done\n" +
                                     "echo \"server $1 $WINEPREFIX\" >> '" + log.string() + "'\n");
  const fs::path wine =
      WriteScript(m_tmp / "warm/wine", "echo \"wine $*\" >> '" + log.string() + "'\n");
  wine::WarmUp warmUp{{{server.string(), "-p180"}, {wine.string(), "cmd", "/c", "exit"}},
                      {"WINEPREFIX=/the/prefix", "PATH=/usr/bin:/bin"},
                      {server.string(), "-k"}};
  wine::RunDetached(warmUp);
  EXPECT_FALSE(fs::exists(log));
  errno = 0;
  EXPECT_EQ(waitpid(-1, nullptr, WNOHANG), -1);  // nothing of ours left to reap
  EXPECT_EQ(errno, ECHILD);
  test::WriteBytes(go, "");
  ASSERT_TRUE(WaitUntil([&] { return ReadBytes(log).find("wine") != std::string::npos; }));
  EXPECT_EQ(ReadBytes(log), "server -p180 /the/prefix\nwine cmd /c exit\n");
}

struct UndoCase {
  const char* name;
  int serverExit;   // 0: it started a server, 2: one was running
  bool clientRuns;  // false: the client program cannot be run
  const char* log;  // what the steps wrote, "k" for the undo
};

// A server of ours that no program reached would never end; only that one is ended.
TEST_F(WineSetup, TheWarmUpEndsOnlyItsOwnServerThatNoProgramReached) {
  const UndoCase cases[] = {
      {"ours-client-ran", 0, true, "s0 c "},
      {"ours-client-cannot-run", 0, false, "s0 k "},
      {"another-server-client-cannot-run", 2, false, "s2 "},
  };
  for (const UndoCase& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path log = m_tmp / (std::string(c.name) + ".txt");
    const fs::path done = m_tmp / (std::string(c.name) + ".done");
    const fs::path server =
        WriteScript(m_tmp / "undo" / c.name / "wineserver",
                    "if [ \"$1\" = -k ]; then printf 'k ' >> '" + log.string() +
                        "'; else printf 's" + std::to_string(c.serverExit) + " ' >> '" +
                        log.string() + "'; exit " + std::to_string(c.serverExit) + "; fi\n");
    const fs::path client = c.clientRuns ? WriteScript(m_tmp / "undo" / c.name / "wine",
                                                       "printf 'c ' >> '" + log.string() + "'\n")
                                         : m_tmp / "undo" / c.name / "no-such-wine";
    // A last step marks the end, so the test knows when to look.
    const fs::path marker =
        WriteScript(m_tmp / "undo" / c.name / "marker", ": > '" + done.string() + "'\n");
    wine::RunDetached({{{server.string(), "-p180"}, {client.string()}, {marker.string()}},
                       {"PATH=/usr/bin:/bin"},
                       {server.string(), "-k"}});
    ASSERT_TRUE(WaitUntil([&] { return fs::exists(done); }));
    EXPECT_EQ(ReadBytes(log), c.log);
  }
}

}  // namespace
}  // namespace quarzel::script
