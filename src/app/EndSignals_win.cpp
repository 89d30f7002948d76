#include "app/EndSignals.h"

#include <cstdio>

#include <windows.h>

namespace quarzel {

// Windows ends a program through its windows' messages, which the close box already handles.
struct EndSignals::State {};

EndSignals::EndSignals(std::function<void()>) : m_state(std::make_unique<State>()) {}
EndSignals::~EndSignals() = default;
void EndSignals::Listen() {}

void EndProcessNow() {
  // The registry writes are done when they return; only the C streams hold anything still.
  std::fflush(nullptr);
  TerminateProcess(GetCurrentProcess(), 0);
}

}  // namespace quarzel
