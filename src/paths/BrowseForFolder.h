#pragma once

#include <QString>

class QWidget;

namespace quarzel::paths {

// Modal folder choice with a prompt, the start folder preselected when it exists, and the
// status line "Auswahl: " + the selected path. Returns the chosen folder (a drive root or "/"
// with its separator, any other folder without a trailing one), or "" when cancelled.
// On Windows the shell's folder browser, elsewhere a Qt dialog of the same contract.
QString BrowseForFolder(const QString& prompt, const QString& startFolder, QWidget* owner);

}  // namespace quarzel::paths
