#include "WindowChecks.h"
#include "app/Services.h"

#include <QAbstractButton>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <algorithm>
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

Q_DECLARE_METATYPE(quarzel::MessageKind)

class SystemServicesTest : public QObject {
  Q_OBJECT

 private slots:
  void init() { m_services = quarzel::MakeSystemServices(); }

  // The box as the user meets it: the title, the text, the icon of its kind, only its own
  // buttons with the texts of the chosen language, the answer of the button pressed, and a
  // dialog's title bar (no minimise or maximise button).
  void messageBoxes_data() {
    QTest::addColumn<bool>("question");
    QTest::addColumn<bool>("ownerEnabled");
    QTest::addColumn<QStringList>("texts");  // OK, Yes, No as the language names them
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("buttons");
    QTest::addColumn<quarzel::MessageKind>("kind");  // of a message
    QTest::addColumn<int>("icon");                   // QMessageBox::Icon
    const QStringList english{QStringLiteral("OK"), QStringLiteral("Yes"), QStringLiteral("No")};
    const QStringList german{QStringLiteral("OK"), QStringLiteral("Ja"), QStringLiteral("Nein")};
    const QString plain = QStringLiteral("The folder is missing. Choose another one.");
    const QStringList ok{QStringLiteral("OK")};
    using quarzel::MessageKind;
    const int critical = QMessageBox::Critical, warning = QMessageBox::Warning,
              information = QMessageBox::Information, questionIcon = QMessageBox::Question;
    QTest::newRow("warning") << false << true << english << plain << ok << MessageKind::Warning
                             << warning;
    QTest::newRow("error") << false << true << english << plain << ok << MessageKind::Error
                           << critical;
    QTest::newRow("information") << false << true << english << plain << ok
                                 << MessageKind::Information << information;
    // The main window is disabled while a dialog is open; the box must still take input.
    QTest::newRow("message, disabled owner")
        << false << false << english << plain << ok << MessageKind::Warning << warning;
    // A name that looks like markup is shown as it is, not read as markup and lost.
    QTest::newRow("name like markup")
        << false << true << english
        << QStringLiteral("The map name \"<b>x<b>.map\" holds the character <.") << ok
        << MessageKind::Warning << warning;
    QTest::newRow("question") << true << true << english << plain
                              << QStringList{QStringLiteral("Yes"), QStringLiteral("No")}
                              << MessageKind::Information << questionIcon;
    QTest::newRow("question in German")
        << true << true << german << plain
        << QStringList{QStringLiteral("Ja"), QStringLiteral("Nein")} << MessageKind::Information
        << questionIcon;
    QTest::newRow("message, own OK")
        << false << true << QStringList{QStringLiteral("Okay"), QString(), QString()} << plain
        << QStringList{QStringLiteral("Okay")} << MessageKind::Error << critical;
  }

  void messageBoxes() {
    QFETCH(bool, question);
    QFETCH(bool, ownerEnabled);
    QFETCH(QStringList, texts);
    QFETCH(QString, text);
    QFETCH(QStringList, buttons);
    QFETCH(quarzel::MessageKind, kind);
    QFETCH(int, icon);
    QWidget owner;
    owner.show();
    owner.setEnabled(ownerEnabled);
    struct Seen {
      bool shown = false;
      QString title, text;
      QStringList buttons;
      bool enabled = false;
      Qt::WindowFlags flags;
      int icon = -1;
    } seen;
    // Answers with the first button, Yes for a question.
    QTimer::singleShot(0, this, [&seen] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      if (box == nullptr) return;
      seen = {true,           box->windowTitle(),
              quarzel::test::ShownText(box->text(), box->textFormat()),
              {},             box->isEnabled(),
              box->windowFlags(),
              box->icon()};
      QList<QAbstractButton*> shown = box->buttons();
      std::sort(shown.begin(), shown.end(), [box](QAbstractButton* a, QAbstractButton* b) {
        return box->standardButton(a) < box->standardButton(b);  // Ok, Yes, No
      });
      for (QAbstractButton* button : shown) seen.buttons << button->text();
      // Done, not clicked: it closes even where a click could not reach it.
      box->done(box->standardButton(shown.front()));
    });
    const quarzel::MessageButtons texts_{texts[0], texts[1], texts[2]};
    if (question) {
      QVERIFY(m_services->Ask(&owner, text, texts_));
    } else {
      m_services->ShowMessage(&owner, text, texts_, kind);
    }
    QVERIFY(seen.shown);
    QCOMPARE(seen.title, QStringLiteral("Quarzel"));
    QCOMPARE(seen.text, text);
    QCOMPARE(seen.buttons, buttons);
    QCOMPARE(seen.icon, icon);
    QVERIFY(seen.enabled);
    QCOMPARE(seen.flags & Qt::WindowType_Mask, Qt::Dialog);
    QVERIFY(seen.flags.testFlag(Qt::WindowCloseButtonHint));
    QVERIFY(!seen.flags.testFlag(Qt::WindowMinimizeButtonHint));
    QVERIFY(!seen.flags.testFlag(Qt::WindowMaximizeButtonHint));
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
    QVERIFY(m_services->Ask(&owner, question, {}));
    QCOMPARE(shown, question);
  }

  // The questions that end a build (quit while building, stop it and build anew): Enter, a key
  // pressed once too often, answers Cancel (No), and so does Escape.
  void enterKeepsTheBuild_data() {
    QTest::addColumn<bool>("choice");
    QTest::addColumn<int>("key");
    QTest::newRow("quit, Enter") << true << int(Qt::Key_Return);
    QTest::newRow("quit, Escape") << true << int(Qt::Key_Escape);
    QTest::newRow("build anew, Enter") << false << int(Qt::Key_Return);
    QTest::newRow("build anew, Escape") << false << int(Qt::Key_Escape);
  }
  void enterKeepsTheBuild() {
    QFETCH(bool, choice);
    QFETCH(int, key);
    QWidget owner;
    owner.show();
    QString focused;
    QTimer::singleShot(0, this, [&focused, key] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      if (box == nullptr) return;
      if (box->defaultButton() != nullptr) focused = box->defaultButton()->text();
      QTest::keyClick(box, static_cast<Qt::Key>(key));
    });
    if (choice) {
      const QStringList answers{QStringLiteral("Stop and quit"), QStringLiteral("Cancel")};
      QCOMPARE(m_services->Choose(&owner, QStringLiteral("x.map is still being built."), answers),
               1);
      QCOMPARE(focused, QStringLiteral("Cancel"));
    } else {
      QVERIFY(!m_services->Ask(&owner, QStringLiteral("x.map is still being built. Stop it?"), {}));
      QCOMPARE(focused, QStringLiteral("No"));
    }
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
