#pragma once

#include <QObject>
#include <QTimer>

#include <cstdint>
#include <functional>
#include <memory>

namespace quarzel {

// Calls `read` soon after output arrives on a terminal's handle (the pseudo-terminal's
// descriptor on POSIX, an event on Windows), once per `gatherMs`: Wine writes a character at a
// time, and what comes within a few milliseconds is read at once. The watch is a child of
// `parent`; deleting it ends the watching.
// `read` returns whether it read all there was; when it stopped at its budget, it is called
// again on the next turn of the event loop, without waiting.
QObject* WatchOutput(std::intptr_t handle, int gatherMs, QObject* parent,
                     std::function<bool()> read);

// What both platforms' watches do with their notifier.
template <typename Notifier>
QObject* GatherOutput(Notifier* ready, int gatherMs, std::function<bool()> read) {
  auto again = std::make_shared<std::function<void()>>();
  *again = [ready, read, weak = std::weak_ptr<std::function<void()>>(again)] {
    if (read()) {
      ready->setEnabled(true);
    } else if (const auto next = weak.lock()) {
      QTimer::singleShot(0, ready, *next);
    }
  };
  QObject::connect(ready, &Notifier::activated, ready, [ready, gatherMs, again] {
    ready->setEnabled(false);
    QTimer::singleShot(gatherMs, ready, *again);
  });
  return ready;
}

}  // namespace quarzel
