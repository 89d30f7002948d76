#include "paths/FolderChoice.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "TempDir.h"
#include "paths/PathText.h"

namespace quarzel::paths {
namespace {

#ifndef _WIN32
TEST(ChooserStartFolderTest, ExistingStartElseHomeElseRoot) {
  testing::TempDir dir;
  const auto start = dir.Folder("Karten");
  const auto home = dir.Folder("home");
  const std::filesystem::path missing = dir.path() / "missing";
  const std::string file = Utf8FromPath(dir.File("hof.map"));
  const struct {
    std::string start;
    std::filesystem::path home;
    std::filesystem::path expected;
  } rows[] = {
      {Utf8FromPath(start), home, start},
      {Utf8FromPath(start) + "/", home, start},
      {Utf8FromPath(start) + "/../Karten/.", home, start},
      {Utf8FromPath(missing), home, home},
      {"c:\\", home, home},  // the Windows default for an empty field
      {"", home, home},
      {file, home, home},
      {"", missing, "/"},
      {"", "", "/"},
      {"/", home, "/"},
  };
  for (const auto& row : rows) {
    EXPECT_EQ(ChooserStartFolder(row.start, row.home), row.expected)
        << "start " << row.start << ", home " << row.home;
  }
}
#endif

TEST(ChosenFolderTextTest, RootKeepsItsSlashOthersLoseTheirs) {
  const struct {
    const char* path;
    const char* text;
  } rows[] = {
      {"/", "/"},
      {"//", "/"},
      {"/home/k", "/home/k"},
      {"/home/k/", "/home/k"},
      {"/home/k//", "/home/k"},
      {"", ""},
  };
  for (const auto& row : rows) EXPECT_EQ(ChosenFolderText(row.path), row.text) << row.path;
}

}  // namespace
}  // namespace quarzel::paths
