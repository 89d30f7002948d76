#pragma once

#include <functional>
#include <memory>

namespace quarzel {

// SIGTERM, SIGINT and SIGHUP (a desktop logging out, Ctrl+C in the terminal, the terminal
// closed) end the program the way its close box does: each is turned into a call of `close`
// on the window's thread, once. Held for as long as the event loop runs; the signals' default
// actions come back when it goes. Nothing on Windows.
class EndSignals {
 public:
  explicit EndSignals(std::function<void()> close);
  ~EndSignals();
  EndSignals(const EndSignals&) = delete;
  EndSignals& operator=(const EndSignals&) = delete;

  // Starts calling `close` from the event loop; a signal that came before waits until then.
  void Listen();

 private:
  struct State;
  std::unique_ptr<State> m_state;
};

// Ends the process at once, its windows with it, once the settings are saved and nothing runs
// that must be ended first. Windows does: under Wine without a window manager, hiding or
// destroying a shown window waits up to 2 s for one, and Qt's end does both. Elsewhere this
// returns, and the program ends as usual.
void EndProcessNow();

}  // namespace quarzel
