#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace quarzel::console {

// What changed since the previous TakeChange: lines [0, firstChanged) are as they were then;
// the lines from firstChanged to lineCount are new or rewritten (a shorter lineCount than before
// drops the lines past it). firstChanged == lineCount with the old count: nothing changed.
struct TextChange {
  std::size_t firstChanged = 0;
  std::size_t lineCount = 0;

  bool operator==(const TextChange&) const = default;
};

// The lines a terminal shows for the bytes a program writes to it (libvterm interprets the
// control sequences): every line that scrolled off the screen, kept without limit, then the
// screen's own lines without the blank ones at its end. A carriage-return progress line is one
// line; cleared screens are kept as lines too. Text is UTF-8, trailing spaces trimmed; a line
// longer than the width wraps onto the next line (libvterm 0.1.4 does not tell continuations).
class TerminalText {
 public:
  static constexpr int kRows = 50;
  static constexpr int kColumns = 200;

  explicit TerminalText(int rows = kRows, int columns = kColumns);
  ~TerminalText();
  TerminalText(const TerminalText&) = delete;
  TerminalText& operator=(const TerminalText&) = delete;

  // Bytes as the program wrote them; a sequence or character split between calls is fine.
  void Feed(std::string_view bytes);

  std::size_t LineCount() const;
  // 0 <= index < LineCount().
  const std::string& Line(std::size_t index) const;
  std::vector<std::string> Lines() const;
  // The lines joined with "\n" (none after the last).
  std::string Text() const;

  // Lines that changed since the previous call (since construction for the first one).
  TextChange TakeChange();
  // Counts every Feed that changed a line: a cheap "anything new?" for a caller that polls.
  std::uint64_t Generation() const;

  // What the terminal answers to the program's queries (cursor position, device attributes):
  // bytes to write back to it, taken once.
  std::string TakeAnswer();

  int Rows() const;
  int Columns() const;

  // For a reader that moves the lines elsewhere as they scroll off: takes them (and those a
  // cleared screen kept) out of this text.
  std::vector<std::string> TakeScrolledOff();
  // The screen's rows as they are now (every row; ScreenRowCount up to the last that is not
  // blank), and the cursor's row.
  const std::vector<std::string>& ScreenRows() const;
  std::size_t ScreenRowCount() const;
  int CursorRow() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> m;
};

}  // namespace quarzel::console
