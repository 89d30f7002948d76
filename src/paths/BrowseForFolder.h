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
};

// Modal folder choice with a prompt, the start folder preselected when it exists, and the
// status line (texts.selection) + the selected path. Returns the chosen folder (a drive root or "/"
// with its separator, any other folder without a trailing one), or "" when cancelled.
// On Windows the shell's folder browser, elsewhere a Qt dialog of the same contract.
QString BrowseForFolder(const QString& prompt, const QString& startFolder, QWidget* owner,
                        const FolderChooserTexts& texts = {});

}  // namespace quarzel::paths
