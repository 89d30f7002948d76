#pragma once

#include <QString>

class QWidget;

namespace quarzel::paths {

// The chooser's own texts, in the chosen language (the Windows shell's browser shows its own
// buttons in the system's language and takes none of them but the status line's prefix).
struct FolderChooserTexts {
  QString title = QStringLiteral("Browse for Folder");
  QString selection = QStringLiteral("Selection: ");  // before the path in the status line
  QString ok = QStringLiteral("OK");
  QString cancel = QStringLiteral("Cancel");
  // The Qt chooser's own (POSIX): the box for a typed or pasted path, the switch that shows
  // hidden folders, and what it says of a typed path that names no folder (%1 the path).
  QString folder = QStringLiteral("Folder:");
  QString hidden = QStringLiteral("Show hidden folders");
  QString noFolder = QStringLiteral("There is no folder \"%1\".");
};

// Modal folder choice with a prompt, opening at the start folder (selected) when it exists,
// and the status line (texts.selection) + the selected path. Returns the chosen folder (a drive root or "/"
// with its separator, any other folder without a trailing one), or "" when cancelled.
// On Windows the system's Select Folder dialog, elsewhere a Qt dialog of the same contract that
// also takes a typed or pasted path and shows hidden folders only when asked.
QString BrowseForFolder(const QString& prompt, const QString& startFolder, QWidget* owner,
                        const FolderChooserTexts& texts = {});

}  // namespace quarzel::paths
