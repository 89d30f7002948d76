/*
 * Runs ReadIniValue on known language files and compares the value that comes back, or the default
 * when the lookup finds nothing. One table of cases reads checked-in fixtures, for the syntax
 * rules and the encodings. A second table writes exact bytes to a temporary folder first, for line
 * ends, NULs, the length cut and damaged text. The plain tests after them take files of megabytes,
 * a file that changes between two lookups, and paths that lead to no file.
 */
#include "localisation/IniFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "TempDir.h"

namespace quarzel::localisation {
namespace {

using namespace std::string_literals;

const std::filesystem::path kFixtures = QUARZEL_LOCALISATION_FIXTURES;

std::string Repeat(std::string_view unit, std::size_t times) {
  std::string s;
  s.reserve(unit.size() * times);
  for (std::size_t i = 0; i < times; ++i) s += unit;
  return s;
}

// --- checked-in fixtures ---------------------------------------------------------------------

struct FixtureCase {
  const char* fixture;
  const char* section;
  const char* key;
  std::string expected;  // "<default>" means the default came back
};

// Googletest prints a failing case through this, found because it stands in the namespace of the
// type. The two tables below pass no name generator, so their test names end in a mere index and
// this text is what tells which lookup failed.
std::ostream& operator<<(std::ostream& os, const FixtureCase& c) {
  return os << c.fixture << " [" << c.section << "] " << c.key;
}

// Instantiated twice, as Syntax and as Encodings, so both tables go through one test body.
class FixtureLookup : public testing::TestWithParam<FixtureCase> {};

// The marker default tells a missing key from an empty one: copy, which is there without a value,
// must give "" and not "<default>".
TEST_P(FixtureLookup, GivesWhatTheRulesSay) {
  const FixtureCase& c = GetParam();
  EXPECT_EQ(ReadIniValue(c.section, c.key, "<default>", kFixtures / c.fixture), c.expected);
}

// The rows hold only together with the text of the fixtures, so change both at once. Section and
// key are matched in any letter case: "Form1" with "file" and "FORM1" with "FiLe" reach the same
// value. A pair of equal quotes comes off the value, but a lone or mixed one stays. No
// missing.lang may be put into the fixture folder, or the last row no longer tests an absent file.
INSTANTIATE_TEST_SUITE_P(
    Syntax, FixtureLookup,
    testing::Values(
        FixtureCase{"syntax.lang", "Form1", "file", "padded value"},  // case, blanks
        FixtureCase{"syntax.lang", "FORM1", "FiLe", "padded value"},
        FixtureCase{"syntax.lang", "Form1", "lan", "tabbed"},             // tabs trimmed
        FixtureCase{"syntax.lang", "Form1", "cls", "<default>"},          // only in comments
        FixtureCase{"syntax.lang", "Form1", "chlang", "first"},           // bare line ignored
        FixtureCase{"syntax.lang", "Form1", "opt", "  quoted blanks  "},  // quotes keep blanks
        FixtureCase{"syntax.lang", "Form1", "moreopt", "single"},
        FixtureCase{"syntax.lang", "Form1", "pausbsp", "\"unmatched"},
        FixtureCase{"syntax.lang", "Form1", "pausvis", "\"mixed'"},
        FixtureCase{"syntax.lang", "Form1", "pausli", "a\"b\"c"},
        FixtureCase{"syntax.lang", "Form1", "pauscom", ""},    // "" is empty
        FixtureCase{"syntax.lang", "Form1", "copy", ""},       // present but empty
        FixtureCase{"syntax.lang", "Form1", "startm", "a=b"},  // first '=' splits
        FixtureCase{"syntax.lang", "Form1", "type", "x ; not a comment"},
        FixtureCase{"syntax.lang", "Form1", "spl", "still in form1"},  // "[Form1" no header
        FixtureCase{"syntax.lang", "Form1", "obj", "<default>"},       // second section unread
        FixtureCase{"syntax.lang", "Form1", "orphan", "<default>"},    // before any section
        FixtureCase{"syntax.lang", "Form1", "caption", "<default>"},
        FixtureCase{"syntax.lang", "Form1", "cmd2", "<default>"},  // other section's key
        FixtureCase{"syntax.lang", "Form2", "cmd2", "from Form2"},
        FixtureCase{"syntax.lang", "Form3", "caption", "from Form3"},
        FixtureCase{"syntax.lang", "Form4", "caption", "<default>"},  // missing section
        FixtureCase{"missing.lang", "Form1", "file", "<default>"}));  // missing file

// Windows-1252 is the ANSI code page on POSIX and the default one of Wine and Western Windows.
INSTANTIATE_TEST_SUITE_P(
    Encodings, FixtureLookup,
    testing::Values(FixtureCase{"ansi-1252.lang", "Form1", "cls", "Schlie\u00dfen"},
                    FixtureCase{"ansi-1252.lang", "Form1", "chg", "\u00c4ndern"},
                    FixtureCase{"ansi-1252.lang", "Form1", "f4a",
                                "\u20ac \u201eFree\u201c \u0081\u008d\u008f\u0090\u009d"},
                    FixtureCase{"ansi-1252.lang", "Form2", "cmd4", "S\u00e4ubern"},
                    FixtureCase{"utf8-bom.lang", "Form1", "cls",
                                "Schlie\u00dfen"},  // BOM before '['
                    FixtureCase{"utf8-bom.lang", "Form1", "chg", "\u00c4ndern"},
                    FixtureCase{"utf8-bom.lang", "Form2", "cmd4", "S\u00e4ubern"},
                    // Notepad's "Unicode" and "Unicode big endian": UTF-16 after its mark.
                    FixtureCase{"utf16le-bom.lang", "Form1", "cls", "Schlie\u00dfen"},
                    FixtureCase{"utf16le-bom.lang", "Form1", "f4a", "\U0001F600 Karte"},
                    FixtureCase{"utf16le-bom.lang", "Form2", "cmd4", "S\u00e4ubern"},
                    FixtureCase{"utf16be-bom.lang", "Form1", "chg", "\u00c4ndern"},
                    FixtureCase{"utf16be-bom.lang", "Form1", "f4a", "\U0001F600 Karte"}));

// --- files written by the test ---------------------------------------------------------------

struct BytesCase {
  // Becomes the end of the test's name, so it must be unique in the table and made of characters
  // googletest accepts there, such as letters and digits.
  const char* name;
  // A std::string, because some cases hold NULs. Their literals need the s suffix: without it
  // "file=ab\0cd" would end at "ab" and the case would test another file.
  std::string bytes;
  const char* section;
  const char* key;
  std::string expected;
};

std::ostream& operator<<(std::ostream& os, const BytesCase& c) { return os << c.name; }

class BytesLookup : public testing::TestWithParam<BytesCase> {};

// Every case writes its x.lang into a TempDir of its own, so the shared file name does not tie the
// cases together.
TEST_P(BytesLookup, GivesWhatTheRulesSay) {
  const BytesCase& c = GetParam();
  quarzel::test::TempDir dir;
  const auto file = dir.Write("x.lang", c.bytes);
  EXPECT_EQ(ReadIniValue(c.section, c.key, "<default>", file), c.expected);
}

// 300 different-looking digits, so a cut in the wrong place shows: the first 254 are 25 full runs
// and "0123".
const std::string k300 = Repeat("0123456789", 30);
// 300 code points in 600 bytes. The expected 254 code points are 508 bytes; a cut that counted
// bytes would leave only 127 umlauts.
const std::string k300Umlauts = Repeat("\u00e4", 300);

// Some rows pin an order of steps. In CutAfterUnquoting the value has 302 characters with its
// quotes; cutting first would leave the opening quote and 253 digits, not the 254 expected. In
// OneBadByteMakesAllAnsi the bytes C3 A4 alone would be one umlaut, but the E4 in the next line
// turns the whole file to ANSI, so they read as two characters. In Utf16LoneSurrogate D83D has no
// second half, so it becomes U+FFFD and the "a" after it survives.
INSTANTIATE_TEST_SUITE_P(
    Bytes, BytesLookup,
    testing::Values(
        BytesCase{"LfLineEnds", "[Form1]\nfile=a\ncls=b\n", "Form1", "cls", "b"},
        BytesCase{"CrOnlyLineEnds", "[Form1]\rfile=a\rcls=b\r", "Form1", "cls", "b"},
        BytesCase{"MixedLineEnds", "[Form1]\r\nfile=a\rchg=c\ncls=b", "Form1", "cls", "b"},
        BytesCase{"CrLfNotTwoLines", "[Form1]\r\n\r\nfile=a\r\n", "Form1", "file", "a"},
        BytesCase{"NoFinalLineEnd", "[Form1]\nfile=last", "Form1", "file", "last"},
        BytesCase{"EmptyFile", "", "Form1", "file", "<default>"},
        BytesCase{"NulEndsItsLine", "[Form1]\nfile=ab\0cd\ncls=b\n"s, "Form1", "file", "ab"},
        BytesCase{"NulLineBeforeKey", "[Form1]\nfi\0le=x\ncls=b\n"s, "Form1", "cls", "b"},
        BytesCase{"NulInKeyHidesIt", "[Form1]\nfi\0le=x\n"s, "Form1", "fi", "<default>"},
        BytesCase{"ValueCutTo254", "[Form1]\nfile=" + k300 + "\n", "Form1", "file",
                  k300.substr(0, 254)},
        BytesCase{"CutCountsCodePoints", "[Form1]\nfile=" + k300Umlauts + "\n", "Form1", "file",
                  Repeat("\u00e4", 254)},
        BytesCase{"CutAfterUnquoting", "[Form1]\nfile=\"" + k300 + "\"\n", "Form1", "file",
                  k300.substr(0, 254)},
        BytesCase{"Exactly254Kept", "[Form1]\nfile=" + k300.substr(0, 254) + "\n", "Form1", "file",
                  k300.substr(0, 254)},
        BytesCase{"InvalidUtf8IsAnsi", "[Form1]\nfile=\xC4\xD6\xDC\n", "Form1", "file",
                  "\u00c4\u00d6\u00dc"},
        BytesCase{"OneBadByteMakesAllAnsi", "[Form1]\nfile=\xC3\xA4\ncls=\xE4\n", "Form1", "file",
                  "\u00c3\u00a4"},
        BytesCase{"BomThenAnsi", "\xEF\xBB\xBF[Form1]\nfile=\xE4\n", "Form1", "file", "\u00e4"},
        BytesCase{"GarbageBytes", "\xFF\xFE\x00\x01[\x80\x81]=\xF5\xC0\x80\n\x1A\x1B"s, "Form1",
                  "file", "<default>"},
        BytesCase{"GarbageValue", "[Form1]\nfile=\x81\x8D\xFF\x00junk\n"s, "Form1", "file",
                  "\u0081\u008d\u00ff"},
        BytesCase{"Utf16CutShort", "\xFF\xFE[\0F\0"s, "Form1", "file", "<default>"},
        BytesCase{"Utf16OddLastByteDropped", "\xFF\xFE[\0F\0]\0\n\0f\0=\0x\0y"s, "F", "f",
                  "x"},
        BytesCase{"Utf16LoneSurrogate", "\xFE\xFF\0[\0F\0]\0\n\0f\0=\xD8\x3D\0a"s, "F", "f",
                  "\uFFFDa"}),
    [](const testing::TestParamInfo<BytesCase>& info) { return std::string(info.param.name); });

TEST(ReadIniValue, LargeFilesAreReadToTheEnd) {
  quarzel::test::TempDir dir;
  // 5 MB of other keys, the wanted one last.
  std::string big = "[Form1]\r\n";
  while (big.size() < 5 * 1024 * 1024) big += "filler=" + Repeat("x", 60) + "\r\n";
  // Each filler line is 69 bytes, so the loop stops after 75984 of them, at 5242905 bytes. A
  // reader with a smaller limit would miss this key and give the default.
  big += "file=at the end\r\n";
  EXPECT_EQ(ReadIniValue("Form1", "file", "<default>", dir.Write("big.lang", big)), "at the end");

  // One line of 1 MB: cut like any other value, and the next line still counts.
  const std::string line = Repeat("y", 1024 * 1024);
  // The key after the long line shows that the rest of that line is skipped as one piece and not
  // taken for further lines.
  const auto longLine = dir.Write("line.lang", "[Form1]\nfile=" + line + "\ncls=after\n");
  EXPECT_EQ(ReadIniValue("Form1", "file", "<default>", longLine), line.substr(0, 254));
  EXPECT_EQ(ReadIniValue("Form1", "cls", "<default>", longLine), "after");
}

// One path passes through three states: first text, second text, deleted. A value cached by path
// would still be "one" at the second lookup.
TEST(ReadIniValue, EveryLookupReadsTheFileAnew) {
  quarzel::test::TempDir dir;
  const auto file = dir.Write("x.lang", "[Form1]\nfile=one\n");
  EXPECT_EQ(ReadIniValue("Form1", "file", "<default>", file), "one");
  // Has to replace the first text under the same path, which is why the path from the first Write
  // is used again below.
  dir.Write("x.lang", "[Form1]\nfile=two\n");
  EXPECT_EQ(ReadIniValue("Form1", "file", "<default>", file), "two");
  std::filesystem::remove(file);
  EXPECT_EQ(ReadIniValue("Form1", "file", "<default>", file), "<default>");
}

TEST(ReadIniValue, PathsThatAreNoFileGiveTheDefault) {
  quarzel::test::TempDir dir;
  std::filesystem::create_directory(dir.path() / "folder.lang");
  // In turn a folder, a file in a folder that does not exist, and an empty path. The last is
  // spelled out as a path because all elements of the braced list must have one type.
  for (const std::filesystem::path& path :
       {dir.path() / "folder.lang", dir.path() / "nothing" / "x.lang", std::filesystem::path()}) {
    EXPECT_EQ(ReadIniValue("Form1", "file", "def", path), "def") << path;
  }
}

}  // namespace
}  // namespace quarzel::localisation
