#pragma once

#include "settings/Session.h"

class QWidget;

namespace quarzel {

// The main window's place and size into the session, as it opens again: its normal place when
// maximised, less `paneShare`, what the open output pane added to its height.
void KeepWindowPlace(const QWidget& window, int paneShare, settings::Session& session);
// Whether a place was kept (a window closed before).
bool HasKeptPlace(const settings::Session& session);
// The kept place and size, on a screen that is there now (settings/WindowPlace.h); nothing
// happens when none was kept.
void RestoreWindowPlace(QWidget& window, const settings::Session& session);

}  // namespace quarzel
