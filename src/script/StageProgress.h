#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace quarzel::script {

// Reads how far the running stage's tool is from its output as it arrives: the phase it is in
// ("--- FloodEntities ---", "---- Light ----", "Computing lightmaps...") and, inside a phase,
// its progress ticks ("0...1...2...3...4...5...6...7...8...9... (12)"). Pieces may be split
// anywhere; a line that never ends costs no more memory than a short one. One per stage: Reset
// when the next stage starts.
class StageProgress {
 public:
  // The next piece of output, UTF-8 (any bytes are fine). "\r", "\n" and "\r\n" end a line.
  void Feed(std::string_view text);
  // Forgets everything: the next stage starts.
  void Reset();

  // The phase the tool named last, "" before it named one.
  const std::string& Phase() const { return m_phase; }
  // How much of the phase is done, 0..1 by its last tick (1 once its tick line ended); none
  // while the phase printed no tick.
  std::optional<double> Fraction() const;
  // Whether the stage printed any tick: a stage without shows its elapsed time only.
  bool TicksSeen() const { return m_ticksSeen; }

  // The longest phase name kept; a longer line is no phase line.
  static constexpr std::size_t kMaxLine = 160;

 private:
  enum class Tick {
    Start,    // at the line's start, blanks aside: a tick may begin
    Digits,   // reading a tick's number
    Dots,     // reading the dots after it
    Ticking,  // after a whole tick: the next one, or the count in brackets
    Text,     // anything else: no tick on this line until an ellipsis
  };

  void EndLine();
  void StartPhase(std::string_view name);
  void SetTick(unsigned number);

  std::string m_phase;
  std::optional<unsigned> m_tick;  // the phase's last tick, 10 when done
  bool m_ticksSeen = false;

  // The line so far, up to kMaxLine bytes (m_lineLength counts them all).
  std::string m_line;
  std::size_t m_lineLength = 0;
  bool m_tickLine = false;  // the line holds a tick
  Tick m_state = Tick::Start;
  unsigned m_number = 0;
  std::size_t m_dots = 0;
  std::size_t m_textDots = 0;  // dots at the end of a text line so far
  bool m_lastWasCr = false;
};

}  // namespace quarzel::script
