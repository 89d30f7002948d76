/*
 * Puts language files in several spellings into a temporary lang/ folder, asks LanguageFilePath
 * for a language by name, and reads a key through the path that comes back. Each file holds a text
 * that identifies it, so the value shows which file was chosen, and the default shows that none
 * was.
 */
#include "localisation/LanguageFile.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "TempDir.h"
#include "common/Text.h"
#include "localisation/IniFile.h"

namespace quarzel::localisation {
namespace {

struct FileCase {
  const char* name;
  std::vector<std::string> files;  // in lang/, each holding [Form1] file=<its own name>
  std::vector<std::string> folders;
  const char* language;
  // An absent file reads as "" because the lookup below passes "" as its default.
  const char* expected;  // the file whose text is read, "" for none (defaults)
};

std::ostream& operator<<(std::ostream& os, const FileCase& c) { return os << c.name; }

class LanguageFileLookup : public testing::TestWithParam<FileCase> {};

// Judged by what a lookup through the path reads, which holds on case-blind file systems too.
TEST_P(LanguageFileLookup, FindsTheFileIgnoringCase) {
  const FileCase& c = GetParam();
  quarzel::test::TempDir program;
  std::filesystem::create_directories(program.path() / "lang");
  // The file's own name is its value, so "ENGLISH.LANG" coming back proves that this file was
  // opened.
  for (const auto& f : c.files) program.Write("lang/" + f, "[Form1]\nfile=" + f);
  for (const auto& d : c.folders)
    std::filesystem::create_directories(program.path() / "lang" / PathFromUtf8(d));
  const auto path = LanguageFilePath(program.path(), c.language);
  // Holds for languages without a file too: the path still points into lang/.
  EXPECT_EQ(path.parent_path(), program.path() / "lang");
  EXPECT_EQ(ReadIniValue("Form1", "file", "", path), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Names, LanguageFileLookup,
    testing::Values(
        FileCase{"Exact", {"English.lang"}, {}, "English", "English.lang"},
        FileCase{"UpperCaseFile", {"ENGLISH.LANG"}, {}, "English", "ENGLISH.LANG"},
        FileCase{"LowerCaseEntry", {"Deutsch.lang"}, {}, "deutsch", "Deutsch.lang"},
        FileCase{"Umlaut", {"\u00dcBERSETZT.lang"}, {}, "\u00fcbersetzt", "\u00dcBERSETZT.lang"},
        FileCase{"Absent", {"Deutsch.lang"}, {}, "English", ""},
        FileCase{"FolderIsNoFile", {}, {"english.lang"}, "English", ""},
        FileCase{"OtherExtension", {"English.txt"}, {}, "English", ""}),
    [](const testing::TestParamInfo<FileCase>& info) { return std::string(info.param.name); });

#ifndef _WIN32
// Only a case-distinguishing file system can hold both spellings.
TEST(LanguageFilePath, ExactSpellingWinsThenTheFirstByName) {
  // "english" has an exact match and gets it, although ENGLISH.lang sorts before it. "eNGLISH" has
  // none, so the first name decides: "EN" comes before "En" and "en" in byte order.
  quarzel::test::TempDir program;
  program.Write("lang/english.lang", "[Form1]\nfile=lower");
  program.Write("lang/ENGLISH.lang", "[Form1]\nfile=upper");
  program.Write("lang/English.LANG", "[Form1]\nfile=mixed");
  EXPECT_EQ(ReadIniValue("Form1", "file", "", LanguageFilePath(program.path(), "english")),
            "lower");
  EXPECT_EQ(ReadIniValue("Form1", "file", "", LanguageFilePath(program.path(), "eNGLISH")),
            "upper");
}
#endif

// Even without a folder the path can go straight to ReadIniValue, which then gives its default.
TEST(LanguageFilePath, NoLangFolderGivesTheDefaults) {
  quarzel::test::TempDir program;
  EXPECT_EQ(ReadIniValue("Form1", "file", "File", LanguageFilePath(program.path(), "English")),
            "File");
}

}  // namespace
}  // namespace quarzel::localisation
