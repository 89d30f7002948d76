/*
 * Pins down two folder helpers with tables of inputs. The first picks where a chooser opens: the
 * start folder if it is one, else home, else the root. The second turns a chosen path into display
 * text. The first table is left out on Windows, since it relies on "/" paths.
 */
#include "paths/FolderChoice.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "TempDir.h"
#include "common/Text.h"

namespace quarzel::paths {
namespace {

#ifndef _WIN32
TEST(ChooserStartFolderTest, ExistingStartElseHomeElseRoot) {
  quarzel::test::TempDir dir;
  const auto start = dir.Folder("Karten");
  const auto home = dir.Folder("home");
  const std::filesystem::path missing = dir.path() / "missing";
  const std::string file = PathToUtf8(dir.File("hof.map"));
  const struct {
    std::string start;
    std::filesystem::path home;
    std::filesystem::path expected;
  } rows[] = {
      {PathToUtf8(start), home, start},
      {PathToUtf8(start) + "/", home, start},
      {PathToUtf8(start) + "/../Karten/.", home, start},
      {PathToUtf8(missing), home, home},
      {"c:\\", home, home},  // the Windows default for an empty field
      {"", home, home},
      {file, home, home},
      {"", missing, "/"},
      {"", "", "/"},
      {"/", home, "/"},
  };
  for (const auto& row : rows) {
    // Paths compare element by element, not by the file they name, so "Karten/" and
    // "Karten/../Karten/." pass only if the result comes back normalised.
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
  // "/home/k//" loses both slashes, while "//" keeps one, as an empty text would no longer name
  // the root.
  for (const auto& row : rows) EXPECT_EQ(ChosenFolderText(row.path), row.text) << row.path;
}

}  // namespace
}  // namespace quarzel::paths
