/*
 * Hands GatherOutput a QWinEventNotifier owned by `parent`, which fires when the handle is
 * signalled, so it must be waitable.
 */
#include "OutputWatch.h"

#include <QWinEventNotifier>

#include <windows.h>

namespace quarzel {

QObject* WatchOutput(std::intptr_t handle, int gatherMs, QObject* parent,
                     std::function<bool()> read) {
  return GatherOutput(new QWinEventNotifier(reinterpret_cast<HANDLE>(handle), parent), gatherMs,
                      std::move(read));
}

}  // namespace quarzel
