/*
 * Carries the main window's geometry into the session and back. Restoring passes the kept numbers
 * and each screen's available area to PlaceKeptWindow, which decides the final place.
 */
#include "app/WindowMemory.h"

#include <QGuiApplication>
#include <QRect>
#include <QScreen>
#include <QWidget>

#include <algorithm>
#include <vector>

#include "settings/WindowPlace.h"

namespace quarzel {

void KeepWindowPlace(const QWidget& window, int paneShare, settings::Session& session) {
  // The frame's corner, as move() takes it, and the inner size, as resize() does.
  const QRect normal =
      window.isMaximized() || window.isFullScreen() ? window.normalGeometry() : window.geometry();
  const QPoint corner = window.isMaximized() ? normal.topLeft() : window.pos();
  session.windowX = corner.x();
  session.windowY = corner.y();
  session.windowWidth = normal.width();
  // Height 900 with a pane share of 250 is kept as 650. A negative share counts as 0, and the
  // floor of 1 keeps the height valid for HasKeptPlace.
  session.windowHeight = std::max(1, normal.height() - std::max(0, paneShare));
}

// Only the size decides, as zero or negative coordinates are valid on a desktop with several
// screens.
bool HasKeptPlace(const settings::Session& session) {
  return session.windowWidth > 0 && session.windowHeight > 0;
}

void RestoreWindowPlace(QWidget& window, const settings::Session& session) {
  std::vector<settings::Area> screens;
  std::size_t primary = 0;
  for (const QScreen* screen : QGuiApplication::screens()) {
    // Taken before push_back, so the size is the index this screen is about to get.
    if (screen == QGuiApplication::primaryScreen()) primary = screens.size();
    const QRect area = screen->availableGeometry();
    screens.push_back({area.x(), area.y(), area.width(), area.height()});
  }
  const auto placed = settings::PlaceKeptWindow(
      {session.windowX, session.windowY, session.windowWidth, session.windowHeight}, screens,
      primary);
  if (!placed) return;
  window.resize(placed->width, placed->height);
  window.move(placed->x, placed->y);
}

}  // namespace quarzel
