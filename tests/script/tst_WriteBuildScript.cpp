#include "TempDir.h"
#include "common/Text.h"
#include "script/Build.h"
#include "script/ScriptFile.h"
#include "script/WindowsNames.h"

#include <gtest/gtest.h>

#include <map>
#ifndef _WIN32
#include <sys/stat.h>
#endif
#include <string>
#include <vector>

namespace quarzel::script {
namespace {

using quarzel::test::ReadBytes;
using quarzel::test::TempDir;
using quarzel::test::WriteBytes;

// A ShortPath that knows a few paths: each known one has the given short form, any other
// path counts as missing. Records every call.
struct FakeShortPaths {
  std::map<std::string, std::string> known;
  std::vector<std::vector<std::string>> calls;

  ScriptPlatform Platform() {
    return {[this](const std::vector<std::string>& paths) {
              calls.push_back(paths);
              std::vector<std::string> out;
              for (const std::string& p : paths) out.push_back(known.count(p) ? known[p] : "");
              return out;
            },
            [](std::string_view line) {
              return EncodedText{std::string(line), {}};
            }};
  }
};

BuildInputs ExampleInputs(const TempDir& maps) {
  BuildInputs in;
  in.toolsDir = "C:\\MOHTOOLS";
  in.gameDir = "C:\\MOHAA";
  in.mapSourceDir = PathToUtf8(maps.path());
  in.mapItem = "test.map";
  in.bspOptions = " -v";
  in.visOptions = " -fast";
  in.lightOptions = " -extra -final";
  in.expansion = Expansion::AlliedAssault;
  in.gameType = GameType::FreeForAll;
  in.pauseAfterBsp = in.pauseAfterVis = in.pauseAfterLight = quarzel::CheckValue::Ticked;
  in.pauseAfterCompile = in.copyBsp = in.launchGame = quarzel::CheckValue::Ticked;
  return in;
}

FakeShortPaths ExampleDirs(const TempDir& maps) {
  // Names without blanks are their own short forms; the real folder shows as C:\MAPS.
  return {{{"C:\\MOHTOOLS", "C:\\MOHTOOLS"},
           {"C:\\MOHAA", "C:\\MOHAA"},
           {PathToUtf8(maps.path()), "C:\\MAPS"}},
          {}};
}

TEST(WriteBuildScript, WritesTheTenLineExampleByteForByte) {
  TempDir maps;
  FakeShortPaths fake = ExampleDirs(maps);
  const Result<std::filesystem::path> result =
      WriteBuildScript(ExampleInputs(maps), fake.Platform());
  ASSERT_TRUE(result.ok()) << TextOf(result);
  EXPECT_EQ(result.value(), maps / "build.bat");
  EXPECT_EQ(ReadBytes(maps / "build.bat"),
            "\"C:\\MOHTOOLS\\Q3map.exe\" -v -gamedir C:\\MOHAA C:\\MAPS\\test.map\r\n"
            "Pause\r\n"
            "\"C:\\MOHTOOLS\\Q3map.exe\" -fast -vis -gamedir C:\\MOHAA C:\\MAPS\\test.map\r\n"
            "Pause\r\n"
            "\"C:\\MOHTOOLS\\MOHlight.exe\" -extra -final -gamedir C:\\MOHAA C:\\MAPS\\test.map\r\n"
            "Pause\r\n"
            "Copy \"C:\\MAPS\\test.bsp\" C:\\MOHAA\\main\\maps\\dm\r\n"
            "Pause\r\n"
            "cd /d C:\\MOHAA\r\n"
            "\"C:\\MOHAA\\MOHAA.exe\" +set developer 1 +set quillowbranchet 1 +set cheats 1 "
            "+set ui_console 1 +g_gametype 0 +devmap test\r\n");
}

TEST(WriteBuildScript, AsksForAllShortFormsInOneCallEveryBuild) {
  TempDir maps;
  FakeShortPaths fake = ExampleDirs(maps);
  const BuildInputs in = ExampleInputs(maps);
  ASSERT_TRUE(WriteBuildScript(in, fake.Platform()).ok());
  fake.known["C:\\MOHAA"] = "D:\\MOVED";  // nothing of the first build is kept
  ASSERT_TRUE(WriteBuildScript(in, fake.Platform()).ok());
  const std::vector<std::string> expected{in.toolsDir, in.gameDir, in.mapSourceDir};
  EXPECT_EQ(fake.calls, (std::vector<std::vector<std::string>>{expected, expected}));
  EXPECT_NE(ReadBytes(maps / "build.bat").find("-gamedir D:\\MOVED "), std::string::npos);
}

TEST(WriteBuildScript, WritesShortFormsNeverTheLongOnes) {
  TempDir maps;
  BuildInputs in = ExampleInputs(maps);
  in.toolsDir = "/home/me/My Tools";
  in.gameDir = "/home/me/Allied Assault";
  FakeShortPaths fake = ExampleDirs(maps);
  fake.known = {{in.toolsDir, "Z:\\home\\me\\MYTOOL~1"},
                {in.gameDir, "Z:\\home\\me\\ALLIED~1"},
                {in.mapSourceDir, "C:\\MAPS"}};
  ASSERT_TRUE(WriteBuildScript(in, fake.Platform()).ok());
  const std::string script = ReadBytes(maps / "build.bat");
  EXPECT_EQ(script.find("My Tools"), std::string::npos);
  EXPECT_EQ(script.find("Allied Assault"), std::string::npos);
  EXPECT_NE(script.find("\"Z:\\home\\me\\MYTOOL~1\\Q3map.exe\" -v -gamedir Z:\\home\\me\\ALLIED~1 "
                        "C:\\MAPS\\test.map\r\n"),
            std::string::npos);
}

TEST(WriteBuildScript, SecondBuildWithFewerFlagsLeavesNothingOfTheFirst) {
  TempDir maps;
  FakeShortPaths fake = ExampleDirs(maps);
  BuildInputs in = ExampleInputs(maps);
  ASSERT_TRUE(WriteBuildScript(in, fake.Platform()).ok());
  in.pauseAfterBsp = in.pauseAfterVis = in.pauseAfterLight = quarzel::CheckValue::Unticked;
  in.pauseAfterCompile = in.copyBsp = in.launchGame = quarzel::CheckValue::Unticked;
  ASSERT_TRUE(WriteBuildScript(in, fake.Platform()).ok());
  EXPECT_EQ(
      ReadBytes(maps / "build.bat"),
      "\"C:\\MOHTOOLS\\Q3map.exe\" -v -gamedir C:\\MOHAA C:\\MAPS\\test.map\r\n"
      "\"C:\\MOHTOOLS\\Q3map.exe\" -fast -vis -gamedir C:\\MOHAA C:\\MAPS\\test.map\r\n"
      "\"C:\\MOHTOOLS\\MOHlight.exe\" -extra -final -gamedir C:\\MOHAA C:\\MAPS\\test.map\r\n");
}

TEST(WriteBuildScript, WritesTheEncodedBytes) {
  TempDir maps;
  FakeShortPaths fake = ExampleDirs(maps);
  ScriptPlatform platform = fake.Platform();
  platform.encode = [](std::string_view line) {
    return EncodedText{"<" + std::string(line.substr(0, 5)) + ">", {}};
  };
  BuildInputs in = ExampleInputs(maps);
  in.pauseAfterBsp = in.pauseAfterVis = in.pauseAfterLight = quarzel::CheckValue::Unticked;
  in.pauseAfterCompile = in.copyBsp = in.launchGame = quarzel::CheckValue::Unticked;
  ASSERT_TRUE(WriteBuildScript(in, platform).ok());
  EXPECT_EQ(ReadBytes(maps / "build.bat"), "<\"C:\\M>\r\n<\"C:\\M>\r\n<\"C:\\M>\r\n");
}

TEST(WriteBuildScript, RefusalLeavesTheOldScriptAlone) {
  struct Row {
    const char* name;
    void (*change)(BuildInputs&);
    bool encoderRefuses;
    const char* mentions;
  };
  const Row rows[] = {
      {"NoMap", [](BuildInputs& in) { in.mapItem = ""; }, false, "Choose a map"},
      {"ShortItem", [](BuildInputs& in) { in.mapItem = "abc"; }, false, "Choose a map"},
      {"ForbiddenName", [](BuildInputs& in) { in.mapItem = "a|b.map"; }, false, "Rename"},
      {"Unencodable", [](BuildInputs&) {}, true, "code page"},
      // Windows drops a trailing blank or dot, so these would mean a sibling.
      {"FolderEndsInBlank", [](BuildInputs& in) { in.gameDir = "/games/trail /x"; }, false,
       "\"trail \", whose name ends in a blank or a dot"},
      {"FolderEndsInDot", [](BuildInputs& in) { in.toolsDir = "C:\\tools."; }, false,
       "\"tools.\", whose name ends"},
      {"MapSourceFolderEndsInDot", [](BuildInputs& in) { in.mapSourceDir += "/maps."; }, false,
       "The map source directory"},
      {"MapEndsInBlank", [](BuildInputs& in) { in.mapItem = "trail .map"; }, false,
       "ends in a blank or a dot before its extension"},
      {"MapEndsInDot", [](BuildInputs& in) { in.mapItem = "trail..map"; }, false,
       "ends in a blank or a dot before its extension"},
      {"DeviceMap", [](BuildInputs& in) { in.mapItem = "CON.map"; }, false, "device (CON)"},
      {"DeviceMapAnyCase", [](BuildInputs& in) { in.mapItem = "lpt9.x.MAP"; }, false,
       "device (LPT9)"},
      {"LineBreakInOwnCommandLine", [](BuildInputs& in) { in.visOptions = " -fast\r\ncalc"; },
       false, "VIS stage holds a control character (code 13)"},
      {"TabInOwnCommandLine", [](BuildInputs& in) { in.lightOptions = "\t-extra"; }, false,
       "LIGHT stage holds a control character (code 9)"},
      {"DelInOwnCommandLine", [](BuildInputs& in) { in.bspOptions = " -v\x7F"; }, false,
       "BSP stage holds a control character (code 127)"},
      {"NoNameBeforeTheExtension", [](BuildInputs& in) { in.mapItem = ".map"; }, false,
       "has no name before its extension"},
#ifndef _WIN32
      // Wine reads the backslash as a separator: the folder "x\y" would be x, then y.
      {"BackslashInALinuxFolder", [](BuildInputs& in) { in.mapSourceDir += "/x\\y"; }, false,
       "holds the character \\"},
      {"BackslashInALinuxGameFolder", [](BuildInputs& in) { in.gameDir = "/games/a\\b"; },
       false, "The game directory \"/games/a\\b\" holds the character \\"},
#endif
      {"PathTooLong", [](BuildInputs& in) { in.mapItem = std::string(252, 'a') + ".map"; }, false,
       "is 264 characters long"},
      {"LineTooLong", [](BuildInputs& in) { in.bspOptions = " " + std::string(8200, 'x'); }, false,
       "reads at most 8191"},
      // An existing folder that the fake (like winepath for an unmapped folder) cannot name.
      {"NoDosForm", [](BuildInputs& in) { in.toolsDir = in.mapSourceDir + "/."; }, false,
       "has no form the Windows tools can use"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    TempDir maps;
    WriteBytes(maps / "build.bat", "old\r\n");
    FakeShortPaths fake = ExampleDirs(maps);
    ScriptPlatform platform = fake.Platform();
    if (row.encoderRefuses) {
      platform.encode = [](std::string_view line) {
        // The third line cannot be encoded: nothing of the first two may be written either.
        if (line.find("MOHlight") != std::string_view::npos)
          return EncodedText{{}, Message{"", "no room in code page 437", {}}};
        return EncodedText{std::string(line), {}};
      };
    }
    BuildInputs in = ExampleInputs(maps);
    row.change(in);
    const Result<std::filesystem::path> result = WriteBuildScript(in, platform);
    EXPECT_FALSE(result.ok());
    EXPECT_NE(TextOf(result).find(row.mentions), std::string::npos) << TextOf(result);
    EXPECT_EQ(ReadBytes(maps / "build.bat"), "old\r\n");
  }
}

TEST(WriteBuildScript, LimitsOfTheWindowsToolsAreNotRefused) {
  struct Row {
    const char* name;
    void (*change)(BuildInputs&);
  };
  const Row rows[] = {
      {"PathOf259Characters",
       [](BuildInputs& in) {
         in.mapItem = std::string(247, 'a') + ".map";
         in.copyBsp = quarzel::CheckValue::Unticked;  // the copy's target, in the game's folders,
                                                      // would be longer
       }},
      {"LineOf8191Characters",
       [](BuildInputs& in) {
         in.bspOptions = " " + std::string(8191 - 58 - 1, 'x');  // the BSP line: 58 + options
         in.pauseAfterBsp = in.pauseAfterVis = in.pauseAfterLight = quarzel::CheckValue::Unticked;
         in.pauseAfterCompile = in.copyBsp = in.launchGame = quarzel::CheckValue::Unticked;
       }},
      {"DeviceNameInsideAName", [](BuildInputs& in) { in.mapItem = "CONSOLE.map"; }},
      {"Com0IsNoDevice", [](BuildInputs& in) { in.mapItem = "com0.map"; }},
      {"DotAndDotDotSteps", [](BuildInputs& in) { in.gameDir = "/games/./x/../y"; }},
      {"BlankInsideAName", [](BuildInputs& in) { in.mapItem = "my map.map"; }},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    TempDir maps;
    FakeShortPaths fake = ExampleDirs(maps);
    BuildInputs in = ExampleInputs(maps);
    row.change(in);
    const Result<std::filesystem::path> result = WriteBuildScript(in, fake.Platform());
    EXPECT_TRUE(result.ok()) << TextOf(result);
  }
}

TEST(WriteBuildScript, ReplacesWhateverHoldsTheNameNeverWritingThroughIt) {
  enum class Holder { File, LinkToAFile, DanglingLink, Fifo };
#ifdef _WIN32
  for (Holder holder : {Holder::File}) {
#else
  for (Holder holder : {Holder::File, Holder::LinkToAFile, Holder::DanglingLink, Holder::Fifo}) {
#endif
    SCOPED_TRACE(static_cast<int>(holder));
    TempDir maps;
    const auto script = maps / "build.bat";
    const auto target = maps / "profile";
    WriteBytes(target, "keep me\n");
    switch (holder) {
      case Holder::File:
        WriteBytes(script, "old\r\n");
        break;
      case Holder::LinkToAFile:
        std::filesystem::create_symlink(target, script);
        break;
      case Holder::DanglingLink:
        std::filesystem::create_symlink(maps / "nowhere", script);
        break;
      case Holder::Fifo:
#ifndef _WIN32
        ASSERT_EQ(::mkfifo(script.c_str(), 0600), 0);  // opening it for writing would block
#endif
        break;
    }
    FakeShortPaths fake = ExampleDirs(maps);
    const Result<std::filesystem::path> result =
        WriteBuildScript(ExampleInputs(maps), fake.Platform());
    ASSERT_TRUE(result.ok()) << TextOf(result);
    EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::symlink_status(script)));
    EXPECT_TRUE(ReadBytes(script).starts_with("\"C:\\MOHTOOLS\\Q3map.exe\""));
    EXPECT_EQ(ReadBytes(target), "keep me\n");
    EXPECT_FALSE(std::filesystem::exists(maps / "nowhere"));
    // Nothing but the script, the other file and nothing left of the new one.
    std::size_t entries = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(maps.path()))
      ++entries;
    EXPECT_EQ(entries, 2u);
  }
}

TEST(WriteBuildScript, EmptyMapSourceDirectoryWritesNowhere) {
  TempDir maps;
  FakeShortPaths fake = ExampleDirs(maps);
  BuildInputs in = ExampleInputs(maps);
  in.mapSourceDir = "";
  const Result<std::filesystem::path> result = WriteBuildScript(in, fake.Platform());
  EXPECT_FALSE(result.ok());
  EXPECT_NE(TextOf(result).find("map source directory"), std::string::npos);
  EXPECT_TRUE(fake.calls.empty());
}

TEST(WriteBuildScript, ScriptThatCannotBeWrittenIsAFailureNamingThePath) {
  TempDir maps;
  std::filesystem::create_directory(maps / "taken" / "");
  std::filesystem::create_directory(maps / "taken" / "build.bat");  // a folder in its place
  for (const std::filesystem::path& dir : {maps / "missing", maps / "taken"}) {
    SCOPED_TRACE(dir.string());
    BuildInputs in = ExampleInputs(maps);
    in.mapSourceDir = PathToUtf8(dir);
    FakeShortPaths fake = ExampleDirs(maps);
    fake.known[in.mapSourceDir] = "C:\\DIR";  // an existing folder has its DOS form
    const Result<std::filesystem::path> result = WriteBuildScript(in, fake.Platform());
    EXPECT_FALSE(result.ok());
    EXPECT_NE(TextOf(result).find(PathToUtf8(dir / "build.bat")), std::string::npos)
        << TextOf(result);
    EXPECT_NE(TextOf(result).find("could not be written: "), std::string::npos) << TextOf(result);
    // build.bat is named, never the scratch file it was written into, and none is left.
    EXPECT_EQ(TextOf(result).find(".new-"), std::string::npos) << TextOf(result);
    std::vector<std::string> left;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(dir, ec))
      left.push_back(PathToUtf8(entry.path().filename()));
    EXPECT_EQ(left, (dir == maps / "taken" ? std::vector<std::string>{"build.bat"}
                                           : std::vector<std::string>{}));
  }
  EXPECT_FALSE(std::filesystem::exists(maps / "missing"));
}

#ifndef _WIN32
// The script keeps the mode the user gave the old one; a new one gets 0666 less the umask, as
// any file a program makes (not the scratch file's 0600).
TEST(WriteBuildScript, KeepsTheOldScriptsModeOrTakesTheUmask) {
  struct Row {
    const char* name;
    int oldMode;  // -1: no script before
    mode_t mask;
    int expected;
  };
  const Row rows[] = {
      {"new, umask 022", -1, 022, 0644},           {"new, umask 002", -1, 002, 0664},
      {"new, umask 077", -1, 077, 0600},           {"old one executable", 0755, 022, 0755},
      {"old one group-writable", 0664, 077, 0664},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    TempDir maps;
    if (row.oldMode >= 0) {
      WriteBytes(maps / "build.bat", "old\r\n");
      ::chmod((maps / "build.bat").c_str(), mode_t(row.oldMode));
    }
    const mode_t saved = ::umask(row.mask);
    FakeShortPaths fake = ExampleDirs(maps);
    const Result<std::filesystem::path> result =
        WriteBuildScript(ExampleInputs(maps), fake.Platform());
    ::umask(saved);
    ASSERT_TRUE(result.ok()) << TextOf(result);
    struct stat info {};
    ASSERT_EQ(::stat((maps / "build.bat").c_str(), &info), 0);
    EXPECT_EQ(int(info.st_mode & 07777), row.expected);
  }
}
#endif

TEST(ScriptLineWriters, OneLineEachWithCrLf) {
  TempDir dir;
  const auto file = dir / "build.bat";
  EXPECT_TRUE(AppendScriptLine(file, "first").ok());  // creates a missing file
  EXPECT_TRUE(AppendScriptLine(file, "").ok());
  EXPECT_EQ(ReadBytes(file), "first\r\n\r\n");
  EXPECT_TRUE(WriteScriptLine(file, "x").ok());  // empties what was there
  EXPECT_TRUE(AppendScriptLine(file, std::string("\x9A"
                                                 "bung",
                                                 5))
                  .ok());
  EXPECT_EQ(ReadBytes(file),
            "x\r\n\x9A"
            "bung\r\n");
}

}  // namespace
}  // namespace quarzel::script

namespace quarzel::script {
namespace {

TEST(IsDosDeviceName, DevicesInAnyCaseWithAnyExtension) {
  struct Row {
    const char* name;
    bool device;
  };
  const Row rows[] = {
      {"CON.map", true},    {"con.map", true},       {"Prn.map", true},    {"AUX", true},
      {"nul.x.map", true},  {"NUL .map", true},      {"COM1.map", true},   {"com9.map", true},
      {"LPT1.map", true},   {"lPt9.map", true},      {"CONIN$.map", true}, {"conout$.map", true},
      {"COM10.map", false}, {"COM0.map", false},     {"LPT.map", false},   {"CONSOLE.map", false},
      {"ACON.map", false},  {"con_test.map", false}, {"x.CON.map", false}, {"CONIN.map", false},
  };
  for (const Row& row : rows) EXPECT_EQ(IsDosDeviceName(row.name), row.device) << row.name;
}

}  // namespace
}  // namespace quarzel::script
