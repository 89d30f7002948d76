// Quarzel as a user runs it, for one change: the main window started with the real services
// and settings store, the language chosen in the chooser with a click as a user would, then it
// runs on until it is killed. Prints "changed" once the chooser's OK was clicked; exit code 2
// when the language named on the command line is not listed.
#include <QApplication>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <cstdio>

#include "app/Form1.h"
#include "app/Services.h"
#include "localisation/Form3.h"

int main(int argc, char** argv) {
  if (argc != 2) return 3;  // the language to choose
  QApplication app(argc, argv);
  const QString language = QString::fromLocal8Bit(argv[1]);
  const std::unique_ptr<quarzel::Services> services = quarzel::MakeSystemServices();
  quarzel::Form1 form(*services);
  form.Form_Initialize();
  form.show();
  QTimer::singleShot(0, &form, [&form, &language] {
    form.chlang_Click();
    quarzel::localisation::Form3& chooser = form.LanguageChooser();
    const QList<QListWidgetItem*> found = chooser.List1->findItems(language, Qt::MatchExactly);
    if (found.isEmpty()) QCoreApplication::exit(2);
    if (found.isEmpty()) return;
    QTest::mouseClick(chooser.List1->viewport(), Qt::LeftButton, {},
                      chooser.List1->visualItemRect(found.front()).center());
    QTest::mouseClick(chooser.Command1, Qt::LeftButton);
    std::puts("changed");
    std::fflush(stdout);
  });
  return app.exec();
}
