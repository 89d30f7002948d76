/*
 * Checks the step that turns a directory listing into the names shown in the map list. Entries
 * marked ">>" are subdirectories and are dropped; the others lose their directory and keep their
 * order. The last test feeds in a real listing from FindFiles.
 */
#include "paths/MapList.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TempDir.h"

namespace quarzel::paths {
namespace {

TEST(MapListItemsTest, SkipsSubdirectoriesAndStripsTheDirectoryAsFindFilesUsedIt) {
  // For "/k" the separator goes too, so "/k/Hof.map" gives "Hof.map"; "/k/" already ends in one,
  // and nothing more may be cut. Names that differ only in case both stay.
  const struct {
    const char* directory;
    std::vector<DirectoryEntry> entries;
    std::vector<std::string> items;
  } rows[] = {
#ifdef _WIN32
      {"D:\\karten",
       {"D:\\karten\\Hof.map", ">>D:\\karten\\alt", "D:\\karten\\HOF.MAP"},
       {"Hof.map", "HOF.MAP"}},
      {"D:\\karten\\", {"D:\\karten\\Hof.map"}, {"Hof.map"}},
      {"C:\\", {"C:\\bitmap", ">>C:\\alt.map"}, {"bitmap"}},  // a root loses no character
      {"", {"\\x.map"}, {"x.map"}},
#else
      {"/k", {"/k/Hof.map", ">>/k/alt", "/k/HOF.MAP"}, {"Hof.map", "HOF.MAP"}},
      {"/k/", {"/k/Hof.map"}, {"Hof.map"}},
      {"/", {"/bitmap", ">>/alt.map"}, {"bitmap"}},
      {"/k\\", {"/k\\Hof.map"}, {"Hof.map"}},
#endif
      {"x", {}, {}},
  };
  for (const auto& row : rows) {
    EXPECT_EQ(
        MapListItems(row.directory, row.entries, static_cast<std::int32_t>(row.entries.size())),
        row.items)
        << row.directory;
  }
}

TEST(MapListItemsTest, WalksOnlyTheCountedEntries) {
  const std::vector<DirectoryEntry> entries{"earlier", "more"};
  EXPECT_TRUE(MapListItems("x", entries, 0).empty());
  EXPECT_EQ(MapListItems("x", entries, 5).size(), 2u);  // never past the list
  EXPECT_TRUE(MapListItems("x", entries, -1).empty());
}

TEST(MapListItemsTest, FromARealDirectory) {
  quarzel::test::TempDir dir;
  dir.File("Hof.map");
  dir.File("hof.map.bak");
  dir.Folder("alt.map");
  dir.File("alt.map/inner.map");
  std::vector<DirectoryEntry> entries;
  // "hof.map.bak" does not end in the suffix, and the folder "alt.map" is no map, nor is the file
  // inside it listed.
  const std::int32_t count = FindFiles(dir.text(), MapSuffix(), entries);
  EXPECT_EQ(MapListItems(dir.text(), entries, count), std::vector<std::string>{"Hof.map"});
}

}  // namespace
}  // namespace quarzel::paths
