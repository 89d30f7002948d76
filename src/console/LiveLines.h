#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "console/OutputLines.h"
#include "console/TerminalText.h"

namespace quarzel::console {

// A terminal's output as finished lines: what the program writes goes through a terminal
// (libvterm), and a screen row becomes a finished line once the cursor has left it (or it
// scrolled off, or the screen was cleared); a row that is written again after that is a new
// line, so a clear screen or a cursor moved up loses nothing and never takes lines back. A row
// the terminal wrapped is joined with the next. The rows from the cursor down stay open.
// Nothing is answered: the terminal's replies to a program's queries are dropped.
class LiveLines {
 public:
  LiveLines(int rows, int columns, OutputLines::Limits limits = {},
            std::optional<HighHalf> highHalf = std::nullopt);

  void Feed(std::string_view bytes);
  // The end: the screen's rows become finished lines.
  void Close();
  const OutputLines& Output() const { return m_out; }

 private:
  void Emit(std::string text, bool continues);
  std::string MapC1(std::string_view bytes);
  void FeedPiece(std::string_view bytes);
  // Follows the cursor's column through plain text; true when this byte wraps the row.
  bool Wraps(unsigned char byte);

  TerminalText m_text;
  OutputLines m_out;
  std::optional<HighHalf> m_highHalf;
  std::size_t m_maxLine;
  // Per screen row: the text it was made a finished line with, none when it was not yet.
  std::vector<std::optional<std::string>> m_emitted;
  // Per screen row: whether the terminal wrapped it (text went on past its last column), as
  // seen in the bytes: libvterm does not keep it.
  std::vector<bool> m_continues;
  int m_columns;
  int m_column = 0;  // the cursor's column as the bytes tell it; -1 when they do not
  enum class Sequence { None, Escape, Csi, String, StringEscape } m_sequence = Sequence::None;
  std::string m_join;
  std::string m_carry;
};

}  // namespace quarzel::console
