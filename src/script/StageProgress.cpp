/*
 * Turns a tool's raw output, fed in pieces of any size, into a current phase name and a tick from
 * 0 to 10. Feed runs a small state machine over each character, and because its state lives in
 * members, a tick or line may be split between calls. Ticks count as soon as their third dot
 * arrives, while a phase name standing on its own line is taken only when EndLine sees the whole
 * line. Phase and tick outlive the line; the rest of the line state is cleared for the next one.
 */
#include "script/StageProgress.h"

#include <algorithm>

namespace quarzel::script {

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsBlank(char c) { return c == ' ' || c == '\t'; }

std::string_view Trim(std::string_view text, std::string_view chars) {
  const std::size_t first = text.find_first_not_of(chars);
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(chars) - first + 1);
}

// Any byte of a multi-byte UTF-8 character counts as a letter, so names outside ASCII pass while
// rows of dashes, dots or digits do not.
bool HasLetter(std::string_view text) {
  return std::any_of(text.begin(), text.end(), [](char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
           static_cast<unsigned char>(c) >= 0x80;
  });
}

// "--- FloodEntities ---" and "---- Light ----": the name between the dashes.
std::string_view DashedName(std::string_view line) {
  const std::string_view trimmed = Trim(line, " \t");
  // Seven is three dashes on each side plus one character; without the minimum, a bare "---" would
  // match as both start and end.
  if (trimmed.size() < 7 || !trimmed.starts_with("---") || !trimmed.ends_with("---")) return {};
  const std::string_view name = Trim(trimmed, "- \t");
  return HasLetter(name) ? name : std::string_view{};
}

// "Computing lightmaps..." or "Computing lightmaps... ": the words before the dots.
std::string_view EllipsisName(std::string_view line) {
  const std::string_view trimmed = Trim(line, " \t");
  if (!trimmed.ends_with("...")) return {};
  const std::string_view name = Trim(trimmed, ". \t");
  return HasLetter(name) ? name : std::string_view{};
}

constexpr unsigned kDone = 10;

}  // namespace

void StageProgress::Reset() { *this = StageProgress(); }

std::optional<double> StageProgress::Fraction() const {
  if (!m_tick) return std::nullopt;
  // Tick 3 gives 0.3, and tick 0 gives 0.0, which differs from no value at all.
  return static_cast<double>(*m_tick) / kDone;
}

void StageProgress::StartPhase(std::string_view name) {
  m_phase.assign(name);
  // Dropping the old tick keeps a new phase from showing the previous one's progress; m_ticksSeen
  // stays, as it speaks for the whole stage.
  m_tick.reset();
}

void StageProgress::SetTick(unsigned number) {
  // A tick below the last one starts the phase's next series.
  m_tick = std::min(number, kDone);
  m_ticksSeen = true;
  m_tickLine = true;
}

void StageProgress::EndLine() {
  if (m_tickLine) {
    // q3map ends its tick line with the seconds it took: the series is done.
    if (m_tick) m_tick = kDone;
  } else if (m_lineLength <= kMaxLine) {
    std::string_view name = DashedName(m_line);
    if (name.empty()) name = EllipsisName(m_line);
    if (!name.empty()) StartPhase(name);
  }
  m_line.clear();
  m_lineLength = 0;
  m_tickLine = false;
  m_state = Tick::Start;
  m_number = 0;
  m_dots = 0;
  m_textDots = 0;
}

void StageProgress::Feed(std::string_view text) {
  for (const char c : text) {
    if (c == '\n' || c == '\r') {
      // m_lastWasCr is a member that EndLine leaves alone, so "\r\n" ends one line even when split
      // between two pieces.
      const bool crlf = c == '\n' && m_lastWasCr;
      m_lastWasCr = c == '\r';
      if (!crlf) EndLine();
      continue;
    }
    m_lastWasCr = false;
    if (m_line.size() < kMaxLine) m_line.push_back(c);
    // Counts past the bytes kept, which is how a cut-off line is told from one that fits.
    ++m_lineLength;

    switch (m_state) {
      case Tick::Start:
        if (IsBlank(c)) break;
        if (IsDigit(c)) {
          m_state = Tick::Digits;
          m_number = static_cast<unsigned>(c - '0');
        } else {
          m_state = Tick::Text;
          m_textDots = c == '.' ? 1 : 0;
        }
        break;
      case Tick::Digits:
        if (IsDigit(c)) {
          // The cap keeps a long run of digits from overflowing: "12345" goes 1, 12, 123, 1000,
          // 1000.
          m_number = std::min(m_number * 10 + static_cast<unsigned>(c - '0'), 1000u);
        } else if (c == '.') {
          m_state = Tick::Dots;
          m_dots = 1;
        } else {
          m_state = Tick::Text;
          m_textDots = 0;
        }
        break;
      case Tick::Dots:
        if (c == '.') {
          // Fires on exactly the third dot, so a fourth does not set the tick again.
          if (++m_dots == 3) SetTick(m_number);
        } else if (m_dots < 3) {
          // "1.5": a number, not a tick.
          m_state = Tick::Text;
          m_textDots = 0;
        } else if (IsDigit(c)) {
          m_state = Tick::Digits;
          m_number = static_cast<unsigned>(c - '0');
        } else {
          m_state = Tick::Ticking;
          m_number = 0;
          m_dots = 0;
          if (c == '(') m_dots = 1;  // inside the count's brackets
        }
        break;
      case Tick::Ticking:
        // After the ticks: blanks, the count in brackets "(12)", or the next tick "3...".
        if (m_dots == 1) {
          if (c == ')') {
            m_tick = kDone;
            m_dots = 0;
          }
        } else if (c == '(') {
          m_dots = 1;
        } else if (IsDigit(c)) {
          m_state = Tick::Digits;
          m_number = static_cast<unsigned>(c - '0');
        } else if (!IsBlank(c)) {
          m_state = Tick::Text;
          m_textDots = 0;
        }
        break;
      case Tick::Text:
        if (c == '.') {
          ++m_textDots;
        } else if (IsDigit(c) && m_textDots >= 3 && !m_tickLine) {
          // "Computing lightmaps...0...1...": the phase's name, then its ticks.
          const std::string_view before(m_line.data(), m_line.size() - 1);
          const std::string_view name = Trim(before, ". \t");
          if (HasLetter(name) && m_lineLength <= kMaxLine) StartPhase(name);
          m_state = Tick::Digits;
          m_number = static_cast<unsigned>(c - '0');
        } else {
          m_textDots = 0;
        }
        break;
    }
  }
}

}  // namespace quarzel::script
