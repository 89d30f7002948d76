// The windows at the scales and in the languages a level designer meets them: each row starts
// this program again as a child, with QT_SCALE_FACTOR and an offscreen screen of the row's
// size, and the child checks every window: it fits the screen, opens at its designed size where
// the screen allows, no control overlaps another or leaves its parent, no caption is cut, and
// the dialogs are transient for the main window and centred on it. It saves a PNG of each.
#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QProcess>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSplitter>
#include <QStatusBar>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTemporaryDir>
#include <QTest>
#include <QWindow>

#include "Render.h"
#include "WindowChecks.h"
#include "StartedForm.h"
#include "StoreFixture.h"
#include "app/Form1.h"
#include "widgets/WrappingButtons.h"
#include "app/BuildPane.h"
#include "localisation/Form3.h"
#include "widgets/DesignerLayout.h"
#include "options/Form2.h"
#include "settings/BuildSettings.h"
#include "settings/Registry.h"

using quarzel::Form1;
using quarzel::testing::Fixture;
using quarzel::testing::Run;
using quarzel::testing::ShippedProgramFolder;

namespace {

constexpr char kChildVariable[] = "QUARZEL_LAYOUT_CHILD";
// Set for the rows that check the main window with the build output pane open.
constexpr char kPaneVariable[] = "QUARZEL_LAYOUT_PANE";

void Store(const char* valueName, const QString& text) {
  QVERIFY(quarzel::test::WriteStored(valueName, text.toStdString()));
}

// The controls of a window the checks look at: the named ones that are on screen, not the
// parts Qt builds inside a list or a field.
QList<QWidget*> Controls(QWidget& window) {
  QList<QWidget*> controls;
  for (QWidget* widget : window.findChildren<QWidget*>()) {
    if (widget->window() != &window || !widget->isVisible()) continue;
    const QString name = widget->objectName();
    if (name.isEmpty() || name.startsWith(QLatin1String("qt_")) ||
        name == QLatin1String("ClientArea"))
      continue;
    controls << widget;
  }
  return controls;
}

QString Where(const QWidget* widget) {
  return widget->window()->objectName() + QLatin1Char('.') + widget->objectName();
}

// The room a caption has inside its control, and the room it needs there.
struct CaptionRoom {
  QSize has;
  QSize needs;
};

std::optional<CaptionRoom> RoomOf(QWidget* widget) {
  const QFontMetrics metrics = widget->fontMetrics();
  if (auto* wrapping = qobject_cast<quarzel::widgets::WrappingCheckBox*>(widget))
    return CaptionRoom{
        widget->size(),
        {wrapping->minimumSizeHint().width(), wrapping->heightForWidth(widget->width())}};
  if (auto* wrapping = qobject_cast<quarzel::widgets::WrappingPushButton*>(widget))
    return CaptionRoom{
        widget->size(),
        {wrapping->minimumSizeHint().width(), wrapping->heightForWidth(widget->width())}};
  if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
    QStyleOptionButton option;
    option.initFrom(button);
    option.text = button->text();
    const bool push = qobject_cast<QPushButton*>(widget) != nullptr;
    const QStyle::SubElement contents = push ? QStyle::SE_PushButtonContents
                                        : qobject_cast<QRadioButton*>(widget) != nullptr
                                            ? QStyle::SE_RadioButtonContents
                                            : QStyle::SE_CheckBoxContents;
    const QRect room = button->style()->subElementRect(contents, &option, button);
    return CaptionRoom{room.size(),
                       {metrics.horizontalAdvance(quarzel::test::Unmarked(button->text())),
                        metrics.height()}};
  }
  if (auto* frame = qobject_cast<QGroupBox*>(widget)) {
    // The caption sits on the border line from a few pixels in, and must end before the corner.
    return CaptionRoom{{frame->width() - 12, frame->height()},
                       {metrics.horizontalAdvance(quarzel::test::Unmarked(frame->title())),
                        metrics.height()}};
  }
  if (auto* label = qobject_cast<QLabel*>(widget)) {
    if (label->text().isEmpty() || label->wordWrap() || !label->pixmap().isNull())
      return std::nullopt;
    return CaptionRoom{label->contentsRect().size(),
                       {metrics.horizontalAdvance(label->buddy()
                                                      ? quarzel::test::Unmarked(label->text())
                                                      : label->text()),
                        metrics.height()}};
  }
  return std::nullopt;
}

// Saves the window beside the other renders, named after its window, language and scale.
void Render(QWidget& window, const QString& moment = {}) {
  // The small screen's renders carry its size: the scale alone names the others.
  const QString small = qEnvironmentVariable("QUARZEL_LAYOUT_SMALL");
  const QString pane = qEnvironmentVariableIsSet(kPaneVariable) && window.objectName() ==
                                                                        QLatin1String("Form1")
                           ? QStringLiteral("-output") + moment
                           : QString();
  const QString name = QStringLiteral("%1%5-%2-x%3%4.png")
                           .arg(window.objectName(), qEnvironmentVariable(kChildVariable),
                                qEnvironmentVariable("QT_SCALE_FACTOR"),
                                small.isEmpty() ? QString() : QLatin1Char('-') + small, pane);
  QVERIFY(quarzel::test::SaveRender(window, name));
}

// What every window must show: all of itself on the screen, every control inside its parent
// and clear of its siblings, every caption whole.
// `needs`: what its controls need to show every caption whole (by default the window's minimum).
void CheckOnScreen(QWidget& window) {
  QVERIFY(QTest::qWaitForWindowExposed(&window));
  const QRect area = window.screen()->availableGeometry();
  QVERIFY2(area.contains(window.frameGeometry()),
           qPrintable(QStringLiteral("%1 at %2,%3 %4x%5 leaves the screen %6x%7")
                          .arg(window.objectName())
                          .arg(window.frameGeometry().x())
                          .arg(window.frameGeometry().y())
                          .arg(window.frameGeometry().width())
                          .arg(window.frameGeometry().height())
                          .arg(area.width())
                          .arg(area.height())));
}

// Every control inside its parent and clear of its siblings, every caption whole; then the
// window's render.
void CheckControls(QWidget& window) {
  const QList<QWidget*> controls = Controls(window);
  for (QWidget* control : controls) {
    const QWidget* parent = control->parentWidget();
    QVERIFY2(parent->rect().contains(control->geometry()),
             qPrintable(Where(control) + QStringLiteral(" leaves ") + parent->objectName()));
    for (QWidget* other : controls) {
      if (other == control || other->parentWidget() != parent) continue;
      QVERIFY2(!control->geometry().intersects(other->geometry()),
               qPrintable(Where(control) + QStringLiteral(" overlaps ") + other->objectName()));
    }
    if (const std::optional<CaptionRoom> room = RoomOf(control)) {
      QVERIFY2(
          room->has.width() >= room->needs.width() && room->has.height() >= room->needs.height(),
          qPrintable(QStringLiteral("%1 cuts its caption: %2x%3 for %4x%5")
                         .arg(Where(control))
                         .arg(room->has.width())
                         .arg(room->has.height())
                         .arg(room->needs.width())
                         .arg(room->needs.height())));
    }
  }
  Render(window);
}

void CheckWindow(QWidget& window, QSize designed, std::optional<QSize> needs = std::nullopt) {
  CheckOnScreen(window);
  if (QTest::currentTestFailed()) return;
  const QRect area = window.screen()->availableGeometry();
  // The designed size where the screen allows; more only where a caption needs it.
  const QSize frame = window.frameGeometry().size() - window.size();
  const QSize expected = designed.expandedTo(needs.value_or(window.minimumSizeHint()))
                             .boundedTo(area.size() - frame);
  QVERIFY2(window.size() == expected, qPrintable(QStringLiteral("%1 is %2x%3, expected %4x%5")
                                                     .arg(window.objectName())
                                                     .arg(window.width())
                                                     .arg(window.height())
                                                     .arg(expected.width())
                                                     .arg(expected.height())));
  QVERIFY2(window.minimumSizeHint().width() <= area.width() &&
               window.minimumSizeHint().height() <= area.height(),
           qPrintable(window.objectName() + QStringLiteral(" needs more than the screen")));
  CheckControls(window);
}

void CheckDialogOfMainWindow(QWidget& dialog, Form1& form, QSize designed,
                             std::optional<QSize> needs = std::nullopt) {
  CheckWindow(dialog, designed, needs);
  QVERIFY(dialog.windowHandle() != nullptr);
  QVERIFY2(dialog.windowHandle()->transientParent() == form.windowHandle(),
           qPrintable(dialog.objectName() + QStringLiteral(" is not transient for Form1")));
  // Centred on the main window, unless that would put it off the screen.
  const QRect area = dialog.screen()->availableGeometry();
  const QPoint offset = dialog.frameGeometry().center() - form.frameGeometry().center();
  const bool clamped = dialog.frameGeometry().left() == area.left() ||
                       dialog.frameGeometry().top() == area.top() ||
                       dialog.frameGeometry().right() == area.right() ||
                       dialog.frameGeometry().bottom() == area.bottom();
  QVERIFY2(clamped || (qAbs(offset.x()) <= 1 && qAbs(offset.y()) <= 1),
           qPrintable(QStringLiteral("%1 off the main window's centre by %2,%3")
                          .arg(dialog.objectName())
                          .arg(offset.x())
                          .arg(offset.y())));
}

}  // namespace

// The main window as a build leaves it: the output pane below the frames, with output in it.
void CheckWithOutputPane(Run& run, const Fixture& maps) {
  Form1& form = *run.form;
  QVERIFY(QTest::qWaitForWindowExposed(&form));
  const Fixture root;
  quarzel::testing::ProvideToolsAndGame(form, root);
  form.Text4->setText(maps.Path());
  form.Command6_Click();
  const QList<QListWidgetItem*> test = form.List1->findItems(QStringLiteral("test.map"),
                                                             Qt::MatchExactly);
  QVERIFY(!test.isEmpty());
  form.List1->setCurrentItem(test.front());
  form.Check1->setChecked(true);  // a Pause after BSP: Continue shows
  QTest::mouseClick(form.Command8, Qt::LeftButton);
  QVERIFY2(run.services.messages.isEmpty(), qPrintable(run.services.messages.join('\n')));
  QCOMPARE(run.services.screens.size(), std::size_t(1));
  auto& screen = *run.services.screens.front();
  const auto& steps = run.services.terminalScripts.front().steps;
  screen.Add("");
  screen.Add("C:\\MAPS>" + steps[0].line);
  for (int i = 0; i < 30; ++i) screen.Add("Q3Map: processing brush " + std::to_string(i));
  {
    // BSP wrote its map: the verdict after the build is about VIS.
    QFile bsp(QDir(maps.Path()).filePath(QStringLiteral("test.bsp")));
    QVERIFY(bsp.open(QIODevice::WriteOnly));
    bsp.write("IBSP");
  }
  screen.Add("C:\\MAPS>Pause");
  screen.Add("Press any key to continue . . .");
  quarzel::BuildPane* pane = form.OutputPane();
  QVERIFY(pane != nullptr);
  QTRY_VERIFY(pane->ContinueBuild->isVisible());

  CheckOnScreen(form);
  if (QTest::currentTestFailed()) return;
  // Below the frames, showing a few lines and its buttons whole.
  const int paneTop = pane->mapTo(&form, QPoint(0, 0)).y();
  const int framesBottom = form.FrameArea->mapTo(&form, QPoint(0, form.FrameArea->height())).y();
  QVERIFY2(paneTop >= framesBottom, qPrintable(QStringLiteral("pane at %1, frames end at %2")
                                                   .arg(paneTop)
                                                   .arg(framesBottom)));
  QVERIFY(pane->height() >= pane->minimumSizeHint().height());
  QVERIFY(pane->BuildOutput->viewport()->height() >= 4 * pane->BuildOutput->fontMetrics().lineSpacing());
  for (QWidget* button : {static_cast<QWidget*>(pane->ContinueBuild),
                          static_cast<QWidget*>(pane->StopBuild),
                          static_cast<QWidget*>(pane->HideOutput)})
    QVERIFY2(pane->rect().contains(button->geometry()), qPrintable(button->objectName()));
  // The frames keep what they need: where the room is short they scroll, never squeezed.
  QVERIFY(form.ClientArea->height() >= form.ClientArea->minimumSizeHint().height());
  QVERIFY(form.ClientArea->width() >= form.ClientArea->minimumSizeHint().width());
  // The pane gives way first: the frames have what they need, or all but the pane's least.
  const int shared = form.OutputSplitter->height() - form.OutputSplitter->handleWidth();
  QVERIFY2(form.FrameArea->height() >= std::min(form.ClientArea->minimumSizeHint().height(),
                                                shared - pane->minimumSizeHint().height()),
           qPrintable(QStringLiteral("frames %1 of %2, pane %3")
                          .arg(form.FrameArea->height())
                          .arg(form.ClientArea->minimumSizeHint().height())
                          .arg(pane->height())));
  // No width scrolls: the window is wider by the frames' scroll bar where they scroll.
  QVERIFY(!form.FrameArea->horizontalScrollBar()->isVisible());
  CheckControls(form);
  if (QTest::currentTestFailed()) return;

  // After the build: VIS failed with an error line, the outcome below the output.
  QTest::keyClick(pane->ContinueBuild, Qt::Key_Return);
  screen.Add("C:\\MAPS>" + steps[2].line);
  screen.Add("VIS: ERROR: the map has no portals (a leak?)");
  run.services.processes.front()->end = quarzel::script::ScriptEnd{};
  QTRY_VERIFY(!form.BuildRunning());
  QVERIFY(!pane->StopBuild->isEnabled());
  QVERIFY(pane->isVisible());
  CheckOnScreen(form);
  Render(form, QStringLiteral("-after"));
}

class LayoutsTest : public QObject {
  Q_OBJECT

 private slots:
  void windows_data() {
    QTest::addColumn<QString>("language");  // the stored position: 0 Deutsch, 1 English
    QTest::addColumn<QString>("scale");
    QTest::addColumn<QSize>("screen");  // in device pixels, less a 40-pixel taskbar
    QTest::addColumn<bool>("pane");     // the main window with the build output pane open
    const struct {
      const char* scale;
      QSize screen;
      bool pane;
    } scales[] = {{"1", {1366, 768}, false},
                  // Too small for the designed window: it keeps to the screen and scrolls.
                  {"1.5", {1366, 728}, false},
                  {"1.5", {1920, 1040}, false},
                  {"2", {1920, 1040}, false},
                  // The pane below the frames: the window taller by it, or the frames scroll.
                  {"1", {1366, 728}, true},
                  {"1.5", {1366, 728}, true},
                  {"2", {1920, 1040}, true}};
    for (const auto& [scale, screen, pane] : scales) {
      for (const char* language : {"0", "1"}) {
        QTest::addRow("%s, scale %s, %dx%d%s", language[0] == '0' ? "Deutsch" : "English", scale,
                      screen.width(), screen.height(), pane ? ", output pane" : "")
            << QString::fromLatin1(language) << QString::fromLatin1(scale) << screen << pane;
      }
    }
  }

  void windows() {
    QFETCH(QString, language);
    QFETCH(QString, scale);
    QFETCH(QSize, screen);
    QFETCH(bool, pane);
    if (qEnvironmentVariableIsSet(kChildVariable)) QSKIP("the child runs only its own check");
    QTemporaryDir scratch;
    QVERIFY(scratch.isValid());
    const QString config = scratch.filePath(QStringLiteral("screen.json"));
    QFile file(config);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(QStringLiteral(R"({"screens":[{"name":"Screen","x":0,"y":0,"width":%1,)"
                              R"("height":%2,"logicalDpi":96,"logicalBaseDpi":96,"dpr":1}]})")
                   .arg(screen.width())
                   .arg(screen.height())
                   .toUtf8());
    file.close();

    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QString::fromLatin1(kChildVariable), language);
    environment.insert(QStringLiteral("QT_SCALE_FACTOR"), scale);
    if (pane) environment.insert(QString::fromLatin1(kPaneVariable), QStringLiteral("1"));
    if (scale != QStringLiteral("1") && screen.width() < 1920)
      environment.insert(QStringLiteral("QUARZEL_LAYOUT_SMALL"),
                         QStringLiteral("%1x%2").arg(screen.width()).arg(screen.height() + 40));
    // Qt splits the platform's arguments at every ":", a drive's too: the file is named
    // relative to the child's working folder.
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"),
                       QStringLiteral("offscreen:configfile=") + QFileInfo(config).fileName());
    // Without a console Qt on Windows sends its messages to the debugger, not to the pipe.
    environment.insert(QStringLiteral("QT_FORCE_STDERR_LOGGING"), QStringLiteral("1"));
    // Named with its drive, since the child's working folder may lie on another one.
    if (const QString renders = qEnvironmentVariable("QUARZEL_RENDER_DIR"); !renders.isEmpty()) {
      QVERIFY(QDir().mkpath(renders));
      environment.insert(QStringLiteral("QUARZEL_RENDER_DIR"), QDir(renders).canonicalPath());
    }
    child.setProcessEnvironment(environment);
    child.setWorkingDirectory(scratch.path());
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("child")});
    QVERIFY(child.waitForFinished(240000));
    // Only the child's failures: its warnings (Wine's offscreen platform gives many) would push
    // them past what a message holds.
    QByteArrayList failures;
    for (const QByteArray& line : child.readAll().split('\n'))
      if (!line.startsWith("QWARN") && !line.startsWith("PASS") && !line.startsWith("QDEBUG"))
        failures << line;
    QVERIFY2(child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0,
             failures.join('\n').constData());
  }

  void child() {
    const QString language = qEnvironmentVariable(kChildVariable);
    if (language.isEmpty()) QSKIP("run by windows() as a child process");
    StoreFixture store;
    const Fixture maps({"dm_forest.map", "obj_bridge.map", "test.map"});
    Store("lang", language);
    // Folders as the platform names them, so the stage captions are shortened as a user sees.
#ifdef _WIN32
    Store("stupid17", QStringLiteral("C:\\Users\\designer\\Spiele\\EA Games\\MOHAA Tools\\bin"));
    Store("stupid18",
          QStringLiteral("C:\\Users\\designer\\Spiele\\EA Games\\Medal of Honor Allied Assault"));
#else
    Store("stupid17", QStringLiteral("/home/designer/Spiele/EA Games/MOHAA Tools/bin"));
    Store("stupid18",
          QStringLiteral("/home/designer/Spiele/EA Games/Medal of Honor Allied Assault"));
#endif
    Store("stupid19", maps.Path());
    Store("stupid 0", "1");
    Store("stupid 2", "1");
    Store("stupid24", "1");

    Run run(ShippedProgramFolder());
    Form1& form = *run.form;
    quarzel::widgets::CentreOnScreen(form);
    form.show();
    if (qEnvironmentVariableIsSet(kPaneVariable)) return CheckWithOutputPane(run, maps);
    QSize designed = quarzel::widgets::TwipsSize(8640, 7335);
    designed.rheight() += form.menuBar()->sizeHint().height();
    // Its frames scroll where the screen is too small: what they need is the window's need.
    QSize needs = form.ClientArea->minimumSizeHint();
    needs.rheight() += form.menuBar()->sizeHint().height() + form.statusBar()->sizeHint().height();
    // Where they scroll, the window is wider by their scroll bar: only the height scrolls.
    const QRect area = form.screen()->availableGeometry();
    const bool framesScroll =
        needs.height() > area.height() - (form.frameGeometry().height() - form.height());
    if (framesScroll)
      designed.setWidth(std::max(designed.width(), needs.width()) +
                        form.FrameArea->verticalScrollBar()->sizeHint().width());
    QTRY_VERIFY2(!form.FrameArea->horizontalScrollBar()->isVisible(),
                 qPrintable(QStringLiteral("the frames show a horizontal scroll bar the screen has "
                                           "room to do without: %1 wide for %2")
                                .arg(form.FrameArea->viewport()->width())
                                .arg(form.ClientArea->minimumSizeHint().width())));
    CheckWindow(form, designed, needs);
    QCOMPARE(form.FrameArea->verticalScrollBar()->isVisible(), framesScroll);

    QTest::mouseClick(form.Command2, Qt::LeftButton);  // the options dialog, form stays enabled
    quarzel::options::Form2& options = form.OptionsDialog();
    // Where the screen is lower than its frames need, they scroll (150 % on 1366x768), their
    // scroll bar beside them; OK and Abbrechen stay in view below.
    QSize optionsDesigned = quarzel::widgets::TwipsSize(5745, 6360).expandedTo(options.NeededSize());
    auto* frames = options.findChild<QScrollArea*>();
    QVERIFY(frames != nullptr);
    const bool scrolls = options.height() < optionsDesigned.height();
    if (scrolls) optionsDesigned.rwidth() += frames->verticalScrollBar()->sizeHint().width();
    CheckDialogOfMainWindow(options, form, optionsDesigned, options.NeededSize());
    QCOMPARE(frames->verticalScrollBar()->isVisible(), scrolls);
    const QWidget* contents = frames->widget();
    QVERIFY2(frames->viewport()->width() >= contents->minimumSizeHint().width(),
             "the options dialog's frames are cut on the right");
    QVERIFY2(contents->height() >= contents->minimumSizeHint().height(),
             "the options dialog's frames are squeezed instead of scrolled");
    options.Command2_Click();

    form.chlang->trigger();
    QSize chooser = quarzel::widgets::TwipsSize(2655, 3135);
    chooser.setWidth(std::max(chooser.width(), form.LanguageChooser().width()));
    CheckDialogOfMainWindow(form.LanguageChooser(), form, chooser);
    form.LanguageChooser().close();

    form.about->trigger();
    QVERIFY(form.AboutBox() != nullptr);
    CheckDialogOfMainWindow(*form.AboutBox(), form, quarzel::widgets::TwipsSize(5295, 3405));
    form.AboutBox()->close();
  }
};

QTEST_MAIN(LayoutsTest)
#include "tst_Layouts.moc"
