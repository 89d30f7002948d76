/*
 * Passes a Qt caller's texts to the shell's folder browser as UTF-8 and turns the path it returns
 * back into a QString.
 */
#include "paths/BrowseForFolder.h"

#include <QWidget>

#include "paths/ShellBrowseForFolder.h"

namespace quarzel::paths {

QString BrowseForFolder(const QString& prompt, const QString& startFolder, QWidget* owner,
                        const FolderChooserTexts& texts) {
  // The handle comes from the top-level window, even when owner is a child widget.
  HWND window = owner != nullptr ? reinterpret_cast<HWND>(owner->window()->winId()) : nullptr;
  return QString::fromStdString(
      ShellBrowseForFolder(prompt.toStdString(), startFolder.toStdString(),
                           texts.selection.toStdString(), window));
}

}  // namespace quarzel::paths
