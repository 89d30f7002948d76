#include "console/LiveLines.h"

#include "common/TextCase.h"

#include <algorithm>
#include <utility>

namespace quarzel::console {

LiveLines::LiveLines(int rows, int columns, OutputLines::Limits limits,
                     std::optional<HighHalf> highHalf)
    : m_text(rows, columns),
      m_out(limits, highHalf),
      m_highHalf(highHalf),
      m_maxLine(limits.maxLineChars),
      m_emitted(static_cast<std::size_t>(m_text.Rows())),
      m_continues(static_cast<std::size_t>(m_text.Rows())),
      m_columns(m_text.Columns()) {}

bool LiveLines::Wraps(unsigned char byte) {
  switch (m_sequence) {
    case Sequence::Escape:
      m_sequence = byte == '[' ? Sequence::Csi
                   : byte == ']' || byte == 'P' || byte == '_' || byte == '^' || byte == 'X'
                       ? Sequence::String
                       : Sequence::None;
      if (m_sequence == Sequence::None) m_column = -1;
      return false;
    case Sequence::Csi:
      if (byte >= 0x40 && byte <= 0x7E) {
        m_sequence = Sequence::None;
        // Colours, modes and erasing leave the cursor where it is; anything else may move it.
        if (byte != 'm' && byte != 'h' && byte != 'l' && byte != 'K') m_column = -1;
      }
      return false;
    case Sequence::String:
      if (byte == 0x07) m_sequence = Sequence::None;
      if (byte == 0x1B) m_sequence = Sequence::StringEscape;
      return false;
    case Sequence::StringEscape:
      m_sequence = byte == '\\' ? Sequence::None : Sequence::String;
      return false;
    case Sequence::None:
      break;
  }
  if (byte == 0x1B) {
    m_sequence = Sequence::Escape;
  } else if (byte == '\r') {
    m_column = 0;
  } else if (byte == '\b') {
    if (m_column > 0) --m_column;
  } else if (byte == '\t') {
    if (m_column >= 0) m_column = std::min(m_columns - 1, (m_column / 8 + 1) * 8);
  } else if (byte >= 0x20 && byte != 0x7F && (byte & 0xC0) != 0x80 && m_column >= 0) {
    if (m_column == m_columns) {
      m_column = 1;
      return true;
    }
    ++m_column;
  }
  return false;
}

// Wine hands a DOS code page byte from 0x80 to 0x9F on as the C1 control of that number, which
// a terminal would act on (and which eats the character before it): the character it meant.
std::string LiveLines::MapC1(std::string_view bytes) {
  std::string in = std::exchange(m_carry, {});
  in.append(bytes);
  std::string out;
  out.reserve(in.size());
  for (std::size_t i = 0; i < in.size(); ++i) {
    const auto byte = static_cast<unsigned char>(in[i]);
    if (byte != 0xC2) {
      out += in[i];
      continue;
    }
    if (i + 1 == in.size()) {
      m_carry = "\xC2";
      break;
    }
    const auto next = static_cast<unsigned char>(in[i + 1]);
    if (next >= 0x80 && next < 0xA0) {
      if (m_highHalf) AppendUtf8(out, (*m_highHalf)[next - 0x80]);
      ++i;
    } else {
      out += in[i];
    }
  }
  return out;
}

void LiveLines::Emit(std::string text, bool continues) {
  if (continues) {
    // The row was full: the blanks at its end that the row's text leaves out belong to it.
    std::size_t characters = 0;
    for (const char c : text) characters += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    if (characters < static_cast<std::size_t>(m_columns))
      text.append(static_cast<std::size_t>(m_columns) - characters, ' ');
  }
  m_join += text;
  if (continues && m_join.size() < m_maxLine) return;
  m_out.AddLine(m_join);
  m_join.clear();
}

void LiveLines::FeedPiece(std::string_view bytes) {
  m_text.Feed(bytes);
  static_cast<void>(m_text.TakeAnswer());
  for (std::string& line : m_text.TakeScrolledOff()) {
    const std::optional<std::string>& top = m_emitted.front();
    if (!top || (*top != line && !line.empty())) Emit(std::move(line), m_continues.front());
    m_emitted.erase(m_emitted.begin());
    m_emitted.emplace_back();
    m_continues.erase(m_continues.begin());
    m_continues.push_back(false);
  }
  const std::vector<std::string>& rows = m_text.ScreenRows();
  const int cursor = std::clamp(m_text.CursorRow(), 0, m_text.Rows());
  // Blank rows count only before a row with text: a cursor that jumped down left them.
  std::vector<std::size_t> blanks;
  for (int row = 0; row < cursor; ++row) {
    const std::string& text = rows[static_cast<std::size_t>(row)];
    std::optional<std::string>& emitted = m_emitted[static_cast<std::size_t>(row)];
    // A row cleared after it was taken is no new line; one written again is.
    if (emitted && (*emitted == text || text.empty())) continue;
    if (text.empty()) {
      blanks.push_back(static_cast<std::size_t>(row));
      continue;
    }
    for (const std::size_t blank : std::exchange(blanks, {})) {
      m_emitted[blank] = std::string();
      Emit({}, false);
    }
    emitted = text;
    Emit(text, m_continues[static_cast<std::size_t>(row)]);
  }
}

void LiveLines::Feed(std::string_view bytes) {
  const std::string mapped = MapC1(bytes);
  std::size_t start = 0;
  // In pieces at each line end and before each control sequence, so that what a row held is
  // taken before a sequence that moves the cursor or clears the screen acts on it.
  const std::string_view all(mapped);
  for (std::size_t i = 0; i < all.size(); ++i) {
    const auto byte = static_cast<unsigned char>(all[i]);
    if (byte == 0x1B && m_sequence == Sequence::None && i > start) {
      FeedPiece(all.substr(start, i - start));
      start = i;
    }
    if (Wraps(byte)) {
      // The cursor waits at the row's end: that row goes on in the next.
      FeedPiece(all.substr(start, i - start));
      start = i;
      const int row = std::clamp(m_text.CursorRow(), 0, m_text.Rows() - 1);
      m_continues[static_cast<std::size_t>(row)] = true;
    } else if (byte == '\n') {
      FeedPiece(all.substr(start, i + 1 - start));
      start = i + 1;
    }
  }
  FeedPiece(std::string_view(mapped).substr(start));
  const std::vector<std::string>& rows = m_text.ScreenRows();
  const int cursor = std::clamp(m_text.CursorRow(), 0, m_text.Rows());
  std::vector<std::string> open;
  for (std::size_t row = static_cast<std::size_t>(cursor); row < m_text.ScreenRowCount(); ++row)
    open.push_back(rows[row]);
  if (!m_join.empty()) open.insert(open.begin(), m_join);
  m_out.SetOpenRows(std::move(open));
}

void LiveLines::Close() {
  const std::vector<std::string>& rows = m_text.ScreenRows();
  for (std::size_t row = 0; row < m_text.ScreenRowCount(); ++row) {
    const std::optional<std::string>& emitted = m_emitted[row];
    if (emitted && (*emitted == rows[row] || rows[row].empty())) continue;
    Emit(rows[row], m_continues[row]);
  }
  if (!m_join.empty()) Emit({}, false);
  m_out.SetOpenRows({});
  m_out.Close();
}

}  // namespace quarzel::console
