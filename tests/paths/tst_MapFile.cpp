/*
 * Checks how a path to a map file is split into its folder and file name, and which error comes
 * back otherwise. The suffix is judged before the disk: a wrong suffix gives "notmap", while a
 * right one without a regular file behind it gives "nomapfile".
 */
#include "paths/MapFile.h"

#include <gtest/gtest.h>

#include "TempDir.h"

namespace quarzel::paths {
namespace {

using quarzel::test::TempDir;

TEST(LocateMapFile, ExistingMapGivesItsFolderAndItem) {
  TempDir dir;
  dir.File("Karten/dm_wueste.map");
  dir.File("Karten/OBJ_HOF.MAP");
  const std::string folder = PathToUtf8(dir / "Karten");
  // The suffix matches in either case, and the item keeps the spelling it was given.
  for (const char* item : {"dm_wueste.map", "OBJ_HOF.MAP"}) {
    SCOPED_TRACE(item);
    const Result<MapFile> map = LocateMapFile(PathToUtf8(dir / "Karten" / item));
    ASSERT_TRUE(map.ok()) << map.error().Text();
    EXPECT_EQ(map.value().folder, folder);
    EXPECT_EQ(map.value().item, item);
  }
  // A path with "." and ".." in it names the same folder.
  const Result<MapFile> dotted =
      LocateMapFile(PathToUtf8(dir.path()) + "/Karten/../Karten/./dm_wueste.map");
  ASSERT_TRUE(dotted.ok());
  EXPECT_EQ(dotted.value().folder, folder);
}

TEST(LocateMapFile, AnythingElseIsSaidAndNamed) {
  TempDir dir;
  dir.File("notes.txt");
  std::filesystem::create_directories(dir / "folder.map");
  const struct {
    std::string file;
    const char* key;
  } rows[] = {
      {PathToUtf8(dir / "notes.txt"), "notmap"},
      {PathToUtf8(dir / "gone.map"), "nomapfile"},
      {PathToUtf8(dir / "folder.map"), "nomapfile"},  // a folder, not a file
      {"", "notmap"},
      {".map", "nomapfile"},
  };
  // An empty path has no suffix, so it is "notmap"; ".map" passes as a suffix and fails only
  // because no such file is there.
  for (const auto& row : rows) {
    SCOPED_TRACE(row.file);
    const Result<MapFile> map = LocateMapFile(row.file);
    ASSERT_FALSE(map.ok());
    EXPECT_EQ(map.error().key, row.key);
    // The message must quote the path just as it was passed in, even when it is empty.
    EXPECT_NE(map.error().Text().find("\"" + row.file + "\""), std::string::npos);
  }
}

}  // namespace
}  // namespace quarzel::paths
