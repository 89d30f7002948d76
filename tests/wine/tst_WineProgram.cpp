// Which Wine runs a build: found from the setting or PATH, checked before any script is
// written, told apart by whether it runs 32-bit programs.
#include "FakeWine.h"
#include "TempDir.h"
#include "wine/WineProgram.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <fstream>
#include <string>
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

TEST(StartArguments, StartMinimizedThroughItsUnixPath) {
  EXPECT_EQ(StartArguments("/maps/My Maps/build.bat", false),
            (std::vector<std::string>{"start", "/min", "/unix", "/maps/My Maps/build.bat"}));
  EXPECT_EQ(StartArguments("/maps/build.bat", true),
            (std::vector<std::string>{"start", "/wait", "/min", "/unix", "/maps/build.bat"}));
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

}  // namespace
}  // namespace quarzel::wine
