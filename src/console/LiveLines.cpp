#include "console/LiveLines.h"

#include <algorithm>
#include <utility>

namespace quarzel::console {

LiveLines::LiveLines(int rows, int columns, OutputLines::Limits limits,
                     std::optional<HighHalf> highHalf)
    : m_text(rows, columns),
      m_out(limits, highHalf),
      m_highHalf(highHalf),
      m_maxLine(limits.maxLineChars),
      m_emitted(static_cast<std::size_t>(m_text.Rows())) {}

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
  m_join += text;
  if (continues && m_join.size() < m_maxLine) return;
  m_out.AddLine(m_join);
  m_join.clear();
}

void LiveLines::Feed(std::string_view bytes) {
  m_text.Feed(MapC1(bytes));
  static_cast<void>(m_text.TakeAnswer());
  for (TerminalText::ScrolledLine& line : m_text.TakeScrolledOff()) {
    const std::optional<std::string>& top = m_emitted.front();
    if (!top || (*top != line.text && !line.text.empty())) Emit(std::move(line.text), line.continues);
    m_emitted.erase(m_emitted.begin());
    m_emitted.emplace_back();
  }
  const std::vector<std::string>& rows = m_text.ScreenRows();
  const int cursor = std::clamp(m_text.CursorRow(), 0, m_text.Rows());
  for (int row = 0; row < cursor; ++row) {
    const std::string& text = rows[static_cast<std::size_t>(row)];
    std::optional<std::string>& emitted = m_emitted[static_cast<std::size_t>(row)];
    // A row cleared after it was taken is no new line; one written again is.
    if (emitted && (*emitted == text || text.empty())) continue;
    emitted = text;
    Emit(text, m_text.RowContinues(row));
  }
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
    Emit(rows[row], m_text.RowContinues(static_cast<int>(row)));
  }
  if (!m_join.empty()) Emit({}, false);
  m_out.SetOpenRows({});
  m_out.Close();
}

}  // namespace quarzel::console
