// ShortPath against a prefix made here, the code page of the locale, and the start's messages.
#include "Locales.h"
#include "ScopedEnv.h"
#include "TempDir.h"
#include "Wait.h"
#include "common/Text.h"
#include "script/Build.h"
#include "script/Platform.h"
#include "wine/WinePaths.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>

#include <cerrno>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

namespace quarzel::script {
namespace {

namespace fs = std::filesystem;
using quarzel::test::ReadBytes;
using quarzel::test::ScopedEnv;
using quarzel::test::TempDir;
using quarzel::test::WaitUntil;
using quarzel::test::WriteBytes;

// A Wine prefix of links only: c: relative to drive_c, d: to a games folder deeper inside the
// tree than z:, a link that leads nowhere, and a serial port.
class FakePrefix : public testing::Test {
 protected:
  void SetUp() override {
    fs::create_directories(m_tmp / "pfx" / "dosdevices");
    fs::create_directories(m_tmp / "pfx" / "drive_c" / "users" / "me");
    fs::create_directories(m_tmp / "games" / "mohaa");
    fs::create_directories(m_tmp / "gamesextra");
    fs::create_directories(m_tmp / "other" / "My Maps");
    fs::create_directory_symlink(m_tmp / "games" / "mohaa", m_tmp / "linked");
    const fs::path dev = m_tmp / "pfx" / "dosdevices";
    fs::create_directory_symlink("../drive_c", dev / "c:");
    fs::create_directory_symlink(fs::canonical(m_tmp / "games"), dev / "d:");
    fs::create_directory_symlink(m_tmp / "gone", dev / "e:");
    fs::create_symlink("/dev/null", dev / "com1");
    fs::create_directory_symlink("/", dev / "z:");
  }

  std::string Canon(const fs::path& p) const { return fs::canonical(p).string(); }
  std::string ZForm(const fs::path& p) const {
    std::string s = "Z:" + Canon(p);
    for (char& c : s)
      if (c == '/') c = '\\';
    return s;
  }

  std::vector<std::string> Short(const std::vector<std::string>& paths) {
    return wine::ShortPaths(paths, m_tmp / "pfx", [this](const std::vector<std::string>& dos) {
      m_finderCalls.push_back(dos);
      std::vector<std::string> out;
      for (std::size_t i = 0; i < dos.size(); ++i) out.push_back("W:\\SHORT" + std::to_string(i));
      return out;
    });
  }

  TempDir m_tmp{"quarzel-prefix"};
  std::vector<std::vector<std::string>> m_finderCalls;
};

TEST_F(FakePrefix, DrivesOfThePrefixGiveTheDosPath) {
  const std::string tmp = m_tmp.path().string();
  struct Row {
    std::string path;
    std::string expected;
  };
  const Row rows[] = {
      {tmp + "/pfx/drive_c/users/me", "C:\\users\\me"},
      {tmp + "/pfx/drive_c", "C:\\"},                     // a drive root keeps its separator
      {tmp + "/pfx/drive_c/users/me/", "C:\\users\\me"},  // trailing separator
      {tmp + "/games/mohaa", "D:\\mohaa"},                // the longer target wins over z:
      {tmp + "/games", "D:\\"},
      {tmp + "/gamesextra", ZForm(m_tmp / "gamesextra")},  // prefix by text, not by component
      {tmp + "/linked", "D:\\mohaa"},                      // canonical first
      {tmp + "/games/../games/mohaa", "D:\\mohaa"},
      {tmp + "/missing", ""},
      {"", ""},
  };
  for (const Row& row : rows) EXPECT_EQ(Short({row.path}).front(), row.expected) << row.path;
  EXPECT_TRUE(m_finderCalls.empty());
}

TEST_F(FakePrefix, OneWineCallForEveryNameThatNeedsItsShortForm) {
  const std::string tmp = m_tmp.path().string();
  fs::create_directories(m_tmp / "pfx" / "drive_c" / "Übung");
  fs::create_directories(m_tmp / "pfx" / "drive_c" / "a&b");
  const auto result = Short({tmp + "/other/My Maps", tmp + "/games/mohaa",
                             tmp + "/pfx/drive_c/Übung", tmp + "/pfx/drive_c/a&b"});
  EXPECT_EQ(result,
            (std::vector<std::string>{"W:\\SHORT0", "D:\\mohaa", "W:\\SHORT1", "W:\\SHORT2"}));
  EXPECT_EQ(m_finderCalls, (std::vector<std::vector<std::string>>{
                               {ZForm(m_tmp / "other" / "My Maps"), "C:\\Übung", "C:\\a&b"}}));
}

TEST_F(FakePrefix, WithoutWinesAnswerTheLongDosFormStays) {
  const std::string path = (m_tmp / "other" / "My Maps").string();
  const auto result = wine::ShortPaths({path}, m_tmp / "pfx", [](const std::vector<std::string>&) {
    return std::vector<std::string>{};
  });
  EXPECT_EQ(result.front(), ZForm(m_tmp / "other" / "My Maps"));
}

TEST_F(FakePrefix, WithoutAPrefixZIsTheRoot) {
  EXPECT_EQ(wine::ShortPaths({(m_tmp / "games").string()}, m_tmp / "no-prefix", nullptr).front(),
            ZForm(m_tmp / "games"));
}

TEST_F(FakePrefix, APrefixThatCoversNothingGivesNoPath) {
  fs::remove(m_tmp / "pfx" / "dosdevices" / "z:");
  EXPECT_EQ(Short({(m_tmp / "other").string()}).front(), "");
  EXPECT_EQ(Short({(m_tmp / "games" / "mohaa").string()}).front(), "D:\\mohaa");
}

TEST(WinePaths, NeedsShortFormForBlanksNonAsciiAndQuotedCharacters) {
  for (const char* dos :
       {"Z:\\a b", "C:\\Übung", "C:\\a&b", "C:\\a,b", "C:\\a(b)", "C:\\a=b", "C:\\a;b", "C:\\a^b"})
    EXPECT_TRUE(wine::NeedsWineShortForm(dos)) << dos;
  for (const char* dos : {"Z:\\tmp\\maps", "C:\\100%", "C:\\", "", "D:\\a-b_c~1.x"})
    EXPECT_FALSE(wine::NeedsWineShortForm(dos)) << dos;
}

TEST(WinePaths, PrefixIsWineprefixElseHome) {
  {
    ScopedEnv prefix("WINEPREFIX", "/somewhere/pfx");
    EXPECT_EQ(wine::PrefixDir(), fs::path("/somewhere/pfx"));
  }
  ScopedEnv prefix("WINEPREFIX", nullptr);
  ScopedEnv home("HOME", "/home/me");
  EXPECT_EQ(wine::PrefixDir(), fs::path("/home/me/.wine"));
}

TEST(ScriptCodePage, FollowsTheLocaleAsWinesCmdDoes) {
  const std::pair<const char*, unsigned> rows[] = {
      {"", 437},
      {"C", 437},
      {"POSIX", 437},
      {"C.UTF-8", 437},
      {"en", 437},
      {"en_US.UTF-8", 437},
      {"en_GB.UTF-8", 850},
      {"de_DE.UTF-8", 850},
      {"de_AT@euro", 850},
      {"fr_FR", 850},
      {"es_ES.UTF-8", 850},
      {"it_IT", 850},
      {"nl_NL", 850},
      {"pt_BR.UTF-8", 850},
      {"da_DK", 850},
      {"sv_SE", 850},
      {"nb_NO", 850},
      {"fi_FI", 850},
      {"pl_PL.UTF-8", 852},
      {"cs_CZ", 852},
      {"hu_HU", 852},
      {"ru_RU.UTF-8", 866},
      {"uk_UA.UTF-8", 866},
      {"el_GR.UTF-8", 737},
      {"tr_TR.UTF-8", 857},
      {"ja_JP.UTF-8", 932},
      {"zh_CN.UTF-8", 936},
      {"zh_TW.UTF-8", 950},
      {"xx_YY", 437},
  };
  for (const auto& [locale, codePage] : rows)
    EXPECT_EQ(wine::OemCodePageForLocale(locale), codePage) << locale;
}

// Wine takes the locale setlocale(LC_ALL, "") gives LC_CTYPE; when any named locale is not
// installed that call fails and LC_CTYPE stays "C", for which Wine reads LC_ALL alone. Checked
// against Wine 8's cmd: with only C installed, LANG=de_DE.UTF-8 reads the script in 437.
TEST(ScriptCodePage, TheLocaleWineFindsWhereNamedLocalesAreMissing) {
  ScopedEnv locales("LOCPATH", nullptr);
  struct Row {
    const char* lcAll;
    const char* lcCtype;
    const char* lang;
    unsigned codePage;
  };
  // "de_QQ" and "ru_QQ": named after languages of the table, and installed nowhere.
  const Row rows[] = {
      {nullptr, nullptr, "de_QQ.UTF-8", 437},
      {nullptr, "ru_QQ.UTF-8", "C.UTF-8", 437},
      {"de_QQ.UTF-8", nullptr, nullptr, 850},  // LC_ALL is read even so
      {"ru_QQ.UTF-8", nullptr, "de_QQ.UTF-8", 866},
      {"C", nullptr, "de_QQ.UTF-8", 437},
      {nullptr, nullptr, nullptr, 437},
      {nullptr, "C.UTF-8", nullptr, 437},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(std::string("LC_ALL=") + (row.lcAll ? row.lcAll : "-") + " LC_CTYPE=" +
                 (row.lcCtype ? row.lcCtype : "-") + " LANG=" + (row.lang ? row.lang : "-"));
    ScopedEnv all("LC_ALL", row.lcAll);
    ScopedEnv ctype("LC_CTYPE", row.lcCtype);
    ScopedEnv lang("LANG", row.lang);
    EXPECT_EQ(ScriptCodePage(), row.codePage);
  }
}

// Wine on Quarzel's terminal writes UTF-8 only where its locale's characters are UTF-8 (in the
// C locale, "Ü" comes out as "U"). It gets LC_ALL=C.UTF-8 where that keeps the code page the
// script was written in, and nothing where it would change it.
TEST(TerminalLocale, Utf8OnlyWhereTheScriptsCodePageStays) {
  ScopedEnv locales("LOCPATH", nullptr);
  struct Row {
    const char* lcAll;
    const char* lang;
    const char* terminal;  // nullptr: the environment stays
  };
  const Row rows[] = {
      {nullptr, "C", "C.UTF-8"},
      {nullptr, nullptr, "C.UTF-8"},
      {"POSIX", nullptr, "C.UTF-8"},
      {nullptr, "de_QQ.UTF-8", "C.UTF-8"},  // not installed: Wine takes C, 437
      {nullptr, "C.UTF-8", nullptr},
      {"de_QQ.UTF-8", nullptr, nullptr},  // Wine reads LC_ALL: 850, which C.UTF-8 would change
      {"ru_QQ.UTF-8", "C", nullptr},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(std::string("LC_ALL=") + (row.lcAll ? row.lcAll : "-") +
                 " LANG=" + (row.lang ? row.lang : "-"));
    ScopedEnv all("LC_ALL", row.lcAll);
    ScopedEnv ctype("LC_CTYPE", nullptr);
    ScopedEnv lang("LANG", row.lang);
    const std::optional<std::string> terminal = wine::TerminalLocale();
    EXPECT_EQ(terminal.value_or("-"), row.terminal ? row.terminal : "-");
    if (!terminal) continue;
    const unsigned codePage = ScriptCodePage();
    ScopedEnv given("LC_ALL", terminal->c_str());
    EXPECT_EQ(ScriptCodePage(), codePage);
  }
}

// With the locales installed (made here with localedef into LOCPATH): LC_ALL before LC_CTYPE
// before LANG.
TEST(ScriptCodePage, LcAllBeforeLcCtypeBeforeLang) {
  TempDir dir;
  for (const char* name : {"de_DE", "ru_RU"}) {
    if (!quarzel::test::MakeUtf8Locale(dir.path(), name))
      GTEST_SKIP() << "localedef could not make " << name
                   << ".UTF-8 (Debian: install the package locales)";
  }
  ScopedEnv locales("LOCPATH", dir.path().c_str());
  ScopedEnv all("LC_ALL", nullptr);
  ScopedEnv ctype("LC_CTYPE", nullptr);
  ScopedEnv lang("LANG", "de_DE.UTF-8");
  EXPECT_EQ(ScriptCodePage(), 850u);
  EXPECT_EQ(wine::TerminalLocale(), std::nullopt);  // UTF-8 already
  {
    ScopedEnv c("LC_CTYPE", "ru_RU.UTF-8");
    EXPECT_EQ(ScriptCodePage(), 866u);
    ScopedEnv a("LC_ALL", "C");
    EXPECT_EQ(ScriptCodePage(), 437u);
  }
}

TEST(EncodeForScript, WritesTheOemCodePageAndRefusesWhatItCannotHold) {
  struct Row {
    const char* locale;
    std::string text;
    std::string bytes;    // when it is written
    const char* refusal;  // else a part of the message
  };
  const Row rows[] = {
      {"C", "\"C:\\MOHAA\\MOHAA.exe\" +devmap test", "\"C:\\MOHAA\\MOHAA.exe\" +devmap test",
       nullptr},
      {"C", "C:\\MAPS\\Übung.map",
       "C:\\MAPS\\\x9A"
       "bung.map",
       nullptr},
      {"de_DE.UTF-8", "Übung ß",
       "\x9A"
       "bung \xE1",
       nullptr},
      {"ru_RU.UTF-8", "Жук", "\x86\xE3\xAA", nullptr},
      {"C", "", "", nullptr},
      {"C", "C:\\MAPS\\Жук.map", "", "\"Ж\" (U+0416)"},
      {"C", "C:\\MAPS\\Жук.map", "", "code page 437"},
      {"de_DE.UTF-8", "€", "", "code page 850"},  // 850 has no euro sign
      {"C", "bad \xFF byte", "", "not valid text"},
      {"C", "cut \xC3", "", "not valid text"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(std::string(row.locale) + ": " + row.text);
    ScopedEnv all("LC_ALL", row.locale);
    const EncodedText encoded = EncodeForScript(row.text);
    if (!row.refusal) {
      EXPECT_TRUE(encoded.ok()) << TextOf(encoded.error);
      EXPECT_EQ(encoded.bytes, row.bytes);
    } else {
      EXPECT_FALSE(encoded.ok());
      EXPECT_NE(TextOf(encoded.error).find(row.refusal), std::string::npos)
          << TextOf(encoded.error);
      EXPECT_NE(TextOf(encoded.error).find("build again"), std::string::npos);
    }
  }
}

TEST(StartScript, SaysWhatIsMissing) {
  TempDir dir;
  const fs::path script = dir / "build.bat";
  WriteBytes(script, "Pause\r\n");
  fs::create_directories(dir / "bin");
  {
    ScopedEnv path("PATH", (dir / "bin").c_str());
    const auto result = StartScript(script);
    ASSERT_FALSE(result.ok());
    const std::string text = result.error().Text();
    for (const char* part :
         {"Wine is not installed", "sudo apt-get install wine", "wine32", "build.bat"})
      EXPECT_NE(text.find(part), std::string::npos) << text;
  }
  {
    // A "wine" that cannot be run: the exec fails in the detached child and is still reported.
    WriteBytes(dir / "bin" / "wine", std::string("\x7F"
                                                 "ELF broken",
                                                 11));
    chmod((dir / "bin" / "wine").c_str(), 0755);
    ScopedEnv path("PATH", (dir / "bin").c_str());
    const auto result = StartScript(script);
    ASSERT_FALSE(result.ok());
    const std::string text = result.error().Text();
    EXPECT_NE(text.find("could not be run"), std::string::npos) << text;
    EXPECT_NE(text.find("Install Wine"), std::string::npos) << text;
    // The child whose exec failed was reaped.
    errno = 0;
    EXPECT_EQ(waitpid(-1, nullptr, WNOHANG), -1);
    EXPECT_EQ(errno, ECHILD);
  }
  const auto missing = StartScript(dir / "nothere" / "build.bat");
  ASSERT_FALSE(missing.ok());
  EXPECT_NE(missing.error().Text().find("was not found"), std::string::npos)
      << missing.error().Text();
}

// Polls, generously: the machine may be busy. Not a measure of speed.
// A "wine" on PATH that notes its arguments in the folder it runs in (the script's), waits until the test writes
// "go" there, then does what "go" says: "exit N", "kill" (SIGKILL itself) or "touch F".
class FakeWine : public testing::Test {
 protected:
  void SetUp() override {
    fs::create_directories(m_dir / "bin");
    WriteBytes(m_dir / "bin" / "wine",
               "#!/bin/sh\n"
               "dir=$(pwd)\n"
               "printf '%s\\n' \"$@\" > \"$dir/args\"\n"
               "n=0\n"
               "while [ ! -s \"$dir/go\" ]; do\n"
               "  n=$((n + 1)); [ $n -gt 6000 ] && exit 99\n"  // a failed test leaves none behind
               "  sleep 0.02 || exit 98\n"
               "done\n"
               "set -- $(cat \"$dir/go\")\n"
               "case $1 in\n"
               "  exit) exit $2 ;;\n"
               "  kill) kill -9 $$ ;;\n"
               "  touch) : > \"$dir/$2\" ;;\n"
               "esac\n");
    chmod((m_dir / "bin" / "wine").c_str(), 0755);
    WriteBytes(m_script, "Pause\r\n");
  }
  void TearDown() override {
    // Whatever the test let go of is reaped here, so no zombie outlives it.
    while (waitpid(-1, nullptr, WNOHANG) > 0) {
    }
  }
  void Go(const std::string& what) const { WriteBytes(m_dir / "go", what); }

  TempDir m_dir;
  fs::path m_script = m_dir / "build.bat";
  ScopedEnv m_path{"PATH", ((m_dir / "bin").string() + ":/usr/bin:/bin").c_str()};
};

struct EndRow {
  const char* go;
  ScriptEnd::Kind kind;
  long long code;
};

void PrintTo(const EndRow& row, std::ostream* out) { *out << row.go; }

class ScriptEnds : public FakeWine, public testing::WithParamInterface<EndRow> {};

TEST_P(ScriptEnds, AreSeenWithoutWaiting) {
  auto started = StartScript(m_script);
  ASSERT_TRUE(started.ok()) << started.error().Text();
  std::unique_ptr<ScriptProcess> process = std::move(started).value();
  ASSERT_TRUE(WaitUntil([&] { return fs::exists(m_dir / "args"); }));
  EXPECT_EQ(ReadBytes(m_dir / "args"),
            "start\n/wait\n/min\nC:\\windows\\system32\\cmd.exe\n/c\n.\\build.bat\n");
  EXPECT_FALSE(process->Poll().has_value());  // the script waits for "go"

  Go(GetParam().go);
  std::optional<ScriptEnd> end;
  ASSERT_TRUE(WaitUntil([&] { return (end = process->Poll()).has_value(); }));
  EXPECT_EQ(end->kind, GetParam().kind);
  EXPECT_EQ(end->code, GetParam().code);
  // Asked again, it tells the same: the process was reaped once.
  ASSERT_TRUE(process->Poll().has_value());
  EXPECT_EQ(process->Poll()->code, GetParam().code);
}

INSTANTIATE_TEST_SUITE_P(Table, ScriptEnds,
                         testing::Values(EndRow{"exit 0", ScriptEnd::Kind::Exited, 0},
                                         EndRow{"exit 3", ScriptEnd::Kind::Exited, 3},
                                         EndRow{"kill", ScriptEnd::Kind::Stopped, 9}),
                         [](const auto& info) {
                           std::string name = info.param.go;
                           for (char& c : name)
                             if (c == ' ') c = '_';
                           return name;
                         });

// Quitting Quarzel drops the process: the script must run on to its end.
TEST_F(FakeWine, DroppingTheProcessLeavesTheScriptRunning) {
  {
    auto started = StartScript(m_script);
    ASSERT_TRUE(started.ok()) << started.error().Text();
    ASSERT_TRUE(WaitUntil([&] { return fs::exists(m_dir / "args"); }));
  }
  Go("touch ended");
  EXPECT_TRUE(WaitUntil([&] { return fs::exists(m_dir / "ended"); }));
}

}  // namespace
}  // namespace quarzel::script
