#include "app/WindowPlace.h"

#include <QDir>
#include <QGuiApplication>
#include <QLockFile>
#include <QScreen>
#include <QStandardPaths>
#include <QStyle>
#include <QWidget>

#include "widgets/DesignerLayout.h"

namespace quarzel {

namespace {

constexpr int kMostSlots = 32;

QString SlotFolder() {
#ifdef _WIN32
  return QDir::tempPath();  // the user's own
#else
  const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
  return runtime.isEmpty() ? QDir::tempPath() : runtime;
#endif
}

}  // namespace

WindowSlot::WindowSlot(const QString& folder) {
  const QString base = folder.isEmpty() ? SlotFolder() : folder;
  for (int number = 0; number < kMostSlots; ++number) {
    auto lock = std::make_unique<QLockFile>(
        QDir(base).filePath(QStringLiteral("quarzel-window-%1.lock").arg(number)));
    // Held as long as its Quarzel runs, however long that is; a dead one's is taken over.
    lock->setStaleLockTime(0);
    if (lock->tryLock(0)) {
      m_lock = std::move(lock);
      m_number = number;
      return;
    }
  }
  // All taken (or no folder to keep them in): the first place.
}

WindowSlot::~WindowSlot() = default;

void PlaceOnScreen(QWidget& window, int slot) {
  widgets::CentreOnScreen(window);
  if (slot <= 0) return;
  const QScreen* screen = window.screen();
  if (screen == nullptr) screen = QGuiApplication::primaryScreen();
  if (screen == nullptr) return;
  const QRect area = screen->availableGeometry();
  const QRect frame = window.frameGeometry();
  const int step = window.style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, &window) + 4;
  // Each way as far as the screen has room below and right of the centred window, over again
  // from the centre where it has no more.
  const auto offset = [step, slot](int room) { return room > 0 ? step * slot % (room + 1) : 0; };
  window.move(frame.left() + offset(area.right() - frame.right()),
              frame.top() + offset(area.bottom() - frame.bottom()));
}

}  // namespace quarzel
