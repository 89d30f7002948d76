#pragma once

#include <QString>

#include <memory>

class QLockFile;
class QWidget;

namespace quarzel {

// This Quarzel's number among the user's Quarzels that run at the same time: 0 for the first,
// 1 for one started while the first runs, and so on; a number is free again once its Quarzel
// ended (killed ones too). Held while this lives.
class WindowSlot {
 public:
  // `folder`: where the slots are kept (by default the user's own runtime or temporary folder).
  explicit WindowSlot(const QString& folder = {});
  ~WindowSlot();
  WindowSlot(const WindowSlot&) = delete;
  WindowSlot& operator=(const WindowSlot&) = delete;

  int Number() const { return m_number; }

 private:
  std::unique_ptr<QLockFile> m_lock;
  int m_number = 0;
};

// Centred on its screen, the n-th window moved down and right by n steps of a title bar's
// height as far as the screen has room, so that a second window does not hide the first.
void PlaceOnScreen(QWidget& window, int slot);

}  // namespace quarzel
