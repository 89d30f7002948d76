// Real scripts of real builds, run by Wine's cmd with stand-in tools that record how they were
// started.
#include "Recorder.h"
#include "TempDir.h"
#include "Wait.h"
#include "common/Text.h"
#include "script/Build.h"
#include "script/Platform.h"
#include "script/ScriptLines.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace quarzel::script {
namespace {

namespace fs = std::filesystem;
using quarzel::test::Invocation;
using quarzel::test::LongDos;
using quarzel::test::ReadBytes;
using quarzel::test::ReadRecord;
using quarzel::test::WaitUntil;
using quarzel::test::WriteBytes;

// One run of a stand-in, as it recorded itself.
std::string BaseName(const std::string& windowsPath) {
  return windowsPath.substr(windowsPath.find_last_of('\\') + 1);
}

// What Wine's folder is on the Unix side (winepath -u), for forms Wine chose itself.
fs::path UnixOf(const std::string& dos) {
  const std::string command = "winepath -u '" + dos + "' 2>/dev/null";
  std::FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return {};
  std::string text;
  char buffer[4096];
  for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) text.append(buffer, n);
  pclose(pipe);
  while (!text.empty() && (text.back() == '\n' || text.back() == '/')) text.pop_back();
  std::error_code ec;
  const fs::path canonical = fs::canonical(text, ec);
  return ec ? fs::path(text) : canonical;
}

// Everything under root whose name starts with "injected".
std::vector<std::string> InjectedFiles(const fs::path& root) {
  std::vector<std::string> found;
  std::error_code ec;
  for (auto it = fs::recursive_directory_iterator(root, ec);
       it != fs::recursive_directory_iterator(); it.increment(ec)) {
    if (it->path().filename().string().starts_with("injected"))
      found.push_back(it->path().string());
  }
  return found;
}

// `cmd /c <script>` under Wine in the build tree's prefix, started in `cwd`.
class CmdRun {
 public:
  CmdRun(const std::string& scriptDos, const fs::path& cwd, const fs::path& output, bool keyboard) {
    int in[2] = {-1, -1};
    if (keyboard && pipe(in) != 0) ADD_FAILURE() << "no pipe";
    m_pid = fork();
    if (m_pid == 0) {
      if (chdir(cwd.c_str()) != 0) _exit(126);
      const int input = keyboard ? in[0] : open("/dev/null", O_RDONLY);
      const int out = open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      dup2(input, STDIN_FILENO);
      dup2(out, STDOUT_FILENO);
      dup2(out, STDERR_FILENO);
      if (keyboard) close(in[1]);
      execl("/bin/sh", "sh", QUARZEL_TEST_WINE_RUN, QUARZEL_TEST_WINEPREFIX, "cmd", "/c",
            scriptDos.c_str(), static_cast<char*>(nullptr));
      _exit(127);
    }
    if (keyboard) {
      close(in[0]);
      m_keyboard = in[1];
    }
  }
  ~CmdRun() {
    CloseKeyboard();
    if (m_pid > 0) Wait();
  }

  void PressKey() { [[maybe_unused]] const ssize_t n = write(m_keyboard, "\r\n", 2); }
  void CloseKeyboard() {
    if (m_keyboard >= 0) close(m_keyboard);
    m_keyboard = -1;
  }
  int Wait() {
    int status = 0;
    waitpid(m_pid, &status, 0);
    m_pid = -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

 private:
  pid_t m_pid = -1;
  int m_keyboard = -1;
};

// A tools directory, a game directory and a map source directory, with blanks, a non-ASCII
// letter and a % in their names, holding the stand-ins; every run records into one file.
class EndToEnd : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    setenv("WINEPREFIX", QUARZEL_TEST_WINEPREFIX, 1);
    setenv("WINEDEBUG", "-all", 1);
    setenv("WINEDLLOVERRIDES", "mscoree,mshtml=", 1);
  }

  void SetUp() override {
    const auto* info = testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(info->test_suite_name()) + "." + info->name();
    for (char& c : name)
      if (c == '/') c = '_';
    m_root = fs::path(QUARZEL_TEST_WORK_DIR) / name;
    fs::remove_all(m_root);
    m_tools = m_root / "MOHAA Tools Ü";
    m_game = m_root / "Allied Assault" / "g%OS%";  // %OS% would expand if not doubled
    m_maps = m_root / "Map Sources";
    for (const fs::path& dir : {m_tools, m_game, m_maps}) fs::create_directories(dir);
    for (const char* tool : {"Q3map.exe", "MOHlight.exe"})
      fs::copy_file(QUARZEL_TEST_RECORDER, m_tools / tool);
    for (const char* game : {"MOHAA.exe", "moh_spearhead.exe", "moh_Breakthrough.exe"})
      fs::copy_file(QUARZEL_TEST_RECORDER, m_game / game);
    m_record = m_root / "record.txt";
    setenv("QUARZEL_STANDIN_RECORD", LongDos(m_record).c_str(), 1);
  }

  BuildInputs Inputs(const std::string& item) const {
    BuildInputs in;
    in.toolsDir = PathToUtf8(m_tools);
    in.gameDir = PathToUtf8(m_game);
    in.mapSourceDir = PathToUtf8(m_maps);
    in.mapItem = item;
    in.bspOptions = " -v";
    in.visOptions = " -fast";
    in.lightOptions = " -extra -final";
    in.expansion = Expansion::AlliedAssault;
    in.gameType = GameType::FreeForAll;
    return in;
  }

  // The script's short DOS path, as a user would type it for cmd.
  std::string ScriptDos() const { return ShortPath(PathToUtf8(m_maps)) + "\\build.bat"; }

  // Runs the written script to its end with no keyboard (each Pause ends at once).
  std::vector<Invocation> RunToEnd() {
    CmdRun run(ScriptDos(), m_root, m_root / "cmd-output.txt", false);
    EXPECT_EQ(run.Wait(), 0) << ReadBytes(m_root / "cmd-output.txt");
    return ReadRecord(m_record);
  }

  fs::path m_root, m_tools, m_game, m_maps, m_record;
};

struct DeployRow {
  const char* name;
  Expansion expansion;
  GameType gameType;
  const char* mapsFolder;  // below the game directory
  const char* executable;
};

void PrintTo(const DeployRow& row, std::ostream* out) { *out << row.name; }

class Deploy : public EndToEnd, public testing::WithParamInterface<DeployRow> {};

TEST_P(Deploy, EveryStageCopyAndLaunchGetExactlyTheirArguments) {
  const DeployRow& row = GetParam();
  fs::create_directories(m_game / row.mapsFolder);
  WriteBytes(m_maps / "test.map", "map");
  WriteBytes(m_maps / "test.bsp", "compiled test");
  BuildInputs in = Inputs("test.map");
  in.expansion = row.expansion;
  in.gameType = row.gameType;
  in.pauseAfterBsp = in.pauseAfterVis = in.pauseAfterLight = quarzel::CheckValue::Ticked;
  in.pauseAfterCompile = in.copyBsp = in.launchGame = quarzel::CheckValue::Ticked;
  // The forms this build was written with: a second question to winepath could be answered
  // otherwise (a missing answer leaves the long form, quoted), and the tools must get exactly
  // what the script holds.
  std::vector<std::string> dirs;
  const Result<fs::path> written =
      WriteBuildScript(in, {[&dirs](const std::vector<std::string>& paths) {
                              dirs = ShortPaths(paths);
                              return dirs;
                            },
                            &EncodeForScript});
  ASSERT_TRUE(written.ok()) << TextOf(written);
  ASSERT_EQ(dirs.size(), 3u);
  const std::string& game = dirs[1];
  const std::string mapPath = dirs[2] + "\\test.map";
  // Each folder name holds a blank or a non-ASCII letter: either Wine's short form, or the long
  // form quoted in the script when winepath gave no answer.
  const std::string script = ReadBytes(written.value());
  for (const std::string& dir : dirs) {
    if (dir.find(' ') != std::string::npos) {
      EXPECT_NE(script.find("\"" + QuotedPathText(dir)), std::string::npos) << dir << "\n"
                                                                            << script;
    }
  }

  const std::vector<Invocation> runs = RunToEnd();
  ASSERT_EQ(runs.size(), 4u) << ReadBytes(written.value()) << ReadBytes(m_root / "cmd-output.txt");
  EXPECT_EQ(BaseName(runs[0].exe), "Q3map.exe");
  EXPECT_EQ(runs[0].args, (std::vector<std::string>{"-v", "-gamedir", game, mapPath}));
  EXPECT_EQ(BaseName(runs[1].exe), "Q3map.exe");
  EXPECT_EQ(runs[1].args, (std::vector<std::string>{"-fast", "-vis", "-gamedir", game, mapPath}));
  EXPECT_EQ(BaseName(runs[2].exe), "MOHlight.exe");
  EXPECT_EQ(runs[2].args,
            (std::vector<std::string>{"-extra", "-final", "-gamedir", game, mapPath}));
  EXPECT_EQ(BaseName(runs[3].exe), row.executable);
  EXPECT_EQ(runs[3].args,
            (std::vector<std::string>{"+set", "developer", "1", "+set", "quillowbranchet", "1",
                                      "+set", "cheats", "1", "+set", "ui_console", "1",
                                      "+g_gametype", "0", "+devmap", "test"}));
  EXPECT_EQ(UnixOf(runs[3].cwd), fs::canonical(m_game)) << runs[3].cwd;
  EXPECT_EQ(ReadBytes(m_game / row.mapsFolder / "test.bsp"), "compiled test");
}

INSTANTIATE_TEST_SUITE_P(
    Table, Deploy,
    testing::Values(DeployRow{"AlliedAssaultDm", Expansion::AlliedAssault, GameType::FreeForAll,
                              "main/maps/dm", "MOHAA.exe"},
                    DeployRow{"SpearheadObjective", Expansion::Spearhead, GameType::Objective,
                              "mainta/maps/obj", "moh_spearhead.exe"},
                    DeployRow{"BreakthroughSinglePlayer", Expansion::Breakthrough,
                              GameType::SinglePlayer, "maintt/maps", "moh_Breakthrough.exe"}),
    [](const auto& info) { return std::string(info.param.name); });

struct NameRow {
  const char* name;
  const char* item;
};

void PrintTo(const NameRow& row, std::ostream* out) { *out << row.name; }

class Names : public EndToEnd, public testing::WithParamInterface<NameRow> {};

TEST_P(Names, ArriveWholeAndRunNoOtherCommand) {
  const std::string item = GetParam().item;
  const std::string compiled = item.substr(0, item.size() - 3) + "bsp";
  const std::string launchName = item.substr(0, item.size() - 4);
  fs::create_directories(m_game / "main" / "maps" / "dm");
  WriteBytes(m_maps / PathFromUtf8(item), "map");
  WriteBytes(m_maps / PathFromUtf8(compiled), "compiled");
  BuildInputs in = Inputs(item);
  in.copyBsp = in.launchGame = quarzel::CheckValue::Ticked;
  const Result<fs::path> written = WriteBuildScript(in);
  ASSERT_TRUE(written.ok()) << TextOf(written);

  const std::vector<Invocation> runs = RunToEnd();
  ASSERT_EQ(runs.size(), 4u) << ReadBytes(written.value()) << ReadBytes(m_root / "cmd-output.txt");
  for (std::size_t i = 0; i < 3; ++i)
    EXPECT_EQ(runs[i].args.back(), ShortPath(in.mapSourceDir) + "\\" + item);
  EXPECT_EQ(runs[3].args.back(), launchName);
  EXPECT_EQ(BaseName(runs[3].exe), "MOHAA.exe");
  EXPECT_EQ(ReadBytes(m_game / "main" / "maps" / "dm" / PathFromUtf8(compiled)), "compiled");
  EXPECT_EQ(InjectedFiles(m_root), std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(Table, Names,
                         testing::Values(NameRow{"Umlaut", "Übung.map"},
                                         NameRow{"Percent", "100%.map"},
                                         NameRow{"Ampersand", "a & md injected.txt & echo x.map"},
                                         NameRow{"CaretParenthesesComma", "x^y (1), a=b; c.map"}),
                         [](const auto& info) { return std::string(info.param.name); });

// Copy reads an unquoted "+" as joining files: the copy went to "Games" instead.
TEST_F(EndToEnd, CopyReachesAGameDirectoryWithAPlus) {
  const fs::path game = m_root / "Games+Mods";
  fs::create_directories(game / "main" / "maps" / "dm");
  WriteBytes(m_maps / "test.map", "map");
  WriteBytes(m_maps / "test.bsp", "compiled test");
  BuildInputs in = Inputs("test.map");
  in.gameDir = PathToUtf8(game);
  in.copyBsp = quarzel::CheckValue::Ticked;
  const Result<fs::path> written = WriteBuildScript(in);
  ASSERT_TRUE(written.ok()) << TextOf(written);

  RunToEnd();
  EXPECT_EQ(ReadBytes(game / "main" / "maps" / "dm" / "test.bsp"), "compiled test")
      << ReadBytes(written.value()) << ReadBytes(m_root / "cmd-output.txt");
  EXPECT_FALSE(fs::exists(m_root / "Games")) << "the copy went elsewhere";
}

TEST_F(EndToEnd, NameWithRedirectionIsRefusedAndNothingRuns) {
  WriteBytes(m_maps / "a & echo x > injected.txt.map", "map");
  const Result<fs::path> written = WriteBuildScript(Inputs("a & echo x > injected.txt.map"));
  EXPECT_FALSE(written.ok());
  EXPECT_NE(TextOf(written).find("Rename the map file"), std::string::npos) << TextOf(written);
  EXPECT_FALSE(fs::exists(m_maps / "build.bat"));
  EXPECT_EQ(InjectedFiles(m_root), std::vector<std::string>{});
}

TEST_F(EndToEnd, PauseWaitsForAKey) {
  BuildInputs in = Inputs("test.map");
  in.pauseAfterBsp = quarzel::CheckValue::Ticked;
  ASSERT_TRUE(WriteBuildScript(in).ok());
  CmdRun run(ScriptDos(), m_root, m_root / "cmd-output.txt", true);
  ASSERT_TRUE(WaitUntil([&] { return ReadRecord(m_record).size() >= 1; }))
      << ReadBytes(m_root / "cmd-output.txt");
  // The script now stands at its Pause: the VIS stage must not have run.
  EXPECT_EQ(ReadRecord(m_record).size(), 1u);
  run.PressKey();
  run.CloseKeyboard();
  EXPECT_EQ(run.Wait(), 0);
  EXPECT_EQ(ReadRecord(m_record).size(), 3u);
}

// `start /wait`: the watched process ends when the script has run to its end, not before. A
// map folder whose name cmd would expand (%OS% is set in every prefix; ! under delayed
// expansion) is never on cmd's command line: the script starts in its folder.
TEST_F(EndToEnd, StartScriptRunsTheScriptThroughWineStartAndEndsWithIt) {
  for (const char* folder : {"Map Sources", "m%OS%", "m!OS!x", "m%OS%!a b!"}) {
    SCOPED_TRACE(folder);
    m_maps = m_root / folder;
    fs::create_directories(m_maps);
    WriteBytes(m_maps / "test.map", "map");
    fs::remove(m_record);
    const Result<fs::path> written = WriteBuildScript(Inputs("test.map"));
    ASSERT_TRUE(written.ok()) << TextOf(written);
    auto started = StartScript(written.value());
    ASSERT_TRUE(started.ok()) << started.error().Text();
    const std::unique_ptr<ScriptProcess> process = std::move(started).value();
    std::optional<ScriptEnd> end;
    ASSERT_TRUE(WaitUntil([&] { return (end = process->Poll()).has_value(); }))
        << ReadBytes(written.value());
    const std::vector<Invocation> runs = ReadRecord(m_record);
    ASSERT_EQ(runs.size(), 3u) << "the process ended before the script did";
    EXPECT_EQ(BaseName(runs[0].exe), "Q3map.exe");
    EXPECT_EQ(BaseName(runs[2].exe), "MOHlight.exe");
    EXPECT_EQ(BaseName(runs[2].args.back()), "test.map");
    EXPECT_EQ(UnixOf(runs[0].cwd), fs::canonical(m_maps)) << runs[0].cwd;
    EXPECT_EQ(end->kind, ScriptEnd::Kind::Exited);
    EXPECT_EQ(end->code, 0);
    EXPECT_TRUE(fs::exists(written.value()));  // the script stays
  }
}

// The real winepath: a blank and a non-ASCII letter give Wine's own short form, which leads
// back to the same folder.
TEST_F(EndToEnd, ShortPathTakesWinesShortFormForBlanksAndUmlauts) {
  const fs::path dir = m_root / "sp dir" / "Übung";
  fs::create_directories(dir);
  const std::string shortForm = ShortPath(PathToUtf8(dir));
  ASSERT_FALSE(shortForm.empty());
  EXPECT_EQ(shortForm.find(' '), std::string::npos) << shortForm;
  for (char c : shortForm) EXPECT_LT(static_cast<unsigned char>(c), 0x80) << shortForm;
  EXPECT_TRUE(shortForm.starts_with("Z:\\")) << shortForm;

  EXPECT_EQ(UnixOf(shortForm), fs::canonical(dir));
}

}  // namespace
}  // namespace quarzel::script
