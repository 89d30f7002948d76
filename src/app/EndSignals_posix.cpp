/*
 * Turns three termination signals into one call of a callback on the event loop, by way of a pipe.
 * The handler only writes a byte; the notifier that Listen makes drains the pipe and runs the
 * callback. The handler finds the pipe through a global, so only one EndSignals may be alive at a
 * time.
 */
#include "app/EndSignals.h"

#include <QSocketNotifier>

#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <csignal>

namespace quarzel {

namespace {

constexpr std::array<int, 3> kEndSignals = {SIGTERM, SIGINT, SIGHUP};

// The self-pipe: the handler may only write a byte, the event loop reads it.
int g_writeEnd = -1;

extern "C" void OnEndSignal(int) {
  // The write may change errno, which the interrupted code may be about to read.
  const int saved = errno;
  if (g_writeEnd >= 0) {
    const char byte = 1;
    [[maybe_unused]] const ssize_t n = ::write(g_writeEnd, &byte, 1);
  }
  errno = saved;
}

}  // namespace

struct EndSignals::State {
  std::function<void()> close;
  std::array<int, 2> pipe{-1, -1};
  std::array<struct sigaction, kEndSignals.size()> previous{};
  std::unique_ptr<QSocketNotifier> notifier;
  bool closed = false;
};

EndSignals::EndSignals(std::function<void()> close) : m_state(std::make_unique<State>()) {
  m_state->close = std::move(close);
  // Non-blocking, so a full pipe cannot hang the handler and the draining loop ends once the pipe
  // is empty.
  if (::pipe2(m_state->pipe.data(), O_CLOEXEC | O_NONBLOCK) != 0) return;
  g_writeEnd = m_state->pipe[1];
  struct sigaction action {};
  action.sa_handler = OnEndSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  for (std::size_t i = 0; i < kEndSignals.size(); ++i)
    ::sigaction(kEndSignals[i], &action, &m_state->previous[i]);
}

EndSignals::~EndSignals() {
  if (m_state->pipe[0] < 0) return;
  // The old actions return before the pipe closes, so no handler writes to a closed descriptor.
  for (std::size_t i = 0; i < kEndSignals.size(); ++i)
    ::sigaction(kEndSignals[i], &m_state->previous[i], nullptr);
  g_writeEnd = -1;
  m_state->notifier.reset();
  ::close(m_state->pipe[0]);
  ::close(m_state->pipe[1]);
}

void EndSignals::Listen() {
  if (m_state->pipe[0] < 0 || m_state->notifier) return;
  m_state->notifier =
      std::make_unique<QSocketNotifier>(m_state->pipe[0], QSocketNotifier::Read);
  State* state = m_state.get();
  QObject::connect(state->notifier.get(), &QSocketNotifier::activated, [state] {
    char bytes[64];
    while (::read(state->pipe[0], bytes, sizeof bytes) > 0) {
    }
    // A second signal while the close saves changes nothing.
    if (state->closed) return;
    // Set before the call, in case close runs a nested event loop that delivers another signal.
    state->closed = true;
    state->close();
  });
}

void EndProcessNow() {}

}  // namespace quarzel
