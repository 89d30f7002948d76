#include "options/DesignerLayout.h"

#include <QFontDatabase>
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

QFont NearestFont(const QStringList& families, int pointSize, QFont::StyleHint kind) {
  const QStringList installed = QFontDatabase::families();
  QString family = families.value(0);
  for (const QString& candidate : families) {
    if (installed.contains(candidate, Qt::CaseInsensitive)) {
      family = candidate;
      break;
    }
  }
  QFont font(family, pointSize);
  font.setStyleHint(kind);
  return font;
}

QFont DesignerFont(int pointSize, bool bold) {
  // The captions were measured in MS Sans Serif; the fallbacks are fonts of about its width,
  // so that the captions fit their controls as drawn.
  static const QStringList families = {QStringLiteral("MS Sans Serif"),
                                       QStringLiteral("Microsoft Sans Serif"),
                                       QStringLiteral("Tahoma"),
                                       QStringLiteral("Liberation Sans"),
                                       QStringLiteral("Arimo"),
                                       QStringLiteral("Arial"),
                                       QStringLiteral("DejaVu Sans Condensed")};
  QFont font = NearestFont(families, pointSize, QFont::SansSerif);
  font.setBold(bold);
  return font;
}

void UseDesignerLook(QWidget& window) {
  const QFont font = DesignerFont();
  window.setFont(font);
  // A style sheet does not pass setFont on to the children, so it names the font itself.
  window.setStyleSheet(
      QStringLiteral("QWidget { font-family: \"%1\"; font-size: %2pt; }"
                     "QGroupBox { border: 1px solid palette(mid); border-radius: 2px;"
                     " margin-top: 6px; }"
                     "QGroupBox::title { subcontrol-origin: margin; subcontrol-position: top left;"
                     " left: 6px; padding: 0px 2px; background-color: palette(window); }")
          .arg(font.family())
          .arg(font.pointSize()));
}

}  // namespace quarzel::options
