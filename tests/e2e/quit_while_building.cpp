// Quarzel as a user runs it, for one build: the main window with the real services builds
// test.map from the folders given, and the window is closed while the script still runs.
// Exit code 0 when the window ended the program, 2 when no build was started.
#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include "app/Form1.h"
#include "options/Form2.h"
#include "app/Services.h"

int main(int argc, char** argv) {
  if (argc != 4) return 3;  // tools, game, map source
  QApplication app(argc, argv);
  const std::unique_ptr<quarzel::Services> services = quarzel::MakeSystemServices();
  quarzel::Form1 form(*services);
  form.Text7->setText(QString::fromLocal8Bit(argv[1]));
  form.Text5->setText(QString::fromLocal8Bit(argv[2]));
  form.Text4->setText(QString::fromLocal8Bit(argv[3]));
  form.List1->addItem(QStringLiteral("test.map"));
  form.List1->setCurrentRow(0);
  // The console window of its own outlives Quarzel.
  form.OptionsDialog().CheckConsole->setChecked(true);
  form.show();
  form.Command8_Click();
  // Wine is asked and the script written off the window's thread; the button waits meanwhile.
  while (!form.Command8->isEnabled())
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
  if (!form.BuildRunning()) return 2;
  // The close box asks first: "Leave it running" (Cancel is the default); then it saves the
  // settings and ends the program at once.
  QTimer answer;
  QObject::connect(&answer, &QTimer::timeout, &form, [] {
    if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget()))
      for (QAbstractButton* button : box->buttons())
        if (button->text() == QStringLiteral("Leave it running")) button->click();
  });
  answer.start(50);
  QTimer::singleShot(0, &form, [&form] { form.close(); });
  return app.exec();
}
