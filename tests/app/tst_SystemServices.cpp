#include "WindowChecks.h"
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
    QTest::addColumn<QString>("text");
    const QString plain = QStringLiteral("The folder is missing. Choose another one.");
    QTest::newRow("enabled owner") << true << plain;
    // The main window is disabled while a dialog is open; the box must still take input.
    QTest::newRow("disabled owner") << false << plain;
    // A name that looks like markup is shown as it is, not read as markup and lost.
    QTest::newRow("name like markup")
        << true << QStringLiteral("The map name \"<b>x<b>.map\" holds the character <.");
  }

  void messageHasOnlyOkAndTheTitle() {
    QFETCH(bool, ownerEnabled);
    QFETCH(QString, text);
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
      seen = {true, box->windowTitle(), quarzel::test::ShownText(box->text(), box->textFormat()),
              {}, box->isEnabled()};
      for (QAbstractButton* button : box->buttons()) seen.buttons << box->standardButton(button);
      box->done(QMessageBox::Ok);  // closes it even when it could not be clicked
    });
    m_services->ShowMessage(&owner, text);
    QVERIFY(seen.shown);
    QCOMPARE(seen.title, QStringLiteral("Quarzel"));
    QCOMPARE(seen.text, text);
    QCOMPARE(seen.buttons, QList<QMessageBox::StandardButton>{QMessageBox::Ok});
    QVERIFY(seen.enabled);
  }

  // The question names the running map: shown as it is, and No is the default.
  void questionShowsTheNameAsItIs() {
    QWidget owner;
    owner.show();
    const QString question = QStringLiteral("<u>Lv.map is still being built. Start another?");
    QString shown;
    QTimer::singleShot(0, this, [&shown] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      if (box == nullptr) return;
      shown = quarzel::test::ShownText(box->text(), box->textFormat());
      box->done(QMessageBox::Yes);
    });
    QVERIFY(m_services->Ask(&owner, question));
    QCOMPARE(shown, question);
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
