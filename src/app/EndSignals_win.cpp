#include "app/EndSignals.h"

namespace quarzel {

// Windows ends a program through its windows' messages, which the close box already handles.
struct EndSignals::State {};

EndSignals::EndSignals(std::function<void()>) : m_state(std::make_unique<State>()) {}
EndSignals::~EndSignals() = default;
void EndSignals::Listen() {}

}  // namespace quarzel
