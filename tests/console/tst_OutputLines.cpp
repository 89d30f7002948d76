// The output of a build as finished lines: bytes from a pipe, and a terminal's screen.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/LiveLines.h"
#include "console/OutputLines.h"

namespace {

using quarzel::console::HighHalf;
using quarzel::console::LiveLines;
using quarzel::console::OutputLines;
using Lines = std::vector<std::string>;

// Code page 437's letters that the tests use; the others stand for themselves.
HighHalf Cp437() {
  HighHalf half{};
  for (std::size_t i = 0; i < half.size(); ++i) half[i] = U'\u2592';
  half[0x81 - 0x80] = U'\u00FC';  // ü
  half[0x84 - 0x80] = U'\u00E4';  // ä
  half[0x9A - 0x80] = U'\u00DC';  // Ü
  half[0xE1 - 0x80] = U'\u00DF';  // ß
  return half;
}

Lines Finished(const OutputLines& out) {
  Lines lines;
  for (std::uint64_t i = out.FirstKept(); i < out.Total(); ++i) lines.push_back(out.Line(i));
  return lines;
}

struct PipeCase {
  const char* name;
  std::string bytes;
  Lines finished;
  Lines open;
  friend void PrintTo(const PipeCase& c, std::ostream* os) { *os << c.name; }
};

class FromAPipe : public testing::TestWithParam<PipeCase> {};

// Fed whole, and split at every byte: the same lines.
TEST_P(FromAPipe, GivesTheLinesTheToolMeant) {
  const PipeCase& c = GetParam();
  for (std::size_t split = 0; split <= c.bytes.size(); ++split) {
    OutputLines out(OutputLines::Limits{}, Cp437());
    out.Feed(c.bytes.substr(0, split));
    out.Feed(c.bytes.substr(split));
    EXPECT_EQ(Finished(out), c.finished) << "split at " << split;
    EXPECT_EQ(out.Open(), c.open) << "split at " << split;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Table, FromAPipe,
    testing::Values(
        PipeCase{"CrLfAndLf", "one\r\ntwo\nthree", {"one", "two"}, {"three"}},
        PipeCase{"ProgressLineStaysOneLine", "10%\r20%\r100%\r\nnext\r\n", {"100%", "next"}, {}},
        PipeCase{"ReturnThenShorterText", "abcdef\rxy\n", {"xycdef"}, {}},
        PipeCase{"BackspaceAndTab", "ab\bc\tx\n", {"ac      x"}, {}},
        PipeCase{"TrailingBlanksGo", "word   \r\n", {"word"}, {}},
        PipeCase{"EscapeSequencesDropped",
                 "\x1b[2J\x1b[H\x1b[31mred\x1b[0m\x1b]0;title\x07 \x1b]8;;x\x1b\\ok\x1b" "c\n",
                 {"red ok"}, {}},
        // A clear screen of a tool takes no line back.
        PipeCase{"ClearScreenKeepsEverything", "a\nb\n\x0c\x1b[H\x1b[Jc\n", {"a", "b", "c"}, {}},
        PipeCase{"DosCodePageLetters", "\x81\x84\x9a\xe1 f\x81r\n",
                 {"\xC3\xBC\xC3\xA4\xC3\x9C\xC3\x9F f\xC3\xBCr"}, {}},
        PipeCase{"Utf8AsIt", "\xC3\xBC" "ber \xE2\x96\xB6\n", {"\xC3\xBC" "ber \xE2\x96\xB6"}, {}},
        // A C1 control as UTF-8 is the DOS code page letter of that number.
        PipeCase{"C1ControlsAreTheCodePagesLetters", "f\xC2\x81r\n", {"f\xC3\xBCr"}, {}},
        // An overlong form or a surrogate is no UTF-8: its bytes are the code page's.
        PipeCase{"MalformedUtf8IsTheCodePages", "\xE0\x80\xAF|\xED\xA0\x80\n",
                 {"\xE2\x96\x92\xE2\x96\x92\xE2\x96\x92|\xE2\x96\x92\xE2\x96\x92\xE2\x96\x92"}, {}},
        PipeCase{"OtherControlsDropped", "a\x07" "b\x01" "c\x7f\n", {"abc"}, {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(OutputLines, KeepsANewestWindowAndNumbersStayValid) {
  OutputLines out(OutputLines::Limits{3, 1 << 20, 100});
  for (int i = 0; i < 10; ++i) out.Feed("line " + std::to_string(i) + "\n");
  EXPECT_EQ(out.Total(), 10u);
  EXPECT_EQ(out.FirstKept(), 7u);
  EXPECT_EQ(out.Line(9), "line 9");
  EXPECT_EQ(Finished(out), (Lines{"line 7", "line 8", "line 9"}));
}

TEST(OutputLines, BoundsBytesAndOneEndlessLine) {
  OutputLines out(OutputLines::Limits{1000000, 64 * 1024, 1000});
  // 10 MB without a line end: lines of at most 1000 characters, at most 64 KB kept.
  const std::string chunk(64 * 1024, 'x');
  for (int i = 0; i < 160; ++i) out.Feed(chunk);
  EXPECT_EQ(out.Total(), 160u * chunk.size() / 1000);
  std::size_t kept = 0;
  for (std::uint64_t i = out.FirstKept(); i < out.Total(); ++i) {
    EXPECT_LE(out.Line(i).size(), 1000u);
    kept += out.Line(i).size();
  }
  EXPECT_LE(kept, 64u * 1024);
  EXPECT_GT(kept, 0u);
}

TEST(OutputLines, CloseFinishesTheOpenLine) {
  OutputLines out;
  out.Feed("no end");
  EXPECT_EQ(out.Total(), 0u);
  out.Close();
  EXPECT_EQ(Finished(out), (Lines{"no end"}));
  EXPECT_TRUE(out.Open().empty());
}

// A terminal's screen made finished lines: what a program does with the cursor loses nothing
// and takes no line back.
struct ScreenCase {
  const char* name;
  std::string bytes;
  Lines finished;  // after the end
  int columns = 40;
  friend void PrintTo(const ScreenCase& c, std::ostream* os) { *os << c.name; }
};

class OnATerminal : public testing::TestWithParam<ScreenCase> {};

TEST_P(OnATerminal, EveryLineOnceInItsOrder) {
  const ScreenCase& c = GetParam();
  LiveLines live(10, c.columns, OutputLines::Limits{}, Cp437());
  live.Feed(c.bytes);
  live.Close();
  EXPECT_EQ(Finished(live.Output()), c.finished);
}

std::string Numbered(int from, int to) {
  std::string text;
  for (int i = from; i <= to; ++i) text += "line " + std::to_string(i) + "\r\n";
  return text;
}

Lines NumberedLines(int from, int to) {
  Lines lines;
  for (int i = from; i <= to; ++i) lines.push_back("line " + std::to_string(i));
  return lines;
}

Lines Concat(Lines a, const Lines& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

INSTANTIATE_TEST_SUITE_P(
    Table, OnATerminal,
    testing::Values(
        ScreenCase{"ScrolledOffAndOnScreen", Numbered(1, 25), NumberedLines(1, 25)},
        ScreenCase{"ClearScreenCls", Numbered(1, 3) + "\x1b[2J\x1b[H" + Numbered(4, 5),
                   NumberedLines(1, 5)},
        ScreenCase{"HomeAndEraseBelow", Numbered(1, 3) + "\x1b[H\x1b[J" + Numbered(4, 5),
                   NumberedLines(1, 5)},
        ScreenCase{"FullReset", Numbered(1, 3) + "\x1b" "c" + Numbered(4, 4), NumberedLines(1, 4)},
        // A tool that moves the cursor up: the echo that lands above is a new line.
        ScreenCase{"CursorMovedUp", Numbered(1, 4) + "\x1b[3;1Hprompt>next step\x1b[K\r\n\x1b[8;1H",
                   Concat(NumberedLines(1, 4), {"prompt>next step"})},
        ScreenCase{"EraseBelowDuplicatesNothing", Numbered(1, 2) + "\x1b[J" + Numbered(3, 3),
                   NumberedLines(1, 3)},
        // cmd's echo wider than the terminal, wrapped on a blank: one line again.
        ScreenCase{"WrappedOnABlank", "C:\\M>\"C:\\T\\Q3map.exe\" -gamedir C:\\GAME123 x\r\nok\r\n",
                   {"C:\\M>\"C:\\T\\Q3map.exe\" -gamedir C:\\GAME123 x", "ok"}, 20},
        ScreenCase{"DosLetterAsC1", "f\xC2\x81r\r\n", {"f\xC3\xBCr"}},
        // Queries are answered by nothing: no answer lands in the output.
        ScreenCase{"QueriesUnanswered", "a\x1b[c\x1b[5n\x1b[6n" "b\r\n", {"ab"}}),
    [](const auto& info) { return std::string(info.param.name); });

// A wrapped echo at many depths: the wrap may fall anywhere, on a blank too.
TEST(OnATerminal, WrappedEchoesAtEveryDepthAreOneLine) {
  for (std::size_t depth = 30; depth < 130; ++depth) {
    const std::string line = "Z:\\" + std::string(depth, 'd') + ">\"Z:\\tools\\Q3map.exe\" -v " +
                             std::string(depth % 7, ' ') + "x.map";
    LiveLines live(10, 40);
    live.Feed(line + "\r\nafter\r\n");
    live.Close();
    std::string trimmed = line;
    EXPECT_EQ(Finished(live.Output()), (Lines{trimmed, "after"})) << depth;
  }
}

}  // namespace
