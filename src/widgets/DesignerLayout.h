#pragma once

#include <QFont>
#include <QSize>
#include <QStringList>

class QGroupBox;
class QWidget;

namespace quarzel::widgets {

// The windows were laid out in twips; at 96 dots per inch 15 twips make one pixel.
constexpr int Twips(int twips) { return (twips + 7) / 15; }

// A designer size given in twips, in pixels.
QSize TwipsSize(int width, int height);

// Moves a top-level window to the middle of the screen it is on (or the primary screen).
void CentreOnScreen(QWidget& window);
// A shown top-level window, its title bar and edges included, on the available area of its
// screen: smaller where it is larger, moved in where it leaves it.
void KeepOnScreen(QWidget& window);

// The size a window opens at: its designed size, or more where its layout needs more to show
// every caption whole, but never more than the available area of its screen.
QSize OpeningSize(const QWidget& window, QSize designed);
// Brings the layouts of a widget and of everything in it up to date now, the innermost first, so
// that its size hint counts a caption set a moment ago in a nested frame (a layout otherwise
// learns of it only when the event loop runs).
void ActivateLayouts(QWidget& widget);
// Gives a window with a layout that size; a fixed window keeps it, a resizable one may grow.
void SizeWindow(QWidget& window, QSize designed, bool resizable);

// The window flags of every dialog and message box: a title and a close button, no minimise or
// maximise button (a dialog is not a window of its own to park or to fill the screen with).
inline constexpr Qt::WindowFlags kDialogFlags = Qt::Dialog | Qt::CustomizeWindowHint |
                                                Qt::WindowTitleHint | Qt::WindowCloseButtonHint;

// The width a window needs for its title bar to show this title whole: the title in a common
// title-bar font, and the window system's icon and buttons beside it.
int TitleBarWidth(const QString& title);

// Shows a dialog of the main window on top of it: transient for it (the window system keeps
// it above and moves it along), centred on it and kept on its screen, raised and active. The
// dialogs are parentless, so that disabling the main window leaves them enabled.
void ShowOnTopOf(QWidget& dialog, QWidget& owner);
// Only the transient parent (for a dialog shown by other means, such as exec()).
void MakeTransientFor(QWidget& dialog, QWidget& owner);

// The first of these font families that the system has, else the system's font of that kind.
// One family name, not a list: style sheets pass fonts on by family and drop the rest of a list.
QFont NearestFont(const QStringList& families, int pointSize, QFont::StyleHint kind);

// The designer's font: "MS Sans Serif" 8 pt, or the nearest sans-serif font the system has.
QFont DesignerFont(int pointSize = 8, bool bold = false);

// Gives a window the designer's font throughout, also in the windows opened on top of it (its
// menus, message boxes, dialogs). Call it before the window's controls are created.
void UseDesignerLook(QWidget& window);

// Gives a frame the designer's look: the caption on the border line, so that controls placed
// close below the top edge stay clear of it.
void UseDesignerFrame(QGroupBox& frame);

}  // namespace quarzel::widgets
