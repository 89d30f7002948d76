/*
 * Pins how settings are named, ordered and turned into stored text, so that a change to the table
 * behind BuildSettings cannot go unnoticed. Three suites are driven by value tables: one forms
 * names from a kind and a number, one changes a single place in a fresh Session and reads the
 * result back through StoredText, and one strips the product key from full names. Two plain tests
 * check the table as a whole and the joining of key and name. The cases share no state, so they
 * can run in any order. A row that is added, moved or renamed has to be matched in the expected
 * values here.
 */
#include "settings/BuildSettings.h"

#include <gtest/gtest.h>

#include <ostream>
#include <set>
#include <string>

#include "common/CheckValue.h"

namespace quarzel::settings {
namespace {

// One expected result of ValueName: the kind picks the pattern and the number fills it in where
// the pattern has a place for it.
struct NameCase {
  SettingKind kind;
  int number;
  std::string expected;
};

// googletest finds this operator through the namespace of NameCase and uses it to show the
// parameter of a failed case; without it the report would fall back to a dump of the object's
// bytes.
std::ostream& operator<<(std::ostream& out, const NameCase& c) {
  return out << "number " << c.number << " -> \"" << c.expected << '"';
}

class ValueNameTest : public testing::TestWithParam<NameCase> {};

TEST_P(ValueNameTest, FormsTheStoredName) {
  EXPECT_EQ(ValueName(GetParam().kind, GetParam().number), GetParam().expected);
}

// Switch names have a blank before the number and no zero padding (9 gives "stupid 9"), while own
// command lines and expansions have no blank (14 gives "stupid14"). The language ignores its
// number: 32 gives plain "lang".
INSTANTIATE_TEST_SUITE_P(Names, ValueNameTest,
                         testing::Values(NameCase{SettingKind::Switch, 0, "stupid 0"},
                                         NameCase{SettingKind::Switch, 9, "stupid 9"},
                                         NameCase{SettingKind::Switch, 13, "stupid 13"},
                                         NameCase{SettingKind::OwnCommandLine, 14, "stupid14"},
                                         NameCase{SettingKind::Expansion, 31, "stupid31"},
                                         NameCase{SettingKind::Language, 32, "lang"}));

// The first and last row of every block: a shifted block or a swapped pair shows here. Each
// row is told apart by its place in the session: `mark` sets that place alone to a value no
// other row's default gives, which the row must then write as `marked`.
struct RowCase {
  int index;
  // A plain function pointer, so the lambdas in the cases below must not capture anything.
  void (*mark)(Session&);
  std::string marked;
  std::string valueName;
  TextForm textForm;
  // The default as the table spells it, which can differ from what StoredText writes: row 31 has
  // the default "1" but is written as "True" once its expansion is chosen.
  std::string defaultText;
};

std::ostream& operator<<(std::ostream& out, const RowCase& c) {
  return out << "row " << c.index << " " << c.valueName;
}

class TableRowTest : public testing::TestWithParam<RowCase> {};

TEST_P(TableRowTest, HoldsItsPlaceNameAndDefault) {
  const RowCase& expected = GetParam();
  const SettingRow& row = BuildSettings()[expected.index];
  Session session;
  expected.mark(session);
  EXPECT_EQ(StoredText(session, row), expected.marked);
  // No other row reaches that place.
  for (const SettingRow& other : BuildSettings()) {
    // Rows of the same kind are left out because option rows share one place: choosing the game
    // type of row 26 also affects what row 27 writes. A mix-up within one kind therefore has to
    // show in the marked text above.
    if (&other == &row || other.kind == row.kind) continue;
    // An untouched Session supplies the expected text, so the other rows' defaults need not be
    // repeated here.
    EXPECT_EQ(StoredText(session, other), StoredText(Session{}, other)) << other.valueName;
  }
  EXPECT_EQ(row.valueName, expected.valueName);
  EXPECT_EQ(row.textForm, expected.textForm);
  EXPECT_EQ(row.defaultText, expected.defaultText);
}

using enum TextForm;
using quarzel::CheckValue;

// Each mark has to differ from the row's default: check boxes that start at "0" are set to Grey
// ("2") or Ticked ("1"), those that start at "1" to Unticked ("0"). Row 27 starts as "True", so
// clearing the game type is what shows, as "False". Row 43 takes a negative number, and row 40
// expects its quotation marks to come through unchanged.
INSTANTIATE_TEST_SUITE_P(
    Blocks, TableRowTest,
    testing::Values(
        RowCase{0, [](Session& s) { s.bspSwitches[0] = CheckValue::Grey; }, "2", "stupid 0",
                CheckState, "0"},
        RowCase{5, [](Session& s) { s.bspSwitches[5] = CheckValue::Grey; }, "2", "stupid 5",
                CheckState, "0"},
        RowCase{6, [](Session& s) { s.visSwitches[0] = CheckValue::Grey; }, "2", "stupid 6",
                CheckState, "0"},
        RowCase{7, [](Session& s) { s.visSwitches[1] = CheckValue::Grey; }, "2", "stupid 7",
                CheckState, "0"},
        RowCase{8, [](Session& s) { s.lightSwitches[0] = CheckValue::Grey; }, "2", "stupid 8",
                CheckState, "0"},
        RowCase{13, [](Session& s) { s.lightSwitches[5] = CheckValue::Grey; }, "2", "stupid 13",
                CheckState, "0"},
        RowCase{14, [](Session& s) { s.bspOwnText = "x"; }, "x", "stupid14", Text, ""},
        RowCase{16, [](Session& s) { s.lightOwnText = "x"; }, "x", "stupid16", Text, ""},
        RowCase{17, [](Session& s) { s.toolsDir = "x"; }, "x", "stupid17", Text, ""},
        RowCase{18, [](Session& s) { s.gameDir = "x"; }, "x", "stupid18", Text, ""},
        RowCase{19, [](Session& s) { s.mapSourceDir = "x"; }, "x", "stupid19", Text, ""},
        RowCase{20, [](Session& s) { s.pauseAfterBsp = CheckValue::Grey; }, "2", "stupid20",
                CheckState, "0"},
        RowCase{25, [](Session& s) { s.launchGame = CheckValue::Grey; }, "2", "stupid25",
                CheckState, "0"},
        RowCase{26, [](Session& s) { s.gameType = GameType::SinglePlayer; }, "True", "stupid26",
                OptionFlag, "False"},
        RowCase{27, [](Session& s) { s.gameType.reset(); }, "False", "stupid27", OptionFlag,
                "True"},
        RowCase{28, [](Session& s) { s.gameType = GameType::Objective; }, "True", "stupid28",
                OptionFlag, "False"},
        RowCase{29, [](Session& s) { s.expansion.reset(); }, "False", "stupid29", OptionFlag, "0"},
        RowCase{30, [](Session& s) { s.expansion = Expansion::Spearhead; }, "True", "stupid30",
                OptionFlag, "0"},
        RowCase{31, [](Session& s) { s.expansion = Expansion::Breakthrough; }, "True", "stupid31",
                OptionFlag, "1"},
        RowCase{32, [](Session& s) { s.language = "7"; }, "7", "lang", LanguageIndex, "0"},
        RowCase{33, [](Session& s) { s.wineProgram = "x"; }, "x", "wine", Text, ""},
        RowCase{34, [](Session& s) { s.winePrefix = "x"; }, "x", "wineprefix", Text, ""},
        RowCase{35, [](Session& s) { s.ownConsole = CheckValue::Ticked; }, "1", "console",
                CheckState, "0"},
        RowCase{36, [](Session& s) { s.outputShown = CheckValue::Unticked; }, "0", "output",
                CheckState, "1"},
        RowCase{37, [](Session& s) { s.outputHeight = 240; }, "240", "outputheight", Pixels, "0"},
        RowCase{38, [](Session& s) { s.liveOutput = CheckValue::Ticked; }, "1", "liveoutput",
                CheckState, "0"},
        RowCase{39, [](Session& s) { s.lowPriority = CheckValue::Unticked; }, "0", "lowpriority",
                CheckState, "1"},
        RowCase{40, [](Session& s) { s.activeProfile = "Mein \"Profil\""; }, "Mein \"Profil\"",
                "profile", Text, ""},
        RowCase{41, [](Session& s) { s.buildOnSave = CheckValue::Ticked; }, "1", "buildonsave",
                CheckState, "0"},
        RowCase{42, [](Session& s) { s.queueStop = CheckValue::Ticked; }, "1", "queuestop",
                CheckState, "0"},
        RowCase{43, [](Session& s) { s.windowX = -1280; }, "-1280", "windowx", Coordinate, "0"},
        RowCase{44, [](Session& s) { s.windowY = 31; }, "31", "windowy", Coordinate, "0"},
        RowCase{45, [](Session& s) { s.windowWidth = 900; }, "900", "windoww", Pixels, "0"},
        RowCase{46, [](Session& s) { s.windowHeight = 700; }, "700", "windowh", Pixels, "0"},
        RowCase{47, [](Session& s) { s.notifyAtEnd = CheckValue::Unticked; }, "0", "notify",
                CheckState, "1"},
        RowCase{48, [](Session& s) { s.soundAtEnd = CheckValue::Unticked; }, "0", "notifysound",
                CheckState, "1"}));

TEST(BuildSettingsTable, NamesEveryValueOnceInStoreOrder) {
  // Asserted rather than expected, because the loop below indexes 49 rows and must not run past a
  // shorter table.
  ASSERT_EQ(BuildSettings().size(), 49u);
  std::set<std::string> names;
  for (int i = 0; i < 49; ++i) {
    // A row's number equals its position, so inserting a row in the middle shifts the number of
    // every row after it.
    EXPECT_EQ(BuildSettings()[i].number, i);
    // insert reports false in second for a name already in the set, so two rows sharing one stored
    // name fail here.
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

// After the exact key prefix there must be a name that is not empty and holds neither a backslash
// nor a slash: "sub\lang" would lie in a subkey and "a/b" is refused too. Another product, another
// root key or a bare "lang" gives an empty result as well.
INSTANTIATE_TEST_SUITE_P(
    Keys, ValueNameOfTest,
    testing::Values(FullNameCase{"HKCU\\SOFTWARE\\Quarzel\\stupid 0", "stupid 0"},
                    FullNameCase{"HKCU\\SOFTWARE\\Quarzel\\lang", "lang"},
                    FullNameCase{"HKCU\\SOFTWARE\\Quarzel\\", ""},
                    FullNameCase{"HKCU\\SOFTWARE\\Quarzel\\sub\\lang", ""},
                    FullNameCase{"HKCU\\SOFTWARE\\Quarzel\\a/b", ""},
                    FullNameCase{"HKCU\\SOFTWARE\\Other\\lang", ""},
                    FullNameCase{"HKLM\\SOFTWARE\\Quarzel\\lang", ""}, FullNameCase{"lang", ""}));

// The opposite direction of ValueNameOf; the blank inside "stupid 13" has to survive the joining.
TEST(FullValueName, PrefixesTheProductKey) {
  EXPECT_EQ(FullValueName("stupid 13"), "HKCU\\SOFTWARE\\Quarzel\\stupid 13");
}

}  // namespace
}  // namespace quarzel::settings
