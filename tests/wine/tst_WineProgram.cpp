// Which Wine runs a build: found from the setting or PATH, checked before any script is
// written, told apart by whether it runs 32-bit programs.
#include "FakeWine.h"
#include "TempDir.h"
#include "Wait.h"
#include "wine/WineProgram.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <future>
#include <iterator>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace quarzel::wine {
namespace {

namespace fs = std::filesystem;
using quarzel::test::TempDir;
using quarzel::test::WriteBytes;
using quarzel::test::WriteScript;

struct FindCase {
  const char* name;
  const char* setting;  // "@" stands for the temporary folder
  const char* path;     // PATH, folders below the temporary folder, ":"-separated
  const char* key;      // the refusal's message key, or "" when found
  const char* wine;     // expected, below the temporary folder
  std::vector<std::string> winepath;
  const char* wineserver;
};

TEST(FindWineProgram, FromPathOrTheSettingWithItsWinepathAndServerBesideIt) {
  TempDir tmp;
  for (const char* file : {"sys/wine", "sys/winepath", "sys/wineserver", "own/bin/wine",
                           "own/bin/winepath", "own/bin/wineserver", "bare/wine", "launcher/wine"})
    WriteScript(tmp / file, "exit 0\n");
  tmp.Write("plain/wine", "not executable");
  tmp.Folder("folder/wine");
  const std::string t = tmp.text() + "/";
  auto at = [&](const char* relative) { return *relative ? t + relative : std::string(); };

  const FindCase cases[] = {
      {"PATH", "", "empty:sys", "", "sys/wine", {"@sys/winepath"}, "sys/wineserver"},
      {"PATH without winepath", "", "bare", "", "bare/wine", {"@bare/wine", "winepath"}, ""},
      {"no wine on PATH", "", "empty", "wine_missing", "", {}, ""},
      {"chosen",
       "@own/bin/wine",
       "sys",
       "",
       "own/bin/wine",
       {"@own/bin/winepath"},
       "own/bin/wineserver"},
      {"chosen without winepath beside it",
       "@launcher/wine",
       "sys",
       "",
       "launcher/wine",
       {"@launcher/wine", "winepath"},
       ""},
      {"a name on PATH", "wine", "bare", "", "bare/wine", {"@bare/wine", "winepath"}, ""},
      {"a name not on PATH", "wine-staging", "sys", "wine_chosen_not_on_path", "", {}, ""},
      {"chosen, missing", "@gone/wine", "sys", "wine_chosen_missing", "", {}, ""},
      {"chosen, a folder", "@folder/wine", "sys", "wine_chosen_folder", "", {}, ""},
      {"chosen, not executable", "@plain/wine", "sys", "wine_chosen_not_executable", "", {}, ""},
  };
  for (const FindCase& c : cases) {
    std::string setting = c.setting;
    if (setting.starts_with("@")) setting = t + setting.substr(1);
    std::string path;
    for (std::string_view rest = c.path; !rest.empty();) {
      const std::size_t colon = rest.find(':');
      path += (path.empty() ? "" : ":") + t + std::string(rest.substr(0, colon));
      rest = colon == std::string_view::npos ? "" : rest.substr(colon + 1);
    }
    const Result<WineProgram> found = FindWineProgram(setting, path);
    if (*c.key) {
      ASSERT_FALSE(found.ok()) << c.name;
      EXPECT_EQ(found.error().key, c.key) << c.name;
      EXPECT_NE(found.error().Text().find("build again"), std::string::npos) << c.name;
      continue;
    }
    ASSERT_TRUE(found.ok()) << c.name << ": " << found.error().Text();
    EXPECT_EQ(found.value().wine, at(c.wine)) << c.name;
    std::vector<std::string> winepath = c.winepath;
    for (std::string& part : winepath)
      if (part.starts_with("@")) part = t + part.substr(1);
    EXPECT_EQ(found.value().winepath, winepath) << c.name;
    EXPECT_EQ(found.value().wineserver, at(c.wineserver)) << c.name;
  }
}

TEST(FindWineProgram, SaysHowToInstallWineWhenThereIsNone) {
  TempDir tmp;
  const Result<WineProgram> found = FindWineProgram("", tmp.text());
  ASSERT_FALSE(found.ok());
  for (const char* part :
       {"sudo apt-get install wine;", "compile options",
        "sudo dpkg --add-architecture i386 && sudo apt-get update && sudo apt-get install "
        "wine32:i386"})
    EXPECT_NE(found.error().Text().find(part), std::string::npos) << found.error().Text();
}

struct AnswerCase {
  const char* name;
  std::string body;  // of the stand-in script; "" for a broken ELF file
  const char* key;   // "" when it works
};

TEST(CheckWineAnswers, ARealWineAnswersItsVersion) {
  TempDir tmp;
  const AnswerCase cases[] = {
      {"Wine", "echo 'wine-9.0 (Staging)'\n", ""},
      {"another program", "echo 'GNU bash, version 5.2'\n", "wine_not_wine"},
      {"Wine's name but failing", "echo 'wine-9.0'; exit 1\n", "wine_not_wine"},
      {"silent", "exit 3\n", "wine_silent"},
      // Only an answer that starts "wine-" counts.
      {"names Wine further on", "echo 'launcher for wine-9.0'\n", "wine_not_wine"},
      {"Wine in capitals", "echo 'Wine-9.0'\n", "wine_not_wine"},
      {"prints without end", "exec yes wine-9.0\n", "wine_flood"},
      {"answers, its child keeps the output open", "echo wine-9.0\nsleep 30 &\n", ""},
      {"broken program", "", "wine_not_started"},
  };
  int n = 0;
  for (const AnswerCase& c : cases) {
    const fs::path file = tmp / ("wine" + std::to_string(n++));
    if (c.body.empty()) {
      WriteBytes(file, std::string("\x7F"
                                   "ELF broken",
                                   11));
      chmod(file.c_str(), 0755);
    } else {
      WriteScript(file, c.body);
    }
    const Status works = CheckWineAnswers({file.string(), {}, {}});
    if (!*c.key) {
      EXPECT_TRUE(works.ok()) << c.name << ": " << works.error().Text();
    } else {
      ASSERT_FALSE(works.ok()) << c.name;
      EXPECT_EQ(works.error().key, c.key) << c.name;
      EXPECT_NE(works.error().Text().find(file.string()), std::string::npos) << c.name;
    }
  }
}

// Installations as Debian, Wine's own builds and game launchers lay them out.
struct LayoutCase {
  const char* name;
  std::vector<std::pair<const char*, int>> elf;  // loader files and their bits
  std::vector<const char*> files;                // other files of the installation
  const char* program;                           // what the setting names
  Support support;
};

TEST(Runs32BitPrograms, TellsAWineWithout32BitPartsFromOneWithThem) {
  // Debian's launcher script names both loaders; wine32 adds /usr/lib/wine/wine.
  const char* debianScript = "usr/bin/wine";
  const LayoutCase cases[] = {
      {"Debian wine64 without wine32",
       {{"usr/lib/wine/wine64", 64}},
       {"usr/lib/x86_64-linux-gnu/wine/x86_64-unix/ntdll.so",
        "usr/lib/x86_64-linux-gnu/wine/x86_64-windows/wow64.dll",
        "usr/lib/x86_64-linux-gnu/wine/i386-windows/zlib1.dll"},
       debianScript,
       Support::No},
      {"Debian with wine32",
       {{"usr/lib/wine/wine64", 64}, {"usr/lib/wine/wine", 32}},
       {"usr/lib/x86_64-linux-gnu/wine/x86_64-unix/ntdll.so"},
       debianScript,
       Support::Yes},
      {"Debian's 64-bit loader named directly",
       {{"usr/lib/wine/wine64", 64}},
       {"usr/lib/x86_64-linux-gnu/wine/x86_64-unix/ntdll.so"},
       "usr/lib/wine/wine64",
       Support::No},
      {"own build, both loaders, the 64-bit one named",
       {{"opt/w/bin/wine", 32}, {"opt/w/bin/wine64", 64}},
       {"opt/w/lib64/wine/x86_64-unix/ntdll.so", "opt/w/lib/wine/i386-unix/ntdll.so"},
       "opt/w/bin/wine64",
       Support::Yes},
      {"WoW64 build",
       {{"opt/w/bin/wine", 64}},
       {"opt/w/lib/wine/x86_64-unix/ntdll.so", "opt/w/lib/wine/x86_64-windows/wow64.dll",
        "opt/w/lib/wine/i386-windows/ntdll.dll"},
       "opt/w/bin/wine",
       Support::Yes},
      {"64-bit only build",
       {{"opt/w/bin/wine64", 64}},
       {"opt/w/lib64/wine/x86_64-unix/ntdll.so", "opt/w/lib64/wine/x86_64-windows/wow64.dll"},
       "opt/w/bin/wine64",
       Support::No},
      {"a wrapper that names no loader", {}, {}, "home/me/bin/wine", Support::Unknown},
  };
  for (const LayoutCase& c : cases) {
    TempDir tmp;
    for (const auto& [file, bits] : c.elf) tmp.Write(file, test::ElfHeader(bits));
    for (const char* file : c.files) tmp.File(file);
    const fs::path program = tmp / c.program;
    if (c.program == debianScript) {
      WriteScript(program, "wine32=" + tmp.text() + "/usr/lib/wine/wine\nwine64=" + tmp.text() +
                               "/usr/lib/wine/wine64\nif test -x $wine32; then exec $wine32 "
                               "\"$@\"; fi\nexec $wine64 \"$@\"\n");
    } else if (c.elf.empty()) {
      WriteScript(program, "exec flatpak run org.winehq.Wine \"$@\"\n");
    }
    EXPECT_EQ(Runs32BitPrograms(program.string()), c.support) << c.name;
  }
  EXPECT_EQ(Runs32BitPrograms("/nonexistent/wine"), Support::Unknown);
}

TEST(PrefixNeedsUpdate, OnlyWhenTheStampDiffersFromTheInstallationsWineInf) {
  TempDir tmp;
  const fs::path loader = tmp.Write("usr/bin/wine", test::ElfHeader(64));
  const fs::path inf = tmp.Write("usr/share/wine/wine.inf", "[Version]");
  struct stat info {};
  ASSERT_EQ(stat(inf.c_str(), &info), 0);
  const std::string mtime = std::to_string(info.st_mtime);
  const std::pair<const char*, bool> cases[] = {
      {"", true},          // no stamp: Wine has never updated it
      {"12345", true},     // another Wine's
      {"disable", false},  // the user switched updates off
  };
  for (const auto& [stamp, needs] : cases) {
    TempDir prefix;
    if (*stamp) prefix.Write(".update-timestamp", stamp);
    EXPECT_EQ(PrefixNeedsUpdate(prefix.path(), loader.string()), needs) << stamp;
  }
  TempDir current;
  current.Write(".update-timestamp", mtime + "\n");
  EXPECT_FALSE(PrefixNeedsUpdate(current.path(), loader.string()));
  fs::remove(inf);
  EXPECT_TRUE(PrefixNeedsUpdate(current.path(), loader.string()));  // cannot be told
}

// The interpreter by its full path, so none of the map folder's is started instead.
TEST(StartArguments, StartTheInterpreterMinimizedWithTheScriptsName) {
  EXPECT_EQ(StartArguments(".\\build.bat", false),
            (std::vector<std::string>{"start", "/min", "C:\\windows\\system32\\cmd.exe", "/c",
                                      ".\\build.bat"}));
  EXPECT_EQ(StartArguments(".\\build.bat", true),
            (std::vector<std::string>{"start", "/wait", "/min",
                                      "C:\\windows\\system32\\cmd.exe", "/c", ".\\build.bat"}));
}

TEST(WineEnvironment, ThePrefixReplacesTheEnvironmentsAndWineStaysQuiet) {
  test::ScopedEnv prefix("WINEPREFIX", "/elsewhere");
  test::ScopedEnv debug("WINEDEBUG", nullptr);
  const std::vector<std::string> env = WineEnvironment("/games/aa");
  EXPECT_EQ(std::count(env.begin(), env.end(), "WINEPREFIX=/games/aa"), 1);
  EXPECT_EQ(std::count(env.begin(), env.end(), "WINEPREFIX=/elsewhere"), 0);
  EXPECT_EQ(std::count(env.begin(), env.end(), "WINEDEBUG=-all"), 1);
  const std::vector<std::string> kept = WineEnvironment({});
  EXPECT_EQ(std::count(kept.begin(), kept.end(), "WINEPREFIX=/elsewhere"), 1);
  test::ScopedEnv userDebug("WINEDEBUG", "+relay");
  const std::vector<std::string> user = WineEnvironment({});
  EXPECT_EQ(std::count(user.begin(), user.end(), "WINEDEBUG=+relay"), 1);
  EXPECT_EQ(std::count(user.begin(), user.end(), "WINEDEBUG=-all"), 0);
}

// Every outside program is asked with a limit on time and size, read until it ends (not until
// its output closes), and killed with what it started when it overstays. Each case waits on a
// thread of its own: one that never returns (waitpid on a child nobody killed) fails the row
// instead of hanging the test.
struct BoundedCase {
  const char* name;
  std::string body;  // of the program; "$PIDS" is a file it writes its process ids to
  int timeoutMs;
  std::size_t maxBytes;
  bool timedOut;
  bool overflowed;
  int exitCode;
  std::string startOfOutput;
};

bool Running(pid_t pid) {
  if (kill(pid, 0) != 0) return false;
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
  const std::size_t close = text.rfind(')');
  return close == std::string::npos || close + 2 >= text.size() || text[close + 2] != 'Z';
}

TEST(RunAndRead, BoundsTimeAndSizeAndKillsWhatOverstays) {
  const BoundedCase cases[] = {
      {"answers and ends", "echo wine-8.0\n", 20000, 4096, false, false, 0, "wine-8.0\n"},
      // Reading to the end of output would wait for the child it left (the old 10 s freeze).
      {"answers and leaves a child holding its output",
       "echo wine-8.0\nsleep 600 &\necho $! >> \"$PIDS\"\nexit 0\n", 60000, 4096, false, false, 0,
       "wine-8.0\n"},
      {"prints without end", "echo $$ >> \"$PIDS\"\nexec yes wine-8.0\n", 60000, 4096, false, true,
       -1, "wine-8.0\nwine-8.0\n"},
      // A winepath that hangs, and what it started: both killed at the limit.
      {"hangs", "sleep 600 &\necho $! >> \"$PIDS\"\necho $$ >> \"$PIDS\"\nexec sleep 600\n", 300,
       4096, true, false, -1, ""},
      {"hangs after its answer", "echo half\necho $$ >> \"$PIDS\"\nexec sleep 600\n", 300, 4096,
       true, false, -1, "half\n"},
  };
  for (const BoundedCase& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir tmp;
    const fs::path pids = tmp / "pids";
    WriteBytes(pids, "");
    const fs::path program = WriteScript(tmp / "program", c.body);
    const std::vector<std::string> env = {"PATH=/usr/bin:/bin", "PIDS=" + pids.string()};
    auto done = std::make_shared<std::promise<ChildOutput>>();
    std::future<ChildOutput> answer = done->get_future();
    std::thread([done, program, env, c] {
      done->set_value(RunAndRead({program.string()}, env, c.timeoutMs, c.maxBytes));
    }).detach();
    // Far beyond every limit above: only a program left running blocks this long.
    ASSERT_EQ(answer.wait_for(std::chrono::seconds(240)), std::future_status::ready)
        << "RunAndRead did not return";
    const ChildOutput out = answer.get();
    EXPECT_EQ(out.spawnError, 0);
    EXPECT_EQ(out.timedOut, c.timedOut);
    EXPECT_EQ(out.overflowed, c.overflowed);
    EXPECT_EQ(out.exitCode, c.exitCode);
    EXPECT_LE(out.out.size(), c.maxBytes);
    EXPECT_TRUE(out.out.starts_with(c.startOfOutput)) << out.out.substr(0, 80);
    std::ifstream listed(pids);
    for (pid_t pid = 0; listed >> pid;) {
      if (c.timedOut || c.overflowed) {
        // Killed with its group; the kernel may take a moment to finish it.
        EXPECT_TRUE(quarzel::test::WaitUntil([pid] { return !Running(pid); }, 60))
            << "process " << pid << " still runs";
      } else {
        // What a program that ended left behind is its own business, not killed here.
        EXPECT_TRUE(Running(pid));
        kill(pid, SIGKILL);
      }
    }
  }
}

}  // namespace
}  // namespace quarzel::wine
