/*
 * Builds a program folder with a lang/ subfolder in a temporary place, lets DiscoverLanguages list
 * it with a stored choice, and checks the names, the selected position, the error and the notices
 * together. The table covers stored choices of every shape and odd file names; the plain tests add
 * a name that is no text and a path with blanks and capitals. Apart from the disk,
 * FirstStartLanguage is checked for picking a position from a list of names and a locale, and
 * Error1Message for its full text.
 */
#include "localisation/LanguageDiscovery.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "TempDir.h"
#include "common/Text.h"

namespace quarzel::localisation {
namespace {

using Names = std::vector<std::string>;

// One folder layout with a stored choice, and the whole result expected from it.
struct DiscoveryCase {
  const char* name;
  // With false, files and folders must be empty too: making a subfolder creates lang/ on the way,
  // and the case would no longer lack it.
  bool langFolder;
  Names files;    // created in lang/
  Names folders;  // subfolders of lang/
  // Text and not a number, so that "abc", "", " 1" and values beyond int can be cases.
  const char* storedChoice;
  Names expectedNames;
  // Position in expectedNames from 0, or -1 for no selection. Files left out take no position:
  // with "LANG" between "Deutsch" and "zz", the stored "1" means "zz".
  int expectedSelected;
  // Only whether an error came back is compared, not its text. A stored "2" for two files is a
  // notice and no error, while "abc" is an error.
  bool expectedError1;
  const char* expectedNotice = "";  // key of the one notice, "" for none
};

std::ostream& operator<<(std::ostream& os, const DiscoveryCase& c) { return os << c.name; }

// The table runs under the suite name Cases/Discovery. The plain tests below use the bare name
// Discovery, so the two kinds do not clash over their fixture class.
class Discovery : public testing::TestWithParam<DiscoveryCase> {};

TEST_P(Discovery, ListsNamesAndRestoresTheChoice) {
  const DiscoveryCase& c = GetParam();
  quarzel::test::TempDir program;
  // Made even when no files follow, since an empty lang/ and a missing one are different cases:
  // with nothing stored ("-1"), the empty folder gives no error.
  if (c.langFolder) std::filesystem::create_directory(program.path() / "lang");
  for (const auto& f : c.files) program.Write("lang/" + f, "[Form1]\n");
  for (const auto& d : c.folders) {
    std::filesystem::create_directories(program.path() / "lang" / PathFromUtf8(d));
  }
  const LanguageList list = DiscoverLanguages(program.path(), c.storedChoice);
  EXPECT_EQ(list.names, c.expectedNames);
  EXPECT_EQ(list.selected, c.expectedSelected);
  EXPECT_EQ(list.error.has_value(), c.expectedError1);
  std::string notices;
  // The keys are joined without a separator, so a second, unexpected notice changes the string and
  // fails the comparison just as a missing one does.
  for (const Message& notice : list.notices) notices += notice.key;
  EXPECT_EQ(notices, c.expectedNotice);
}

// Written in the order the list is expected to have, though that order comes from sorting and not
// from the order of creation.
const Names kTwo = {"Deutsch.lang", "English.lang"};

// Listing order is the names compared after upper-casing, so "Deutsch" comes first.
INSTANTIATE_TEST_SUITE_P(
    Cases, Discovery,
    testing::Values(
        DiscoveryCase{
            "FirstRunTakesTheFirst", true, kTwo, {}, "0", {"Deutsch", "English"}, 0, false},
        DiscoveryCase{"StoredPosition", true, kTwo, {}, "1", {"Deutsch", "English"}, 1, false},
        DiscoveryCase{"StoredMinusOne", true, kTwo, {}, "-1", {"Deutsch", "English"}, -1, false},
        // The folder is not to blame: a notice of its own instead of error 1.
        DiscoveryCase{"PastTheEnd",
                      true,
                      kTwo,
                      {},
                      "2",
                      {"Deutsch", "English"},
                      -1,
                      false,
                      "languageChoiceNotListed"},
        DiscoveryCase{"BelowMinusOne",
                      true,
                      kTwo,
                      {},
                      "-2",
                      {"Deutsch", "English"},
                      -1,
                      false,
                      "languageChoiceNotListed"},
        DiscoveryCase{"NotANumber", true, kTwo, {}, "abc", {"Deutsch", "English"}, -1, true},
        DiscoveryCase{"EmptyText", true, kTwo, {}, "", {"Deutsch", "English"}, -1, true},
        DiscoveryCase{"Blank", true, kTwo, {}, " 1", {"Deutsch", "English"}, -1, true},
        DiscoveryCase{"Fraction", true, kTwo, {}, "1.0", {"Deutsch", "English"}, -1, true},
        // Whole numbers past the int range are positions past the list's end as well.
        DiscoveryCase{"JustPastIntRange",
                      true,
                      kTwo,
                      {},
                      "2147483648",
                      {"Deutsch", "English"},
                      -1,
                      false,
                      "languageChoiceNotListed"},
        DiscoveryCase{"FarBelowIntRange",
                      true,
                      kTwo,
                      {},
                      "-99999999999",
                      {"Deutsch", "English"},
                      -1,
                      false,
                      "languageChoiceNotListed"},
        DiscoveryCase{"PastIntRangeNoFiles", true, {}, {}, "2147483648", {}, -1, true},
        DiscoveryCase{"PlusSign", true, kTwo, {}, "+1", {"Deutsch", "English"}, 1, false},
        DiscoveryCase{"NoFolder", false, {}, {}, "0", {}, -1, true},
        DiscoveryCase{"NoFiles", true, {"readme.txt"}, {}, "0", {}, -1, true},
        DiscoveryCase{"NoFilesNothingStored", true, {}, {}, "-1", {}, -1, false},
        DiscoveryCase{"OneFile", true, {"English.lang"}, {}, "0", {"English"}, 0, false},
        DiscoveryCase{"NamesKeepTheirCase",
                      true,
                      {"Deutsch.lang", "ENGLISH.LANG", "fxlang"},
                      {},
                      "2",
                      {"Deutsch", "ENGLISH", "f"},
                      2,
                      false},
        // Left out: the languages after it are still listed and the choice restored.
        DiscoveryCase{"FileNamedLang",
                      true,
                      {"Deutsch.lang", "LANG", "zz.lang"},
                      {},
                      "1",
                      {"Deutsch", "zz"},
                      1,
                      false,
                      "languageFileWithoutName"},
        DiscoveryCase{
            "OnlyAFileNamedLang", true, {"lang"}, {}, "0", {}, -1, true, "languageFileWithoutName"},
        DiscoveryCase{"SubfolderGivesNoEntry",
                      true,
                      {"English.lang"},
                      {"x.lang"},
                      "0",
                      {"English"},
                      0,
                      false},
        DiscoveryCase{"HiddenFileCounts",
                      true,
                      {".hidden.lang", "English.lang"},
                      {},
                      "1",
                      {".hidden", "English"},
                      1,
                      false},
        DiscoveryCase{"FiveCharactersLeaveEmpty", true, {"\u00e9lang"}, {}, "0", {""}, 0, false}),
    [](const testing::TestParamInfo<DiscoveryCase>& info) { return std::string(info.param.name); });

#ifndef _WIN32
// A name that is no text could be neither shown nor found again: left out, and said, with the
// bytes that are no text shown as replacement characters.
TEST(Discovery, NameThatIsNoTextIsLeftOutWithANotice) {
  quarzel::test::TempDir program;
  for (const char* file : {"Deutsch.lang", "\xff\xfeX.lang", "English.lang"})
    program.Write(std::string("lang/") + file, "[Form1]\n");
  // The "1" counts among the names that are listed, so the name left out must not shift it away
  // from "English".
  const LanguageList list = DiscoverLanguages(program.path(), "1");
  // The extra parentheses are needed: the preprocessor would take the comma inside the braces for
  // one between macro arguments.
  EXPECT_EQ(list.names, (Names{"Deutsch", "English"}));
  EXPECT_EQ(list.selected, 1);
  // ASSERT and not EXPECT, because the next lines index the first notice and must not run when
  // there is none.
  ASSERT_EQ(list.notices.size(), 1u);
  EXPECT_EQ(list.notices[0].key, "languageFileNameNotText");
  // Each of the two bad bytes gives one replacement character, and the file name keeps its ending
  // here, unlike the listed names.
  EXPECT_EQ(list.notices[0].args.at(0), "\uFFFD\uFFFDX.lang");
}
#endif

// The capitals and the blank are in the folders above lang/, which itself stays in lower case. The
// path must be used as given, since a case-distinguishing file system would not find a lowered
// one.
TEST(Discovery, FolderWithCapitalsIsFound) {
  quarzel::test::TempDir root;
  root.Write("Program Files/Quarzel/lang/English.lang", "[Form1]\n");
  const LanguageList list = DiscoverLanguages(root.path() / "Program Files" / "Quarzel", "0");
  EXPECT_EQ(list.names, Names{"English"});
  EXPECT_FALSE(list.error);
}

// The position refers to the names in the order passed in, which need not be sorted: "de" with
// English first gives 1. An empty list gives 0 as well, so 0 does not promise that there is an
// entry to read.
TEST(Discovery, FirstStartTakesTheLanguageOfTheLocale) {
  const struct {
    const char* locale;
    Names names;
    int position;
  } rows[] = {
      {"de_DE", {"Deutsch", "English"}, 0},
      {"de_CH.UTF-8", {"Deutsch", "English"}, 0},
      {"de", {"English", "Deutsch"}, 1},
      {"en_US", {"Deutsch", "English"}, 1},
      {"fr_FR", {"Deutsch", "English"}, 1},  // no French: English
      {"C", {"Deutsch", "English"}, 1},
      {"", {"Deutsch", "English"}, 1},
      {"de_DE", {"DEUTSCH", "english"}, 0},  // names in any letter case
      {"en_GB", {"Deutsch", "Polski"}, 0},   // no English either: the first, as before
      {"de_DE", {}, 0},
  };
  for (const auto& row : rows)
    EXPECT_EQ(FirstStartLanguage(row.names, row.locale), row.position) << row.locale;
}

// It sends the user to a file they have (no address that takes no mail).
TEST(Discovery, Error1SaysWhereToReadHowToReport) {
  // The text is compared whole, so any change of wording has to be made here too.
  // QUARZEL_REPORT_FILE must be a string literal, as it is joined to its neighbours at compile
  // time.
  EXPECT_EQ(Error1Message().Text(),
            "errorcode: 1 You have an error in the function 'langy' pls check if ur Folder "
            "'lang' is in the same directory as Quarzel.exe and that there are min. 2 files in "
            "it. pls send errcode to the Quarzel developers: the file " QUARZEL_REPORT_FILE
            " that came with Quarzel says how.");
}

}  // namespace
}  // namespace quarzel::localisation
