/*
 * Feeds terminal byte streams to TerminalText and compares the lines, answers and changes it
 * reports. One table of streams runs twice, in one piece and byte by byte, so the result must not
 * depend on how the output was cut up. Other tests cover queries, whose replies are taken once,
 * and change tracking, where each take reports what happened since the one before. No process is
 * started; the bytes are written out in the tests.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/TerminalText.h"

using quarzel::console::TerminalText;
using quarzel::console::TextChange;
using Lines = std::vector<std::string>;

namespace {

// A stream and the lines it must leave. Rows and columns matter only to cases about scrolling,
// clearing or wrapping, so the others leave them at 50 by 200.
struct Case {
  const char* name;
  std::string bytes;
  Lines lines;
  int rows = 50;
  int columns = 200;

  friend void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }
};

// What Wine's console writes on a terminal for "echo hello there" then a Pause prompt.
const std::string kWineEcho =
    "\x1b[?25lhello there\x1b[?25h\r\r\n"
    "\x1b[?25lPress any key to continue...\x1b[K\x1b[1C\x1b[?25h";

Lines Numbered(int count) {
  Lines lines;
  for (int i = 1; i <= count; ++i) lines.push_back("line " + std::to_string(i));
  return lines;
}

std::string Joined(const Lines& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  return text;
}

// Two cases traced: in "100%\r 50" the return goes to the first column and " 50" covers three
// cells, so the "%" stays and the line is " 50%". In "abcd\x1b[3Dx" the cursor goes from the fifth
// column back to the second, so "x" replaces "b". Blank lines at the end are dropped but those
// between texts are kept.
const std::vector<Case>& Cases() {
  static const std::vector<Case> cases{
      {"PlainLines", "one\r\ntwo\r\n", {"one", "two"}},
      {"LastLineWithoutNewline", "one\r\ntwo", {"one", "two"}},
      {"ProgressLineIsOneLine", "BSP  10%\rBSP  50%\rBSP 100%\r\ndone\r\n", {"BSP 100%", "done"}},
      {"ShorterProgressKeepsTheRestUntilErased", "100%\r 50\r\n", {" 50%"}},
      {"WineEchoAndPause", kWineEcho, {"hello there", "Press any key to continue..."}},
      {"CursorPositionedRows", "\x1b[3;1Hthird\x1b[1;1Hfirst", {"first", "", "third"}},
      {"CursorBackOverwrites", "abcd\x1b[3Dx", {"axcd"}},
      {"EraseToEndOfLine", "abcdef\r\x1b[Kxy", {"xy"}},
      {"BlankLinesInsideKept", "a\r\n\r\nb\r\n\r\n\r\n", {"a", "", "b"}},
      {"TrailingSpacesTrimmed", "a   \r\n", {"a"}},
      {"NothingWritten", "", {}},
      {"OnlyBlankLines", "\r\n\r\n", {}},
      {"Utf8", "Grüße – 東京 ok\r\n", {"Grüße – 東京 ok"}},
      {"ScrollbackKeepsEverything", Joined(Numbered(180)), Numbered(180), 50},
      {"ScrollbackOfASmallScreen", Joined(Numbered(12)), Numbered(12), 3},
      {"ClearedScreenKept", "a\r\nb\r\n\x1b[2J\x1b[Hc", {"a", "b", "c"}, 5},
      // libvterm 0.1.4 does not mark continuations: a long line is two.
      {"LongLineWraps", std::string(25, 'x') + "\r\n", {std::string(20, 'x'), "xxxxx"}, 5, 20},
  };
  return cases;
}

class TerminalTextCases : public testing::TestWithParam<Case> {};

TEST_P(TerminalTextCases, WholeStream) {
  const Case& c = GetParam();
  TerminalText text(c.rows, c.columns);
  text.Feed(c.bytes);
  EXPECT_EQ(text.Lines(), c.lines);
  EXPECT_EQ(text.LineCount(), c.lines.size());
}

// As Wine writes it: one byte at a time, sequences and UTF-8 characters split.
TEST_P(TerminalTextCases, ByteByByte) {
  const Case& c = GetParam();
  TerminalText text(c.rows, c.columns);
  // Each call sees a single byte, so an escape sequence or a character begun in one Feed has to be
  // finished by later ones.
  for (const char byte : c.bytes) text.Feed(std::string_view(&byte, 1));
  EXPECT_EQ(text.Lines(), c.lines);
}

INSTANTIATE_TEST_SUITE_P(Streams, TerminalTextCases, testing::ValuesIn(Cases()),
                         [](const testing::TestParamInfo<Case>& info) { return info.param.name; });

// The line end stands between lines only, not after the last, and Line counts from 0.
TEST(TerminalText, TextJoinsLines) {
  TerminalText text;
  text.Feed("a\r\nb\r\n");
  EXPECT_EQ(text.Text(), "a\nb");
  EXPECT_EQ(text.Line(1), "b");
}

struct Answer {
  const char* name;
  std::string query;
  std::string answer;

  friend void PrintTo(const Answer& c, std::ostream* os) { *os << c.name; }
};

class TerminalAnswers : public testing::TestWithParam<Answer> {};

// Only the start of the reply is compared, so a case can leave the rest open, as DeviceAttributes
// does. The second take must be empty, or a caller would send the same reply again.
TEST_P(TerminalAnswers, QueryIsAnsweredOnce) {
  TerminalText text;
  text.Feed(GetParam().query);
  const std::string answer = text.TakeAnswer();
  EXPECT_EQ(answer.substr(0, GetParam().answer.size()), GetParam().answer);
  EXPECT_FALSE(answer.empty());
  EXPECT_EQ(text.TakeAnswer(), "");
}

// Positions count from 1: after "ab\r\ncde" the cursor is on row 2 past three characters, hence
// "2;4".
INSTANTIATE_TEST_SUITE_P(
    Queries, TerminalAnswers,
    testing::Values(Answer{"CursorPosition", "\x1b[3;5H\x1b[6n", "\x1b[3;5R"},
                    Answer{"CursorPositionAfterText", "ab\r\ncde\x1b[6n", "\x1b[2;4R"},
                    Answer{"DeviceAttributes", "\x1b[c", "\x1b[?"}),
    [](const testing::TestParamInfo<Answer>& info) { return info.param.name; });

// This stream has cursor and erase sequences but asks nothing, so nothing may be sent back to the
// program.
TEST(TerminalText, NoAnswerWithoutQuery) {
  TerminalText text;
  text.Feed(kWineEcho);
  EXPECT_EQ(text.TakeAnswer(), "");
}

// The pane appends and rewrites from the first changed line on; lines before it stay.
TEST(TerminalTextChange, ReportsTheFirstChangedLine) {
  // The pairs are the first changed line, counted from 0, and the number of lines now. Three rows
  // are few enough that the five lines below scroll. The order of the steps matters, since each
  // take starts the next comparison.
  TerminalText text(3, 20);
  EXPECT_EQ(text.TakeChange(), (TextChange{0, 0}));
  text.Feed("a\r\n");
  EXPECT_EQ(text.TakeChange(), (TextChange{0, 1}));
  text.Feed("b");
  EXPECT_EQ(text.TakeChange(), (TextChange{1, 2}));
  text.Feed("\rc");  // the last line rewritten
  EXPECT_EQ(text.TakeChange(), (TextChange{1, 2}));
  text.Feed("\x1b[?25l\x1b[?25h");  // no text changed
  // Without a change the first number equals the line count, so nothing is left to rewrite.
  EXPECT_EQ(text.TakeChange(), (TextChange{2, 2}));
  // Scrolling moves lines into the scrollback without changing them.
  text.Feed("\r\nd\r\ne\r\nf");
  EXPECT_EQ(text.TakeChange(), (TextChange{2, 5}));
  EXPECT_EQ(text.Lines(), (Lines{"a", "c", "d", "e", "f"}));
  text.Feed("\r\x1b[K");  // the last line erased: one line fewer
  // Four lines remain and none of them changed, so the first number is again the count; a reader
  // still has to drop the fifth line.
  EXPECT_EQ(text.TakeChange(), (TextChange{4, 4}));
}

// Hiding the cursor alters no text and must not count, while a feed that writes "x" adds exactly
// one.
TEST(TerminalTextChange, GenerationCountsChangingFeeds) {
  TerminalText text;
  const auto start = text.Generation();
  text.Feed("\x1b[?25l");
  EXPECT_EQ(text.Generation(), start);
  text.Feed("x");
  EXPECT_EQ(text.Generation(), start + 1);
}

}  // namespace
