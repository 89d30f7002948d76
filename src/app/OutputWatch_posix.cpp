/*
 * Hands GatherOutput a QSocketNotifier that fires when the descriptor becomes readable; `parent`
 * owns the notifier.
 */
#include "OutputWatch.h"

#include <QSocketNotifier>

namespace quarzel {

QObject* WatchOutput(std::intptr_t handle, int gatherMs, QObject* parent,
                     std::function<bool()> read) {
  return GatherOutput(
      new QSocketNotifier(static_cast<qintptr>(handle), QSocketNotifier::Read, parent), gatherMs,
      std::move(read));
}

}  // namespace quarzel
