#pragma once

#include <QObject>
#include <QTimer>

#include <cstdint>
#include <functional>

namespace quarzel {

// Calls `read` soon after output arrives on a terminal's handle (the pseudo-terminal's
// descriptor on POSIX, an event on Windows), once per `gatherMs`: Wine writes a character at a
// time, and what comes within a few milliseconds is read at once. The watch is a child of
// `parent`; deleting it ends the watching.
QObject* WatchOutput(std::intptr_t handle, int gatherMs, QObject* parent,
                     std::function<void()> read);

// What both platforms' watches do with their notifier.
template <typename Notifier>
QObject* GatherOutput(Notifier* ready, int gatherMs, std::function<void()> read) {
  QObject::connect(ready, &Notifier::activated, ready, [ready, gatherMs, read] {
    ready->setEnabled(false);
    QTimer::singleShot(gatherMs, ready, [ready, read] {
      read();
      ready->setEnabled(true);
    });
  });
  return ready;
}

}  // namespace quarzel
