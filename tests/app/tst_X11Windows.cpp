// The dialogs as the X11 window system sees them, on a real X server (tests/app/on_xvfb.sh):
// each is a dialog transient for the main window, so that the window manager keeps it above the
// main window, and its title bar has no minimise or maximise button.
#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTest>
#include <QTimer>

#include <memory>

#include "StartedForm.h"
#include "StoreFixture.h"
#include "app/Form1.h"
#include "app/Services.h"
#include "localisation/Form3.h"
#include "options/Form2.h"

using quarzel::Form1;
using quarzel::testing::Run;
using quarzel::testing::ShippedProgramFolder;

namespace {

// What the window tells the window system: xprop's line for the property, "" when unset.
QString Property(const QWidget& window, const char* name) {
  QProcess xprop;
  xprop.start(QStringLiteral("xprop"),
              {QStringLiteral("-id"), QString::number(window.winId()), QString::fromLatin1(name)});
  if (!xprop.waitForFinished(30000)) return QStringLiteral("xprop did not answer");
  const QString line = QString::fromLocal8Bit(xprop.readAllStandardOutput()).trimmed();
  return line.contains(QLatin1String("not found")) ? QString() : line;
}

// The window named by WM_TRANSIENT_FOR ("WM_TRANSIENT_FOR(WINDOW): window id # 0x2a00007").
WId TransientFor(const QWidget& window) {
  const QRegularExpressionMatch id = QRegularExpression(QStringLiteral("# (0x[0-9a-fA-F]+)"))
                                         .match(Property(window, "WM_TRANSIENT_FOR"));
  return id.hasMatch() ? WId(id.captured(1).toULongLong(nullptr, 16)) : WId(0);
}

// The Motif hints as numbers: flags, functions, decorations, ...
QList<unsigned> MotifHints(const QWidget& window) {
  const QString line = Property(window, "_MOTIF_WM_HINTS");
  QList<unsigned> numbers;
  const qsizetype equals = line.indexOf(QLatin1Char('='));
  if (equals < 0) return numbers;
  for (const QString& part : line.mid(equals + 1).split(QLatin1Char(',')))
    numbers << part.trimmed().toUInt(nullptr, 16);
  return numbers;
}

// What a dialog must tell the window system.
void CheckDialog(const QWidget& dialog, const QWidget& owner) {
  const QString name = dialog.objectName();
  QTRY_VERIFY2(TransientFor(dialog) == owner.winId(),
               qPrintable(name + QStringLiteral(": ") + Property(dialog, "WM_TRANSIENT_FOR")));
  // The first type is the one meant; Qt names "normal" after it for older window managers.
  const QString type = Property(dialog, "_NET_WM_WINDOW_TYPE");
  QVERIFY2(type.section(QLatin1Char('='), 1).section(QLatin1Char(','), 0, 0).trimmed() ==
               QLatin1String("_NET_WM_WINDOW_TYPE_DIALOG"),
           qPrintable(name + QStringLiteral(": ") + type));
  // Functions: 1 all, 8 minimise, 16 maximise; decorations: 1 all, 32 minimise, 64 maximise.
  const QList<unsigned> motif = MotifHints(dialog);
  QVERIFY2(motif.size() >= 3, qPrintable(name + QStringLiteral(": no _MOTIF_WM_HINTS")));
  const unsigned functions = motif[1];
  const unsigned decorations = motif[2];
  QVERIFY2((functions & (1u | 8u | 16u)) == 0,
           qPrintable(name + QStringLiteral(": functions 0x%1").arg(functions, 0, 16)));
  QVERIFY2((decorations & (1u | 32u | 64u)) == 0,
           qPrintable(name + QStringLiteral(": decorations 0x%1").arg(decorations, 0, 16)));
  QVERIFY2((functions & 32u) != 0, qPrintable(name + QStringLiteral(": no close")));
}

}  // namespace

class X11WindowsTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() {
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
      QSKIP("needs an X server: run by tests/app/on_xvfb.sh");
    if (QStandardPaths::findExecutable(QStringLiteral("xprop")).isEmpty())
      QSKIP("xprop is missing (Debian: apt-get install x11-utils)");
  }

  void init() {
    m_store = std::make_unique<StoreFixture>();
    m_run = std::make_unique<Run>(ShippedProgramFolder());
    m_run->form->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_run->form.get()));
  }
  void cleanup() {
    m_run.reset();
    m_store.reset();
  }

  void dialogsAreDialogsOfTheMainWindow_data() {
    QTest::addColumn<QString>("dialog");
    QTest::newRow("options") << QStringLiteral("Form2");
    QTest::newRow("language chooser") << QStringLiteral("Form3");
    QTest::newRow("About") << QStringLiteral("frmAbout");
  }

  void dialogsAreDialogsOfTheMainWindow() {
    QFETCH(QString, dialog);
    Form1& form = *m_run->form;
    QWidget* window = nullptr;
    if (dialog == QLatin1String("Form2")) {
      form.Command2_Click();
      window = &form.OptionsDialog();
    } else if (dialog == QLatin1String("Form3")) {
      form.chlang->trigger();
      window = &form.LanguageChooser();
    } else {
      form.about->trigger();
      window = form.AboutBox();
    }
    QVERIFY(window != nullptr);
    QVERIFY(QTest::qWaitForWindowExposed(window));
    CheckDialog(*window, form);
    // Shown a second time, it is still one.
    if (dialog != QLatin1String("frmAbout")) {
      window->hide();
      QTRY_VERIFY(!window->isVisible());
      if (dialog == QLatin1String("Form2")) form.Command2_Click(); else form.chlang->trigger();
      QVERIFY(QTest::qWaitForWindowExposed(window));
      CheckDialog(*window, form);
    }
  }

  void messageBoxesAreDialogsOfTheMainWindow_data() {
    QTest::addColumn<bool>("question");
    QTest::newRow("message") << false;
    QTest::newRow("question") << true;
  }

  void messageBoxesAreDialogsOfTheMainWindow() {
    QFETCH(bool, question);
    Form1& form = *m_run->form;
    const std::unique_ptr<quarzel::Services> services = quarzel::MakeSystemServices();
    bool checked = false;
    QTimer::singleShot(0, this, [&] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      if (box == nullptr) return;
      if (QTest::qWaitForWindowExposed(box)) {
        CheckDialog(*box, form);
        checked = true;
      }
      box->done(QMessageBox::No);
    });
    const QString text = QStringLiteral("The folder is missing. Choose another one.");
    if (question) {
      services->Ask(&form, text, {});
    } else {
      services->ShowMessage(&form, text, {}, quarzel::MessageKind::Warning);
    }
    QVERIFY(checked);
  }

 private:
  std::unique_ptr<StoreFixture> m_store;
  std::unique_ptr<Run> m_run;
};

QTEST_MAIN(X11WindowsTest)
#include "tst_X11Windows.moc"
