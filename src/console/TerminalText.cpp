/*
 * Runs a program's output through a libvterm screen and keeps the result as plain lines of text.
 * Feed looks for a full-screen erase while it hands the bytes on; libvterm's callbacks mark rows
 * dirty, append scrolled-off lines and collect answers, and Refresh then reads the dirty rows
 * back. Readers see the scrollback followed by the screen rows up to the last that is not blank.
 * The cached rows lag behind libvterm while bytes are being written, so Feed has to end with
 * Refresh.
 */
#include "console/TerminalText.h"

#include "common/TextCase.h"

#include <vterm.h>

#include <algorithm>
#include <stdexcept>

namespace quarzel::console {

namespace {

// One row of cells as text: an empty cell is a space, the right half of a wide character is
// skipped, trailing spaces go.
template <typename CellAt>
std::string RowText(int columns, CellAt cellAt) {
  std::string text;
  VTermScreenCell cell{};
  for (int column = 0; column < columns;) {
    cellAt(column, cell);
    const std::uint32_t first = cell.chars[0];
    if (first == 0) {
      text += ' ';
    } else if (first != static_cast<std::uint32_t>(-1)) {
      for (int i = 0; i < VTERM_MAX_CHARS_PER_CELL && cell.chars[i] != 0; ++i)
        AppendUtf8(text, static_cast<char32_t>(cell.chars[i]));
    }
    column += cell.width > 1 ? cell.width : 1;
  }
  // For a row of nothing but spaces find_last_not_of gives npos, and npos + 1 wraps to 0, so the
  // whole text is erased.
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}

}  // namespace

struct TerminalText::Impl {
  int rows;
  int columns;
  VTerm* vt = nullptr;
  VTermScreen* screen = nullptr;
  VTermScreenCallbacks callbacks{};

  std::vector<std::string> scrollback;
  std::vector<std::string> screenRows;  // every row, blank ones too
  std::size_t screenCount = 0;          // screen rows shown: up to the last that is not blank
  int dirtyTop = 0;
  int dirtyBottom = 0;  // rows [dirtyTop, dirtyBottom) to read again
  bool changed = false;
  std::uint64_t generation = 0;
  std::string answer;

  // What the previous TakeChange reported past the lines that had scrolled off by then (those
  // never change).
  std::size_t reportedBase = 0;
  std::vector<std::string> reportedTail;

  // Spotting "erase the whole screen" (CSI 2 J) in the stream, so the screen's lines are kept
  // before libvterm wipes them.
  enum class Scan { Ground, Escape, Csi } scan = Scan::Ground;
  std::string csiParams;

  Impl(int r, int c) : rows(r), columns(c), screenRows(static_cast<std::size_t>(r)) {}

  void MarkDirty(int top, int bottom) {
    dirtyTop = std::min(dirtyTop, top);
    dirtyBottom = std::max(dirtyBottom, bottom);
    changed = true;
  }

  void Refresh() {
    for (int row = std::max(dirtyTop, 0); row < std::min(dirtyBottom, rows); ++row) {
      screenRows[static_cast<std::size_t>(row)] =
          RowText(columns, [&](int column, VTermScreenCell& cell) {
            vterm_screen_get_cell(screen, VTermPos{row, column}, &cell);
          });
    }
    // An empty range that MarkDirty can widen with min and max: with 50 rows it is [50, 0), and
    // damage to [3, 4) turns it into exactly [3, 4).
    dirtyTop = rows;
    dirtyBottom = 0;
    screenCount = static_cast<std::size_t>(rows);
    while (screenCount > 0 && screenRows[screenCount - 1].empty()) --screenCount;
  }

  // The screen's lines go to the scrollback, where they keep their places.
  void KeepScreen() {
    // Bytes just written may have left damage that is not read back yet; without this the copy
    // would hold older rows.
    Refresh();
    for (std::size_t row = 0; row < screenCount; ++row) scrollback.push_back(screenRows[row]);
    changed = true;
  }

  // In slices: libvterm's stack grows with the bytes of one call.
  void Write(std::string_view bytes) {
    constexpr std::size_t kSlice = 4096;
    for (std::size_t at = 0; at < bytes.size(); at += kSlice) {
      const std::string_view slice = bytes.substr(at, kSlice);
      vterm_input_write(vt, slice.data(), slice.size());
    }
  }

  static int OnDamage(VTermRect rect, void* user) {
    static_cast<Impl*>(user)->MarkDirty(rect.start_row, rect.end_row);
    return 1;
  }
  // The row that left the top of the screen becomes text here, during the call; no pointer to
  // libvterm's cells is kept.
  static int OnPushLine(int cols, const VTermScreenCell* cells, void* user) {
    auto* self = static_cast<Impl*>(user);
    self->scrollback.push_back(
        RowText(cols, [cells](int column, VTermScreenCell& cell) { cell = cells[column]; }));
    self->changed = true;
    return 1;
  }
  static void OnOutput(const char* bytes, std::size_t length, void* user) {
    static_cast<Impl*>(user)->answer.append(bytes, length);
  }
};

// Sizes below 2 are raised, so (1, 0) gives a 2 by 2 screen and Rows and Columns report that. If
// vterm_new fails the destructor does not run, but m still frees the Impl.
TerminalText::TerminalText(int rows, int columns)
    : m(std::make_unique<Impl>(std::max(rows, 2), std::max(columns, 2))) {
  m->vt = vterm_new(m->rows, m->columns);
  if (!m->vt) throw std::bad_alloc();
  vterm_set_utf8(m->vt, 1);
  vterm_output_set_callback(m->vt, &Impl::OnOutput, m.get());
  m->screen = vterm_obtain_screen(m->vt);
  m->callbacks.damage = &Impl::OnDamage;
  m->callbacks.sb_pushline = &Impl::OnPushLine;
  // libvterm keeps both pointers, so the callback table and the user data live in the Impl, whose
  // heap address stays the same.
  vterm_screen_set_callbacks(m->screen, &m->callbacks, m.get());
  vterm_screen_reset(m->screen, 1);
  // The blank screen is read once in full, and the mark this leaves is cleared below, so
  // Generation starts at 0.
  m->dirtyTop = 0;
  m->dirtyBottom = m->rows;
  m->Refresh();
  m->changed = false;
}

TerminalText::~TerminalText() { vterm_free(m->vt); }

// The scan state outlives the call: with "ESC [ 2" in one Feed and "J" in the next, the second
// call still keeps the screen before it writes the "J".
void TerminalText::Feed(std::string_view bytes) {
  using Scan = Impl::Scan;
  std::size_t start = 0;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    const char c = bytes[i];
    switch (m->scan) {
      case Scan::Ground:
        if (c == '\x1b') m->scan = Scan::Escape;
        break;
      case Scan::Escape:
        if (c == '[') {
          m->scan = Scan::Csi;
          m->csiParams.clear();
        } else if (c != '\x1b') {
          m->scan = Scan::Ground;
        }
        break;
      case Scan::Csi:
        if ((c >= '0' && c <= '?') || (c >= ' ' && c <= '/')) {
          // The cap bounds memory on endless parameters; a text that long cannot equal "2" anyway.
          if (m->csiParams.size() < 16) m->csiParams += c;
          break;
        }
        if (c == 'J' && m->csiParams == "2") {
          // libvterm has the sequence up to here; keep the screen before the final byte acts.
          m->Write(bytes.substr(start, i - start));
          // The final byte opens the next stretch to write, so the erase acts after KeepScreen has
          // copied the rows.
          start = i;
          m->KeepScreen();
        }
        // An ESC inside a sequence drops it and begins another.
        m->scan = c == '\x1b' ? Scan::Escape : Scan::Ground;
        break;
    }
  }
  m->Write(bytes.substr(start));
  m->Refresh();
  if (m->changed) ++m->generation;
  m->changed = false;
}

std::size_t TerminalText::LineCount() const { return m->scrollback.size() + m->screenCount; }

// The reference holds only until the next call that changes the text, such as Feed or
// TakeScrolledOff.
const std::string& TerminalText::Line(std::size_t index) const {
  if (index < m->scrollback.size()) return m->scrollback[index];
  return m->screenRows.at(index - m->scrollback.size());
}

std::vector<std::string> TerminalText::Lines() const {
  std::vector<std::string> lines = m->scrollback;
  lines.insert(lines.end(), m->screenRows.begin(),
               m->screenRows.begin() + static_cast<std::ptrdiff_t>(m->screenCount));
  return lines;
}

std::string TerminalText::Text() const {
  std::string text;
  const std::size_t count = LineCount();
  for (std::size_t i = 0; i < count; ++i) {
    if (i > 0) text += '\n';
    text += Line(i);
  }
  return text;
}

TextChange TerminalText::TakeChange() {
  const std::size_t count = LineCount();
  const std::size_t oldCount = m->reportedBase + m->reportedTail.size();
  std::size_t first = std::min(count, oldCount);
  for (std::size_t i = m->reportedBase; i < first; ++i) {
    if (Line(i) != m->reportedTail[i - m->reportedBase]) {
      first = i;
      break;
    }
  }
  m->reportedBase = m->scrollback.size();
  m->reportedTail.assign(m->screenRows.begin(),
                         m->screenRows.begin() + static_cast<std::ptrdiff_t>(m->screenCount));
  return TextChange{first, count};
}

std::uint64_t TerminalText::Generation() const { return m->generation; }

std::string TerminalText::TakeAnswer() {
  std::string answer;
  answer.swap(m->answer);
  return answer;
}

std::vector<std::string> TerminalText::TakeScrolledOff() {
  std::vector<std::string> lines = std::move(m->scrollback);
  m->scrollback.clear();
  m->reportedBase = 0;
  m->reportedTail.clear();
  return lines;
}

const std::vector<std::string>& TerminalText::ScreenRows() const { return m->screenRows; }
std::size_t TerminalText::ScreenRowCount() const { return m->screenCount; }
int TerminalText::CursorRow() const {
  VTermPos pos{};
  vterm_state_get_cursorpos(vterm_obtain_state(m->vt), &pos);
  return pos.row;
}

int TerminalText::Rows() const { return m->rows; }
int TerminalText::Columns() const { return m->columns; }

}  // namespace quarzel::console
