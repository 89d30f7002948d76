/*
 * Checks the path from a Message to the sentence a user reads. SayMessage looks the key up in the
 * [Messages] section of a language text, falls back to the English in the message, and fills in
 * control captions and arguments; SayMessageFromFile does the same from a path. The last tests
 * read the shipped language files with a small parser of their own, MessagesOf, and compare their
 * keys and placeholders with each other and with the caption table.
 */
#include "localisation/MessageText.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <regex>
#include <set>
#include <string>

#include "TempDir.h"
#include "localisation/CaptionTable.h"
#include "localisation/IniFile.h"

namespace quarzel::localisation {
namespace {

const Message kNoMap{"nomap", "No map is selected.", {}};
// The argument holds backslashes and stands inside quotes in the text, so the cases show that it
// is filled in unaltered.
const Message kNotFound{"nomapfile", "The map \"%1\" was not found.", {"C:\\maps\\a.map"}};

struct SayCase {
  const char* name;
  std::string file;  // text of the language file
  Message message;
  std::string said;
};

class Say : public testing::TestWithParam<SayCase> {};

// The file's text is passed in directly, so no case touches the disk.
TEST_P(Say, FindsTheKeyOrFallsBackToEnglish) {
  const SayCase& c = GetParam();
  EXPECT_EQ(SayMessage(c.message, c.file), c.said);
}

// Longer than the 254 characters at which ReadIniValue cuts a value; a message must come through
// whole.
const std::string kLong(400, 'x');

// Captions are tidied before use: a run of blanks shrinks to one and a final colon goes. For
// "%{key:text}" the file's caption comes first, and for a key nobody knows the text after the
// colon is used. An argument that looks like "%{chg}" stays as it is while the real one beside it
// becomes "Change". A placeholder without an argument, like "%2" with one argument, stays visible.
INSTANTIATE_TEST_SUITE_P(
    Table, Say,
    testing::Values(
        SayCase{"Translated", "[Messages]\nnomap=Keine Karte.\n", kNoMap, "Keine Karte."},
        SayCase{"ArgsFilledNeverTranslated", "[Messages]\nnomapfile=Karte \"%1\" fehlt.\n",
                kNotFound, "Karte \"C:\\maps\\a.map\" fehlt."},
        SayCase{"LineBreaks", "[Messages]\nnomap=Keine Karte.\\nBitte w\xC3\xA4hlen.\n", kNoMap,
                "Keine Karte.\nBitte w\xC3\xA4hlen."},
        SayCase{"SectionAndKeyInAnyCase", "[messages]\nNOMAP=Keine Karte.\n", kNoMap,
                "Keine Karte."},
        SayCase{"QuotesKeepTheBlanks", "[Messages]\nnomap=\"Auswahl: \"\n", kNoMap, "Auswahl: "},
        SayCase{"MissingKey", "[Messages]\nother=x\n", kNotFound,
                "The map \"C:\\maps\\a.map\" was not found."},
        SayCase{"KeyInAnotherSection", "[Form1]\nnomap=Keine Karte.\n", kNoMap,
                "No map is selected."},
        SayCase{"EmptyValueSaysTheEnglish", "[Messages]\nnomap=\n", kNoMap, "No map is selected."},
        SayCase{"NoKeyIsNeverLookedUp", "[Messages]\n=Leer\n", Message{"", "Plain %1", {"text"}},
                "Plain text"},
        SayCase{"LongerThanACaption", "[Messages]\nnomap=" + kLong + "\n", kNoMap, kLong},
        // A control is named by the caption this language gives it, as the window shows it.
        SayCase{"CaptionOfThisLanguage",
                "[Form1]\nstartm=Starte MOH nach der   Compilierung\n[Messages]\nk='%{startm}' an\n",
                Message{"k", "'%{startm:Launch MOH after compile}' on", {}},
                "'Starte MOH nach der Compilierung' an"},
        SayCase{"CaptionWithoutItsColon", "[Form1]\nMOHAATOOL=MOHAA tools:\n",
                Message{"k", "the '%{MOHAATOOL:MOHAA-Tools}' directory", {}},
                "the 'MOHAA tools' directory"},
        // The file lacks the caption: the window shows the program's own, and so does the text.
        SayCase{"CaptionTheFileLacks", "[Messages]\nk=Kreuz bei '%{startm}'\n",
                Message{"k", "x", {}}, "Kreuz bei 'Launch MOH after compile'"},
        SayCase{"UnknownKeyKeepsItsEnglish", "", Message{"k", "'%{nosuch:Other}'", {}},
                "'Other'"},
        // A path is never read for captions.
        SayCase{"ArgsNotReadForCaptions", "[Form1]\nchg=Change\n",
                Message{"k", "%1 '%{chg:change}'", {"%{chg}"}}, "%{chg} 'Change'"},
        SayCase{"OnePlaceholderTooMany", "[Messages]\nnomap=%1 %2\n", Message{"nomap", "", {"a"}},
                "a %2"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Say, FromAFileThatIsMissingOrNoneGivesTheEnglish) {
  quarzel::test::TempDir dir;
  EXPECT_EQ(SayMessageFromFile(kNotFound, dir / "missing.lang"), kNotFound.Text());
  // An empty path means no language file is chosen, and has to behave like a missing one.
  EXPECT_EQ(SayMessageFromFile(kNotFound, {}), kNotFound.Text());
  EXPECT_EQ(SayMessageFromFile(kNotFound, dir.path()), kNotFound.Text());  // a folder
  const auto file = dir.Write("Deutsch.lang", "\xEF\xBB\xBF[Messages]\r\nnomap=Keine Karte.\r\n");
  EXPECT_EQ(SayMessageFromFile(kNoMap, file), "Keine Karte.");
}

// The shipped languages say the same messages: the same keys, each with the same placeholders.
std::map<std::string, std::set<std::string>> MessagesOf(const char* name) {
  // Binary mode keeps the bytes as they are on every platform. A file that cannot be opened gives
  // empty text and so an empty map.
  std::ifstream in(std::filesystem::path(QUARZEL_SHIPPED_LANG) / name, std::ios::binary);
  const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  std::map<std::string, std::set<std::string>> messages;
  bool inMessages = false;
  std::size_t pos = 0;
  while (pos < text.size()) {
    std::size_t end = text.find('\n', pos);
    // The last line may lack its line end.
    if (end == std::string::npos) end = text.size();
    const std::string line = text.substr(pos, end - pos);
    pos = end + 1;
    // Any line that begins with a bracket switches the state, so a section after [Messages] ends
    // the collecting.
    if (line.starts_with("[")) inMessages = line.starts_with("[Messages]");
    const std::size_t eq = line.find('=');
    if (!inMessages || eq == std::string::npos) continue;
    std::set<std::string> placeholders;
    // The placeholders, and the controls named by their captions.
    const std::regex placeholder("%[1-9]|%\\{[A-Za-z0-9_]+");
    // Only the value is searched. The match stops before a colon or brace, so "%{startm}" and
    // "%{startm:Launch}" both give "%{startm". As a set, it ignores order and repeats, which a
    // translation may change freely.
    const std::string value = line.substr(eq + 1);
    for (auto it = std::sregex_iterator(value.begin(), value.end(), placeholder);
         it != std::sregex_iterator(); ++it)
      placeholders.insert(it->str());
    messages[line.substr(0, eq)] = placeholders;
  }
  return messages;
}

TEST(ShippedMessages, BothLanguagesSayEveryMessageWithItsPlaceholders) {
  const auto english = MessagesOf("English.lang");
  const auto german = MessagesOf("Deutsch.lang");
  // Without this check two unreadable files would give two equal, empty maps and pass.
  EXPECT_FALSE(english.empty());
  EXPECT_EQ(english, german);
}

// Guards against a message that names a control the main window does not have, or spells its key
// in another letter case than the table.
TEST(ShippedMessages, NameOnlyControlsOfTheMainWindow) {
  std::set<std::string> keys;
  // The keys get the same "%{" in front and no closing brace, to match the form in which
  // MessagesOf returns them.
  for (const CaptionRow& row : kCaptionTable)
    if (row.section == "Form1") keys.insert("%{" + std::string(row.key));
  for (const char* file : {"English.lang", "Deutsch.lang"})
    for (const auto& [key, references] : MessagesOf(file))
      for (const std::string& reference : references)
        if (reference.starts_with("%{")) {
          EXPECT_TRUE(keys.contains(reference)) << file << " " << key;
        }
}

}  // namespace
}  // namespace quarzel::localisation
