/*
 * Checks how FindFiles lists a folder: files whose upper-cased name ends in the suffix, all
 * subdirectories marked with ">>", each entry with the path in front, and the number of added
 * entries as result. Most tests build a real folder with TempDir; two hand FindFiles an enumerator
 * of their own to send entries and failures at will. The helpers for suffix, pattern and separator
 * are tested on tables. The tests outside Windows add sorting, filtering, links and access rights.
 */
#include "paths/FindFiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "TempDir.h"
#include "common/Text.h"

#ifndef _WIN32
#include <unistd.h>

#include "Unprivileged.h"
#endif

namespace quarzel::paths {
namespace {

using quarzel::test::TempDir;

#ifdef _WIN32
constexpr char kSep = '\\';
#else
constexpr char kSep = '/';
#endif

// Takes a copy and sorts it, for tests that run on each platform and check the content of a
// listing but not its order.
std::vector<std::string> Sorted(std::vector<std::string> entries) {
  std::sort(entries.begin(), entries.end());
  return entries;
}

struct SuffixRow {
  const char* name;
  bool taken;
};

// The suffix rule on real files: the end of the upper-cased name, no dot looked for.
TEST(FindFilesTest, TakesFilesByTheUpperCasedEndOfTheirName) {
  // "bitmap" and "map" are taken because no dot is needed, and "karte.mäp" is not because Ä
  // differs from A. The names differ in more than letter case, so a file system that ignores case
  // still holds them all.
  const SuffixRow rows[] = {
      {"Hof.map", true},  {"HOF2.MAP", true}, {"hof3.Map", true},     {"bitmap", true},
      {"alt.bmap", true}, {"map", true},      {"hof.map.bak", false}, {"hof.maps", false},
      {"ap", false},      {"hof.bsp", false}, {"karte.mäp", false},   {"Übung.MAP", true},
  };
  TempDir dir;
  for (const SuffixRow& row : rows) dir.File(row.name);

  std::vector<DirectoryEntry> entries;
  const std::int32_t count = FindFiles(dir.text(), "MAP", entries);

  // The list started empty, so the count must equal its size.
  ASSERT_EQ(count, static_cast<std::int32_t>(entries.size()));
  const std::string prefix = dir.text() + kSep;
  for (const SuffixRow& row : rows) {
    // Exactly one match is asked for, which catches a file listed twice as well as a missing one.
    const bool listed = std::count(entries.begin(), entries.end(), prefix + row.name) == 1;
    EXPECT_EQ(listed, row.taken) << row.name;
  }
}

TEST(FindFilesTest, SuffixRuleCountsCharactersAndUpperCasesLetters) {
  // The end is measured in characters, not bytes: for "xmäp" and "ÄP" the last two characters,
  // three bytes in UTF-8, are upper-cased and compared.
  const struct {
    const char* name;
    const char* suffix;
    bool taken;
  } rows[] = {
      {"karte.mäp", "MÄP", true},  // ä upper-cases to Ä, two bytes each
      {"ä", "XÄ", false},          // shorter than the suffix: the whole name is compared
      {"Ä", "Ä", true},
      {"x\xFFMAP", "MAP", true},  // a byte that is no UTF-8 does not stop the rule
      {"\xFF", "MAP", false},
      {"de.lang", "LANG", true},
      {"de.lang", "", true},  // an empty suffix takes every file
      {"Übung.map", "MAP", true},  // an ASCII end after other letters
      {"xMÄP", "ÄP", true},
      {"xmäp", "ÄP", true},
      {"ap", "MAP", false},
  };
  for (const auto& row : rows) {
    EXPECT_EQ(HasSuffix(row.name, row.suffix), row.taken) << row.name << " / " << row.suffix;
  }
}

TEST(FindFilesTest, ListsSubdirectoriesMarkedAndHiddenFilesButNoNestedFiles) {
  TempDir dir;
  dir.File(".x.map");
  // File creates the folder "alt.map" on the way, so this one call gives a directory with a
  // matching name and a nested file that must not show up.
  dir.File("alt.map/inner.map");
  dir.File("sub/deep/other.map");
  dir.File("readme.txt");

  std::vector<DirectoryEntry> entries;
  const std::int32_t count = FindFiles(dir.text(), "MAP", entries);

  const std::string prefix = dir.text() + kSep;
  // ".x.map" and the two folders. "sub" is listed without matching the suffix, while "readme.txt"
  // and both nested files are left out.
  EXPECT_EQ(count, 3);
  EXPECT_EQ(Sorted(entries),
            Sorted({prefix + ".x.map", ">>" + prefix + "alt.map", ">>" + prefix + "sub"}));
}

TEST(FindFilesTest, KeepsTheLetterCaseOfTheFileSystem) {
  TempDir dir;
  dir.File("HOF.MAP");
  std::vector<DirectoryEntry> entries;
  FindFiles(dir.text(), "MAP", entries);
  // Upper-casing serves the comparison only; the entry carries the name as it is on disk.
  EXPECT_EQ(entries, std::vector<DirectoryEntry>{dir.text() + kSep + "HOF.MAP"});
}

TEST(FindFilesTest, MissingOrNonDirectoryPathGivesNothing) {
  TempDir dir;
  const std::string file = PathToUtf8(dir.File("hof.map"));
  for (const std::string& path : {dir.text() + kSep + "missing", file}) {
    // The list is filled beforehand to show that a failed listing neither clears it nor adds to
    // it.
    std::vector<DirectoryEntry> entries{"kept"};
    EXPECT_EQ(FindFiles(path, "MAP", entries), 0) << path;
    EXPECT_EQ(entries, std::vector<DirectoryEntry>{"kept"}) << path;
  }
}

TEST(FindFilesTest, AppendsToWhatTheListHoldsAndCountsOnlyItsOwn) {
  TempDir dir;
  dir.File("a.map");
  std::vector<DirectoryEntry> entries{"earlier"};
  // The result is 1 and not 2, so a caller can collect several folders in one list and still know
  // what each call added.
  EXPECT_EQ(FindFiles(dir.text(), "MAP", entries), 1);
  EXPECT_EQ(entries, (std::vector<DirectoryEntry>{"earlier", dir.text() + kSep + "a.map"}));
}

TEST(FindFilesTest, TrailingSeparatorGivenOrNotGivesTheSameEntries) {
  TempDir dir;
  dir.File("a.map");
  dir.Folder("sub");
  std::vector<DirectoryEntry> without;
  std::vector<DirectoryEntry> with;
  FindFiles(dir.text(), "MAP", without);
  FindFiles(dir.text() + kSep, "MAP", with);
  EXPECT_EQ(Sorted(with), Sorted(without));
  // Two separators before the name would mean that one was added to a path that already ended in
  // one.
  const std::string doubled = std::string(2, kSep) + "a.map";
  for (const auto& entry : with) EXPECT_EQ(entry.find(doubled), std::string::npos) << entry;
}

TEST(FindFilesTest, ListsALargeDirectory) {
  TempDir dir;
  for (int i = 0; i < 10000; ++i) {
    // Even numbers become .map files, so half of the 10000 match, and f9998 is the last of them.
    dir.File("f" + std::to_string(i) + (i % 2 == 0 ? ".map" : ".txt"));
  }
  std::vector<DirectoryEntry> entries;
  EXPECT_EQ(FindFiles(dir.text(), "MAP", entries), 5000);
  EXPECT_EQ(entries.size(), 5000u);
  const std::string prefix = dir.text() + kSep;
  EXPECT_EQ(std::count(entries.begin(), entries.end(), prefix + "f9998.map"), 1);
}

// Over an enumeration of the test's own: the parts of the rule that no file system shows at will.
TEST(FindFilesTest, OverAnEnumerationSkipsDotEntriesAndEndsWithWhatWasFound) {
  std::vector<std::string> calls;
  // Stands in for the file system and notes when it is called, so the list of calls also shows
  // that the events callback runs before the enumeration starts.
  const DirectoryEnumerator enumerate = [&](const std::string& directory, const EntrySink& sink) {
    calls.push_back("enumerate " + directory);
    sink({".", true});
    sink({"..", true});
    sink({"b.map", false});
    sink({"alt", true});
    return true;  // an error after these: the listing ends here
  };
  std::vector<DirectoryEntry> entries;
  const auto count = FindFiles(
      "C:\\karten\\", "MAP", entries, [&] { calls.push_back("events"); }, enumerate);
  // Four entries were sent, but "." and ".." are dropped. The given path already ends in a
  // backslash, which is kept as it stands on each platform.
  EXPECT_EQ(count, 2);
  EXPECT_EQ(entries, (std::vector<DirectoryEntry>{"C:\\karten\\b.map", ">>C:\\karten\\alt"}));
  EXPECT_EQ(calls, (std::vector<std::string>{"events", "enumerate C:\\karten\\"}));
}

TEST(FindFilesTest, EnumerationThatCannotStartAppendsNothing) {
  const DirectoryEnumerator refuses = [](const std::string&, const EntrySink& sink) {
    // An entry is delivered before the refusal, so FindFiles has to drop what it received once the
    // enumerator returns false.
    sink({"half.map", false});
    return false;
  };
  std::vector<DirectoryEntry> entries;
  // The {} is an empty events callback, which FindFiles must accept without calling it.
  EXPECT_EQ(FindFiles("x", "MAP", entries, {}, refuses), 0);
  EXPECT_TRUE(entries.empty());
}

// A path that already ends in a separator is left alone, and an empty path becomes the separator
// by itself. Outside Windows a backslash at the end counts as one too, so "C:\" stays unchanged
// there.
TEST(FindFilesTest, ListingDirectoryAddsOneSeparator) {
  const struct {
    const char* path;
    const char* listed;
  } rows[] = {
#ifdef _WIN32
      {"", "\\"},
      {"C:\\", "C:\\"},
      {"D:\\karten", "D:\\karten\\"},
      {"D:\\karten\\", "D:\\karten\\"},
#else
      {"", "/"},
      {"/", "/"},
      {"/home/k/karten", "/home/k/karten/"},
      {"/home/k/karten/", "/home/k/karten/"},
      {"/home/k/karten\\", "/home/k/karten\\"},
      {"C:\\", "C:\\"},
#endif
  };
  for (const auto& row : rows) EXPECT_EQ(ListingDirectory(row.path), row.listed) << row.path;
}

// Blanks around the pattern go, and so does a leading "*."; the rest is kept whole, further dots
// included: "*.tar.gz" gives "TAR.GZ". Without the star nothing is cut off, so "x.map" gives
// "X.MAP".
TEST(SuffixFromPatternTest, UpperCasesTrimsAndTakesThePartAfterTheFirstDot) {
  const struct {
    const char* pattern;
    const char* suffix;
  } rows[] = {
      {"*.map", "MAP"},
      {"*.lang", "LANG"},
      {"  *.Map  ", "MAP"},
      {"*.tar.gz", "TAR.GZ"},
      {"map", "MAP"},
      {"x.map", "X.MAP"},
      {"", ""},
      {"   ", ""},
  };
  for (const auto& row : rows) EXPECT_EQ(SuffixFromPattern(row.pattern), row.suffix) << row.pattern;
}

#ifndef _WIN32
// The entries are compared unsorted here, because the order itself is under test. "A.map" and
// "a.map" are equal once upper-cased and must still come out the same way each time; "a2.map"
// follows them because "." sorts before "2".
TEST(FindFilesPosixTest, SortsByUpperCasedNamesStablyFromRunToRun) {
  TempDir dir;
  for (const char* name : {"b.map", "A.map", "a.map", "_x.map", "c.MAP", "a2.map", "Z.map"}) {
    dir.File(name);
  }
  const std::string prefix = dir.text() + "/";
  // "_" lies between the upper- and the lower-case letters: after upper-casing it sorts last.
  const std::vector<DirectoryEntry> expected{prefix + "A.map", prefix + "a.map", prefix + "a2.map",
                                             prefix + "b.map", prefix + "c.MAP", prefix + "Z.map",
                                             prefix + "_x.map"};
  for (int run = 0; run < 2; ++run) {
    // A new list for each run, as FindFiles appends to what it is given.
    std::vector<DirectoryEntry> entries;
    FindFiles(dir.text(), "MAP", entries);
    EXPECT_EQ(entries, expected) << "run " << run;
  }
}

// What a filter leaves out is neither sorted nor passed on; the kept stand as in the whole list.
TEST(FindFilesPosixTest, FilteredEnumerationKeepsTheOrderOfTheWholeListing) {
  TempDir dir;
  for (const char* name : {"b.map", "B.txt", "a.map", "A.tga", "c.map", "C", "_x.map", "Z.bsp"})
    dir.File(name);
  dir.Folder("d");
  std::vector<std::string> all;
  std::vector<std::string> kept;
  ASSERT_TRUE(EnumerateDirectory(dir.text() + "/", [&](const RawEntry& e) { all.push_back(e.name); }));
  // The filter sees each name together with whether it is a directory, and lets directories pass
  // under any name.
  ASSERT_TRUE(EnumerateDirectory(
      dir.text() + "/", [&](const RawEntry& e) { kept.push_back(e.name); },
      [](std::string_view name, bool isDirectory) { return isDirectory || name.ends_with(".map"); }));
  // Applies the same rule to the full listing afterwards. The dot entries and "d" are spared by
  // name, since only the names were collected and no longer say what is a directory.
  std::erase_if(all, [](const std::string& name) {
    return name != "." && name != ".." && name != "d" && !name.ends_with(".map");
  });
  EXPECT_EQ(kept, all);
  // Makes sure that the folder really came through; two listings that both lacked it would be
  // equal as well.
  EXPECT_EQ(std::count(kept.begin(), kept.end(), "d"), 1);
}

TEST(FindFilesPosixTest, LinkToADirectoryIsADirectoryAndADanglingLinkAFile) {
  TempDir dir;
  const auto target = dir.Folder("target");
  std::filesystem::create_directory_symlink(target, dir.path() / "linked.map");
  // The target does not exist, so the link cannot be followed and is treated as a file. It is
  // listed only because its own name ends in the suffix.
  std::filesystem::create_symlink(dir.path() / "gone", dir.path() / "dangling.map");

  std::vector<DirectoryEntry> entries;
  FindFiles(dir.text(), "MAP", entries);

  const std::string prefix = dir.text() + "/";
  EXPECT_EQ(entries,
            (std::vector<DirectoryEntry>{prefix + "dangling.map", ">>" + prefix + "linked.map",
                                         ">>" + prefix + "target"}));
}

TEST(FindFilesPosixTest, BackslashAtTheEndCountsAsTheSeparator) {
  TempDir dir;
  dir.File("a.map");
  std::vector<DirectoryEntry> entries;
  EXPECT_EQ(FindFiles(dir.text() + "\\", "MAP", entries), 1);
  // The folder's name has no backslash, yet its file is found, so the backslash is read as a
  // separator when the folder is opened. The entry keeps it as given.
  EXPECT_EQ(entries, std::vector<DirectoryEntry>{dir.text() + "\\a.map"});
}

TEST(FindFilesPosixTest, UnreadableDirectoryGivesNothing) {
  // Access rights do not stop root, so the check would prove nothing. The test starts itself again
  // as an unprivileged user, and that run takes the path below.
  if (test::RunsAsRoot()) {  // root reads every directory: the same test as nobody
    const test::UnprivilegedRun run = test::RunThisTestAsNobody(
        {"--gtest_filter=FindFilesPosixTest.UnreadableDirectoryGivesNothing"});
    EXPECT_EQ(run.exitCode, 0) << run.output;
    // The exit code is not enough: a filter that matches no test also ends with 0, so the output
    // must say that one test passed.
    EXPECT_NE(run.output.find("[  PASSED  ] 1 test"), std::string::npos) << run.output;
    return;
  }
  TempDir dir;
  const auto locked = dir.Folder("locked");
  // Written before the rights are taken away; afterwards the file could not be created.
  dir.File("locked/a.map");
  std::filesystem::permissions(locked, std::filesystem::perms::none);
  std::vector<DirectoryEntry> entries;
  EXPECT_EQ(FindFiles(PathToUtf8(locked), "MAP", entries), 0);
  // The rights are given back before the TempDir goes, or it could not remove the content. The
  // check above is an EXPECT, so this line is reached even when it fails.
  std::filesystem::permissions(locked, std::filesystem::perms::owner_all);
  EXPECT_TRUE(entries.empty());
}
#endif

}  // namespace
}  // namespace quarzel::paths
