#include "app/Services.h"

#include <QAbstractButton>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <memory>

namespace {

// Counts the close handling that ending the program must not run.
class WatchedWindow final : public QWidget {
 public:
  int closeEvents = 0;

 protected:
  void closeEvent(QCloseEvent* event) override {
    ++closeEvents;
    QWidget::closeEvent(event);
  }
};

}  // namespace

class SystemServicesTest : public QObject {
  Q_OBJECT

 private slots:
  void init() { m_services = quarzel::MakeSystemServices(); }

  void messageHasOnlyOkAndTheTitle_data() {
    QTest::addColumn<bool>("ownerEnabled");
    QTest::newRow("enabled owner") << true;
    // The main window is disabled while a dialog is open; the box must still take input.
    QTest::newRow("disabled owner") << false;
  }

  void messageHasOnlyOkAndTheTitle() {
    QFETCH(bool, ownerEnabled);
    QWidget owner;
    owner.show();
    owner.setEnabled(ownerEnabled);
    struct Seen {
      bool shown = false;
      QString title, text;
      QList<QMessageBox::StandardButton> buttons;
      bool enabled = false;
    } seen;
    QTimer::singleShot(0, this, [&seen] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      if (box == nullptr) return;
      seen = {true, box->windowTitle(), box->text(), {}, box->isEnabled()};
      for (QAbstractButton* button : box->buttons()) seen.buttons << box->standardButton(button);
      box->done(QMessageBox::Ok);  // closes it even when it could not be clicked
    });
    m_services->ShowMessage(&owner, QStringLiteral("The folder is missing. Choose another one."));
    QVERIFY(seen.shown);
    QCOMPARE(seen.title, QStringLiteral("Quarzel"));
    QCOMPARE(seen.text, QStringLiteral("The folder is missing. Choose another one."));
    QCOMPARE(seen.buttons, QList<QMessageBox::StandardButton>{QMessageBox::Ok});
    QVERIFY(seen.enabled);
  }

  void endProgramLeavesTheLoopWithoutClosingWindows() {
    WatchedWindow window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QTimer::singleShot(0, this, [this] { m_services->EndProgram(); });
    QCOMPARE(QCoreApplication::exec(), 0);
    QCOMPARE(window.closeEvents, 0);
    QVERIFY(window.isVisible());
  }

  void programFolderIsTheExecutablesFolder() {
    QCOMPARE(QDir(QString::fromStdU16String(m_services->ProgramFolder().u16string())),
             QDir(QCoreApplication::applicationDirPath()));
  }

 private:
  std::unique_ptr<quarzel::Services> m_services;
};

QTEST_MAIN(SystemServicesTest)
#include "tst_SystemServices.moc"
