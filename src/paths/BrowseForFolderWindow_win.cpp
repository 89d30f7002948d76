#include "paths/BrowseForFolder.h"

#include <QWidget>

#include "paths/PickFolder.h"

namespace quarzel::paths {

QString BrowseForFolder(const QString& prompt, const QString& startFolder, QWidget* owner,
                        const FolderChooserTexts& texts) {
  // The system's dialog speaks the system's language and has no status line of ours.
  static_cast<void>(texts);
  HWND window = owner != nullptr ? reinterpret_cast<HWND>(owner->window()->winId()) : nullptr;
  return QString::fromStdString(
      PickFolder(prompt.toStdString(), startFolder.toStdString(), window));
}

}  // namespace quarzel::paths
