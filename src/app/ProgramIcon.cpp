#include "app/ProgramIcon.h"

#include <QString>

namespace quarzel {

QIcon ProgramIcon() {
  QIcon icon;
  for (int size : {16, 32, 48, 64, 256}) {
    icon.addFile(QStringLiteral(":/quarzel/icons/quarzel-%1.png").arg(size), QSize(size, size));
  }
  return icon;
}

QPixmap ProgramIcon32() { return QPixmap(QStringLiteral(":/quarzel/icons/quarzel-32.png")); }

}  // namespace quarzel
