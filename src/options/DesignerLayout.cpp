#include "options/DesignerLayout.h"

#include <QGuiApplication>
#include <QRect>
#include <QScreen>
#include <QWidget>

namespace quarzel::options {

void PlaceTwips(QWidget& widget, int left, int top, int width, int height) {
  widget.setGeometry(Twips(left), Twips(top), Twips(width), Twips(height));
}

void CentreOnScreen(QWidget& window) {
  QScreen* screen = window.screen();
  if (screen == nullptr) screen = QGuiApplication::primaryScreen();
  if (screen == nullptr) return;  // no screen at all: leave the window where it is
  QRect frame = window.frameGeometry();
  frame.moveCenter(screen->availableGeometry().center());
  window.move(frame.topLeft());
}

QFont DesignerFont(int pointSize, bool bold) {
  QFont font(QStringLiteral("MS Sans Serif"), pointSize, bold ? QFont::Bold : QFont::Normal);
  font.setStyleHint(QFont::SansSerif);
  return font;
}

}  // namespace quarzel::options
