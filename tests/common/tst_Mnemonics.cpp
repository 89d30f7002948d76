/*
 * Checks the keyboard marks of captions, the & before a letter. Rows of captions go through one
 * parameterised test, which compares the whole returned list with the expected one, so order and
 * length count too. A second test reads the marked letter of single captions and turns a marked
 * one back into plain text.
 */
#include "common/Mnemonics.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace quarzel {
namespace {

// marked[i] is the expected form of captions[i]. The name becomes part of the test's name, so it
// must be unique and hold only letters, digits and underscores.
struct MarkCase {
  std::string name;
  std::vector<std::string> captions;
  std::vector<std::string> marked;
};

// GoogleTest finds this through the type's namespace; without it a failure would print the row's
// raw bytes.
void PrintTo(const MarkCase& row, std::ostream* os) { *os << row.name; }

class MnemonicsTest : public testing::TestWithParam<MarkCase> {};

TEST_P(MnemonicsTest, EachCaptionItsOwnLetter) {
  // The captions go in together because they compete for letters: "&Ok" holds O, so "Open" before
  // it becomes "O&pen".
  EXPECT_EQ(WithMnemonics(GetParam().captions), GetParam().marked);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Cases, MnemonicsTest, testing::Values(
    // The main window's menus and frames as the German file names them.
    MarkCase{"german_window",
             {"&Profil:", "Datei", "Erstellen", "Sprache", "?", "Compilierungs Einstellungen",
              "BSP", "VIS", "LIGHT", "Verzeichnisse:", "erweiterte Einstellungen", "Spieltyp",
              "Karten"},
             {"&Profil:", "&Datei", "&Erstellen", "&Sprache", "&?", "&Compilierungs Einstellungen",
              "&BSP", "&VIS", "&LIGHT", "Ve&rzeichnisse:", "er&weiterte Einstellungen",
              "Sp&ieltyp", "&Karten"}},
    MarkCase{"english_window",
             {"&Profile:", "File", "Build", "Language", "?", "Compile settings", "BSP", "VIS",
              "LIGHT", "Directories", "More settings", "Game type", "Maps"},
             {"&Profile:", "&File", "&Build", "&Language", "&?", "&Compile settings", "B&SP",
              "&VIS", "L&IGHT", "&Directories", "&More settings", "&Game type", "M&aps"}},
    MarkCase{"a_mark_of_its_own_is_taken_first", {"Open", "&Ok"}, {"O&pen", "&Ok"}},
    MarkCase{"letter_case_aside", {"abc", "ABD"}, {"&abc", "A&BD"}},
    MarkCase{"plain_ampersand_is_no_mark", {"Save && go"}, {"&Save && go"}},
    MarkCase{"non_ascii_letters_skipped", {"Ändern", "Äpfel"}, {"Ä&ndern", "Ä&pfel"}},
    MarkCase{"every_letter_taken_shares_the_first", {"ab", "ba", "ab"}, {"&ab", "&ba", "&ab"}},
    MarkCase{"digits_count", {"1st", "1nd"}, {"&1st", "1&nd"}},
    MarkCase{"empty_stays_empty", {"", " "}, {"", " "}}),
    [](const testing::TestParamInfo<MarkCase>& info) { return info.param.name; });
// clang-format on

TEST(Mnemonics, MarkAndPlainText) {
  // The letter comes back in upper case; 0 means no mark, as for a doubled && or an & with nothing
  // after it.
  EXPECT_EQ(MnemonicOf("Spiel&typ"), 'T');
  EXPECT_EQ(MnemonicOf("a && b"), 0);
  EXPECT_EQ(MnemonicOf("trailing&"), 0);
  EXPECT_EQ(WithoutMnemonic("Spiel&typ && mehr"), "Spieltyp & mehr");
}

}  // namespace
}  // namespace quarzel
