// The Windows directory enumeration, run under Wine in the cross build.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "TempDir.h"
#include "paths/DirectoryEnumeration.h"
#include "paths/FindFiles.h"
#include "common/WideText.h"

namespace quarzel::paths {
namespace {

using quarzel::test::TempDir;

// Hidden and system files must be listed like others. The raw enumeration is checked first, then
// FindFiles on the same folder.
TEST(EnumerateDirectoryWinTest, ListsHiddenAndSystemFilesAndNoDotEntriesSurviveFindFiles) {
  TempDir dir;
  const auto hidden = dir.File("hidden.map");
  const auto system = dir.File("system.map");
  ASSERT_TRUE(SetFileAttributesW(hidden.c_str(), FILE_ATTRIBUTE_HIDDEN));
  ASSERT_TRUE(SetFileAttributesW(system.c_str(), FILE_ATTRIBUTE_SYSTEM));
  dir.Folder("sub");

  std::vector<RawEntry> raw;
  ASSERT_TRUE(EnumerateDirectory(dir.text() + "\\", [&](const RawEntry& e) { raw.push_back(e); }));
  std::vector<std::string> names;
  // The added slash makes "sub/" match only if the entry was reported as a directory.
  for (const RawEntry& entry : raw) names.push_back(entry.name + (entry.isDirectory ? "/" : ""));
  EXPECT_NE(std::find(names.begin(), names.end(), "hidden.map"), names.end());
  EXPECT_NE(std::find(names.begin(), names.end(), "system.map"), names.end());
  EXPECT_NE(std::find(names.begin(), names.end(), "sub/"), names.end());

  std::vector<DirectoryEntry> entries;
  // Two files and the folder "sub", which counts although its name does not end in MAP. Dot
  // entries would raise the number.
  EXPECT_EQ(FindFiles(dir.text(), "MAP", entries), 3);
  for (const auto& entry : entries) {
    EXPECT_NE(entry.substr(entry.size() - 2), "\\.") << entry;
    EXPECT_NE(entry.substr(entry.size() - 3), "\\..") << entry;
  }
  // Both attributes are taken off again before the TempDir removes its files.
  SetFileAttributesW(hidden.c_str(), FILE_ATTRIBUTE_NORMAL);
  SetFileAttributesW(system.c_str(), FILE_ATTRIBUTE_NORMAL);
}

// ü and ß take two bytes each in UTF-8 but one wide unit, so a conversion byte by byte would fail
// here. Empty text must stay empty.
TEST(WideTextWinTest, RoundTripsNonAsciiText) {
  const std::string text = "C:\\Karten\\Wüste\\Straße";
  EXPECT_EQ(WideFromUtf8(text), L"C:\\Karten\\W\u00fcste\\Stra\u00dfe");
  EXPECT_EQ(Utf8FromWide(WideFromUtf8(text)), text);
  EXPECT_EQ(WideFromUtf8(""), L"");
}

}  // namespace
}  // namespace quarzel::paths
