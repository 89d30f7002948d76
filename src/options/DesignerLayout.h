#pragma once

#include <QFont>

class QWidget;

namespace quarzel::options {

// The windows were laid out in twips; at 96 dots per inch 15 twips make one pixel.
constexpr int Twips(int twips) { return (twips + 7) / 15; }

// Places a control at a designer rectangle given in twips, relative to its parent.
void PlaceTwips(QWidget& widget, int left, int top, int width, int height);

// Moves a top-level window to the middle of the screen it is on (or the primary screen).
void CentreOnScreen(QWidget& window);

// The designer's font: "MS Sans Serif" 8 pt, or the nearest sans-serif font the system has.
QFont DesignerFont(int pointSize = 8, bool bold = false);

}  // namespace quarzel::options
