#include "app/ProgramIcon.h"

#include <QImageReader>
#include <QString>

namespace quarzel {

namespace {

QPixmap ReadPng(const QString& path) {
  // Named as PNG and never probed: probing a file loads every image plugin (GIF, ICO, JPEG with
  // its library) to ask each whether it reads it, which cost more than the decoding.
  QImageReader reader(path, QByteArrayLiteral("png"));
  reader.setAutoDetectImageFormat(false);
  return QPixmap::fromImage(reader.read());
}

}  // namespace

QIcon ProgramIcon() {
  // Decoded once: the application, the main window and every About box ask for the icon. Never
  // destroyed, so no pixmap outlives the application.
  static const QIcon* const icon = [] {
    auto* made = new QIcon;
    for (int size : {16, 32, 48, 64})
      made->addPixmap(ReadPng(QStringLiteral(":/quarzel/icons/quarzel-%1.png").arg(size)));
    return made;
  }();
  return *icon;
}

QPixmap ProgramIcon32() { return ReadPng(QStringLiteral(":/quarzel/icons/quarzel-32.png")); }

}  // namespace quarzel
