/*
 * Checks two path functions. GameMapsFolder is compared as text from a table, so none of the
 * folders need exist. LocalFolder needs real links, so its test builds a small Wine prefix, points
 * WINEPREFIX at it and puts the variable back at the end.
 */
#include "script/MapsFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "TempDir.h"

namespace quarzel::script {
namespace {

TEST(GameMapsFolder, WhereTheCopyLineCopiesTo) {
  using enum Expansion;
  using enum GameType;
  // The separator follows the game path: "/games/mohaa" is joined with slashes, "C:\\MOHAA" with
  // backslashes. "D:\\" gains no second one, and an empty game gives an empty folder.
  const struct {
    const char* game;
    std::optional<Expansion> expansion;
    std::optional<GameType> type;
    const char* folder;
  } rows[] = {
      {"C:\\MOHAA", AlliedAssault, FreeForAll, "C:\\MOHAA\\main\\maps\\dm"},
      {"C:\\MOHAA", Spearhead, Objective, "C:\\MOHAA\\mainta\\maps\\obj"},
      {"C:\\MOHAA", Breakthrough, SinglePlayer, "C:\\MOHAA\\maintt\\maps"},
      {"/games/mohaa", Breakthrough, FreeForAll, "/games/mohaa/maintt/maps/dm"},
      {"D:\\", AlliedAssault, Objective, "D:\\main\\maps\\obj"},
      {"/games/mohaa", std::nullopt, std::nullopt, "/games/mohaa/maps"},
      {"", AlliedAssault, FreeForAll, ""},
  };
  for (const auto& row : rows)
    EXPECT_EQ(GameMapsFolder(row.game, row.expansion, row.type), row.folder) << row.game;
}

#ifndef _WIN32
TEST(LocalFolder, WinePathsLeadIntoThePrefix) {
  quarzel::test::TempDir prefix;
  std::filesystem::create_directories(prefix / "dosdevices");
  std::filesystem::create_directories(prefix / "drive_c" / "Games");
  std::filesystem::create_directory_symlink("../drive_c", prefix / "dosdevices" / "c:");
  std::filesystem::create_directory_symlink("/", prefix / "dosdevices" / "z:");
  const char* old = std::getenv("WINEPREFIX");
  // Copied because setenv may invalidate the pointer from getenv; afterwards old only tells unset
  // from empty.
  const std::string kept = old != nullptr ? old : "";
  setenv("WINEPREFIX", prefix.text().c_str(), 1);
  // Canonical, since the expected paths lie behind the c: link.
  const std::filesystem::path driveC = std::filesystem::canonical(prefix / "drive_c");
  EXPECT_EQ(LocalFolder("C:\\Games\\MOHAA"), driveC / "Games" / "MOHAA");
  EXPECT_EQ(LocalFolder("c:\\"), driveC);
  EXPECT_EQ(LocalFolder("Z:\\home\\designer"), std::filesystem::path("/home/designer"));
  EXPECT_EQ(LocalFolder("Q:\\nowhere"), std::filesystem::path("Q:\\nowhere"));  // no such drive
  EXPECT_EQ(LocalFolder("/home/designer/maps"), std::filesystem::path("/home/designer/maps"));
  if (old != nullptr) {
    setenv("WINEPREFIX", kept.c_str(), 1);
  } else {
    unsetenv("WINEPREFIX");
  }
}
#endif

}  // namespace
}  // namespace quarzel::script
