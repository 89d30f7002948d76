// The whole program run in this process: start-up before the window shows, and the ways out,
// which must end the event loop although the two dialogs still exist.
#include <QApplication>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolTip>

#include <cmath>

#include <csignal>
#include <memory>

#include "FakeServices.h"
#include "StartedForm.h"
#include "Render.h"
#include "StoreFixture.h"
#include "app/EndSignals.h"
#include "app/Form1.h"
#include "app/Program.h"
#include "app/Services.h"
#include "localisation/Form3.h"
#include "options/Form2.h"
#include "settings/BuildSettings.h"
#include "settings/Registry.h"
#include "widgets/Controls.h"
#include "widgets/DesignerLayout.h"

using quarzel::Form1;
using quarzel::testing::FakeServices;

namespace {

// Counts the close events a window receives.
class CloseCounter final : public QObject {
 public:
  int closes = 0;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Close) ++closes;
    return QObject::eventFilter(watched, event);
  }
};

Form1* ShownMainWindow() {
  for (QWidget* widget : QApplication::topLevelWidgets())
    if (auto* form = qobject_cast<Form1*>(widget); form != nullptr && form->isVisible())
      return form;
  return nullptr;
}

enum class Way { CloseBox, CloseBoxWithOptionsOpen, FileClose, Signal };

#ifndef _WIN32
// A handler of the program's own before EndSignals took the end signals.
extern "C" void HandlerBefore(int) {}
#endif

}  // namespace

Q_DECLARE_METATYPE(Way)

class ProgramTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { quarzel::PrepareApplication(); }

  void waysOut_data() {
    QTest::addColumn<Way>("way");
    QTest::addColumn<bool>("saved");
    QTest::addColumn<int>("signal");
    QTest::newRow("close box") << Way::CloseBox << true << 0;
    // Opened from VIS, the dialog stays on screen beside an enabled main window.
    QTest::newRow("close box, options dialog open") << Way::CloseBoxWithOptionsOpen << true << 0;
    // Saves as the close box does.
    QTest::newRow("File > Close") << Way::FileClose << true << 0;
#ifndef _WIN32
    // A desktop logging out, Ctrl+C in the terminal, the terminal closed: as the close box.
    QTest::newRow("SIGTERM") << Way::Signal << true << SIGTERM;
    QTest::newRow("SIGINT") << Way::Signal << true << SIGINT;
    QTest::newRow("SIGHUP") << Way::Signal << true << SIGHUP;
#endif
  }

  void waysOut() {
    QFETCH(Way, way);
    QFETCH(bool, saved);
    QFETCH(int, signal);
    StoreFixture store;
    const std::unique_ptr<quarzel::Services> real = quarzel::MakeSystemServices();
    FakeServices services;
    services.programFolder = quarzel::testing::ShippedProgramFolder();
    services.endProgram = [&real] { real->EndProgram(); };
    bool visibleDuringStartUp = false;
    services.onProgramFolder = [&visibleDuringStartUp] {
      for (QWidget* widget : QApplication::topLevelWidgets())
        visibleDuringStartUp = visibleDuringStartUp || widget->isVisible();
    };

    CloseCounter dialogCloses;
    struct Seen {
      bool shown = false;
      QString toolCaption;
      QPoint offset;
      QSize margins;
      bool optionsOpen = false;
    } seen;
    // Start-up lets events run while it lists folders, so wait for the window to appear.
    QTimer poll;
    poll.setInterval(0);
    connect(&poll, &QTimer::timeout, this, [&] {
      Form1* form = ShownMainWindow();
      if (form == nullptr) return;
      poll.stop();
      seen.shown = true;
      seen.toolCaption = form->Label2->text();
      seen.offset = form->frameGeometry().center() - form->screen()->availableGeometry().center();
      seen.margins = form->frameGeometry().size() - form->size();
      form->OptionsDialog().installEventFilter(&dialogCloses);
      form->LanguageChooser().installEventFilter(&dialogCloses);
      switch (way) {
        case Way::CloseBoxWithOptionsOpen:
          QTest::mouseClick(form->Command2, Qt::LeftButton);
          seen.optionsOpen = form->OptionsDialog().isVisible();
          [[fallthrough]];
        case Way::CloseBox:
          form->close();
          break;
        case Way::FileClose:
          form->closee->trigger();
          break;
        case Way::Signal:
          // Without its handler the signal ends this test program.
          std::raise(signal);
          break;
      }
    });
    poll.start();

    QCOMPARE(quarzel::RunProgram(services), 0);

    QVERIFY(seen.shown);
    QCOMPARE(seen.optionsOpen, way == Way::CloseBoxWithOptionsOpen);
    QVERIFY(!visibleDuringStartUp);
    QVERIFY2(seen.toolCaption.startsWith(QStringLiteral("q3map.exe \u2014 ")),
             qPrintable(seen.toolCaption));
    QVERIFY2(qAbs(seen.offset.x()) <= seen.margins.width() / 2 + 1 &&
                 qAbs(seen.offset.y()) <= seen.margins.height() / 2 + 1,
             qPrintable(QStringLiteral("not centred: %1,%2 frame %3x%4")
                            .arg(seen.offset.x()).arg(seen.offset.y())
                            .arg(seen.margins.width()).arg(seen.margins.height())));
    QCOMPARE(services.endProgramCalls, 1);
    QCOMPARE(dialogCloses.closes, 0);
    QCOMPARE(services.messages, QStringList());
    QCOMPARE(store.Bytes().contains("lang=0"), saved);
  }

#ifndef _WIN32
  // More end signals while the first close runs close once; the handlers that were there before
  // come back when it goes.
  void endSignalsCloseOnceAndGiveTheHandlersBack() {
    constexpr int kSignals[] = {SIGTERM, SIGINT, SIGHUP};
    struct sigaction before {}, saved[3]{};
    before.sa_handler = HandlerBefore;
    sigemptyset(&before.sa_mask);
    for (int i = 0; i < 3; ++i) sigaction(kSignals[i], &before, &saved[i]);
    int closes = 0;
    {
      quarzel::EndSignals endSignals([&closes] { ++closes; });
      endSignals.Listen();
      std::raise(SIGTERM);
      QTRY_COMPARE(closes, 1);
      std::raise(SIGINT);
      std::raise(SIGHUP);
      // Their bytes are in the pipe as raise returns: the next turns of the loop read them.
      for (int turn = 0; turn < 10; ++turn) QCoreApplication::processEvents();
      QCOMPARE(closes, 1);
    }
    for (int i = 0; i < 3; ++i) {
      struct sigaction now {};
      sigaction(kSignals[i], &saved[i], &now);
      QVERIFY2(now.sa_handler == HandlerBefore, qPrintable(QString::number(kSignals[i])));
    }
  }
#endif

  void commandLineNamesTheMap_data() {
    QTest::addColumn<QString>("argument");  // relative to the folder of maps; "" for none
    QTest::addColumn<QString>("selected");
    QTest::addColumn<int>("messages");
    QTest::newRow("no argument") << QString() << "a.map" << 0;
    QTest::newRow("a map") << "b.map"
                           << "b.map" << 0;
    QTest::newRow("not a map") << "notes.txt"
                               << "a.map" << 1;
    QTest::newRow("missing map") << "gone.map"
                                 << "a.map" << 1;
  }

  void commandLineNamesTheMap() {
    QFETCH(QString, argument);
    QFETCH(QString, selected);
    QFETCH(int, messages);
    StoreFixture store;
    QTemporaryDir maps;
    QVERIFY(maps.isValid());
    for (const char* name : {"a.map", "b.map", "notes.txt"}) {
      QFile file(QDir(maps.path()).filePath(QLatin1String(name)));
      QVERIFY(file.open(QIODevice::WriteOnly));
    }
    // The stored map source directory is another: the argument's folder wins.
    QTemporaryDir other;
    QVERIFY(quarzel::test::WriteStored("stupid19", other.path().toStdString()));
    const std::unique_ptr<quarzel::Services> real = quarzel::MakeSystemServices();
    FakeServices services;
    services.programFolder = quarzel::testing::ShippedProgramFolder();
    services.endProgram = [&real] { real->EndProgram(); };
    QString folder;
    QString item;
    QTimer poll;
    poll.setInterval(0);
    connect(&poll, &QTimer::timeout, this, [&] {
      Form1* form = ShownMainWindow();
      if (form == nullptr) return;
      poll.stop();
      folder = form->Text4->text();
      item = form->List1->currentItem() != nullptr ? form->List1->currentItem()->text() : QString();
      form->closee->trigger();
    });
    poll.start();
    QStringList arguments{QStringLiteral("quarzel")};
    if (!argument.isEmpty()) arguments << QDir(maps.path()).filePath(argument);
    QCOMPARE(quarzel::RunProgram(services, arguments), 0);
    // The argument's folder in the platform's own form, as the stage captions read; the stored
    // one as it was stored.
    const QString argumentFolder = QDir::toNativeSeparators(maps.path());
    QCOMPARE(folder, messages == 0 && !argument.isEmpty() ? argumentFolder : other.path());
    if (folder == argumentFolder) QCOMPARE(item, selected);
    QCOMPARE(services.messages.size(), messages);
  }

  // A tooltip reads like the window it belongs to: in its font (not the platform's default,
  // a serif face under Wine) and dark on light, for an enabled field and a disabled one.
  void tooltipsTakeTheWindowFontAndReadableColours_data() {
    QTest::addColumn<bool>("enabled");
    QTest::newRow("enabled field") << true;
    QTest::newRow("disabled field") << false;
  }

  void tooltipsTakeTheWindowFontAndReadableColours() {
    QFETCH(bool, enabled);
    QWidget window;
    quarzel::widgets::UseDesignerLook(window);
    auto* field = new quarzel::widgets::DisplayField(&window);
    field->setText(QStringLiteral("C:\\Games\\EA Games\\MOHAA"));
    field->setEnabled(enabled);
    window.resize(300, 60);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QToolTip::showText(field->mapToGlobal(field->rect().center()), field->text(), field);
    QWidget* tip = nullptr;
    QTRY_VERIFY((tip = ShownToolTip()) != nullptr);
    QCOMPARE(QFontInfo(tip->font()).family(), QFontInfo(window.font()).family());
    QCOMPARE(QFontInfo(tip->font()).pointSize(), QFontInfo(window.font()).pointSize());
    const QPalette::ColorGroup group = tip->isEnabled() ? QPalette::Inactive : QPalette::Disabled;
    const QColor text = tip->palette().color(group, tip->foregroundRole());
    const QColor base = tip->palette().color(group, tip->backgroundRole());
    const double contrast = (Luminance(base) + 0.05) / (Luminance(text) + 0.05);
    QVERIFY2(contrast >= 7, qPrintable(QStringLiteral("%1 on %2: contrast %3")
                                           .arg(text.name(), base.name())
                                           .arg(contrast)));
    QVERIFY(quarzel::test::SaveRender(
        *tip, enabled ? QStringLiteral("tooltip.png") : QStringLiteral("tooltip-disabled.png")));
    QToolTip::hideText();
  }

 private:
  static QWidget* ShownToolTip() {
    for (QWidget* widget : QApplication::topLevelWidgets())
      if (widget->inherits("QTipLabel") && widget->isVisible()) return widget;
    return nullptr;
  }

  // Relative luminance, as the contrast rules of the web's accessibility guidelines define it.
  static double Luminance(const QColor& colour) {
    const auto linear = [](double c) {
      return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(colour.redF()) + 0.7152 * linear(colour.greenF()) +
           0.0722 * linear(colour.blueF());
  }
};

QTEST_MAIN(ProgramTest)
#include "tst_Program.moc"
