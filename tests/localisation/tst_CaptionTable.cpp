#include "localisation/CaptionTable.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include "localisation/IniFile.h"

namespace quarzel::localisation {
namespace {

TEST(CaptionTable, EachControlIsSetOnceFromItsOwnSection) {
  std::set<std::pair<std::string_view, std::string_view>> controls;
  for (const CaptionRow& row : kCaptionTable) {
    EXPECT_EQ(row.form, row.section) << row.control;
    EXPECT_TRUE(controls.emplace(row.form, row.control).second)
        << row.form << "." << row.control << " is set twice";
    // The main window's title is not the language's.
    EXPECT_FALSE(row.form == "Form1" && (row.key == "caption" || row.control.empty()));
  }
}

// Every key of the table in both shipped files.
class ShippedLanguageFile : public testing::TestWithParam<const char*> {};

TEST_P(ShippedLanguageFile, HoldsEveryKey) {
  const auto file = std::filesystem::path(QUARZEL_SHIPPED_LANG) / GetParam();
  ASSERT_TRUE(std::filesystem::is_regular_file(file)) << file;
  for (const CaptionRow& row : kCaptionTable) {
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
    for (const CaptionRow& caption : kCaptionTable) {
      if (caption.section == row.section && caption.key == row.key) {
        EXPECT_NE(caption.defaultText, row.shipped) << "the default of " << row.key << " changed";
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Files, ShippedLanguageFile,
                         testing::Values("English.lang", "Deutsch.lang"));

TEST(ShippedLanguageFile, GermanIsReadAsUtf8) {
  const auto file = std::filesystem::path(QUARZEL_SHIPPED_LANG) / "Deutsch.lang";
  EXPECT_EQ(ReadIniValue("Form1", "cls", "", file), "Schlie\u00dfen");
  EXPECT_EQ(ReadIniValue("Form2", "cmd4", "", file), "S\u00e4ubern");
  EXPECT_EQ(ReadIniValue("Form3", "caption", "", file), "Sprache w\u00e4hlen");
}

}  // namespace
}  // namespace quarzel::localisation
