/*
 * Checks the caption table for consistency and then checks the shipped language files against it.
 * Writing through each row's place shows which window's captions it reaches and whether two rows
 * collide. The file tests read values with ReadIniValue from the folder QUARZEL_SHIPPED_LANG
 * names, so they cover the reader as well as the texts.
 */
#include "localisation/CaptionTable.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include "localisation/IniFile.h"

namespace quarzel::localisation {
namespace {

// Each row writes a place of its own, in the captions of the window its section names.
TEST(CaptionTable, EachCaptionIsSetOnceFromItsOwnSection) {
  Captions all;
  for (std::size_t i = 0; i < kCaptionTable.size(); ++i) {
    const CaptionRow& row = kCaptionTable[i];
    // A fresh set for each row, so that any difference from the default-constructed captions comes
    // from this row alone.
    Captions one;
    row.place(one) = "set";
    const bool inForm1 = !(one.form1 == Form1Captions{});
    const bool inForm2 = !(one.form2 == Form2Captions{});
    const bool inForm3 = !(one.form3 == Form3Captions{});
    EXPECT_EQ(inForm1, row.section == "Form1") << row.key;
    EXPECT_EQ(inForm2, row.section == "Form2") << row.key;
    EXPECT_EQ(inForm3, row.section == "Form3") << row.key;
    row.place(all) = std::to_string(i);
    // The main window's title is not the language's.
    EXPECT_FALSE(row.section == "Form1" && row.key == "caption");
  }
  // Reading back has to wait until all rows have written. If rows 3 and 7 shared a place, it would
  // now hold "7" and the check of row 3 would fail.
  for (std::size_t i = 0; i < kCaptionTable.size(); ++i)
    EXPECT_EQ(kCaptionTable[i].place(all), std::to_string(i))
        << kCaptionTable[i].key << " shares its place with a later row";
}

// Every key of the table in both shipped files.
class ShippedLanguageFile : public testing::TestWithParam<const char*> {};

TEST_P(ShippedLanguageFile, HoldsEveryKey) {
  const auto file = std::filesystem::path(QUARZEL_SHIPPED_LANG) / GetParam();
  ASSERT_TRUE(std::filesystem::is_regular_file(file)) << file;
  for (const CaptionRow& row : kCaptionTable) {
    // The fallback is a text no caption would have, which tells a missing key from one that is
    // present but empty.
    const std::string value = ReadIniValue(row.section, row.key, "\x01missing", file);
    EXPECT_NE(value, "\x01missing") << row.section << "/" << row.key << " in " << GetParam();
    EXPECT_FALSE(value.empty()) << row.section << "/" << row.key << " in " << GetParam();
  }
}

// The shipped English mends the designer's where it read poorly; the program's own defaults
// stay as they always were.
TEST(ShippedLanguageFile, EnglishIsGoodEnglish) {
  const auto file = std::filesystem::path(QUARZEL_SHIPPED_LANG) / "English.lang";
  const struct {
    const char* section;
    const char* key;
    const char* shipped;
  } rows[] = {
      {"Form1", "AASHBT", "Expansion: AA/SH/BT"},
      {"Form1", "moreopt", "More settings"},
      {"Form1", "f4a", "Free-for-All/Team DM/Round Based"},
      {"Form1", "source", "Directories"},
      {"Form3", "caption", "Choose language"},
  };
  for (const auto& row : rows) {
    EXPECT_EQ(ReadIniValue(row.section, row.key, "", file), row.shipped) << row.key;
    // Looks up the built-in default of the same key, which must still differ from the shipped
    // wording. Several rows may share a key, so the search goes on after a match.
    for (const CaptionRow& caption : kCaptionTable) {
      if (caption.section == row.section && caption.key == row.key) {
        EXPECT_NE(caption.defaultText, row.shipped) << "the default of " << row.key << " changed";
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Files, ShippedLanguageFile,
                         testing::Values("English.lang", "Deutsch.lang"));

// Compares words with letters outside ASCII. In UTF-8 each such letter takes two bytes, so reading
// the file in a single-byte encoding would garble them.
TEST(ShippedLanguageFile, GermanIsReadAsUtf8) {
  const auto file = std::filesystem::path(QUARZEL_SHIPPED_LANG) / "Deutsch.lang";
  EXPECT_EQ(ReadIniValue("Form1", "cls", "", file), "Schlie\u00dfen");
  EXPECT_EQ(ReadIniValue("Form2", "cmd4", "", file), "S\u00e4ubern");
  EXPECT_EQ(ReadIniValue("Form3", "caption", "", file), "Sprache w\u00e4hlen");
}

}  // namespace
}  // namespace quarzel::localisation
