#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quarzel::console {

// The characters of bytes 0x80 to 0xFF of the code page a program writes to a pipe in (the DOS
// code page under Wine): a byte that is not part of valid UTF-8 is read through it.
using HighHalf = std::array<char32_t, 128>;

// The output of a build as lines: the only store of it. Finished lines never change; they are
// numbered from 0 in the order they ended and only the newest ones are kept (a bounded window:
// `Limits`), so a number stays valid for ever even when its text is gone. After them, the open
// part: the line being written (a pipe), or the rows of a terminal's screen that may still
// change (shown, never judged).
//
// Bytes from a pipe: "\n" ends a line, "\r" goes back to its start so a progress line stays one
// line, "\b" goes back one, a tab goes to the next multiple of 8; escape sequences and other
// control characters (C0 and C1) are dropped; a line longer than `maxLineChars` ends there.
class OutputLines {
 public:
  struct Limits {
    std::size_t keepLines = 100000;
    std::size_t keepBytes = std::size_t{32} << 20;
    std::size_t maxLineChars = 16384;
  };

  OutputLines();
  explicit OutputLines(Limits limits, std::optional<HighHalf> highHalf = std::nullopt);

  // Bytes as a program wrote them to a pipe; a character or sequence split between calls is fine.
  void Feed(std::string_view bytes);
  // A finished line (UTF-8) from a terminal's screen; control characters are dropped from it.
  void AddLine(std::string_view utf8);
  // The rows of a terminal's screen that may still change.
  void SetOpenRows(std::vector<std::string> rows);
  // The end: what is open becomes finished lines.
  void Close();

  // Finished lines so far, the dropped ones included.
  std::uint64_t Total() const { return m_first + m_lines.size(); }
  // The oldest finished line still kept.
  std::uint64_t FirstKept() const { return m_first; }
  // FirstKept() <= index < Total().
  const std::string& Line(std::uint64_t index) const;
  // The open part as it is now (none, the line being written, or a screen's rows).
  std::vector<std::string> Open() const;

 private:
  void Finish();
  void Put(char32_t c);
  void Push(std::string text);
  void Control(char32_t c);
  void FromCodePage(unsigned char byte);
  void Decoded();
  void Undecoded();

  Limits m_limits;
  std::optional<HighHalf> m_highHalf;
  std::deque<std::string> m_lines;
  std::uint64_t m_first = 0;
  std::size_t m_bytes = 0;

  // The line being written, its cursor, and whether anything was written to it.
  std::u32string m_open;
  std::size_t m_column = 0;
  bool m_hasOpen = false;
  std::vector<std::string> m_openRows;

  // Decoding state: a UTF-8 sequence being completed, an escape sequence being skipped.
  std::string m_pending;
  enum class Escape { None, Start, Csi, String, StringEscape } m_escape = Escape::None;
};

}  // namespace quarzel::console
