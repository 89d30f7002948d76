/*
 * Turns raw program output into numbered text lines. Feed skips escape sequences, assembles UTF-8
 * and hands characters to Put or Control, which edit the open line at a cursor; Finish converts
 * that line to UTF-8 and gives it to Push. Finished lines are added and dropped only in Push,
 * which keeps the byte count and the first index in step with the deque. Decoding state lives in
 * members, so input may be cut at any byte between calls.
 */
#include "console/OutputLines.h"

#include "common/TextCase.h"

#include <algorithm>
#include <utility>

namespace quarzel::console {

namespace {

// What a std::string costs beyond its characters, for the byte bound.
constexpr std::size_t kLineOverhead = 32;

// The length of the UTF-8 sequence a byte leads; 0 for a byte that leads none.
std::size_t SequenceLength(unsigned char lead) {
  if (lead >= 0xC2 && lead <= 0xDF) return 2;
  if (lead >= 0xE0 && lead <= 0xEF) return 3;
  if (lead >= 0xF0 && lead <= 0xF4) return 4;
  return 0;
}

}  // namespace

OutputLines::OutputLines() : OutputLines(Limits{}) {}

OutputLines::OutputLines(Limits limits, std::optional<HighHalf> highHalf)
    : m_limits(limits), m_highHalf(std::move(highHalf)) {
  m_limits.keepLines = std::max<std::size_t>(m_limits.keepLines, 1);
  m_limits.maxLineChars = std::max<std::size_t>(m_limits.maxLineChars, 1);
}

const std::string& OutputLines::Line(std::uint64_t index) const {
  // An index below m_first wraps to a huge unsigned value, so at() throws for dropped lines as
  // well as for ones not finished yet.
  return m_lines.at(static_cast<std::size_t>(index - m_first));
}

std::vector<std::string> OutputLines::Open() const {
  if (!m_openRows.empty()) return m_openRows;
  if (!m_hasOpen) return {};
  std::string text;
  for (const char32_t c : m_open) AppendUtf8(text, c);
  // On an all-blank line find_last_not_of gives npos, and npos + 1 is 0, so the whole text is
  // erased.
  text.erase(text.find_last_not_of(' ') + 1);
  if (text.empty()) return {};
  return {std::move(text)};
}

void OutputLines::Push(std::string text) {
  m_bytes += text.size() + kLineOverhead;
  m_lines.push_back(std::move(text));
  // The newest line stays even if it alone exceeds keepBytes. What is subtracted must mirror what
  // was added above, or the byte bound drifts.
  while (m_lines.size() > 1 &&
         (m_lines.size() > m_limits.keepLines || m_bytes > m_limits.keepBytes)) {
    m_bytes -= m_lines.front().size() + kLineOverhead;
    m_lines.pop_front();
    ++m_first;
  }
}

void OutputLines::Finish() {
  std::string text;
  text.reserve(m_open.size());
  for (const char32_t c : m_open) AppendUtf8(text, c);
  text.erase(text.find_last_not_of(' ') + 1);
  m_open.clear();
  m_column = 0;
  m_hasOpen = false;
  Push(std::move(text));
}

void OutputLines::Put(char32_t c) {
  // C1 controls: a program's DOS code page character that came through as one, or nothing.
  if (c >= 0x80 && c < 0xA0) {
    if (!m_highHalf) return;
    c = (*m_highHalf)[c - 0x80];
  }
  // "\r" and "\b" move only the cursor, so later text overwrites in place and a longer old tail
  // remains: "100%\r5%" gives "5%0%".
  if (m_column < m_open.size())
    m_open[m_column] = c;
  else
    m_open.push_back(c);
  ++m_column;
  m_hasOpen = true;
  if (m_open.size() >= m_limits.maxLineChars) Finish();
}

void OutputLines::Control(char32_t c) {
  switch (c) {
    case '\n':
      Finish();
      break;
    case '\r':
      m_column = 0;
      m_hasOpen = true;
      break;
    case '\b':
      if (m_column > 0) --m_column;
      break;
    case '\t':
      // At least one space is written, so a tab at column 3 goes to 8 and one at column 8 goes to
      // 16.
      do Put(' ');
      while (m_column % 8 != 0 && m_hasOpen);
      break;
    default:
      break;  // bells, form feeds, a clear screen's codes: nothing to show
  }
}

void OutputLines::FromCodePage(unsigned char byte) {
  // Callers pass only bytes from 0x80 up; a lower one would index outside the table.
  Put(m_highHalf ? (*m_highHalf)[byte - 0x80] : U'\uFFFD');
}

// The bytes of a sequence that broke off: each read through the code page.
void OutputLines::Undecoded() {
  for (const char b : std::exchange(m_pending, {})) FromCodePage(static_cast<unsigned char>(b));
}

// A whole sequence: its character, or (an overlong form, a surrogate) its bytes one by one.
void OutputLines::Decoded() {
  char32_t c = 0;
  if (DecodeUtf8(m_pending, 0, &c) == m_pending.size()) {
    m_pending.clear();
    Put(c);
  } else {
    Undecoded();
  }
}

void OutputLines::Feed(std::string_view bytes) {
  for (const char ch : bytes) {
    const auto byte = static_cast<unsigned char>(ch);
    if (m_escape != Escape::None) {
      switch (m_escape) {
        case Escape::Start:
          if (byte == '[')
            m_escape = Escape::Csi;
          else if (byte == ']' || byte == 'P' || byte == '_' || byte == '^' || byte == 'X')
            m_escape = Escape::String;
          else if (byte < 0x20 || byte > 0x2F)
            m_escape = Escape::None;  // a final byte (an intermediate keeps it going)
          break;
        case Escape::Csi:
          // Parameter and intermediate bytes keep the sequence going; in ESC [ 3 1 m the "m" ends
          // it and is swallowed too.
          if (byte < 0x20 || byte > 0x3F) m_escape = Escape::None;
          break;
        case Escape::String:
          if (byte == 0x07)
            m_escape = Escape::None;
          else if (byte == 0x1B)
            m_escape = Escape::StringEscape;
          break;
        case Escape::StringEscape:
          m_escape = byte == '\\' ? Escape::None : Escape::String;
          break;
        case Escape::None:
          break;
      }
      continue;
    }
    if (!m_pending.empty()) {
      // For E2 82 AC the lead asks for three bytes, so AC completes the character. Any byte that
      // is no continuation flushes the broken sequence first, then is handled below in its own
      // right.
      if ((byte & 0xC0) == 0x80) {
        m_pending += ch;
        if (m_pending.size() < SequenceLength(static_cast<unsigned char>(m_pending.front())))
          continue;
        Decoded();
        continue;
      }
      Undecoded();
    }
    if (byte < 0x80) {
      if (byte == 0x1B)
        m_escape = Escape::Start;
      else if (byte < 0x20 || byte == 0x7F)
        Control(byte);
      else
        Put(byte);
    } else if (SequenceLength(byte) != 0) {
      m_pending += ch;
    } else {
      FromCodePage(byte);
    }
  }
}

void OutputLines::AddLine(std::string_view utf8) {
  std::string text;
  text.reserve(utf8.size());
  // Bytes from 0x80 up pass untouched, which keeps multi-byte characters whole.
  for (const char c : utf8)
    if (static_cast<unsigned char>(c) >= 0x20 && c != 0x7F) text += c;
  text.erase(text.find_last_not_of(' ') + 1);
  Push(std::move(text));
}

void OutputLines::SetOpenRows(std::vector<std::string> rows) {
  m_openRows = std::move(rows);
}

void OutputLines::Close() {
  // Leftover bytes must join the open line before it is finished. The screen's rows follow it, in
  // order and untrimmed.
  Undecoded();
  if (m_hasOpen && !m_open.empty()) Finish();
  m_hasOpen = false;
  for (std::string& row : std::exchange(m_openRows, {})) Push(std::move(row));
}

}  // namespace quarzel::console
