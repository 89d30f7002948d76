#include "app/ProgramIcon.h"

#include <QString>

namespace quarzel {

QIcon ProgramIcon() {
  // Decoded once: each addFile reads its PNG at once, and the application, the main window and
  // every About box ask for the icon. Never destroyed, so no pixmap outlives the application.
  static const QIcon* const icon = [] {
    auto* made = new QIcon;
    for (int size : {16, 32, 48, 64})
      made->addFile(QStringLiteral(":/quarzel/icons/quarzel-%1.png").arg(size), QSize(size, size));
    return made;
  }();
  return *icon;
}

QPixmap ProgramIcon32() { return QPixmap(QStringLiteral(":/quarzel/icons/quarzel-32.png")); }

}  // namespace quarzel
