/*
 * Pins, character by character, the text of the Windows batch script that compiles a map, copies
 * the result into the game and launches it. Inputs() gives each test a valid set of build
 * settings; a test changes the fields it is about, passes them with a set of short directories to
 * a line builder, and compares the whole line. The stage and deploy tables check single lines, and
 * Kinds() then uses those same builders to label the output of ScriptLines(), so the order table
 * deals only with which lines appear and where. The last tests cover CheckBuildInputs(), which
 * decides whether settings can be put in a script at all.
 */
#include "script/ScriptLines.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace quarzel::script {
namespace {

// In the order tools, game, map source. None of the three holds a blank or another character that
// needs quoting, so quotes in an expected line built from it come from the item or from a place
// that is quoted regardless.
const ShortDirs kPlain{"C:\\MOHTOOLS", "C:\\MOHAA", "C:\\MAPS"};

// Each option string starts with its own blank because the builder puts options straight after the
// program's closing quote: "Q3map.exe" followed by " -v". The pause, copy and launch flags are
// left alone here; ScriptOrder sets all six itself.
BuildInputs Inputs(std::string item = "test.map") {
  BuildInputs in;
  in.toolsDir = "C:\\MOHTOOLS";
  in.gameDir = "C:\\MOHAA";
  in.mapSourceDir = "C:\\MAPS";
  in.mapItem = std::move(item);
  in.bspOptions = " -v";
  in.visOptions = " -fast";
  in.lightOptions = " -extra -final";
  in.gameType = GameType::FreeForAll;
  in.expansion = Expansion::AlliedAssault;
  return in;
}

struct StageRow {
  // Becomes the last part of the test's name, so GoogleTest needs it to be unique within the table
  // and made of letters and digits only.
  const char* name;
  CompileStage stage;
  ShortDirs dirs;
  std::string item;
  std::string options;
  std::string expected;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// StageRow. Without it a failing row would be printed as a dump of its bytes.
void PrintTo(const StageRow& row, std::ostream* out) { *out << row.name; }

class StageLine : public testing::TestWithParam<StageRow> {};

// The directories in the line must come from the ShortDirs argument, not from the BuildInputs.
// Inputs() keeps its full directories in each row, so a row such as MissingTools, with an empty
// first directory, gets "\Q3map.exe" only if the argument is used.
TEST_P(StageLine, IsFormedFromTheShortDirectories) {
  const StageRow& row = GetParam();
  BuildInputs in = Inputs(row.item);
  // All three stages get the same options, so a row need not know which field its stage reads.
  in.bspOptions = in.visOptions = in.lightOptions = row.options;
  EXPECT_EQ(StageCommandLine(row.stage, in, row.dirs), row.expected);
}

using S = CompileStage;
// The program path is quoted in every row, while the game directory and map path are quoted only
// when their text needs it. Parts are joined by plain concatenation: an empty game directory
// leaves two blanks after -gamedir, and "C:\M\" plus "\a.map" keeps both backslashes. A percent
// sign is doubled in paths, since a batch file reads %% as one %, but options pass through
// untouched, so " -v & x %y%" appears as typed. Vis shares Q3map.exe with Bsp and differs by -vis,
// which follows the options.
INSTANTIATE_TEST_SUITE_P(
    Table, StageLine,
    testing::Values(
        StageRow{"Bsp", S::Bsp, kPlain, "test.map", " -v",
                 R"("C:\MOHTOOLS\Q3map.exe" -v -gamedir C:\MOHAA C:\MAPS\test.map)"},
        StageRow{"Vis", S::Vis, kPlain, "test.map", " -fast",
                 R"("C:\MOHTOOLS\Q3map.exe" -fast -vis -gamedir C:\MOHAA C:\MAPS\test.map)"},
        StageRow{"Light", S::Light, kPlain, "test.map", " -extra -final",
                 R"("C:\MOHTOOLS\MOHlight.exe" -extra -final -gamedir C:\MOHAA C:\MAPS\test.map)"},
        StageRow{"BspNoOptions", S::Bsp, kPlain, "a.map", "",
                 R"("C:\MOHTOOLS\Q3map.exe" -gamedir C:\MOHAA C:\MAPS\a.map)"},
        StageRow{"VisNoOptions", S::Vis, kPlain, "a.map", "",
                 R"("C:\MOHTOOLS\Q3map.exe" -vis -gamedir C:\MOHAA C:\MAPS\a.map)"},
        StageRow{"LightNoOptions", S::Light, kPlain, "a.map", "",
                 R"("C:\MOHTOOLS\MOHlight.exe" -gamedir C:\MOHAA C:\MAPS\a.map)"},
        StageRow{"MissingTools",
                 S::Bsp,
                 {"", "C:\\MOHAA", "C:\\MAPS"},
                 "a.map",
                 "",
                 R"("\Q3map.exe" -gamedir C:\MOHAA C:\MAPS\a.map)"},
        StageRow{"MissingToolsLight",
                 S::Light,
                 {"", "C:\\MOHAA", "C:\\MAPS"},
                 "a.map",
                 "",
                 R"("\MOHlight.exe" -gamedir C:\MOHAA C:\MAPS\a.map)"},
        StageRow{"MissingGame",
                 S::Bsp,
                 {"C:\\T", "", "C:\\MAPS"},
                 "a.map",
                 "",
                 R"("C:\T\Q3map.exe" -gamedir  C:\MAPS\a.map)"},
        StageRow{"MissingMapSource",
                 S::Bsp,
                 {"C:\\T", "C:\\G", ""},
                 "a.map",
                 "",
                 R"("C:\T\Q3map.exe" -gamedir C:\G \a.map)"},
        StageRow{"TrailingSeparators",
                 S::Light,
                 {"C:\\T\\", "C:\\G\\", "C:\\M\\"},
                 "a.map",
                 "",
                 R"("C:\T\\MOHlight.exe" -gamedir C:\G\ C:\M\\a.map)"},
        StageRow{"UpperCaseItem", S::Bsp, kPlain, "TEST.MAP", "",
                 R"("C:\MOHTOOLS\Q3map.exe" -gamedir C:\MOHAA C:\MAPS\TEST.MAP)"},
        StageRow{"NonAsciiItem", S::Bsp, kPlain, "Übung.map", "",
                 R"("C:\MOHTOOLS\Q3map.exe" -gamedir C:\MOHAA C:\MAPS\Übung.map)"},
        StageRow{"ItemWithBlankIsQuoted", S::Bsp, kPlain, "my map.map", "",
                 R"("C:\MOHTOOLS\Q3map.exe" -gamedir C:\MOHAA "C:\MAPS\my map.map")"},
        StageRow{"HostileItemStaysOneArgument", S::Vis, kPlain, "a & md x.map", "",
                 R"("C:\MOHTOOLS\Q3map.exe" -vis -gamedir C:\MOHAA "C:\MAPS\a & md x.map")"},
        StageRow{"PercentDoubled",
                 S::Bsp,
                 {"C:\\100%", "C:\\G%", "C:\\M"},
                 "100%.map",
                 "",
                 R"("C:\100%%\Q3map.exe" -gamedir C:\G%% C:\M\100%%.map)"},
        StageRow{"ShortFormWithAmpersandQuoted",
                 S::Bsp,
                 {"C:\\T", "C:\\A&B", "C:\\X,Y"},
                 "a.map",
                 "",
                 R"("C:\T\Q3map.exe" -gamedir "C:\A&B" "C:\X,Y\a.map")"},
        StageRow{"QuotedTrailingSeparatorStillCloses",
                 S::Bsp,
                 {"C:\\T", "C:\\My Games\\", "C:\\M"},
                 "a.map",
                 "",
                 R"("C:\T\Q3map.exe" -gamedir "C:\My Games\\" C:\M\a.map)"},
        StageRow{"OptionsAsTyped", S::Bsp, kPlain, "a.map", " -v & x %y%",
                 R"("C:\MOHTOOLS\Q3map.exe" -v & x %y% -gamedir C:\MOHAA C:\MAPS\a.map)"}),
    [](const auto& info) { return std::string(info.param.name); });

// One item with the two names cut from it: the file the compiler leaves behind, and the name given
// to the game at launch.
struct NameRow {
  std::string item;
  std::string compiled;
  std::string launch;
};

// The compiled name drops the last three characters and adds "bsp", so "test.map" becomes "test."
// and then "test.bsp"; the launch name drops the last four. What the extension says is not looked
// at. "abcä" is four characters but five bytes in UTF-8: cutting three characters leaves "a" and
// gives "absp", where cutting bytes would give "abbsp". An item shorter than four characters gives
// two empty names, not a bare "bsp".
TEST(MapNames, AreCutFromTheEndOfTheItem) {
  const NameRow rows[] = {
      {"test.map", "test.bsp", "test"},
      {"TEST.MAP", "TEST.bsp", "TEST"},
      {"a.b.map", "a.b.bsp", "a.b"},
      {"Übung.map", "Übung.bsp", "Übung"},
      {"abcä", "absp", ""},  // characters, not bytes
      {".map", ".bsp", ""},
      {"abc", "", ""},
      {"", "", ""},
  };
  for (const NameRow& row : rows) {
    // Adds the item to both failure messages, since the rows share one test.
    SCOPED_TRACE(row.item);
    EXPECT_EQ(CompiledMapName(row.item), row.compiled);
    EXPECT_EQ(LaunchMapName(row.item), row.launch);
  }
}

// Quoting and percent doubling are separate rules. "100%" is doubled but not quoted, and "%a b%"
// gets both, because cmd expands variables inside quotes too. A backslash at the end is doubled
// only when a closing quote follows, as programs would otherwise read \" as a literal quote: "C:\a
// b\" changes and "C:\plain\" does not. Empty text stays empty instead of becoming a pair of
// quotes, which explains the two blanks in the MissingGame row above.
TEST(ScriptArgumentRule, QuotesOnlyWhatCmdWouldSplitAndDoublesPercent) {
  const std::pair<std::string, std::string> rows[] = {
      {"C:\\MAPS\\test.map", "C:\\MAPS\\test.map"},
      {"", ""},
      {"Z:\\a b", "\"Z:\\a b\""},
      {"a&b", "\"a&b\""},
      {"a|b", "\"a|b\""},
      {"a<b", "\"a<b\""},
      {"a>b", "\"a>b\""},
      {"a^b", "\"a^b\""},
      {"a,b", "\"a,b\""},
      {"a;b", "\"a;b\""},
      {"a=b", "\"a=b\""},
      {"a(b)", "\"a(b)\""},
      // Copy reads an unquoted + as "join these files": the copy would land in C:\Games.
      {"C:\\Games+Mods\\main\\maps", "\"C:\\Games+Mods\\main\\maps\""},
      {"100%", "100%%"},
      {"%a b%", "\"%%a b%%\""},
      {"C:\\a b\\", "\"C:\\a b\\\\\""},
      {"C:\\plain\\", "C:\\plain\\"},
      {"Übung", "Übung"},
  };
  for (const auto& [text, expected] : rows) EXPECT_EQ(ScriptArgument(text), expected) << text;
}

// One set of choices with the copy line and the launch line it must give. Both lines depend on the
// expansion, so they are checked from the same inputs.
struct DeployRow {
  const char* name;
  // Empty means that nothing is chosen. The NoneSelected row shows the effect: the copy goes to
  // C:\MOHAA\maps with neither an expansion folder nor a game type folder, and the launch line
  // holds only the quoted game directory where the program would be.
  std::optional<Expansion> expansion;
  std::optional<GameType> gameType;
  std::string item;
  ShortDirs dirs;
  std::string copy;
  std::string launch;
};

void PrintTo(const DeployRow& row, std::ostream* out) { *out << row.name; }

class DeployLines : public testing::TestWithParam<DeployRow> {};

// The target folder is built from game directory, expansion folder, "maps" and a game type folder:
// Spearhead with Objective gives C:\MOHAA\mainta\maps\obj. Single player adds no last folder.
TEST_P(DeployLines, FollowExpansionAndGameType) {
  const DeployRow& row = GetParam();
  BuildInputs in = Inputs(row.item);
  in.expansion = row.expansion;
  in.gameType = row.gameType;
  EXPECT_EQ(CopyLine(in, row.dirs), row.copy);
  EXPECT_EQ(LaunchLine(in, row.dirs), row.launch);
}

using E = Expansion;
using G = GameType;
// Taken from the constant in the header, so these rows follow a change to the arguments. It ends
// with a blank, and the map name is appended directly after it.
const std::string kArgs = std::string(kLaunchArguments);
// In the copy line the source is quoted in each row, needed or not, while the target is quoted
// only when it has to be, as in NamesWithBlanks. The map name at the end of the launch line
// follows the same rule as the target: "my map" is quoted, and 100% becomes 100%% without quotes.
INSTANTIATE_TEST_SUITE_P(
    Table, DeployLines,
    testing::Values(DeployRow{"AlliedAssaultDm", E::AlliedAssault, G::FreeForAll, "test.map",
                              kPlain, R"(Copy "C:\MAPS\test.bsp" C:\MOHAA\main\maps\dm)",
                              R"("C:\MOHAA\MOHAA.exe")" + kArgs + "test"},
                    DeployRow{"AlliedAssaultSinglePlayer", E::AlliedAssault, G::SinglePlayer,
                              "test.map", kPlain, R"(Copy "C:\MAPS\test.bsp" C:\MOHAA\main\maps)",
                              R"("C:\MOHAA\MOHAA.exe")" + kArgs + "test"},
                    DeployRow{"SpearheadObjective", E::Spearhead, G::Objective, "test.map", kPlain,
                              R"(Copy "C:\MAPS\test.bsp" C:\MOHAA\mainta\maps\obj)",
                              R"("C:\MOHAA\moh_spearhead.exe")" + kArgs + "test"},
                    DeployRow{"BreakthroughDm", E::Breakthrough, G::FreeForAll, "test.map", kPlain,
                              R"(Copy "C:\MAPS\test.bsp" C:\MOHAA\maintt\maps\dm)",
                              R"("C:\MOHAA\moh_Breakthrough.exe")" + kArgs + "test"},
                    DeployRow{"NoneSelected", std::nullopt, std::nullopt, "test.map", kPlain,
                              R"(Copy "C:\MAPS\test.bsp" C:\MOHAA\maps)",
                              R"("C:\MOHAA")" + kArgs + "test"},
                    DeployRow{"UpperCaseExtension", E::AlliedAssault, G::Objective, "TEST.MAP",
                              kPlain, R"(Copy "C:\MAPS\TEST.bsp" C:\MOHAA\main\maps\obj)",
                              R"("C:\MOHAA\MOHAA.exe")" + kArgs + "TEST"},
                    DeployRow{"MissingDirectories",
                              E::AlliedAssault,
                              G::FreeForAll,
                              "a.map",
                              {"", "", ""},
                              R"(Copy "\a.bsp" \main\maps\dm)",
                              R"("\MOHAA.exe")" + kArgs + "a"},
                    DeployRow{"NamesWithBlanks",
                              E::Spearhead,
                              G::FreeForAll,
                              "my map.map",
                              {"C:\\T", "C:\\My Games", "C:\\M"},
                              R"(Copy "C:\M\my map.bsp" "C:\My Games\mainta\maps\dm")",
                              R"("C:\My Games\moh_spearhead.exe")" + kArgs + R"("my map")"},
                    DeployRow{"Percent",
                              E::AlliedAssault,
                              G::FreeForAll,
                              "100%.map",
                              {"C:\\T", "C:\\G%", "C:\\M%"},
                              R"(Copy "C:\M%%\100%%.bsp" C:\G%%\main\maps\dm)",
                              R"("C:\G%%\MOHAA.exe")" + kArgs + "100%%"}),
    [](const auto& info) { return std::string(info.param.name); });

// The chosen game type decides the copy folder but must not reach the launch arguments. The text
// is written out here instead of using kArgs, so a change to this part of the constant fails this
// test although the table above would still pass.
TEST(LaunchLine, SetsGameTypeZeroForEveryGameType) {
  for (GameType type : {G::SinglePlayer, G::FreeForAll, G::Objective}) {
    BuildInputs in = Inputs();
    in.gameType = type;
    EXPECT_NE(LaunchLine(in, kPlain).find(" +g_gametype 0 +devmap test"), std::string::npos);
  }
}

// Plain cd changes the folder remembered for another drive but does not move to that drive; /d
// does both. Only the second directory, the game's, is used. When it is empty the line keeps its
// trailing blank.
TEST(ChangeDirectoryLine, SwitchesDriveAndQuotesWhenNeeded) {
  EXPECT_EQ(ChangeDirectoryLine(kPlain), "cd /d C:\\MOHAA");
  EXPECT_EQ(ChangeDirectoryLine({"", "Z:\\my games", ""}), "cd /d \"Z:\\my games\"");
  EXPECT_EQ(ChangeDirectoryLine({"", "", ""}), "cd /d ");
}

// The script's lines by kind, for the order table.
std::vector<std::string> Kinds(const BuildInputs& in) {
  // Each line is recognised by building the expected one again from the same inputs and
  // directories, so the order table does not repeat any text. This works only while the six lines
  // differ from each other for the given inputs; if two were equal, the first match would name
  // both.
  std::vector<std::string> kinds;
  for (const std::string& line : ScriptLines(in, kPlain)) {
    if (line == StageCommandLine(S::Bsp, in, kPlain))
      kinds.push_back("BSP");
    else if (line == StageCommandLine(S::Vis, in, kPlain))
      kinds.push_back("VIS");
    else if (line == StageCommandLine(S::Light, in, kPlain))
      kinds.push_back("LIGHT");
    else if (line == CopyLine(in, kPlain))
      kinds.push_back("Copy");
    else if (line == ChangeDirectoryLine(kPlain))
      kinds.push_back("cd");
    else if (line == LaunchLine(in, kPlain))
      kinds.push_back("launch");
    else
      kinds.push_back(line);  // "Pause", or something unexpected shown as it is
  }
  return kinds;
}

// Six flag numbers and the sequence of line kinds they must produce.
struct OrderRow {
  const char* name;
  // In order: pause after Bsp, after Vis, after Light and after the compile, then copy and launch.
  // They are kept as plain numbers so that rows can also hold values other than 0 and 1.
  int check1, check2, check3, check4, check5, check6;
  std::vector<std::string> kinds;
};

void PrintTo(const OrderRow& row, std::ostream* out) { *out << row.name; }

class ScriptOrder : public testing::TestWithParam<OrderRow> {};

TEST_P(ScriptOrder, FollowsTheFlags) {
  const OrderRow& row = GetParam();
  BuildInputs in = Inputs();
  // The conversion is part of the test: rows with 2, -1 or 3 show what becomes of numbers that are
  // not a plain yes or no.
  in.pauseAfterBsp = quarzel::CheckValueFromNumber(row.check1);
  in.pauseAfterVis = quarzel::CheckValueFromNumber(row.check2);
  in.pauseAfterLight = quarzel::CheckValueFromNumber(row.check3);
  in.pauseAfterCompile = quarzel::CheckValueFromNumber(row.check4);
  in.copyBsp = quarzel::CheckValueFromNumber(row.check5);
  in.launchGame = quarzel::CheckValueFromNumber(row.check6);
  EXPECT_EQ(Kinds(in), row.kinds);
}

// Only 1 switches a line on; 2, -1 and 3 add nothing. The three stages are present in each row.
// The fourth flag's pause comes after the copy, not directly after Light: with all flags set the
// end reads LIGHT, Pause (third flag), Copy, Pause (fourth), cd, launch. The cd line belongs to
// the launch and appears only together with it.
INSTANTIATE_TEST_SUITE_P(
    Table, ScriptOrder,
    testing::Values(
        OrderRow{"NoFlags", 0, 0, 0, 0, 0, 0, {"BSP", "VIS", "LIGHT"}},
        OrderRow{
            "AllFlags",
            1,
            1,
            1,
            1,
            1,
            1,
            {"BSP", "Pause", "VIS", "Pause", "LIGHT", "Pause", "Copy", "Pause", "cd", "launch"}},
        OrderRow{"PauseAfterCompileAndLaunch",
                 0,
                 0,
                 0,
                 1,
                 0,
                 1,
                 {"BSP", "VIS", "LIGHT", "Pause", "cd", "launch"}},
        OrderRow{"GreyAddsNothing", 2, 2, 2, 2, 2, 2, {"BSP", "VIS", "LIGHT"}},
        OrderRow{"PauseAfterVisOnly", 0, 1, 0, 0, 0, 0, {"BSP", "VIS", "Pause", "LIGHT"}},
        OrderRow{"CopyWithoutLaunch", 0, 0, 1, 0, 1, 0, {"BSP", "VIS", "LIGHT", "Pause", "Copy"}},
        OrderRow{
            "OtherValuesAreNotSet", -1, 3, 0, 0, 0, 1, {"BSP", "VIS", "LIGHT", "cd", "launch"}}),
    [](const auto& info) { return std::string(info.param.name); });

// An item is not refused merely because cmd gives some of its characters a meaning. Blanks and &
// are dealt with by quoting and % by doubling, as the tables above show.
TEST(CheckBuildInputs, AcceptsOrdinaryAndHostileButValidNames) {
  for (const char* item :
       {"test.map", "a & md injected.txt & rem.map", "100%.map", "Übung.map"}) {
    EXPECT_TRUE(CheckBuildInputs(Inputs(item)).ok()) << item;
  }
  BuildInputs noTools = Inputs();
  // Empty tools and game directories are accepted, whereas an empty map source directory is
  // refused in the next test.
  noTools.toolsDir = noTools.gameDir = "";  // still written as "", as before
  EXPECT_TRUE(CheckBuildInputs(noTools).ok());
}

// Each row spoils one field of otherwise valid inputs, so the refusal can only come from that
// change.
TEST(CheckBuildInputs, RefusesWhatTheScriptCannotCarry) {
  struct Row {
    const char* name;
    // A plain function pointer is enough because the lambdas capture nothing.
    void (*change)(BuildInputs&);
    // Fragments that must all occur in the message, in no particular order, which leaves the
    // wording around them free to change.
    std::vector<std::string> mentions;
  };
  // "a.m" counts as no map because it is shorter than four characters, the same limit below which
  // CompiledMapName() gives an empty name. The characters < > | are refused although
  // ScriptArgument() could quote them, since Windows does not allow them in a file name. Line
  // breaks are named in words, and other control characters by their code, as with 9 for a tab.
  const Row rows[] = {
      {"NoMap", [](BuildInputs& in) { in.mapItem = ""; }, {"No map is selected", "Choose a map"}},
      {"TooShort", [](BuildInputs& in) { in.mapItem = "a.m"; }, {"No map is selected"}},
      // The tools would write ".bsp", and "+devmap" would get no name.
      {"NoNameBeforeTheExtension",
       [](BuildInputs& in) { in.mapItem = ".map"; },
       {"\".map\" has no name before its extension", "Rename"}},
      {"NoMapSource",
       [](BuildInputs& in) { in.mapSourceDir = ""; },
       {"map source directory", "Choose"}},
      {"Quote", [](BuildInputs& in) { in.mapItem = "a\"b.map"; }, {"map name", "\"", "Rename"}},
      {"Star", [](BuildInputs& in) { in.mapItem = "a*.map"; }, {"character *"}},
      {"Question", [](BuildInputs& in) { in.mapItem = "a?.map"; }, {"character ?"}},
      {"Less", [](BuildInputs& in) { in.mapItem = "a<b.map"; }, {"character <"}},
      {"Greater",
       [](BuildInputs& in) { in.mapItem = "a & echo x > injected.txt.map"; },
       {"character >"}},
      {"Pipe", [](BuildInputs& in) { in.mapItem = "a|b.map"; }, {"character |"}},
      {"Tab", [](BuildInputs& in) { in.mapItem = "a\tb.map"; }, {"control character (code 9)"}},
      {"LineBreak", [](BuildInputs& in) { in.mapItem = "a\nb.map"; }, {"line break"}},
      {"CarriageReturn", [](BuildInputs& in) { in.mapItem = "a\rb.map"; }, {"line break"}},
      // Legal in a POSIX name, but the tools would open folder "a" or a stream of "a".
      {"Backslash", [](BuildInputs& in) { in.mapItem = "a\\b.map"; }, {"map name", "character \\"}},
      {"Colon", [](BuildInputs& in) { in.mapItem = "a:b.map"; }, {"map name", "character :"}},
      {"MapSourceDir",
       [](BuildInputs& in) { in.mapSourceDir = "/maps/a|b"; },
       {"map source directory", "|"}},
      {"ToolsDir",
       [](BuildInputs& in) { in.toolsDir = "/tools\n"; },
       {"'MOHAA-Tools' directory", "line break"}},
      {"GameDir", [](BuildInputs& in) { in.gameDir = "/g*"; }, {"game directory", "*"}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    BuildInputs in = Inputs();
    row.change(in);
    const Status checked = CheckBuildInputs(in);
    // Has to stop the test on failure, because the lines below read the error, which exists only
    // after a refusal.
    ASSERT_FALSE(checked.ok());
    // Said through the language file: every refusal has a key of its own kind.
    EXPECT_FALSE(checked.error().key.empty());
    const std::string message = checked.error().Text();
    for (const std::string& part : row.mentions)
      EXPECT_NE(message.find(part), std::string::npos) << message;
  }
}

}  // namespace
}  // namespace quarzel::script
