// The refusals before build.bat is written, and the maps folder made for the copy.
#include "MessageTexts.h"
#include "TempDir.h"
#include "common/Text.h"
#include "common/TextCase.h"
#include "script/Preflight.h"

#include <gtest/gtest.h>

#ifndef _WIN32
#include <sys/stat.h>
#endif

#include <algorithm>
#include <filesystem>
#include <functional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace quarzel::script {
namespace {

namespace fs = std::filesystem;
using quarzel::test::ReadBytes;
using quarzel::test::TempDir;

// A root with tools/, game/ and maps/ below it; the inputs point there.
BuildInputs InputsBelow(const TempDir& root) {
  // Only the paths are set here; each test makes the files it wants, so a directory can be named
  // and still be missing. launchGame and copyBsp keep their defaults, and the tests about
  // launching or copying set them.
  BuildInputs in;
  in.toolsDir = PathToUtf8(root / "tools");
  in.gameDir = PathToUtf8(root / "game");
  in.mapSourceDir = PathToUtf8(root / "maps");
  in.mapItem = "test.map";
  in.expansion = Expansion::AlliedAssault;
  in.gameType = GameType::FreeForAll;
  return in;
}

// The same path, as this platform's file system compares names.
bool SamePath(fs::path a, fs::path b) {
  // On Windows this turns slashes into backslashes, elsewhere it changes nothing. The arguments
  // are copies, so the caller's paths stay as they were.
  a.make_preferred();
  b.make_preferred();
#ifdef _WIN32
  // A name found on disk may differ in case from the one asked for and still be the same file
  // here, so case must not fail the comparison.
  return ToUpper(PathToUtf8(a)) == ToUpper(PathToUtf8(b));
#else
  return a == b;
#endif
}

// The names match the directories that InputsBelow sets. With all of them present the inputs pass
// both CheckBeforeScript and CheckBuild, so a test can take away one thing and know what caused
// the refusal.
const std::vector<const char*> kEverything = {"tools/Q3map.exe", "tools/MOHlight.exe",
                                              "game/MOHAA.exe", "maps/test.map"};

struct RefusalRow {
  // Becomes the end of the test's name, so it must be unique in the table and hold only letters,
  // digits and underscores.
  const char* name;
  std::vector<const char*> files;  // below the root; a name ending in "/" is a folder
  // Runs after the files are made and before the check. It may be null, which leaves the inputs as
  // InputsBelow gives them.
  std::function<void(BuildInputs&, const TempDir&)> change;
  const char* key;                // "" when the build may go ahead
  std::vector<std::string> args;  // what the message must name, besides the key
};

// GoogleTest finds this overload by the argument's type and prints the row's name with it;
// otherwise it would print the raw bytes of the struct.
void PrintTo(const RefusalRow& row, std::ostream* out) { *out << row.name; }

class Refusals : public testing::TestWithParam<RefusalRow> {};

TEST_P(Refusals, NameTheFieldToSetAndWriteNothing) {
  const RefusalRow& row = GetParam();
  TempDir root;
  for (const char* file : row.files) {
    const std::string name = file;
    // The slash separates two cases: "game/" gives a game directory with no program in it, while
    // leaving the entry out gives no directory at all. "tools/Q3map.exe/" makes a folder where a
    // program is expected.
    if (name.ends_with('/'))
      root.Folder(name);
    else
      root.File(name);
  }
  BuildInputs in = InputsBelow(root);
  // Calling an empty std::function throws, so rows with nullptr have to be passed over.
  if (row.change) row.change(in, root);
  // Whatever the check finds, it leaves the folders as they were.
  std::vector<fs::path> before;
  for (const auto& entry : fs::recursive_directory_iterator(root.path()))
    before.push_back(entry.path());

  const Status status = CheckBeforeScript(in);

  std::vector<fs::path> after;
  for (const auto& entry : fs::recursive_directory_iterator(root.path()))
    after.push_back(entry.path());
  EXPECT_EQ(after, before);
  // Rows that may go ahead end here, because there is no error to look at. The streamed error text
  // is evaluated only when the expectation fails, so error() is not called on a good status.
  if (std::string(row.key).empty()) {
    EXPECT_TRUE(status.ok()) << status.error().Text();
    return;
  }
  // An assertion and not an expectation, since the lines below read the error and need one to be
  // there.
  ASSERT_FALSE(status.ok());
  // The key tells which refusal it was, whatever its wording; the args are then looked for in the
  // finished text, where the user would read them.
  EXPECT_EQ(status.error().key, row.key) << status.error().Text();
  quarzel::test::ExpectShipped(status.error());
  for (const std::string& arg : row.args)
    EXPECT_NE(status.error().Text().find(arg), std::string::npos) << status.error().Text();
  // Every refusal says what to do.
  const std::string text = status.error().Text();
  EXPECT_TRUE(text.find("Choose") != std::string::npos || text.find("choose") != std::string::npos)
      << text;
}

// The returned lambda outlives this call and keeps only the pointer, so dir has to be a string
// literal or something else that lives as long as the table.
const auto Tools = [](const char* dir) {
  return [dir](BuildInputs& in, const TempDir& root) { in.toolsDir = PathToUtf8(root / dir); };
};
// Sets the check box and the expansion together, because the expansion decides which program is
// looked for. The state is a number as CheckValueFromNumber takes it: 0 is not ticked, 1 ticked, 2
// grey.
const auto Launch = [](std::optional<Expansion> expansion, int state = 1) {
  return [expansion, state](BuildInputs& in, const TempDir&) {
    in.launchGame = quarzel::CheckValueFromNumber(state);
    in.expansion = expansion;
  };
};

// Each row spoils one thing or shows that a difference does not matter. In
// LaunchOfAnotherExpansion, for example, game/MOHAA.exe is there, but Spearhead wants
// moh_spearhead.exe, so the build is refused with that name. The same files with launching at 0 or
// 2 would need no game program.
INSTANTIATE_TEST_SUITE_P(
    Table, Refusals,
    testing::Values(RefusalRow{"Ready", kEverything, nullptr, "", {}},
                    RefusalRow{"ToolsEmpty",
                               kEverything,
                               [](BuildInputs& in, const TempDir&) { in.toolsDir.clear(); },
                               "preflightToolsEmpty",
                               {"'MOHAA-Tools'"}},
                    RefusalRow{"ToolsMissing",
                               kEverything,
                               Tools("gone"),
                               "preflightToolsMissing",
                               {"'MOHAA-Tools'", "gone"}},
                    RefusalRow{"ToolsIsAFile",
                               {"tools.txt", "game/"},
                               Tools("tools.txt"),
                               "preflightToolsMissing",
                               {"tools.txt"}},
                    RefusalRow{"NoQ3map",
                               {"tools/MOHlight.exe", "game/"},
                               nullptr,
                               "preflightToolMissing",
                               {"Q3map.exe", "BSP and VIS", "'MOHAA-Tools'"}},
                    RefusalRow{"NoMOHlight",
                               {"tools/Q3map.exe", "game/"},
                               nullptr,
                               "preflightToolMissing",
                               {"MOHlight.exe", "LIGHT"}},
                    // Windows and Wine find them whatever their case.
                    RefusalRow{"ToolsInOtherCase",
                               {"tools/q3map.EXE", "tools/mohlight.exe", "game/"},
                               nullptr,
                               "",
                               {}},
                    RefusalRow{"ToolIsAFolderOfThatName",
                               {"tools/Q3map.exe/", "tools/MOHlight.exe", "game/"},
                               nullptr,
                               "preflightToolMissing",
                               {"Q3map.exe"}},
                    RefusalRow{"GameEmpty",
                               kEverything,
                               [](BuildInputs& in, const TempDir&) { in.gameDir.clear(); },
                               "preflightGameEmpty",
                               {"'MOHAA Game Directory'", "-gamedir"}},
                    RefusalRow{"GameMissing",
                               {"tools/Q3map.exe", "tools/MOHlight.exe"},
                               nullptr,
                               "preflightGameMissing",
                               {"'MOHAA Game Directory'"}},
                    RefusalRow{"LaunchWithoutTheGame",
                               {"tools/Q3map.exe", "tools/MOHlight.exe", "game/"},
                               Launch(Expansion::AlliedAssault),
                               "preflightGameExeMissing",
                               {"MOHAA.exe", "'Launch MOH after compile'"}},
                    RefusalRow{"LaunchFindsTheGameInOtherCase",
                               {"tools/Q3map.exe", "tools/MOHlight.exe", "game/mohaa.EXE"},
                               Launch(Expansion::AlliedAssault),
                               "",
                               {}},
                    RefusalRow{"LaunchOfAnotherExpansion",
                               kEverything,
                               Launch(Expansion::Spearhead),
                               "preflightGameExeMissing",
                               {"moh_spearhead.exe"}},
                    RefusalRow{
                        "LaunchBreakthrough",
                        {"tools/Q3map.exe", "tools/MOHlight.exe", "game/MOH_BREAKTHROUGH.EXE"},
                        Launch(Expansion::Breakthrough),
                        "",
                        {}},
                    RefusalRow{"LaunchWithNoExpansionChosen",
                               kEverything,
                               Launch(std::nullopt),
                               "preflightNoExpansion",
                               {"Allied Assault"}},
                    RefusalRow{"NoLaunchNeedsNoGame",
                               {"tools/Q3map.exe", "tools/MOHlight.exe", "game/"},
                               Launch(Expansion::AlliedAssault, 0),
                               "",
                               {}},
                    // A grey check box counts as not ticked.
                    RefusalRow{"GreyLaunchNeedsNoGame",
                               {"tools/Q3map.exe", "tools/MOHlight.exe", "game/"},
                               Launch(Expansion::AlliedAssault, 2),
                               "",
                               {}}),
    [](const auto& info) { return std::string(info.param.name); });

// A first build names the directory to choose before it asks for a map.
TEST(CheckBuild, SaysFirstWhichDirectoryToChoose) {
  struct Row {
    const char* name;
    bool tools, game, mapSource, map;
    const char* key;
  };
  // The rows fix the order of the questions: tools, game, map source, map. OnlyTheMapSource still
  // gets the message about the tools, and NoMapSourceButAMap is asked for the map source although
  // a map is chosen.
  const Row rows[] = {
      {"NothingSet", false, false, false, false, "preflightToolsEmpty"},
      {"OnlyTheMapSource", false, false, true, false, "preflightToolsEmpty"},
      {"ToolsOnly", true, false, false, false, "preflightGameEmpty"},
      {"NoMapSource", true, true, false, false, "nomapsource"},
      {"NoMapSourceButAMap", true, true, false, true, "nomapsource"},
      {"NoMap", true, true, true, false, "nomap"},
      {"Ready", true, true, true, true, ""},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    TempDir root;
    // All the files exist in every row, so a refusal can come only from the inputs cleared below.
    for (const char* file : kEverything) root.File(file);
    BuildInputs in = InputsBelow(root);
    if (!row.tools) in.toolsDir.clear();
    if (!row.game) in.gameDir.clear();
    if (!row.mapSource) in.mapSourceDir.clear();
    if (!row.map) in.mapItem.clear();
    const Status status = CheckBuild(in);
    if (std::string(row.key).empty()) {
      EXPECT_TRUE(status.ok()) << status.error().Text();
      continue;
    }
    // This leaves the whole test, not just the row, so the rows after a failure here are not run.
    ASSERT_FALSE(status.ok());
    EXPECT_EQ(status.error().key, row.key) << status.error().Text();
  }
}

TEST(FindWithoutCase, TakesTheExactNameFirstThenAnyCase) {
  TempDir root;
  root.File("dir/Main");
  // Where the file system ignores case, this is the same file as dir/Main. SamePath then accepts
  // either spelling; elsewhere only the exact name passes.
  root.File("dir/main");
  root.File("dir/OTHER.txt");
  // No result becomes an empty path, which fails the comparison instead of throwing.
  EXPECT_TRUE(SamePath(FindWithoutCase(root / "dir", "main").value_or(""), root / "dir" / "main"));
  EXPECT_TRUE(SamePath(FindWithoutCase(root / "dir", "other.TXT").value_or(""),
                       root / "dir" / "OTHER.txt"));
  // The whole name has to match: "othe" is only the beginning of OTHER.txt. A directory that does
  // not exist gives no result either, not an exception.
  EXPECT_EQ(FindWithoutCase(root / "dir", "othe"), std::nullopt);
  EXPECT_EQ(FindWithoutCase(root / "missing", "main"), std::nullopt);
}

#ifndef _WIN32
// Wine takes the exact name first: a folder Q3map.exe hides a file q3map.exe beside it, as it
// does the game's MOHAA.exe, and the tools would run the folder.
TEST(Refusals, AFolderOfTheExactNameHidesTheProgramBesideIt) {
  TempDir root;
  root.Folder("tools/Q3map.exe");
  root.File("tools/q3map.exe");
  root.File("tools/MOHlight.exe");
  root.Folder("game/MOHAA.exe");
  root.File("game/mohaa.exe");
  root.File("maps/test.map");
  BuildInputs in = InputsBelow(root);
  Status status = CheckBeforeScript(in);
  ASSERT_FALSE(status.ok());
  EXPECT_EQ(status.error().key, "preflightToolMissing");
  EXPECT_EQ(status.error().args.at(0), "Q3map.exe");
  // Clears the way to the second half: remove takes the empty folder, q3map.exe is then found in
  // its other case, and the check gets as far as the game. There the folder MOHAA.exe counts only
  // once launching is ticked.
  std::filesystem::remove(root / "tools/Q3map.exe");
  in.launchGame = quarzel::CheckValue::Ticked;
  status = CheckBeforeScript(in);
  ASSERT_FALSE(status.ok());
  EXPECT_EQ(status.error().key, "preflightGameExeMissing");
}
#endif

// made and shown differ on purpose. made has the case found on disk, while shown is the fixed
// spelling with backslashes: an existing Main/MAPS gives Main/MAPS/dm for the first and
// main\maps\dm for the second.
struct FolderRow {
  const char* name;
  std::optional<Expansion> expansion;
  std::optional<GameType> gameType;
  std::vector<const char*> existing;  // below game/
  const char* made;                   // the maps folder below game/ afterwards
  const char* shown;
};

void PrintTo(const FolderRow& row, std::ostream* out) { *out << row.name; }

class MapsFolders : public testing::TestWithParam<FolderRow> {};

TEST_P(MapsFolders, AreMadeForTheCopy) {
  const FolderRow& row = GetParam();
  TempDir root;
  root.Folder("game");
  for (const char* dir : row.existing) root.Folder(std::string("game/") + dir);
  BuildInputs in = InputsBelow(root);
  in.expansion = row.expansion;
  in.gameType = row.gameType;
  // Without the tick PrepareMapsFolder makes nothing and the folder checks below would fail.
  in.copyBsp = quarzel::CheckValue::Ticked;

  // Both names are asked for before the folder is made, so they must come out right while part or
  // all of the path is still missing.
  EXPECT_EQ(MapsFolderShown(in), row.shown);
  EXPECT_TRUE(SamePath(MapsFolder(in), root / "game" / PathFromUtf8(row.made))) << MapsFolder(in);
  const Status status = PrepareMapsFolder(in);
  ASSERT_TRUE(status.ok()) << status.error().Text();
  EXPECT_TRUE(fs::is_directory(root / "game" / PathFromUtf8(row.made)));
  // Exactly one maps folder: none beside the one there was in another case.
  std::size_t folders = 0;
  for (const auto& entry : fs::recursive_directory_iterator(root / "game"))
    folders += entry.is_directory();
  // One folder for each part of the path: main/maps/dm has two slashes, so three folders. Had
  // Main/MAPS been passed over and main/maps/dm made beside it, five would be counted.
  EXPECT_EQ(folders, std::ranges::count(std::string_view(row.made), '/') + 1u);
}

// The rows cover a path made from nothing, one that is there in part (mainta), one in another case
// and one already complete, which must succeed without a change. With no expansion chosen, maps
// lies directly below the game directory.
INSTANTIATE_TEST_SUITE_P(
    Table, MapsFolders,
    testing::Values(
        FolderRow{"AlliedAssaultDm",
                  Expansion::AlliedAssault,
                  GameType::FreeForAll,
                  {},
                  "main/maps/dm",
                  "main\\maps\\dm"},
        FolderRow{"SpearheadObjective",
                  Expansion::Spearhead,
                  GameType::Objective,
                  {"mainta"},
                  "mainta/maps/obj",
                  "mainta\\maps\\obj"},
        FolderRow{"BreakthroughSinglePlayer",
                  Expansion::Breakthrough,
                  GameType::SinglePlayer,
                  {},
                  "maintt/maps",
                  "maintt\\maps"},
        FolderRow{
            "NoExpansionChosen", std::nullopt, GameType::FreeForAll, {}, "maps/dm", "maps\\dm"},
        // Wine copies into Main\Maps when asked for main\maps: no second folder beside it.
        FolderRow{"ExistingInOtherCase",
                  Expansion::AlliedAssault,
                  GameType::FreeForAll,
                  {"Main/MAPS"},
                  "Main/MAPS/dm",
                  "main\\maps\\dm"},
        FolderRow{"AlreadyThere",
                  Expansion::AlliedAssault,
                  GameType::Objective,
                  {"main/maps/obj"},
                  "main/maps/obj",
                  "main\\maps\\obj"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PrepareMapsFolder, MakesNothingWithoutCopy) {
  TempDir root;
  root.Folder("game");
  BuildInputs in = InputsBelow(root);
  in.copyBsp = quarzel::CheckValue::Grey;  // grey is not ticked
  // Having nothing to copy is no error: the status is good and the game directory stays empty.
  EXPECT_TRUE(PrepareMapsFolder(in).ok());
  EXPECT_TRUE(fs::is_empty(root / "game"));
}

// The old fault: Copy to a missing folder wrote a file of the folder's name. Said before the
// script is written, so a refused build keeps the old build.bat, and again when the folder is
// made.
TEST(PrepareMapsFolder, NamesAFileWhereTheFolderBelongsAndLeavesIt) {
  // The file stands once in the place of the last folder and once in that of the first, so the
  // parents of the maps folder have to be checked as well.
  for (const char* file : {"game/main/maps/dm", "game/main"}) {
    SCOPED_TRACE(file);
    TempDir root;
    // Everything else a build needs is there, so the file written next is the only reason left to
    // refuse.
    for (const char* present : kEverything) root.File(present);
    root.Write(file, "compiled earlier");
    BuildInputs in = InputsBelow(root);
    in.copyBsp = quarzel::CheckValue::Ticked;
    const Status before = CheckBeforeScript(in);
    ASSERT_FALSE(before.ok());
    EXPECT_EQ(before.error().key, "preflightMapsFolderIsFile");
    const Status status = PrepareMapsFolder(in);
    ASSERT_FALSE(status.ok());
    EXPECT_EQ(status.error().key, "preflightMapsFolderIsFile");
    quarzel::test::ExpectShipped(status.error());
    // The message must name the file that is in the way, written with the platform's own
    // separators.
    const std::string named = PathToUtf8((root / PathFromUtf8(file)).make_preferred());
    EXPECT_NE(status.error().Text().find(named), std::string::npos) << status.error().Text();
    EXPECT_EQ(ReadBytes(root / PathFromUtf8(file)), "compiled earlier");
  }
}

#ifndef _WIN32
// Links to nothing, and a map that is no file: a message before anything is written, never a
// build that fails in the tools (or a maps folder that cannot be made).
TEST(CheckBeforeScript, SaysWhenTheMapOrTheMapsFolderLeadsNowhere) {
  struct Row {
    const char* name;
    const char* link;  // below the root, to root/nowhere; "" for none
    bool fifoAsMap;
    bool copy;
    const char* key;
  };
  // For these inputs the maps folder is game/main/maps/dm, so both folder links stand in the
  // middle of the path and not at its end. The last row has the same link as the one before it,
  // and only the missing tick lets it pass.
  const Row rows[] = {
      {"MapLinksToNothing", "maps/test.map", false, false, "preflightMapDanglingLink"},
      {"MapIsAFifo", "", true, false, "preflightMapNoFile"},
      {"MapsFolderLinksToNothing", "game/main/maps", false, true,
       "preflightMapsFolderDanglingLink"},
      {"DataFolderLinksToNothing", "game/main", false, true, "preflightMapsFolderDanglingLink"},
      // Without the copy the maps folder does not count.
      {"MapsFolderLinksToNothingNoCopy", "game/main", false, false, ""},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    TempDir root;
    for (const char* present : {"tools/Q3map.exe", "tools/MOHlight.exe", "game/MOHAA.exe"})
      root.File(present);
    root.Folder("maps");
    // The parent of a link must exist before the link can be made, and game/main/maps needs
    // game/main.
    fs::create_directories(root / "game" / "main");
    // A FIFO exists but is no regular file, so asking only whether the name exists would let it
    // through. Opening one to read would wait for a writer.
    if (row.fifoAsMap)
      ASSERT_EQ(mkfifo((root / "maps" / "test.map").c_str(), 0600), 0);
    else
      root.File("maps/test.map");
    if (*row.link) {
      // create_symlink fails on a name that is taken, so the map or folder made above goes first.
      // For game/main/maps there is nothing to remove, which is no error.
      fs::remove_all(root / row.link);
      fs::create_symlink(root / "nowhere", root / row.link);
    }
    BuildInputs in = InputsBelow(root);
    in.copyBsp = row.copy ? quarzel::CheckValue::Ticked : quarzel::CheckValue::Unticked;
    const Status status = CheckBeforeScript(in);
    if (!*row.key) {
      EXPECT_TRUE(status.ok()) << status.error().Text();
      continue;
    }
    ASSERT_FALSE(status.ok());
    EXPECT_EQ(status.error().key, row.key) << status.error().Text();
    quarzel::test::ExpectShipped(status.error());
    EXPECT_NE(status.error().Text().find("then build again"), std::string::npos);
    // Only with the copy ticked does PrepareMapsFolder look at the path. It must give the same
    // answer as the earlier check, in case it is reached by itself.
    if (row.copy) {
      EXPECT_EQ(PrepareMapsFolder(in).error().key, row.key);
      // symlink_status looks at the link itself; status would follow it and find nothing. The link
      // must still be there, and its target must not have been made.
      EXPECT_TRUE(fs::is_symlink(fs::symlink_status(root / row.link)));
      EXPECT_FALSE(fs::exists(root / "nowhere"));
    }
  }
}
#endif

#ifndef _WIN32
// /proc takes no folders, not even from root.
TEST(PrepareMapsFolder, SaysWhyTheFolderCannotBeMade) {
  // Built by hand, without tools or a map: PrepareMapsFolder works from the game directory, the
  // expansion, the game type and the copy box alone.
  BuildInputs in;
  in.gameDir = "/proc/self";
  in.expansion = Expansion::AlliedAssault;
  in.gameType = GameType::FreeForAll;
  in.copyBsp = quarzel::CheckValue::Ticked;
  const Status status = PrepareMapsFolder(in);
  ASSERT_FALSE(status.ok());
  EXPECT_EQ(status.error().key, "preflightMapsFolderNotMade");
  quarzel::test::ExpectShipped(status.error());
  // The message gives the whole folder that was wanted, below the game directory as it was typed,
  // and the caption of the check box that asked for it.
  EXPECT_NE(status.error().Text().find("/proc/self/main/maps/dm"), std::string::npos)
      << status.error().Text();
  EXPECT_NE(status.error().Text().find("'Copy BSP to map directory (set by gametype)'"), std::string::npos);
}
#endif

}  // namespace
}  // namespace quarzel::script
