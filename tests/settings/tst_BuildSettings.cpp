#include "settings/BuildSettings.h"

#include <gtest/gtest.h>

#include <ostream>
#include <set>
#include <string>

namespace quarzel::settings {
namespace {

struct NameCase {
  SettingKind kind;
  int number;
  std::string expected;
};

std::ostream& operator<<(std::ostream& out, const NameCase& c) {
  return out << "number " << c.number << " -> \"" << c.expected << '"';
}

class ValueNameTest : public testing::TestWithParam<NameCase> {};

TEST_P(ValueNameTest, FormsTheStoredName) {
  EXPECT_EQ(ValueName(GetParam().kind, GetParam().number), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Names, ValueNameTest,
                         testing::Values(NameCase{SettingKind::Switch, 0, "stupid 0"},
                                         NameCase{SettingKind::Switch, 9, "stupid 9"},
                                         NameCase{SettingKind::Switch, 13, "stupid 13"},
                                         NameCase{SettingKind::OwnCommandLine, 14, "stupid14"},
                                         NameCase{SettingKind::Expansion, 31, "stupid31"},
                                         NameCase{SettingKind::Language, 32, "lang"}));

// The first and last row of every block: a shifted block or a swapped pair shows here.
struct RowCase {
  int index;
  SettingForm form;
  std::string control;
  std::string valueName;
  TextForm textForm;
  std::string defaultText;
};

std::ostream& operator<<(std::ostream& out, const RowCase& c) {
  return out << "row " << c.index << " " << c.control;
}

class TableRowTest : public testing::TestWithParam<RowCase> {};

TEST_P(TableRowTest, HoldsItsControlNameAndDefault) {
  const RowCase& expected = GetParam();
  const SettingRow& row = BuildSettings()[expected.index];
  EXPECT_EQ(row.form, expected.form);
  EXPECT_EQ(row.control, expected.control);
  EXPECT_EQ(row.valueName, expected.valueName);
  EXPECT_EQ(row.textForm, expected.textForm);
  EXPECT_EQ(row.defaultText, expected.defaultText);
}

using enum SettingForm;
using enum TextForm;

INSTANTIATE_TEST_SUITE_P(
    Blocks, TableRowTest,
    testing::Values(RowCase{0, Form2, "Check3(0)", "stupid 0", CheckState, "0"},
                    RowCase{5, Form2, "Check3(5)", "stupid 5", CheckState, "0"},
                    RowCase{6, Form2, "Check2(0)", "stupid 6", CheckState, "0"},
                    RowCase{7, Form2, "Check2(1)", "stupid 7", CheckState, "0"},
                    RowCase{8, Form2, "Check1(0)", "stupid 8", CheckState, "0"},
                    RowCase{13, Form2, "Check1(5)", "stupid 13", CheckState, "0"},
                    RowCase{14, Form2, "Text1", "stupid14", Text, ""},
                    RowCase{16, Form2, "Text3", "stupid16", Text, ""},
                    RowCase{17, Form1, "Text7", "stupid17", Text, ""},
                    RowCase{18, Form1, "Text5", "stupid18", Text, ""},
                    RowCase{19, Form1, "Text4", "stupid19", Text, ""},
                    RowCase{20, Form1, "Check1", "stupid20", CheckState, "0"},
                    RowCase{25, Form1, "Check6", "stupid25", CheckState, "0"},
                    RowCase{26, Form1, "Option2", "stupid26", OptionFlag, "False"},
                    RowCase{27, Form1, "Option3", "stupid27", OptionFlag, "True"},
                    RowCase{28, Form1, "Option4", "stupid28", OptionFlag, "False"},
                    RowCase{29, Form1, "Option1(0)", "stupid29", OptionFlag, "0"},
                    RowCase{30, Form1, "Option1(1)", "stupid30", OptionFlag, "0"},
                    RowCase{31, Form1, "Option1(2)", "stupid31", OptionFlag, "1"},
                    RowCase{32, Form3, "List1", "lang", LanguageIndex, "0"},
                    RowCase{33, Form2, "TextWine", "wine", Text, ""},
                    RowCase{34, Form2, "TextWinePrefix", "wineprefix", Text, ""}));

TEST(BuildSettingsTable, NamesEveryValueOnceInStoreOrder) {
  ASSERT_EQ(BuildSettings().size(), 35u);
  std::set<std::string> names;
  for (int i = 0; i < 35; ++i) {
    EXPECT_EQ(BuildSettings()[i].number, i);
    EXPECT_TRUE(names.insert(BuildSettings()[i].valueName).second) << BuildSettings()[i].valueName;
  }
}

struct FullNameCase {
  std::string fullName;
  std::string valueName;  // "" when the name is not a value of the product key
};

std::ostream& operator<<(std::ostream& out, const FullNameCase& c) {
  return out << '"' << c.fullName << '"';
}

class ValueNameOfTest : public testing::TestWithParam<FullNameCase> {};

TEST_P(ValueNameOfTest, TakesOnlyValuesOfTheProductKey) {
  EXPECT_EQ(ValueNameOf(GetParam().fullName), GetParam().valueName);
}

INSTANTIATE_TEST_SUITE_P(
    Keys, ValueNameOfTest,
    testing::Values(FullNameCase{"HKCU\\SOFTWARE\\Quarzel\\stupid 0", "stupid 0"},
                    FullNameCase{"HKCU\\SOFTWARE\\Quarzel\\lang", "lang"},
                    FullNameCase{"HKCU\\SOFTWARE\\Quarzel\\", ""},
                    FullNameCase{"HKCU\\SOFTWARE\\Quarzel\\sub\\lang", ""},
                    FullNameCase{"HKCU\\SOFTWARE\\Quarzel\\a/b", ""},
                    FullNameCase{"HKCU\\SOFTWARE\\Other\\lang", ""},
                    FullNameCase{"HKLM\\SOFTWARE\\Quarzel\\lang", ""}, FullNameCase{"lang", ""}));

TEST(FullValueName, PrefixesTheProductKey) {
  EXPECT_EQ(FullValueName("stupid 13"), "HKCU\\SOFTWARE\\Quarzel\\stupid 13");
}

}  // namespace
}  // namespace quarzel::settings
