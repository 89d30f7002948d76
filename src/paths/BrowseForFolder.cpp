/*
 * Runs a modal folder choice, through the shell's browser on Windows and a Qt dialog elsewhere;
 * both take and return QString.
 */
#include "paths/BrowseForFolder.h"

#include <QWidget>

#ifdef _WIN32
#include "paths/ShellBrowseForFolder.h"
#else
#include "paths/FolderChooserDialog.h"
#endif

namespace quarzel::paths {

QString BrowseForFolder(const QString& prompt, const QString& startFolder, QWidget* owner,
                        const FolderChooserTexts& texts) {
#ifdef _WIN32
  // The shell needs a native handle, so the owner's top-level window supplies it.
  HWND window = owner != nullptr ? reinterpret_cast<HWND>(owner->window()->winId()) : nullptr;
  return QString::fromStdString(
      ShellBrowseForFolder(prompt.toStdString(), startFolder.toStdString(),
                           texts.selection.toStdString(), window));
#else
  FolderChooserDialog dialog(prompt, startFolder, owner, texts);
  // Blocks just the owner's window; without an owner, exec() makes the dialog application-modal.
  if (owner != nullptr) dialog.setWindowModality(Qt::WindowModal);
  if (dialog.exec() != QDialog::Accepted) return {};
  return dialog.chosenFolder();
#endif
}

}  // namespace quarzel::paths
