/*
 * Runs the Qt folder dialog modally and returns its folder, or an empty string unless it was
 * accepted.
 */
#include "paths/BrowseForFolder.h"

#include <QWidget>

#include "paths/FolderChooserDialog.h"

namespace quarzel::paths {

QString BrowseForFolder(const QString& prompt, const QString& startFolder, QWidget* owner,
                        const FolderChooserTexts& texts) {
  FolderChooserDialog dialog(prompt, startFolder, owner, texts);
  // Must precede exec(), which otherwise blocks every window.
  if (owner != nullptr) dialog.setWindowModality(Qt::WindowModal);
  if (dialog.exec() != QDialog::Accepted) return {};
  return dialog.chosenFolder();
}

}  // namespace quarzel::paths
