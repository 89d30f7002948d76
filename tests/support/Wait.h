#pragma once

#include <chrono>
#include <functional>
#include <thread>

namespace quarzel::test {

// Polls, generously, for what another process or thread does: a busy machine (or Wine) may be
// slow. Not a measure of speed. `poll`: how often to look, shorter where the moment matters.
inline bool WaitUntil(const std::function<bool()>& done, int seconds = 120,
                      std::chrono::milliseconds poll = std::chrono::milliseconds(20)) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
  while (!done()) {
    if (std::chrono::steady_clock::now() > until) return false;
    std::this_thread::sleep_for(poll);
  }
  return true;
}

}  // namespace quarzel::test
