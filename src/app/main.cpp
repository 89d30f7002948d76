#include <QApplication>

#include "app/Form1.h"
#include "app/ProgramIcon.h"
#include "app/Services.h"
#include "app/Version.h"
#include "options/DesignerLayout.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setApplicationName(QString::fromLatin1(quarzel::kApplicationTitle));
  QApplication::setApplicationVersion(QStringLiteral("%1.%2.%3")
                                          .arg(quarzel::kVersionMajor)
                                          .arg(quarzel::kVersionMinor)
                                          .arg(quarzel::kVersionRevision));
  QApplication::setWindowIcon(quarzel::ProgramIcon());

  const auto services = quarzel::MakeSystemServices();
  quarzel::Form1 form(*services);
  quarzel::options::CentreOnScreen(form);
  form.show();
  return QApplication::exec();
}
