/*
 * Drives a real main window the way a user would and checks what the window shows and what it asks
 * of a fake set of services. Each test gets a fresh settings fixture, fake services and window
 * from init, fills the controls, clicks or types, and then reads what the fake recorded: messages,
 * questions, started scripts, opened folders. A build takes no real compiler: the test adds lines
 * to a fake terminal screen, writes the .bsp files itself and sets the fake process's end, then
 * waits until the window has noticed. The helpers at the end prepare the example folders and play
 * such builds through, so their order of steps matters to many tests.
 */
#include "app/BuildMenu.h"
#include "app/BuildRun.h"
#include "app/BuildQueue.h"
#include "app/MapFollow.h"
#include "app/BuildPane.h"
#include "console/OutputLines.h"
#include "app/Form1.h"
#include "app/ProgramIcon.h"
#include "app/WindowPlace.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QFileInfo>
#include <QFontInfo>
#include <QGroupBox>
#include <QHelpEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QMimeData>
#include <QPointer>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSplitter>
#include <QStatusBar>
#include <QStyle>
#include <QStyleOptionGroupBox>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextDocument>
#include <QScrollArea>
#include <QTest>
#include <QTimer>
#include <QUrl>
#include <QWindow>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <memory>

#include "FakeServices.h"
#ifndef _WIN32
#include "FakeWine.h"
#endif
#include "Render.h"
#include "ReplaceFile.h"
#include "StoreFixture.h"
#include "WindowChecks.h"
#include "app/frmAbout.h"
#include "history/HistoryWindow.h"
#include "localisation/Form3.h"
#include "widgets/Controls.h"
#include "widgets/DesignerLayout.h"
#include "options/Form2.h"
#include "settings/BuildSettings.h"
#include "settings/TextForms.h"
#include "options/ProfileChoice.h"

using quarzel::Form1;
using quarzel::frmAbout;
using quarzel::test::ClickIndicator;
using quarzel::testing::FakeServices;

namespace {

// The ways a user can leave the options dialog. The value travels as a column of a data table, so
// one test body can serve them all with a switch.
enum class Closer { Ok, Cancel, CloseBox };
// The same for the About box, which can also be left with two keys.
enum class AboutCloser { Ok, Escape, Enter, CloseBox };

}  // namespace

// QTest keeps the columns of a data table as variants, and an own enum fits into one once it is
// declared as a metatype. The macro specialises a Qt template and so has to stand at global scope,
// after the unnamed namespace has closed.
Q_DECLARE_METATYPE(Closer)
Q_DECLARE_METATYPE(AboutCloser)

class Form1Test : public QObject {
  Q_OBJECT

 private slots:
  // QTest calls this before each test function and, for a data-driven one, before each of its
  // rows, so no row sees controls or recorded calls left by the one before.
  void init() {
    // Profile changes are written at once: never into the user's settings.
    m_store = std::make_unique<StoreFixture>();
    // The window is given the services by reference, so they have to exist first, and a test may
    // still change their prepared answers after the window is made.
    m_services = std::make_unique<FakeServices>();
    m_form = std::make_unique<Form1>(*m_services);
  }
  // Runs after each test and each data row, also after a failed one. The window goes here while
  // the services it was given still live; those are replaced in the next init.
  void cleanup() {
    m_form.reset();
    // Dialogs that were closed with deleteLater are still waiting for an event loop that the end
    // of a test does not reach. Handling those deletions now keeps such a window from living on
    // into the next test.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }

  // Checks the skeleton of the window first, then its sizes in three steps: as opened, grown, and
  // squeezed to its least. The steps build on each other, since each resize starts from the size
  // the one before left.
  void window() {
    QCOMPARE(m_form->objectName(), QStringLiteral("Form1"));
    QCOMPARE(m_form->windowTitle(), QStringLiteral("Quarzel"));
    // Inside a scroll area, which shows only where the screen is too small for the window, at
    // the top of the splitter that the output pane goes into below it.
    QCOMPARE(m_form->centralWidget(), m_form->OutputSplitter);
    QCOMPARE(m_form->OutputSplitter->orientation(), Qt::Vertical);
    QCOMPARE(m_form->OutputSplitter->count(), 1);
    // The cast doubles as a check: it gives null when the splitter's first widget is something
    // other than a scroll area, and the next line then fails instead of the test crashing.
    auto* scroll = qobject_cast<QScrollArea*>(m_form->OutputSplitter->widget(0));
    QVERIFY(scroll != nullptr);
    QCOMPARE(scroll->widget(), m_form->ClientArea);
    const Qt::WindowFlags flags = m_form->windowFlags();
    QVERIFY(flags & Qt::WindowMinimizeButtonHint);
    QVERIFY(flags & Qt::WindowCloseButtonHint);
    QVERIFY(!m_form->windowIcon().isNull());
    QVERIFY(m_form->windowIcon().availableSizes().contains(QSize(32, 32)));
    // Decoded once for the whole program: each decoding of its PNGs cost start-up time.
    QCOMPARE(m_form->windowIcon().cacheKey(), quarzel::ProgramIcon().cacheKey());

    // The designed client area (576 x 489 pixels) below the menu bar, or more where the
    // captions need it.
    m_form->show();
    // Geometry is settled once the window system has shown the window; sizes read before that
    // could still be those from before the layout ran.
    QVERIFY(QTest::qWaitForWindowExposed(m_form.get()));
    // The menu bar's height depends on font and style, so it is measured and added. With a bar of
    // 22 pixels the design asks for 576 x 511; expandedTo then takes the larger of each dimension,
    // so needs of 600 x 500 would give 600 x 511.
    const QSize designed(576, 489 + m_form->menuBar()->height());
    QSize needs = m_form->ClientArea->minimumSizeHint();
    needs.rheight() += m_form->menuBar()->height() + m_form->statusBar()->height();
    QCOMPARE(m_form->size(), designed.expandedTo(needs));

    // Resizable, and the map list takes what the window grows by (once every frame has the
    // height it asks for).
    const int lacks = m_form->ClientArea->sizeHint().height() - m_form->ClientArea->height();
    // A client area that is, say, 30 pixels lower than its size hint gets the window made 30
    // pixels taller. Without this the next growth would first go to the frames that lack height,
    // and the list would get less than the full 150.
    if (lacks > 0) m_form->resize(m_form->width(), m_form->height() + lacks);
    QTRY_VERIFY(m_form->ClientArea->height() >= m_form->ClientArea->sizeHint().height());
    // Taken after the correction above, as the base that the growth is measured from.
    const QSize list = m_form->List1->size();
    const QSize frames[] = {m_form->Frame1->size(), m_form->Frame7->size()};
    m_form->resize(m_form->size() + QSize(200, 150));
    // The list has to gain exactly the 200 x 150 the window gained, while the two left frames keep
    // their width. The layout answers a resize through events, hence the comparison that is tried
    // again until it holds.
    QTRY_COMPARE(m_form->List1->size(), list + QSize(200, 150));
    QCOMPARE(m_form->Frame1->width(), frames[0].width());
    QCOMPARE(m_form->Frame7->width(), frames[1].width());
    // Never smaller than its captions need (the screen has room for them here).
    m_form->resize(100, 100);
    // Asking for 100 x 100 has to end at the least size worked out above, which includes the menu
    // bar and the status bar. It may lie below the designed size, which is where the window starts
    // and not a lower limit.
    QTRY_COMPARE(m_form->size(), needs);
  }

  // Follows the order of a real start: size first, then place, then show. Centring a window before
  // it has its final size would put it off by half of the later growth.
  void opensCentred() {
    m_form->SizeToDesign();  // as the start's setlang does before the window is placed
    quarzel::widgets::CentreOnScreen(*m_form);
    m_form->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_form.get()));
    const QPoint screenCentre = m_form->screen()->availableGeometry().center();
    const QRect frame = m_form->frameGeometry();
    const QPoint offset = frame.center() - screenCentre;
    // Placed before the window system adds its frame, so off by at most half the frame.
    const QSize margins = frame.size() - m_form->size();
    // Half of what the frame adds is allowed in each direction, plus one pixel for the rounding of
    // the two centres. A frame that adds 10 x 38 pixels thus allows 6 across and 20 down.
    QVERIFY2(
        qAbs(offset.x()) <= margins.width() / 2 + 1 && qAbs(offset.y()) <= margins.height() / 2 + 1,
        qPrintable(QStringLiteral("off by %1,%2").arg(offset.x()).arg(offset.y())));
  }

  // Each row holds a control's name, the name of its parent, its rectangle as x, y, width and
  // height within that parent, and its caption. Frame1 for instance spans 8 to 289 across, and its
  // neighbour Frame5 starts at 296. A control added to the window's design needs its row here to
  // be checked.
  void layout_data() {
    // The designer's rectangles for orientation: the layout keeps their order and neighbours.
    // clang-format off
    const quarzel::test::PlacedControl rows[] = {
        {"Frame1",     "ClientArea", {8, 8, 281, 233},     "Compilierungs Einstellungen"},
        {"Frame5",     "ClientArea", {296, 8, 273, 233},   "Verzeichnisse:"},
        {"Frame7",     "ClientArea", {8, 248, 281, 233},   "erweiterte Einstellungen"},
        {"Frame6",     "ClientArea", {296, 248, 273, 233}, "Karten"},
        {"Frame2",     "Frame1",     {8, 16, 265, 65},     "BSP"},
        {"Frame3",     "Frame1",     {8, 88, 265, 65},     "VIS"},
        {"Frame4",     "Frame1",     {8, 160, 265, 65},    "LIGHT"},
        {"Label2",     "Frame2",     {8, 15, 249, 16},     ".."},
        {"Label3",     "Frame3",     {8, 15, 249, 16},     ".."},
        {"Label4",     "Frame4",     {8, 15, 249, 16},     ".."},
        {"Text1",      "Frame2",     {8, 33, 153, 25},     ""},
        {"Text2",      "Frame3",     {8, 33, 153, 25},     ""},
        {"Text3",      "Frame4",     {8, 33, 153, 25},     ""},
        {"Command1",   "Frame2",     {176, 33, 81, 25},    "Ändern"},
        {"Command2",   "Frame3",     {176, 33, 81, 25},    "Ändern"},
        {"Command3",   "Frame4",     {176, 33, 81, 25},    "Ändern"},
        {"Label6",     "Frame5",     {8, 16, 257, 16},     "MOHAA-Tools"},
        {"Text7",      "Frame5",     {8, 34, 161, 25},     ""},
        {"Command7",   "Frame5",     {176, 34, 81, 25},    "Ändern"},
        {"Label12",    "Frame5",     {8, 69, 257, 16},     "MOHAA Hauptverzeichnis:"},
        {"Text5",      "Frame5",     {8, 87, 161, 25},     ""},
        {"Command5",   "Frame5",     {176, 87, 81, 25},    "Ändern"},
        {"Label13",    "Frame5",     {8, 122, 257, 16},    "Erweiterung: AA/SH/BT"},
        {"Option1(0)", "Frame5",     {8, 142, 90, 21},     "Allied Assault"},
        {"Option1(1)", "Frame5",     {100, 142, 78, 21},   "Spearhead"},
        {"Option1(2)", "Frame5",     {180, 142, 90, 21},   "Breakthrough"},
        {"Label14",    "Frame5",     {8, 175, 257, 16},    "Kartenquellverzeichnis:"},
        {"Text4",      "Frame5",     {8, 193, 161, 25},    ""},
        {"Command4",   "Frame5",     {176, 193, 81, 25},   "Ändern"},
        {"Label1",     "Frame6",     {8, 16, 257, 16},     ""},
        {"List1",      "Frame6",     {8, 34, 257, 134},    ""},
        {"Command6",   "Frame6",     {8, 184, 97, 41},     "Kartenliste aktualisieren"},
        {"Command8",   "Frame6",     {136, 184, 129, 41},  "Karte erstellen"},
        {"Check1",     "Frame7",     {8, 14, 265, 17},     "Pause nach BSP"},
        {"Check2",     "Frame7",     {8, 31, 265, 17},     "Pause nach VIS"},
        {"Check3",     "Frame7",     {8, 48, 265, 17},     "Pause nach LIGHT"},
        {"Check4",     "Frame7",     {8, 65, 265, 17},     "Pause nach der Compilierung"},
        {"Line1",      "Frame7",     {0, 83, 280, 2},      ""},
        {"Check5",     "Frame7",     {8, 88, 265, 25},
         "Kopiere BSP ins Kartenverzeichnis               (sortiert nach Gametyp)"},
        {"Check6",     "Frame7",     {8, 116, 265, 17},    "Starte MOH nach der Compilierung"},
        {"Frame8",     "Frame7",     {8, 141, 209, 81},    "Spieltyp"},
        {"Option2",    "Frame8",     {8, 16, 193, 19},     "Single Player"},
        {"Option3",    "Frame8",     {8, 36, 193, 19},     "Free 4 All/Team DM/Round Based"},
        {"Option4",    "Frame8",     {8, 56, 193, 19},     "Objective"},
    };
    // clang-format on
    quarzel::test::AddPlacedControlRows(rows);
  }

  // Runs once for each row of the table above; the shared check is handed just the window and
  // takes the row's values from the running test itself.
  void layout() {
    m_form->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_form.get()));
    quarzel::test::CheckPlacedControl(*m_form);
  }

  // The arrangement of the designer: frames two by two, the stage frames one below the other,
  // in each row the field left of its button, the map actions below the list.
  void arrangement() {
    // Positions are compared after the window is shown, since before that the layout need not have
    // placed anything.
    m_form->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_form.get()));
    // Both geometries are relative to the widget's parent, so this makes sense for two widgets
    // with the same parent. The right edge is the last pixel inside: a field at 8 with a width of
    // 153 ends at 160, and a button at 176 lies clear of it.
    const auto leftOf = [](const QWidget* a, const QWidget* b) {
      return a->geometry().right() < b->geometry().left();
    };
    const auto above = [](const QWidget* a, const QWidget* b) {
      return a->geometry().bottom() < b->geometry().top();
    };
    Form1& f = *m_form;
    QVERIFY(leftOf(f.Frame1, f.Frame5) && leftOf(f.Frame7, f.Frame6));
    QVERIFY(above(f.Frame1, f.Frame7) && above(f.Frame5, f.Frame6));
    QVERIFY(above(f.Frame2, f.Frame3) && above(f.Frame3, f.Frame4));
    // The order within each pair counts: the field comes first and its button second. A failure
    // names the field, so the row that broke can be told from the others.
    for (auto [field, button] : {std::pair{f.Text1, f.Command1},
                                 {f.Text2, f.Command2},
                                 {f.Text3, f.Command3},
                                 {f.Text7, f.Command7},
                                 {f.Text5, f.Command5},
                                 {f.Text4, f.Command4}})
      QVERIFY2(leftOf(field, button), qPrintable(field->objectName()));
    QVERIFY(above(f.Label6, f.Text7) && above(f.Text7, f.Label12) && above(f.Label12, f.Text5));
    QVERIFY(above(f.Text5, f.Label13) && above(f.Label13, f.Option1[0]));
    QVERIFY(above(f.Option1[0], f.Label14) && above(f.Label14, f.Text4));
    QVERIFY(leftOf(f.Option1[0], f.Option1[1]) && leftOf(f.Option1[1], f.Option1[2]));
    QVERIFY(above(f.Label1, f.List1) && above(f.List1, f.Command6) &&
            leftOf(f.Command6, f.Command8));
    QVERIFY(above(f.Check4, f.Line1) && above(f.Line1, f.Check5) && above(f.Check6, f.Frame8));
    QVERIFY(above(f.Option2, f.Option3) && above(f.Option3, f.Option4));
  }

  void menus() {
    using quarzel::test::Unmarked;
    // One row for each menu of the bar, in the order of the bar, with the command that stands
    // first in it. The texts are compared with their ampersands, so a change of the underlined
    // letter fails here as well.
    const struct {
      QMenu* menu;
      const char* name;
      const char* title;
      QAction* action;
      const char* actionName;
      const char* actionText;
    } rows[] = {
        {m_form->file, "file", "&File", m_form->openmap, "openmap", "&Open map folder"},
        {m_form->Builds()->build, "build", "&Build", m_form->Builds()->buildmap, "buildmap",
         "&Build map"},
        {m_form->langee, "langee", "&language", m_form->chlang, "chlang", "&change language"},
        {m_form->h, "h", "&?", m_form->about, "about", "&About ..."},
    };
    const QList<QAction*> bar = m_form->menuBar()->actions();
    // The later loop indexes the bar by the row number, so the count is settled before it.
    QCOMPARE(bar.size(), 4);
    // File: the two folders, the build history and the word at its end, a separator, Close.
    const QList<QAction*> fileActions = m_form->file->actions();
    // Seven entries including the separator; the positions checked below shift when an entry is
    // put in between.
    QCOMPARE(fileActions.size(), 7);
    QCOMPARE(fileActions[1], m_form->opengame);
    QCOMPARE(fileActions[2], m_form->buildhistory);
    QCOMPARE(Unmarked(m_form->buildhistory->text()), QStringLiteral("Build history"));
    QCOMPARE(fileActions[3], m_form->notifyend);
    QCOMPARE(fileActions[4], m_form->notifysound);
    QVERIFY(fileActions[5]->isSeparator());
    QCOMPARE(fileActions[6], m_form->closee);
    // Both on by default, and each writes its setting.
    QVERIFY(m_form->notifyend->isChecked() && m_form->notifysound->isChecked());
    // Triggering the checkable entry unticks it. The session has to show that one setting changed
    // and its neighbour still ticked, so the two entries cannot be writing to the same value.
    m_form->notifysound->trigger();
    QCOMPARE(m_form->CurrentSession().soundAtEnd, quarzel::CheckValue::Unticked);
    QCOMPARE(m_form->CurrentSession().notifyAtEnd, quarzel::CheckValue::Ticked);
    m_form->show();
    // Opened with popup, which returns at once; exec would wait for the user to choose and hold
    // the test up.
    m_form->file->popup(m_form->mapToGlobal(QPoint(0, 0)));
    QVERIFY(QTest::qWaitForWindowExposed(m_form->file));
    QVERIFY(quarzel::test::SaveRender(*m_form->file, QStringLiteral("Form1-file-menu.png")));
    m_form->file->hide();
    QCOMPARE(Unmarked(m_form->closee->text()), QStringLiteral("Close"));
    for (std::size_t i = 0; i < std::size(rows); ++i) {
      const auto& row = rows[i];
      QCOMPARE(bar[int(i)]->menu(), row.menu);
      QCOMPARE(row.menu->objectName(), QString::fromLatin1(row.name));
      QCOMPARE(row.menu->title(), QString::fromLatin1(row.title));
      QCOMPARE(row.menu->actions().front(), row.action);
      QCOMPARE(row.action->objectName(), QString::fromLatin1(row.actionName));
      QCOMPARE(row.action->text(), QString::fromLatin1(row.actionText));
    }
    // Only the Build menu's commands have keys, as the platforms have them.
    QVERIFY(m_form->openmap->shortcut().isEmpty());
    QVERIFY(m_form->about->shortcut().isEmpty());
    const quarzel::BuildMenu& menu = *m_form->Builds();
    // The commands with their plain captions and their keys. The keys are compared as whole lists,
    // so their order counts too: the first is the one a menu shows beside the entry.
    const struct {
      QAction* action;
      const char* text;
      QList<QKeySequence> keys;
    } build[] = {
        {menu.buildmap, "Build map", {Qt::Key_F7, Qt::CTRL | Qt::Key_B}},
        {menu.buildagain, "Build again", {Qt::CTRL | Qt::SHIFT | Qt::Key_B}},
        {menu.stopbuild, "Stop build",
         {Qt::Key_Escape, Qt::CTRL | Qt::Key_Pause, Qt::CTRL | Qt::Key_Cancel}},
        {menu.continuebuild, "Continue", {Qt::Key_Return, Qt::Key_Enter}},
        {menu.openlog, "Open build log", {}},
        {menu.openmapfolder, "Open the map's folder", {}},
    };
    // Collects the underlined letter of each command as a key sequence, for example Alt+B, to
    // compare them with one another below.
    QStringList marks;
    for (const auto& row : build) {
      QCOMPARE(Unmarked(row.action->text()), QString::fromLatin1(row.text));
      QCOMPARE(row.action->shortcuts(), row.keys);
      marks << QKeySequence::mnemonic(row.action->text()).toString();
    }
    // Each command its own letter.
    marks.removeDuplicates();
    // Six commands must leave six marks. Two that shared a letter, or two that had none, would
    // collapse into one entry and leave five.
    QCOMPARE(marks.size(), int(std::size(build)));
    // Nothing to stop, answer or repeat before a build.
    QVERIFY(menu.buildmap->isEnabled());
    QVERIFY(!menu.buildagain->isEnabled());
    QVERIFY(!menu.stopbuild->isEnabled());
    QVERIFY(!menu.continuebuild->isEnabled());
  }

  // File > Build history opens the window on the services' history folder, once; without a
  // folder it says why there is none.
  void buildHistoryMenuOpensTheWindow() {
    // The first trigger comes while the fake has no history folder, so a message is expected and
    // no window. The folder is set afterwards and the same window instance has to carry on and
    // find it.
    m_form->buildhistory->trigger();
    QCOMPARE(m_services->messages.size(), 1);
    QVERIFY(m_services->messages.front().contains("No build history"));
    QTemporaryDir temp;
    m_services->historyFolder = std::filesystem::path(temp.path().toStdString());
    m_form->buildhistory->trigger();
    m_form->buildhistory->trigger();
    // Two triggers, one window: the second has to bring back the one that is there. The message
    // count below is still the one from before the folder was set.
    QCOMPARE(m_form->findChildren<quarzel::history::HistoryWindow*>().size(), 1);
    QVERIFY(m_form->findChild<quarzel::history::HistoryWindow*>()->isVisible());
    QCOMPARE(m_services->messages.size(), 1);
    // Deleted here because the temporary folder it was opened on is removed when this function
    // returns, which is before cleanup takes the main window down.
    delete m_form->findChild<quarzel::history::HistoryWindow*>();
  }

  void designerStates() {
    for (QLineEdit* field : {m_form->Text1, m_form->Text2, m_form->Text3, m_form->Text4,
                             m_form->Text5, m_form->Text7}) {
      // The option strings read-only in normal contrast, not greyed out; a folder may be typed.
      const bool directory = field == m_form->Text4 || field == m_form->Text5 ||
                             field == m_form->Text7;
      // Read-only must be the opposite of being a folder field. Text1 is read-only and no folder,
      // so true differs from false; Text4 is writable and a folder, so false differs from true.
      QVERIFY2(field->isEnabled() && field->isReadOnly() != directory,
               qPrintable(field->objectName()));
      QVERIFY(field->text().isEmpty());
    }
    for (QCheckBox* box : {m_form->Check1, m_form->Check2, m_form->Check3, m_form->Check4,
                           m_form->Check5, m_form->Check6}) {
      QCOMPARE(box->checkState(), Qt::Unchecked);
    }
    QVERIFY(m_form->Option1[0]->isChecked());
    QVERIFY(!m_form->Option1[1]->isChecked());
    QVERIFY(!m_form->Option1[2]->isChecked());
    QVERIFY(m_form->Option3->isChecked());
    QVERIFY(!m_form->Option2->isChecked() && !m_form->Option4->isChecked());
    for (QRadioButton* option : {m_form->Option1[0], m_form->Option1[1], m_form->Option1[2],
                                 m_form->Option2, m_form->Option3, m_form->Option4}) {
      // The radio buttons exclude each other through their common parent frame and not through a
      // button group. That is what keeps the three expansions apart from the three game types, so
      // moving one to another parent would change which buttons it switches off.
      QVERIFY(option->autoExclusive());
      QCOMPARE(option->group(), nullptr);
    }
    QVERIFY(!m_form->List1->isSortingEnabled());
    // Several maps can be chosen, to be built one after another.
    QCOMPARE(m_form->List1->selectionMode(), QAbstractItemView::ExtendedSelection);
    QVERIFY(m_form->Command8->font().bold());
    QCOMPARE(m_form->Command8->font().pointSize(), 12);
  }

  // One click in each of the two groups: the click has to switch off the button chosen before in
  // its own group and leave the choice in the other one as it was.
  void optionGroupsAreIndependent() {
    m_form->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_form.get()));
    ClickIndicator(m_form->Option1[2]);
    QVERIFY(m_form->Option1[2]->isChecked() && !m_form->Option1[0]->isChecked());
    QVERIFY(m_form->Option3->isChecked());
    ClickIndicator(m_form->Option4);
    QVERIFY(m_form->Option4->isChecked() && !m_form->Option3->isChecked());
    QVERIFY(m_form->Option1[2]->isChecked());
  }

  void wrappedCheckBoxTogglesOnItsSecondLineAndTakesNewText() {
    m_form->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_form.get()));
    QCheckBox* box = m_form->Check5;
    // Half the width across and four pixels above the lower edge is on the second line of the
    // wrapped caption. A box that reacts just around its indicator or its first line would stay
    // unticked.
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(box->width() / 2, box->height() - 4));
    QCOMPARE(box->checkState(), Qt::Checked);
    box->setText(QStringLiteral("Copy BSP to map directory (set by gametype)"));
    QCOMPARE(box->text(), QStringLiteral("Copy BSP to map directory (set by gametype)"));
  }

  // The three fields for the option strings. The folder fields are not among them, since they take
  // typed text.
  void displayFieldsRefuseFocusAndTyping_data() {
    QTest::addColumn<QString>("name");
    for (const char* name : {"Text1", "Text2", "Text3"}) {
      QTest::newRow(name) << QString::fromLatin1(name);
    }
  }

  // A folder typed or pasted into a directory field is checked when the field is left (Tab or
  // Enter): one that exists is taken in its form, the quotes and blanks of a paste taken off;
  // any other text is refused with a message, and the field and the session keep what they held.
  void directoryFieldsTakeATypedFolder_data() {
    QTest::addColumn<QString>("typed");  // "<dir>" the test's folder, "<file>" a file in it
    QTest::addColumn<QString>("kept");   // "" the former value
    QTest::addColumn<QString>("says");   // the start of the message, "" none
    QTest::addColumn<bool>("enter");     // Enter, else Tab
    QTest::newRow("an existing folder") << "<dir>" << "<dir>" << "" << false;
    QTest::newRow("pasted with quotes and blanks") << " \"<dir>\" " << "<dir>" << "" << true;
    QTest::newRow("with a trailing separator, kept") << "<dir>/" << "<dir>/" << "" << false;
    QTest::newRow("emptied") << "" << "" << "" << true;
    QTest::newRow("missing") << "<dir>/gone" << "<old>" << "There is no folder" << false;
    QTest::newRow("a file") << "<file>" << "<old>" << "\"" << true;
    QTest::newRow("relative") << "maps" << "<old>" << "\"maps\" is no full path" << false;
  }
  // For each folder field in turn: start from a valid old folder, replace the text by typing,
  // leave the field with the row's key, and compare the field, the build inputs and the messages.
  void directoryFieldsTakeATypedFolder() {
    QFETCH(QString, typed);
    QFETCH(QString, kept);
    QFETCH(QString, says);
    QFETCH(bool, enter);
    QTemporaryDir temp;
    QVERIFY(QDir(temp.path()).mkpath("old"));
    QVERIFY(QDir(temp.path()).mkpath("new folder"));
    QFile file(QDir(temp.path()).filePath("file.txt"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    const QString dir = QDir(temp.path()).filePath("new folder");
    const QString old = QDir(temp.path()).filePath("old");
    // The table is filled before the temporary folder exists, so its rows carry placeholders that
    // are replaced here. With a temporary folder /tmp/x the text "<dir>/gone" becomes "/tmp/x/new
    // folder/gone", and "<old>" becomes "/tmp/x/old". The text comes by value, so the fetched row
    // itself is not changed.
    const auto fill = [&](QString text) {
      return text.replace("<dir>", dir).replace("<file>", file.fileName()).replace("<old>", old);
    };
    m_form->show();
    // Focus, and with it the leaving of a field, works in an active window; being visible is not
    // enough.
    QApplication::setActiveWindow(m_form.get());
    QVERIFY(QTest::qWaitForWindowActive(m_form.get()));
    for (QLineEdit* field : {m_form->Text4, m_form->Text5, m_form->Text7}) {
      field->setText(old);
      // Each of the three fields is judged by its own messages, so those of the one before are
      // dropped.
      m_services->messages.clear();
      field->setFocus();
      QVERIFY(field->hasFocus());
      field->selectAll();
      // Selecting everything and deleting it makes the typed text replace the old folder. In the
      // row that types nothing, this step alone is what empties the field.
      QTest::keyClick(field, Qt::Key_Delete);
      QTest::keyClicks(field, fill(typed));
      QTest::keyClick(field, enter ? Qt::Key_Return : Qt::Key_Tab);
      QCOMPARE(field->text(), fill(kept));
      // What the window shows and what a build would use are two places. Comparing both catches a
      // refused folder that is put back in the field but still reaches the build.
      const quarzel::script::BuildInputs inputs = m_form->CurrentBuildInputs();
      const std::string& stored = field == m_form->Text4   ? inputs.mapSourceDir
                                  : field == m_form->Text5 ? inputs.gameDir
                                                           : inputs.toolsDir;
      QCOMPARE(QString::fromStdString(stored), fill(kept));
      if (says.isEmpty()) {
        QCOMPARE(m_services->messages, QStringList());
      } else {
        // Exactly one message: leaving a field with Enter must not complain a second time for the
        // same text.
        QCOMPARE(m_services->messages.size(), 1);
        QVERIFY2(m_services->messages.front().startsWith(says),
                 qPrintable(m_services->messages.front()));
        QVERIFY2(m_services->messages.front().contains(QStringLiteral("keeps what it held")),
                 qPrintable(m_services->messages.front()));
      }
    }
  }

  // Tries focus by code, by click and by double-click, then typing and erasing. The field has to
  // keep its text and must not end up with a selection.
  void displayFieldsRefuseFocusAndTyping() {
    QFETCH(QString, name);
    m_form->show();
    QApplication::setActiveWindow(m_form.get());
    QVERIFY(QTest::qWaitForWindowActive(m_form.get()));
    auto* field = m_form->findChild<QLineEdit*>(name);
    QVERIFY(field != nullptr);
    field->setText(QStringLiteral("C:\\MOHAA"));
    // The focus is parked on a button first, so that the field has none to begin with and a
    // refusal can be seen.
    m_form->Command1->setFocus();

    field->setFocus();
    QVERIFY(!field->hasFocus());
    QTest::mouseClick(field, Qt::LeftButton);
    QTest::mouseDClick(field, Qt::LeftButton);
    QVERIFY(!field->hasFocus());
    // These key events are sent straight to the field although it has no focus, so the check
    // covers the field's own handling of keys and not just their delivery.
    QTest::keyClicks(field, QStringLiteral("x"));
    QTest::keyClick(field, Qt::Key_Backspace);
    QCOMPARE(field->text(), QStringLiteral("C:\\MOHAA"));
    QVERIFY(!field->hasSelectedText());
  }

  // Walks once round the window with Tab and compares the stops with the expected order.
  void tabOrder() {
    m_form->show();
    QApplication::setActiveWindow(m_form.get());
    QVERIFY(QTest::qWaitForWindowActive(m_form.get()));
    m_form->Command1->setFocus();
    QStringList visited;
    // The limit ends the walk when Tab never comes back to the first button; with 24 expected
    // stops, 40 rounds leave room for a list that has become too long, which the count below then
    // reports.
    for (int i = 0; i < 40; ++i) {
      QWidget* focus = QApplication::focusWidget();
      QVERIFY(focus != nullptr);
      // The walk starts on Command1 as well, so reaching it counts as the end once something has
      // been visited.
      if (!visited.isEmpty() && focus == m_form->Command1) break;
      visited << focus->objectName();
      QTest::keyClick(focus, Qt::Key_Tab);
    }
    // An option group is one stop; which of its buttons takes the focus is the toolkit's affair.
    // As the eye reads: each frame from its top, the left column before the right one.
    const QList<QStringList> stops = {{"Command1"},
                                      {"Command2"},
                                      {"Command3"},
                                      {"Text7"},
                                      {"Command7"},
                                      {"Text5"},
                                      {"Command5"},
                                      {"Option1(0)", "Option1(1)", "Option1(2)"},
                                      {"Text4"},
                                      {"Command4"},
                                      {"Check1"},
                                      {"Check2"},
                                      {"Check3"},
                                      {"Check4"},
                                      {"Check5"},
                                      {"Check6"},
                                      {"Option2", "Option3", "Option4"},
                                      {"List1"},
                                      {"CheckBuildOnSave"},
                                      {"CheckQueueStop"},
                                      {"Command6"},
                                      {"Command8"},
                                      {"ShowOutput"},
                                      {"ComboProfile"}};
    // The counts come first because the loop below indexes both lists alike. The option string
    // fields are missing from the stops, since they take no focus.
    QCOMPARE(visited.size(), stops.size());
    for (int i = 0; i < stops.size(); ++i) {
      QVERIFY2(stops[i].contains(visited[i]), qPrintable(visited.join(QLatin1Char(' '))));
    }
  }

  // Three openers times three ways out give nine rows, named like "Command2, OK". Opened with
  // Command2 the dialog leaves the main window usable, and with the two others it blocks it, which
  // is why the last column is true for opener 2 alone.
  void optionsDialogWaysInAndOut_data() {
    QTest::addColumn<int>("opener");
    QTest::addColumn<Closer>("closer");
    QTest::addColumn<bool>("enabledWhileOpen");
    const struct {
      Closer closer;
      const char* name;
    } closers[] = {
        {Closer::Ok, "OK"}, {Closer::Cancel, "Abbrechen"}, {Closer::CloseBox, "close box"}};
    for (int opener = 1; opener <= 3; ++opener) {
      for (const auto& c : closers) {
        QTest::addRow("Command%d, %s", opener, c.name) << opener << c.closer << (opener == 2);
      }
    }
  }

  void optionsDialogWaysInAndOut() {
    QFETCH(int, opener);
    QFETCH(Closer, closer);
    QFETCH(bool, enabledWhileOpen);
    m_form->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_form.get()));
    quarzel::options::Form2& dialog = m_form->OptionsDialog();
    QPushButton* buttons[] = {m_form->Command1, m_form->Command2, m_form->Command3};

    // The click returns while the dialog is still open, so the test can look at both windows and
    // then close the dialog itself. The array starts at 0 and the buttons at 1.
    QTest::mouseClick(buttons[opener - 1], Qt::LeftButton);
    QVERIFY(dialog.isVisible());
    QCOMPARE(m_form->isEnabled(), enabledWhileOpen);
    QVERIFY(dialog.isEnabled());

    switch (closer) {
      case Closer::Ok:
        QTest::mouseClick(dialog.Command1, Qt::LeftButton);
        break;
      case Closer::Cancel:
        QTest::mouseClick(dialog.Command2, Qt::LeftButton);
        break;
      case Closer::CloseBox:
        dialog.close();
        break;
    }
    QVERIFY(dialog.isHidden());
    // Expected after each way out: a way that forgot to enable the main window again would leave
    // the user with a window that takes no clicks.
    QVERIFY(m_form->isEnabled());
    // The same object as before the click: the dialog is hidden and kept, so its ticks last from
    // one opening to the next.
    QCOMPARE(&m_form->OptionsDialog(), &dialog);
  }

  // The groups run against the fields: Check3 makes the text of Text1, Check2 that of Text2 and
  // Check1 that of Text3. One OK fills all three, whichever button opened the dialog.
  void okComposesIntoTheStageFields() {
    m_form->show();
    quarzel::options::Form2& dialog = m_form->OptionsDialog();
    QTest::mouseClick(m_form->Command1, Qt::LeftButton);
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    ClickIndicator(dialog.Check3[2]);  // " -nohint" before " -v"
    ClickIndicator(dialog.Check3[0]);
    ClickIndicator(dialog.Check2[0]);
    ClickIndicator(dialog.Check2[1]);
    ClickIndicator(dialog.Check1[0]);
    ClickIndicator(dialog.Check1[3]);
    QTest::mouseClick(dialog.Command1, Qt::LeftButton);
    // " -nohint" was ticked first and still comes second, so the text follows the order of the
    // boxes and not that of the clicks. Each option brings its own leading blank, which the
    // expected text keeps.
    QCOMPARE(m_form->Text1->text(), QStringLiteral(" -v -nohint"));
    QCOMPARE(m_form->Text2->text(), QStringLiteral(" -fast -verbos"));
    QCOMPARE(m_form->Text3->text(), QStringLiteral(" -verbose -fast"));

    // Säubern, then Abbrechen: the strings stay as last composed.
    QTest::mouseClick(m_form->Command2, Qt::LeftButton);
    QTest::mouseClick(dialog.Command4, Qt::LeftButton);
    QTest::mouseClick(dialog.Command2, Qt::LeftButton);
    QCOMPARE(m_form->Text1->text(), QStringLiteral(" -v -nohint"));
    QCOMPARE(m_form->Text2->text(), QStringLiteral(" -fast -verbos"));
    QCOMPARE(m_form->Text3->text(), QStringLiteral(" -verbose -fast"));

    // OK with nothing ticked empties them.
    QTest::mouseClick(m_form->Command2, Qt::LeftButton);
    // The boxes cleared before the cancelled closing are still clear when the dialog opens again,
    // so this OK composes three empty strings.
    QTest::mouseClick(dialog.Command1, Qt::LeftButton);
    QVERIFY(m_form->Text1->text().isEmpty());
    QVERIFY(m_form->Text2->text().isEmpty());
    QVERIFY(m_form->Text3->text().isEmpty());
  }

  void aboutBoxWaysOut_data() {
    QTest::addColumn<AboutCloser>("closer");
    QTest::newRow("OK") << AboutCloser::Ok;
    QTest::newRow("Esc") << AboutCloser::Escape;
    QTest::newRow("Enter") << AboutCloser::Enter;
    QTest::newRow("close box") << AboutCloser::CloseBox;
  }

  // Opens the box from the menu, leaves it in the row's way and expects the main window to be
  // usable again and the box to be gone.
  void aboutBoxWaysOut() {
    QFETCH(AboutCloser, closer);
    m_form->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_form.get()));

    m_form->about->trigger();
    // A guarded pointer turns null when the box is deleted. With a plain pointer the later check
    // would read a window that no longer exists.
    QPointer<frmAbout> box = m_form->AboutBox();
    QVERIFY(box != nullptr);
    QVERIFY(QTest::qWaitForWindowExposed(box));
    QVERIFY(!m_form->isEnabled());
    QVERIFY(box->isEnabled());
    QCOMPARE(box->parentWidget(), nullptr);

    switch (closer) {
      case AboutCloser::Ok:
        QTest::mouseClick(box->cmdOK, Qt::LeftButton);
        break;
      case AboutCloser::Escape:
        QTest::keyClick(box, Qt::Key_Escape);
        break;
      case AboutCloser::Enter:
        QTest::keyClick(box, Qt::Key_Return);
        break;
      case AboutCloser::CloseBox:
        box->close();
        break;
    }
    // The main window has to be enabled at once, while the deletion of the box may come with a
    // later turn of the event loop; hence a plain check here and a repeated one after it.
    QVERIFY(m_form->isEnabled());
    QTRY_VERIFY(box.isNull());  // unloaded, not only hidden
    QCOMPARE(m_form->AboutBox(), nullptr);
  }

  void aboutBoxTwiceShowsTheSameCaptionAndVersion() {
    m_form->show();
    const QString version = QStringLiteral("Version ") + QStringLiteral(QUARZEL_VERSION_STRING);
    // The second round finds faults that a first opening hides, such as a caption or a version
    // text that was changed in place while the box was shown.
    for (int round = 0; round < 2; ++round) {
      m_form->about->trigger();
      QPointer<frmAbout> box = m_form->AboutBox();
      QVERIFY(box != nullptr);
      // A title of its own in the language in use (the program's English here).
      QCOMPARE(box->windowTitle(), QStringLiteral("About Quarzel"));
      QCOMPARE(box->lblVersion->text(), version);
      QCOMPARE(box->lblTitle->text(), QStringLiteral("Quarzel"));
      QVERIFY(!box->Label1->text().isEmpty());
      // The licence, and where its text is (the zip and the package check that it is there).
#ifdef _WIN32
      const QString licence = QStringLiteral("(LICENSE.txt beside quarzel.exe)");
#else
      const QString licence = QStringLiteral("(/usr/share/doc/quarzel/copyright; LICENSE in");
#endif
      QVERIFY2(box->lblDescription->text().contains(
                   QStringLiteral("free software under the GNU GPL version 3 or later ") + licence),
               qPrintable(box->lblDescription->text()));
      QCOMPARE(box->Picture1->pixmap().size(), QSize(32, 32));
      // An equal least and greatest size is what makes the box impossible to resize. Its size
      // below is the designed 353 x 227 or more, where the texts need it.
      QCOMPARE(box->minimumSize(), box->maximumSize());
      QCOMPARE(box->size(), QSize(353, 227).expandedTo(box->minimumSizeHint()));
      QVERIFY(
          !(box->windowFlags() & (Qt::WindowMaximizeButtonHint | Qt::WindowMinimizeButtonHint)));
      QVERIFY(box->cmdOK->isDefault());
      QTest::mouseClick(box->cmdOK, Qt::LeftButton);
      // The next round must open a new box, so this waits until the old one is deleted.
      QTRY_VERIFY(box.isNull());
    }
  }

  // A second Quarzel started while the first runs opens beside it, not on top of it; a number
  // is free again once its Quarzel ended.
  void secondWindowOpensBesideTheFirst() {
    // The numbers are handed out per folder; one of the test's own keeps a Quarzel that really
    // runs on this machine from taking number 0.
    QTemporaryDir slotFolder;
    // Held by pointer so that its end can be chosen: after the reset, number 0 is free although
    // the second slot still holds 1.
    auto first = std::make_unique<quarzel::WindowSlot>(slotFolder.path());
    const quarzel::WindowSlot second(slotFolder.path());
    QCOMPARE(first->Number(), 0);
    QCOMPARE(second.Number(), 1);
    first.reset();
    QCOMPARE(quarzel::WindowSlot(slotFolder.path()).Number(), 0);

    // Declared before the second window, so that it is destroyed after it.
    FakeServices otherServices;
    Form1 other(otherServices);
    quarzel::PlaceOnScreen(*m_form, 0);
    m_form->show();
    quarzel::PlaceOnScreen(other, second.Number());
    other.show();
    QVERIFY(QTest::qWaitForWindowExposed(&other));
    // Number 0 and number 1 must give different corners. Both frames also have to lie within the
    // free area of the screen, so the shift may not push the second window over an edge.
    QVERIFY(other.frameGeometry().topLeft() != m_form->frameGeometry().topLeft());
    const QRect area = other.screen()->availableGeometry();
    QVERIFY(area.contains(other.frameGeometry()));
    QVERIFY(area.contains(m_form->frameGeometry()));
  }

  // The menu entry goes through the services, where the fake counts the call instead of ending the
  // test program.
  void closeEndsTheProgramAtOnce() {
    m_form->closee->trigger();
    QCOMPARE(m_services->endProgramCalls, 1);
  }

  // Sets a mixture of controls and reads them back as a build would get them: ticks, radio
  // choices, folders, options and the chosen map.
  void buildInputsComeFromTheControls() {
    // Qt counts a tick as 2 and grey as 1; the build wants 1 and 2.
    m_form->Check1->setCheckState(Qt::Checked);
    m_form->Check3->setCheckState(Qt::PartiallyChecked);
    m_form->Check6->setCheckState(Qt::Checked);
    m_form->Option1[1]->setChecked(true);
    m_form->Option2->setChecked(true);
    m_form->Text7->setText(QStringLiteral("C:\\MOHTOOLS"));
    m_form->Text1->setText(QStringLiteral(" -v"));
    m_form->List1->addItems({QStringLiteral("a.map"), QStringLiteral("B Ä.MAP")});

    quarzel::script::BuildInputs inputs = m_form->CurrentBuildInputs();
    QCOMPARE(quarzel::Number(inputs.pauseAfterBsp), 1);
    QCOMPARE(quarzel::Number(inputs.pauseAfterVis), 0);
    QCOMPARE(quarzel::Number(inputs.pauseAfterLight), 2);
    QCOMPARE(quarzel::Number(inputs.launchGame), 1);
    QVERIFY(inputs.expansion == quarzel::script::Expansion::Spearhead);
    QVERIFY(inputs.gameType == quarzel::script::GameType::SinglePlayer);
    QCOMPARE(inputs.toolsDir, std::string("C:\\MOHTOOLS"));
    QCOMPARE(inputs.bspOptions, std::string(" -v"));
    QCOMPARE(inputs.mapItem, std::string());  // nothing selected

    // Adding entries to the list selected none, so the item was empty until this line. The umlaut
    // then comes out as the two bytes C3 84, which shows that the name is handed on in UTF-8.
    m_form->List1->setCurrentRow(1);
    inputs = m_form->CurrentBuildInputs();
    QCOMPARE(inputs.mapItem, std::string("B \xC3\x84.MAP"));

    // Restored settings can leave a group without any selection.
    for (QRadioButton* option : {m_form->Option2, m_form->Option1[1]}) {
      // A button that is the chosen one of an exclusive group cannot be switched off by
      // setChecked(false). The exclusiveness is lifted for that moment and put back, which leaves
      // the group with no choice at all.
      option->setAutoExclusive(false);
      option->setChecked(false);
      option->setAutoExclusive(true);
    }
    inputs = m_form->CurrentBuildInputs();
    // No choice has to come out as an empty value. A default put in its place would build for a
    // game type the user never picked.
    QVERIFY(!inputs.gameType.has_value());
    QVERIFY(!inputs.expansion.has_value());
  }

  // One whole build with the example's values and all six flags, from the click to the bytes of
  // build.bat.
  void buildFromTheWindow() {
    QTemporaryDir temp;
    QVERIFY(temp.isValid());
    const QDir root(temp.path());
    for (const char* sub : {"MOHTOOLS", "MOHAA", "MAPS"}) QVERIFY(root.mkpath(sub));
    QFile map(root.filePath("MAPS/test.map"));
    QVERIFY(map.open(QIODevice::WriteOnly));
    map.close();
    // Creates the tools and the game and ticks all boxes, so the expected script has a pause after
    // each stage, the copy and the start of the game.
    FillExample(root);

    m_form->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_form.get()));
    QTest::mouseClick(m_form->Command8, Qt::LeftButton);

    QCOMPARE(m_services->messages, QStringList());
    const QString script = root.filePath("MAPS/build.bat");
    QCOMPARE(m_services->startedScripts.size(), std::size_t(1));
    QCOMPARE(QString::fromStdString(m_services->startedScripts.front().generic_string()), script);

    QFile file(script);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    // The file has to end with a complete line end. Splitting it at the line feeds therefore
    // leaves one empty piece after the last line, which is removed before the ten lines are
    // counted.
    QVERIFY(bytes.endsWith("\r\n"));
    QList<QByteArray> lines = bytes.split('\n');
    lines.removeLast();  // after the last line end
    QCOMPARE(lines.size(), 10);
    // Every line needs the carriage return of a Windows batch file, not just the last one.
    for (const QByteArray& line : lines) QVERIFY2(line.endsWith('\r'), line.constData());
    // Counts from 1, like the lines in an editor, and takes off the carriage return so that the
    // ends of lines can be compared.
    const auto line = [&lines](int n) { return lines[n - 1].chopped(1); };

    QVERIFY(line(1).startsWith('"'));
    QVERIFY(line(1).contains("\\Q3map.exe\" -v -gamedir "));
    QVERIFY(line(1).endsWith("\\test.map"));
    QCOMPARE(line(2), QByteArray("Pause"));
    QVERIFY(line(3).contains("\\Q3map.exe\" -fast -vis -gamedir "));
    QVERIFY(line(3).endsWith("\\test.map"));
    QCOMPARE(line(4), QByteArray("Pause"));
    QVERIFY(line(5).contains("\\MOHlight.exe\" -extra -final -gamedir "));
    QCOMPARE(line(6), QByteArray("Pause"));
    QVERIFY(line(7).startsWith("Copy \""));
    QVERIFY(line(7).contains("\\test.bsp\" "));
    // The folder follows from the choices the window starts with, Allied Assault and Option3;
    // another expansion or game type would lead elsewhere.
    QVERIFY(line(7).endsWith("\\main\\maps\\dm"));
    QCOMPARE(line(8), QByteArray("Pause"));
    QVERIFY(line(9).startsWith("cd "));
    QVERIFY(
        line(10).endsWith("\\MOHAA.exe\" +set developer 1 +set quillowbranchet 1 +set cheats 1"
                          " +set ui_console 1 +g_gametype 0 +devmap test"));
  }

  // The last column tells where a build gives up. A start that fails has already written its
  // script, while a missing map or a refusal by the preparation stops it before that.
  void buildFailuresAreShown_data() {
    QTest::addColumn<bool>("mapSelected");
    QTest::addColumn<QString>("prepareError");
    QTest::addColumn<QString>("startError");
    QTest::addColumn<int>("starts");
    QTest::addColumn<bool>("written");
    QTest::newRow("start fails") << true << QString()
                                 << QStringLiteral("Wine is not installed: install wine.") << 1
                                 << true;
    QTest::newRow("no map selected") << false << QString() << QString() << 0 << false;
    // Refused before anything is written: the old script stays as it was, nothing starts.
    QTest::newRow("Wine cannot run the tools")
        << true << QStringLiteral("Q3map.exe: 32-bit, install wine32:i386") << QString() << 0
        << false;
  }

  void buildFailuresAreShown() {
    QFETCH(bool, mapSelected);
    QFETCH(QString, prepareError);
    QFETCH(QString, startError);
    QFETCH(int, starts);
    QFETCH(bool, written);
    QTemporaryDir temp;
    QVERIFY(temp.isValid());
    const QDir root(temp.path());
    for (const char* sub : {"MOHTOOLS", "MOHAA", "MAPS"}) QVERIFY(root.mkpath(sub));
    FillExample(root);
    // Without an entry there is no current one either, so the build is asked for with no map.
    if (!mapSelected) m_form->List1->clear();
    m_services->startError = startError.toStdString();
    // The preparation answers either with a runner or with a message, and a message means that the
    // build is refused. The key is accompanied by the text that has to be shown.
    if (!prepareError.isEmpty())
      m_services->prepareAnswer = quarzel::Message{"wine_no_32bit", prepareError.toStdString(), {}};

    m_form->Command8_Click();

    // One message in each row, also for the start that failed; the number of starts counts the
    // attempt, not the success.
    QCOMPARE(int(m_services->startedScripts.size()), starts);
    QCOMPARE(m_services->messages.size(), 1);
    if (!startError.isEmpty()) QCOMPARE(m_services->messages.front(), startError);
    if (!prepareError.isEmpty()) QCOMPARE(m_services->messages.front(), prepareError);
    QVERIFY(!m_services->messages.front().trimmed().isEmpty());
    // A build that cannot go is a warning: the user has something to change first.
    QCOMPARE(m_services->messageKinds.front(), quarzel::MessageKind::Warning);
    QCOMPARE(QFile::exists(root.filePath("MAPS/build.bat")), written);
    // A refused build must not leave the window disabled, or the user could not correct what the
    // message names.
    QVERIFY(m_form->isEnabled());
  }

#ifndef _WIN32
  // The options dialog's Wine choice reaches the build; the runner it gives starts the script,
  // and what it has to say comes after the start.
  void buildUsesTheChosenWineAndSaysItsNotices() {
    QTemporaryDir temp;
    QVERIFY(temp.isValid());
    const QDir root(temp.path());
    for (const char* sub : {"MOHTOOLS", "MOHAA", "MAPS"}) QVERIFY(root.mkpath(sub));
    FillExample(root);
    m_form->OptionsDialog().TextWine->setText(QStringLiteral("/opt/wine/bin/wine"));
    m_form->OptionsDialog().TextWinePrefix->setText(QStringLiteral("/games/new"));
    // What the fake preparation gives back: the program and the prefix are compared again at the
    // start of the script, which shows that this runner was used and not one made anew.
    quarzel::script::ScriptRunner runner{"/opt/wine/bin/wine", {}, "/games/new", {}};
    // The notice keeps its text and its argument apart until it is shown. The %1 is filled with
    // /games/new, which the expected message has in its place.
    runner.notices.push_back({"wineprefix_setup",
                              "Wine sets up the prefix %1 first.",
                              { "/games/new" }});
    m_services->prepareAnswer = runner;

    m_form->Command8_Click();

    // The chosen Wine is followed at two points: in the inputs handed to the preparation, and in
    // the runner handed to the start.
    QCOMPARE(m_services->preparedInputs.size(), std::size_t(1));
    QCOMPARE(m_services->preparedInputs[0].wineProgram, std::string("/opt/wine/bin/wine"));
    QCOMPARE(m_services->preparedInputs[0].winePrefix, std::string("/games/new"));
    QCOMPARE(m_services->startRunners.size(), std::size_t(1));
    QCOMPARE(m_services->startRunners[0].program, std::string("/opt/wine/bin/wine"));
    QCOMPARE(m_services->startRunners[0].prefix, std::filesystem::path("/games/new"));
    QCOMPARE(m_services->messages,
             QStringList{QStringLiteral("Wine sets up the prefix /games/new first.")});
  }

  // Wine may take seconds to answer (here a winepath that sleeps 5 s): the window goes on
  // meanwhile, the button waits, and the build starts once the script is written.
  void buildAsksWineOffTheWindowsThread() {
    QTemporaryDir temp;
    QVERIFY(temp.isValid());
    const QDir root(temp.path());
    for (const char* sub : {"MOHAA", "MAPS"}) QVERIFY(root.mkpath(sub));
    FillExample(root);
    // A blank in the tools' folder: its short form is asked of winepath.
    for (const char* file : {"MOH TOOLS/Q3map.exe", "MOH TOOLS/MOHlight.exe"}) {
      QVERIFY(root.mkpath(QFileInfo(root.filePath(file)).path()));
      QFile exe(root.filePath(file));
      QVERIFY(exe.open(QIODevice::WriteOnly));
    }
    m_form->Text7->setText(root.filePath("MOH TOOLS"));
    const std::filesystem::path base = temp.path().toStdString();
    const auto winepath = quarzel::test::WriteScript(
        base / "wine/winepath", "sleep 5\nfor a; do [ \"$a\" = -s ] || echo 'C:\\MOHTOO~1'; done\n");
    m_services->prepareAnswer = quarzel::script::ScriptRunner{
        "wine", {winepath.string()}, quarzel::test::MakePrefix(base / "prefix"), {}};
    m_services->offWindow = true;
    int ticks = 0;
    // Starts at -1 so that a start which never happens fails the comparison below, instead of
    // passing as a count of zero ticks would suggest.
    int ticksAtStart = -1;
    QTimer ticker;
    // The timer fires from the event loop of the window's thread. If that thread waited for
    // winepath, the count would stand still for the five seconds.
    connect(&ticker, &QTimer::timeout, this, [&ticks] { ++ticks; });
    ticker.start(100);
    // Notes the count at the moment the script is started, since the ticks that come after it
    // would prove nothing.
    m_services->onStart = [&](const std::filesystem::path&) { ticksAtStart = ticks; };

    m_form->Command8_Click();
    // Checked straight after the call: the button has to be disabled before control returns, or
    // the second click below could begin another build.
    QVERIFY(!m_form->Command8->isEnabled());
    m_form->Command8_Click();  // a second click while it waits starts nothing more
    // The button coming back is the sign that the build has started. The limit is generous because
    // winepath sleeps for five seconds at each call.
    QTRY_VERIFY_WITH_TIMEOUT(m_form->Command8->isEnabled(), 120000);
    QCOMPARE(m_services->messages, QStringList());
    QCOMPARE(m_services->startedScripts.size(), std::size_t(1));
    QCOMPARE(m_services->preparedInputs.size(), std::size_t(1));
    // The window's timer went on while winepath slept: at 100 ms, a few ticks at the least.
    QVERIFY2(ticksAtStart >= 3, qPrintable(QString::number(ticksAtStart)));
    QVERIFY(QFile(root.filePath("MAPS/build.bat")).size() > 0);
  }

  // Resting on the game directory tells which prefix a build will use, as it stands then.
  void gameFieldSaysWhichPrefixABuildUses() {
    QTemporaryDir temp;
    QVERIFY(temp.isValid());
    const QDir root(temp.path());
    QVERIFY(root.mkpath("aa/drive_c/Program Files/MOHAA"));
    // An empty system.reg beside drive_c is enough to make the folder pass for a Wine prefix, so
    // no Wine has to run for this.
    QFile reg(root.filePath("aa/system.reg"));
    QVERIFY(reg.open(QIODevice::WriteOnly));
    reg.close();
    // Sends the event that resting the mouse would cause and reads the tooltip afterwards, because
    // the text is worked out when it is asked for.
    const auto tooltip = [this] {
      QHelpEvent event(QEvent::ToolTip, QPoint(4, 4), m_form->Text5->mapToGlobal(QPoint(4, 4)));
      QCoreApplication::sendEvent(m_form->Text5, &event);
      return m_form->Text5->toolTip();
    };
    const QString game = root.filePath("aa/drive_c/Program Files/MOHAA");
    m_form->Text5->setText(game);
    // The canonical form is what the tooltip names; on a machine where the temporary folder is
    // reached through a symbolic link the two paths would differ otherwise.
    const QString prefix = QDir(root.filePath("aa")).canonicalPath();
    // The whole path first, as on every display field.
    QCOMPARE(tooltip(),
             game + QStringLiteral("\nBuilds run in the Wine prefix %1, which holds the game.")
                        .arg(prefix));
    // A prefix named in the options now goes before the one found around the game, although the
    // game still lies in that one.
    m_form->OptionsDialog().TextWinePrefix->setText(root.filePath("fresh"));
    QCOMPARE(tooltip(), game + QStringLiteral("\nBuilds run in the Wine prefix %1, chosen in the "
                                              "compile options.\nIt is not set up yet: Wine does "
                                              "that at the first build, which takes a while.")
                                   .arg(root.filePath("fresh")));
    // Telling about a prefix must not create it; the folder may appear with a build, not with a
    // tooltip.
    QVERIFY(!QFileInfo::exists(root.filePath("fresh")));
  }
#endif

  // The game field's tooltip starts with its whole path, which the field may show shortened;
  // on Windows that is all it says.
  void gameFieldTooltipHoldsTheWholePath() {
    m_form->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_form.get()));
    const QString game = QStringLiteral(
        "C:/Users/designer/Games/EA Games/Medal of Honor Allied Assault War Chest/Allied Assault");
    m_form->Text5->setText(game);
    QHelpEvent event(QEvent::ToolTip, QPoint(4, 4), m_form->Text5->mapToGlobal(QPoint(4, 4)));
    QCoreApplication::sendEvent(m_form->Text5, &event);
    // The path stands alone on the first line, and whatever else there is to say follows after a
    // line break. The path used here is long enough to be shortened in the field.
    const QStringList lines = m_form->Text5->toolTip().split(QLatin1Char('\n'));
    QCOMPARE(lines.front(), game);
#ifdef _WIN32
    QCOMPARE(lines.size(), 1);
#else
    QVERIFY2(lines.size() > 1, "no word of the Wine prefix");
#endif
  }

  // Refused before build.bat is written: the message names the field, nothing is written or
  // started, and the status line says the refusal instead of an earlier build's outcome.
  void buildRefusesWhatCannotWork_data() {
    // Each row takes one thing away from an otherwise complete example. A missing file is reported
    // by its name and a missing folder by the caption of the field that names it.
    QTest::addColumn<QString>("remove");  // below the example's root
    QTest::addColumn<QString>("mentions");
    QTest::newRow("no Q3map.exe") << "MOHTOOLS/Q3map.exe"
                                  << "Q3map.exe";
    QTest::newRow("no MOHlight.exe") << "MOHTOOLS/MOHlight.exe"
                                     << "MOHlight.exe";
    QTest::newRow("no tools directory") << "MOHTOOLS"
                                        << "'MOHAA-Tools'";
    QTest::newRow("no game directory") << "MOHAA"
                                       << "'MOHAA Game Directory'";
    QTest::newRow("no game to launch") << "MOHAA/MOHAA.exe"
                                       << "MOHAA.exe";
  }
  void buildRefusesWhatCannotWork() {
    QFETCH(QString, remove);
    QFETCH(QString, mentions);
    QTemporaryDir temp;
    const QDir root(temp.path());
    // The example creates the folders of the programs but not that of the maps, so the tests make
    // this one themselves.
    QVERIFY(root.mkpath("MAPS"));
    FillExample(root);
    // The row names either a file or a folder, and the two are removed in different ways. The
    // removal is checked, since a thing still in place would let the build go through and blame
    // the wrong code.
    const QFileInfo gone(root.filePath(remove));
    QVERIFY(gone.isDir() ? QDir(gone.filePath()).removeRecursively()
                         : QFile::remove(gone.filePath()));

    m_form->Command8_Click();

    QCOMPARE(m_services->messages.size(), 1);
    QVERIFY2(m_services->messages.front().contains(mentions),
             qPrintable(m_services->messages.front()));
    // Nothing may be left behind by a refused build: no start, no script, and no maps folder in
    // the game directory, which is otherwise made for the copy.
    QVERIFY(m_services->startedScripts.empty());
    QVERIFY(!QFile::exists(root.filePath("MAPS/build.bat")));
    QVERIFY(!QFileInfo::exists(root.filePath("MOHAA/main")));  // no maps folder made either
    QCOMPARE(m_form->StatusText(), m_services->messages.front());
    QVERIFY(!m_form->BuildRunning());
  }

  // The status line from the start of a build to its end, judged by what the "script" left.
  void buildStatusLine_data() {
    // The exit code is one column and the files are two more, because a script that ends with 0
    // still counts as failed when BSP left no file, as the second row shows.
    QTest::addColumn<bool>("writesBsp");
    QTest::addColumn<bool>("copies");
    QTest::addColumn<qlonglong>("exitCode");
    QTest::addColumn<QString>("status");
    QTest::newRow("good build") << true << true << 0LL
                                << "test.map built in 1 min 12 s: test.bsp copied to "
                                   "main\\maps\\dm, game started";
    QTest::newRow("BSP wrote nothing")
        << false << false << 0LL
        << "BSP wrote no test.bsp: the compile failed \u2014 tick 'pause after BSP' to read its "
           "output";
    QTest::newRow("script failed")
        << false << false << 1LL
        << "build.bat ended with exit code 1 and BSP wrote no test.bsp \u2014 tick 'pause after "
           "BSP' to read its output";
  }
  // Follows the status line through a build: the text with its running time at the start, and the
  // verdict after the end.
  void buildStatusLine() {
    QFETCH(bool, writesBsp);
    QFETCH(bool, copies);
    QFETCH(qlonglong, exitCode);
    QFETCH(QString, status);
    QTemporaryDir temp;
    const QDir root(temp.path());
    QVERIFY(root.mkpath("MAPS"));
    FillExample(root);
    // In a console window of its own, judged by the files alone.
    m_form->OptionsDialog().CheckConsole->setChecked(true);
    m_form->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_form.get()));

    QTest::mouseClick(m_form->Command8, Qt::LeftButton);
    QCOMPARE(m_services->messages, QStringList());
    QVERIFY(m_form->BuildRunning());
    QCOMPARE(m_form->StatusText(), QStringLiteral("Building test.map\u2026 0 s"));
    QCOMPARE(m_form->StatusLine->text(), m_form->StatusText());
    // Copy is ticked: the folder the copy goes to was made before the script started.
    QVERIFY(QFileInfo(root.filePath("MOHAA/main/maps/dm")).isDir());
    QVERIFY(m_form->isEnabled());

    // The "script" ends: what it left is what counts.
    // Timed from the noted start, so that a file system of whole seconds gives the same time.
    QVERIFY(m_form->LastBuild().has_value());
    // The start as the window noted it is the base for the dates of the files below.
    const auto started = m_form->LastBuild()->started;
    if (writesBsp) {
      // Dated 72 seconds after the start, and the status says 1 min 12 s although the test takes
      // far less. The duration is thus told from the date of the file and not from the clock.
      Write(root.filePath("MAPS/test.bsp"), started + std::chrono::seconds(72));
      if (copies)
        Write(root.filePath("MOHAA/main/maps/dm/test.bsp"), started + std::chrono::seconds(72));
    }
    // Setting the end on the fake process is all that happens here. The window finds it in its own
    // time, so the check after it is repeated until the build no longer runs.
    m_services->processes.front()->end =
        quarzel::script::ScriptEnd{quarzel::script::ScriptEnd::Kind::Exited, exitCode};
    QTRY_VERIFY(!m_form->BuildRunning());
    QCOMPARE(m_form->StatusText(), status);
    QCOMPARE(m_form->StatusLine->text(), status);  // whole, never cut
    QVERIFY(m_services->processes.front()->dropped);
  }

  // A message longer than the line: whole, on a second line, inside the window.
  void statusLineShowsALongMessageWhole() {
    // The long map name exists just as an entry of the list, which is enough because the fake runs
    // no compiler.
    QTemporaryDir temp;
    const QDir root(temp.path());
    QVERIFY(root.mkpath("MAPS"));
    FillExample(root);
    const QString map =
        QStringLiteral("dm_harbour_at_night_with_rain_and_the_second_bridge_over_the_river.map");
    m_form->List1->clear();
    m_form->List1->addItem(map);
    m_form->List1->setCurrentRow(0);
    m_form->OptionsDialog().CheckConsole->setChecked(true);  // no pane beside the frames
    m_form->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_form.get()));
    const int before = m_form->statusBar()->height();
    m_form->Command8_Click();
    m_services->processes.front()->end = quarzel::script::ScriptEnd{};
    QTRY_VERIFY(!m_form->BuildRunning());
    QLabel* line = m_form->StatusLine;
    QCOMPARE(line->text(), m_form->StatusText());
    // Confirms that the text really is wider than one line; with a shorter one the check of the
    // height would say nothing about wrapping.
    QVERIFY2(line->fontMetrics().horizontalAdvance(line->text()) > line->contentsRect().width(),
             qPrintable(line->text()));
    QTRY_VERIFY2(line->height() >= 2 * line->fontMetrics().lineSpacing(),
                 qPrintable(QString::number(line->height())));
    QVERIFY(quarzel::test::SaveRender(*m_form, QStringLiteral("Form1-long-status.png")));
    // The bar keeps its height, so the frames above it do not jump when a long verdict arrives.
    QCOMPARE(m_form->statusBar()->height(), before);  // room for two lines from the start
    QVERIFY(m_form->rect().contains(m_form->statusBar()->geometry()));
  }

  // A second build while one runs in its own console asks first; No leaves the running one
  // alone.
  void secondBuildAsksFirst() {
    // The running build has its own console window here, which Quarzel cannot stop; the question
    // is therefore about having two at once.
    QTemporaryDir temp;
    const QDir root(temp.path());
    QVERIFY(root.mkpath("MAPS"));
    FillExample(root);
    m_form->OptionsDialog().CheckConsole->setChecked(true);
    m_form->Command8_Click();
    QCOMPARE(m_services->startedScripts.size(), std::size_t(1));

    // Answered with No: the question is counted, and the number of started scripts has to stay at
    // one.
    m_services->askAnswer = false;
    m_form->Command8_Click();
    QCOMPARE(m_services->questions.size(), 1);
    QVERIFY2(m_services->questions.front().startsWith("test.map is still being built"),
             qPrintable(m_services->questions.front()));
    QCOMPARE(m_services->startedScripts.size(), std::size_t(1));
    QVERIFY(m_form->BuildRunning());

    m_services->askAnswer = true;
    m_form->Command8_Click();
    QCOMPARE(m_services->questions.size(), 2);
    QCOMPARE(m_services->startedScripts.size(), std::size_t(2));
    // The first is still watched until it ends; only the second one's end is told.
    QVERIFY(!m_services->processes[0]->dropped);
    // The second build is ended while the first still runs, and the window already counts as not
    // building. The status then belongs to the build that was started last.
    m_services->processes[1]->end = quarzel::script::ScriptEnd{};
    QTRY_VERIFY(!m_form->BuildRunning());
    QVERIFY(m_form->StatusText().startsWith("BSP wrote no test.bsp"));
    // The late end of the first build lets go of its process without a message, and the verdict of
    // the second is not disturbed by one.
    m_services->processes[0]->end = quarzel::script::ScriptEnd{};
    QTRY_VERIFY(m_services->processes[0]->dropped);
    QCOMPARE(m_services->messages, QStringList());

    // With nothing running, no question.
    m_form->Command8_Click();
    QCOMPARE(m_services->questions.size(), 2);
  }

  // Building anew while a build runs on the terminal stops that one first, and its end is told
  // before the new one starts.
  void buildAnewStopsTheRunningBuild() {
    // The counterpart on the terminal, where the running build can be stopped. The test is about
    // the order: the old verdict first, the new start after it.
    QTemporaryDir temp;
    const QDir root(temp.path());
    QVERIFY(root.mkpath("MAPS"));
    FillExample(root);
    m_form->Command8_Click();
    QVERIFY(m_form->BuildRunning());
    // A reference to the screen object itself and not to the slot in the list, so it stays good
    // when the second build adds another screen.
    auto& first = *m_services->screens.front();
    // The terminal shows a command as the prompt followed by the line of the script. That echo is
    // what lets the pane tell that the BSP stage has begun.
    first.Add("C:\\MAPS>" + m_services->terminalScripts.front().steps[0].line);
    quarzel::BuildPane* pane = m_form->OutputPane();
    QTRY_VERIFY(pane->BuildOutput->toPlainText().contains(QString::fromUtf8("\u25B6 BSP")));
    QString statusAtNewStart, paneAtNewStart;
    // Takes a picture of the status and of the pane at the moment of the second start. Looking
    // afterwards would show the texts of the new build and hide a wrong order.
    m_services->onStart = [&](const std::filesystem::path&) {
      statusAtNewStart = m_form->StatusText();
      paneAtNewStart = pane->BuildOutput->toPlainText();
    };

    m_services->askAnswer = true;
    m_form->Command8_Click();
    QCOMPARE(m_services->questions.size(), 1);
    QVERIFY2(m_services->questions.front().startsWith("test.map is still being built"),
             qPrintable(m_services->questions.front()));
    QVERIFY(first.stopped);
    QCOMPARE(m_services->screens.size(), std::size_t(2));
    QVERIFY2(statusAtNewStart.startsWith("test.map: stopped during BSP"),
             qPrintable(statusAtNewStart));
    // The verdict has to be the last thing in the pane and word for word the same as in the status
    // line.
    QVERIFY2(paneAtNewStart.endsWith(statusAtNewStart), qPrintable(paneAtNewStart));
    QVERIFY(m_form->BuildRunning());
  }

  // A build on Quarzel's terminal: its output in the pane with each stage marked, a Pause
  // answered by Continue, Stop ends it, and the log beside build.bat says it all.
  void terminalBuildInThePane() {
    // Plays one build through by hand: BSP, a pause, VIS, another pause, then Stop. Each step
    // waits until the pane has shown it, because the window reads the screen at intervals of its
    // own.
    QTemporaryDir temp;
    const QDir root(temp.path());
    QVERIFY(root.mkpath("MAPS"));
    FillExample(root);
    m_form->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_form.get()));
    // The height before there is a pane; the window has to grow by it instead of taking the room
    // from the frames.
    const int low = m_form->height();
    // Made by the first build, not at the start.
    QVERIFY(m_form->OutputPane() == nullptr);
    QVERIFY(m_form->findChild<quarzel::BuildPane*>() == nullptr);
    QTest::mouseClick(m_form->Command8, Qt::LeftButton);
    QCOMPARE(m_services->messages, QStringList());
    QCOMPARE(m_services->screens.size(), std::size_t(1));
    quarzel::BuildPane* pane = m_form->OutputPane();
    QVERIFY(pane != nullptr);
    QVERIFY(pane->isVisible());
    // Below the frames, the window taller by it.
    QVERIFY(m_form->height() > low);
    QVERIFY(pane->mapTo(m_form.get(), QPoint(0, 0)).y() >=
            m_form->FrameArea->mapTo(m_form.get(), QPoint(0, m_form->FrameArea->height())).y());
    QVERIFY(m_form->ShowOutput->isChecked());
    QVERIFY(pane->StopBuild->isEnabled());
    QCOMPARE(pane->BuildOutput->accessibleName(), QStringLiteral("Build output"));

    // With the pauses ticked, the steps alternate: 0 is BSP, 1 its pause, 2 VIS and 3 the next
    // pause. The lines of this list are used as echoes below, so they match the script exactly.
    const auto& steps = m_services->terminalScripts.front().steps;
    QCOMPARE(steps[0].step, quarzel::script::Step::Bsp);
    QCOMPARE(steps[1].step, quarzel::script::Step::Pause);
    auto& screen = *m_services->screens.front();
    screen.Add("");
    screen.Add("C:\\MAPS>" + steps[0].line);
    screen.Add("Q3Map v1.0 ... ERROR: a brush with no faces");
    // The .bsp has to be written after the build began, so that it counts as made by this build
    // and not as left over from an earlier one.
    Write(root.filePath("MAPS/test.bsp"), std::filesystem::file_time_type::clock::now());
    QTRY_VERIFY(pane->BuildOutput->toPlainText().contains("a brush with no faces"));
    QVERIFY(pane->BuildOutput->toPlainText().contains(QString::fromUtf8("\u25B6 BSP")));
    QVERIFY(!pane->ContinueBuild->isVisible());

    // The echo of the pause and the prompt after it make Continue appear, and it was hidden until
    // then. It also takes the focus, so that a key can answer straight away.
    screen.Add("C:\\MAPS>Pause");
    screen.Add("Press any key to continue...");
    QTRY_VERIFY(pane->ContinueBuild->isVisible());
    QVERIFY(pane->ContinueBuild->hasFocus());
    QVERIFY2(m_form->StatusText().contains("BSP"), qPrintable(m_form->StatusText()));
    QTest::keyClick(pane->ContinueBuild, Qt::Key_Space);
    // The answer reaches the script as one carriage return, whatever key pressed the button, and
    // the button goes away at once so that it cannot be sent twice.
    QCOMPARE(screen.keys, std::string("\r"));
    QVERIFY(!pane->ContinueBuild->isVisible());

    screen.Add("C:\\MAPS>" + steps[2].line);
    QTRY_VERIFY(pane->BuildOutput->toPlainText().contains(QString::fromUtf8("\u25B6 VIS")));
    // VIS rewrote the .bsp; the Pause after it wants its own answer, and gets one more key.
    QCOMPARE(steps[3].step, quarzel::script::Step::Pause);
    // Two seconds ahead, so that the file is plainly newer than the one BSP wrote even on a file
    // system that keeps coarse times.
    Write(root.filePath("MAPS/test.bsp"),
          std::filesystem::file_time_type::clock::now() + std::chrono::seconds(2));
    screen.Add("C:\\MAPS>Pause");
    QTRY_VERIFY(pane->ContinueBuild->isVisible());
    QTest::keyClick(pane->ContinueBuild, Qt::Key_Space);
    // The keys add up over the build: one for each pause and none too many, since a surplus key
    // would answer the next pause unseen.
    QCOMPARE(screen.keys, std::string("\r\r"));
    QTest::mouseClick(pane->StopBuild, Qt::LeftButton);
    QVERIFY(screen.stopped);
    QTRY_VERIFY(!m_form->BuildRunning());
    // The verdict names the stage that was reached last, not the first one and not the pause.
    QVERIFY2(m_form->StatusText().contains("VIS"), qPrintable(m_form->StatusText()));
    QVERIFY(!pane->StopBuild->isEnabled());
    QVERIFY(pane->BuildOutput->toPlainText().endsWith(m_form->StatusText()));

    // The log is read from disk after the build has ended, and has to hold the map, the command
    // line, the output, the stage mark and the reason for the end.
    QFile log(root.filePath("MAPS/build.log"));
    QVERIFY(log.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(log.readAll());
    for (const QString& part : {QStringLiteral("Map: test.map"), QString::fromStdString(steps[0].line),
                                QStringLiteral("a brush with no faces"),
                                QStringLiteral("==== BSP at 0 s ===="), QStringLiteral("Stopped by the user")})
      QVERIFY2(text.contains(part), qPrintable(part));
  }

  // A changed directory has its short form learned off the click, once the changes settle;
  // the start (the window not shown yet) asks nothing.
  void changedDirectoriesAreLearnedBeforeTheClick() {
    m_form->Text7->setText(QStringLiteral("/opt/MOHAA Tools"));
    // Long enough for the waiting time after a change to run out, which makes the zero below mean
    // that nothing was asked and not that it was too early to tell.
    QTest::qWait(400);
    QCOMPARE(m_services->learnedInputs.size(), std::size_t(0));
    m_form->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_form.get()));
    m_form->Text5->setText(QStringLiteral("/opt/EA Games"));
    m_form->Text4->setText(QStringLiteral("/home/designer/My Maps"));
    // Two changes in a row lead to one question. It carries all three folders, including the one
    // that was set before the window was shown.
    QTRY_COMPARE(m_services->learnedInputs.size(), std::size_t(1));
    QCOMPARE(m_services->learnedInputs[0].toolsDir, std::string("/opt/MOHAA Tools"));
    QCOMPARE(m_services->learnedInputs[0].gameDir, std::string("/opt/EA Games"));
    QCOMPARE(m_services->learnedInputs[0].mapSourceDir, std::string("/home/designer/My Maps"));
  }

  // The stage marks and the highlighted lines keep a contrast of 4.5 to 1 (as text must) on
  // the palette's background, light or dark; the render shows both.
  void paneColoursKeepTheirContrast_data() {
    QTest::addColumn<QColor>("base");
    QTest::addColumn<QColor>("text");
    QTest::newRow("light") << QColor(Qt::white) << QColor(Qt::black);
    QTest::newRow("dark") << QColor(30, 30, 30) << QColor(224, 224, 224);
  }
  // Builds a pane on its own with a small made-up output, measures the colours of its text against
  // their background and saves a picture of it.
  void paneColoursKeepTheirContrast() {
    QFETCH(QColor, base);
    QFETCH(QColor, text);
    quarzel::BuildPane pane(nullptr);
    QPalette palette = pane.palette();
    palette.setColor(QPalette::Base, base);
    palette.setColor(QPalette::Text, text);
    pane.setPalette(palette);
    quarzel::script::BuildReport report;
    report.steps = {{quarzel::script::Step::Bsp, "bsp test.map"}};
    quarzel::console::OutputLines output;
    // One line for each kind of highlighting, and one plain line among them that must stay
    // uncoloured.
    for (const char* line : {"C:\\MAPS>bsp test.map", "Q3Map v1.0", "ERROR: brush 12 has no faces",
                             "**** leaked ****", "WARNING: 3 brushes are tiny"})
      output.AddLine(line);
    report.marks = {{0, 0, std::chrono::seconds(3), std::nullopt, {}, {}, {}}};
    // The report puts the mark of the stage before the output, so each output line moves down by
    // one: the error, which is the third line and has index 2, becomes block 3. The two verdicts
    // follow as blocks 6 and 7.
    pane.ShowOutput(output, report);
    pane.AddVerdict({quarzel::script::BuildOutcome::Kind::Built, {"", "test.map built", {}}});
    pane.AddVerdict({quarzel::script::BuildOutcome::Kind::StageFailed, {"", "BSP failed.", {}}});
    const QTextDocument* document = pane.BuildOutput->document();
    // Relative luminance as the web's accessibility guidelines define it: each channel is made
    // linear and then weighted, with green counting the most. White gives 1 and black gives 0.
    const auto luminance = [](const QColor& colour) {
      const auto channel = [](double c) {
        return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
      };
      return 0.2126 * channel(colour.redF()) + 0.7152 * channel(colour.greenF()) +
             0.0722 * channel(colour.blueF());
    };
    // The lighter colour goes on top of the fraction, so the order of the two does not matter.
    // Black on white gives 1.05 / 0.05, which is 21.
    const auto contrast = [&](const QColor& a, const QColor& b) {
      const double la = luminance(a), lb = luminance(b);
      return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
    };
    const struct {
      int block;
      const char* starts;
    } shown[] = {{0, "\u25B6 BSP"}, {3, "ERROR"}, {4, "****"}, {5, "WARNING"},
                 {6, "\u2714"}, {7, "\u2718"}};
    for (const auto& [block, starts] : shown) {
      // The start of each block is checked first, so a shift of the blocks is reported as such and
      // not as a wrong colour.
      const QTextBlock line = document->findBlockByNumber(block);
      QVERIFY2(line.text().startsWith(QString::fromUtf8(starts)), qPrintable(line.text()));
      const QTextCharFormat format = line.begin().fragment().charFormat();
      // A format without a background brush shows the palette's base through, so that is the
      // colour to measure against.
      const QColor back =
          format.background().style() == Qt::NoBrush ? base : format.background().color();
      QVERIFY2(contrast(format.foreground().color(), back) >= 4.5,
               qPrintable(QStringLiteral("%1: %2").arg(line.text()).arg(
                   contrast(format.foreground().color(), back))));
    }
    // A fixed-width face on every platform (Windows has no "Monospace").
    QVERIFY(QFontInfo(pane.BuildOutput->font()).fixedPitch());
    // The plain lines keep the palette's own text colour.
    QVERIFY(document->findBlockByNumber(2).begin().fragment().charFormat().foreground().style() ==
            Qt::NoBrush);
    pane.resize(520, 160);
    QVERIFY(quarzel::test::SaveRender(
        pane, QStringLiteral("BuildPane-%1.png").arg(QString::fromLatin1(QTest::currentDataTag()))));
  }

  // Quitting while a build runs asks: Cancel keeps Quarzel open and the build on; the first
  // answer stops a build on the terminal, and leaves one in its own console window running.
  void quittingWhileBuildingAsks_data() {
    QTest::addColumn<bool>("ownConsole");
    QTest::addColumn<QString>("quitAnswer");
    QTest::newRow("terminal") << false << QStringLiteral("Stop and quit");
    QTest::newRow("console window") << true << QStringLiteral("Leave it running");
  }
  // Two attempts to close the window during a build: the first is answered with Cancel, the second
  // with the first answer.
  void quittingWhileBuildingAsks() {
    QFETCH(bool, ownConsole);
    QFETCH(QString, quitAnswer);
    QTemporaryDir temp;
    const QDir root(temp.path());
    QVERIFY(root.mkpath("MAPS"));
    FillExample(root);
    m_form->OptionsDialog().CheckConsole->setChecked(ownConsole);
    m_form->Command8_Click();
    QVERIFY(m_form->BuildRunning());
    // The answers are counted from 0 in the order they are offered, so 1 is Cancel here and 0 is
    // the one that quits.
    m_services->chooseAnswer = 1;
    // Closing gives false when the window refuses it, and then the program must not have been
    // ended either.
    QVERIFY(!m_form->close());
    QCOMPARE(m_services->endProgramCalls, 0);
    QCOMPARE(m_services->questions.size(), 1);
    QVERIFY2(m_services->questions.front().startsWith("test.map is still being built"),
             qPrintable(m_services->questions.front()));
    QCOMPARE(m_services->choiceAnswers.front(), (QStringList{quitAnswer, QStringLiteral("Cancel")}));
    QVERIFY(m_form->BuildRunning());
    m_services->chooseAnswer = 0;
    m_form->close();
    QCOMPARE(m_services->endProgramCalls, 1);
    // A console window's build has no stop: it runs on.
    if (!ownConsole) QVERIFY(m_services->screens.front()->stopped);
  }

  // Whatever "outputheight" holds, the pane opens within the screen, never below its least, and
  // gives way before the frames; the stored text is kept as it was.
  void storedPaneHeightStaysOnTheScreen_data() {
    // Numbers at and beyond the limits of an int, negative ones, text that is no number, and a few
    // ordinary values.
    QTest::addColumn<QString>("stored");
    for (const char* text : {"2147483647", "2147483646", "99999", "-1", "-2147483648", "abc",
                             "", "0", "1", "240"})
      QTest::newRow(*text ? text : "empty") << QString::fromLatin1(text);
  }
  void storedPaneHeightStaysOnTheScreen() {
    QFETCH(QString, stored);
    // The setting is looked up by its stored name, so the test uses the same reading and writing
    // as the store does. The check for the end of the list comes before the entry is used.
    const auto rows = quarzel::settings::BuildSettings();
    const auto row = std::find_if(rows.begin(), rows.end(),
                                  [](const auto& r) { return r.valueName == "outputheight"; });
    QVERIFY(row != rows.end());
    // Assigned before the window is shown and the pane is made, as a value restored at the start
    // would be.
    quarzel::settings::AssignStoredText(m_form->CurrentSession(), *row, stored.toStdString());
    m_form->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_form.get()));
    QTest::mouseClick(m_form->ShowOutput, Qt::LeftButton);
    quarzel::BuildPane* pane = m_form->OutputPane();
    QVERIFY(pane != nullptr && pane->isVisible());
    QVERIFY(pane->height() >= pane->minimumSizeHint().height());
    const QRect area = m_form->screen()->availableGeometry();
    QVERIFY2(area.contains(m_form->frameGeometry()),
             qPrintable(QStringLiteral("window %1,%2 %3x%4 on a screen area of %5x%6")
                            .arg(m_form->frameGeometry().x())
                            .arg(m_form->frameGeometry().y())
                            .arg(m_form->frameGeometry().width())
                            .arg(m_form->frameGeometry().height())
                            .arg(area.width())
                            .arg(area.height())));
    // The room the two parts share is the splitter's height without its handle.
    const int total = m_form->OutputSplitter->height() - m_form->OutputSplitter->handleWidth();
    const int framesNeed = m_form->ClientArea->minimumSizeHint().height();
    // The frames get what they need or, on a low screen, all but the least height of the pane.
    // With 700 pixels to share, 500 needed and a pane of at least 120, they must have 500; with
    // 560 to share they must have 440.
    QVERIFY2(m_form->FrameArea->height() >=
                 std::min(framesNeed, total - pane->minimumSizeHint().height()),
             qPrintable(QStringLiteral("frames %1 of %2 needed, pane %3")
                            .arg(m_form->FrameArea->height())
                            .arg(framesNeed)
                            .arg(pane->height())));
    // Kept as stored; what does not parse is the default again.
    const std::string text = stored.toStdString();
    // Opening the pane at a height that was cut to fit must not overwrite the setting. A text like
    // "99999" comes back unchanged, and "abc" comes back as "0".
    QCOMPARE(quarzel::settings::StoredText(m_form->CurrentSession(), *row),
             quarzel::settings::ParsePixels(text) ? text : std::string("0"));
  }

  // Whether a build opens the pane and its height are kept: hidden by the user, the next build
  // leaves it hidden (a Pause shows it: it needs its answer); the height the user dragged to
  // comes back, and both are in the session the store saves.
  void paneStateIsKept() {
    // A long sequence in which each step starts from the state of the one before: drag, hide,
    // fail, hide again, build, pause, and twice the toggle.
    QTemporaryDir temp;
    const QDir root(temp.path());
    QVERIFY(root.mkpath("MAPS"));
    FillExample(root);
    m_form->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_form.get()));
    m_form->Command8_Click();
    quarzel::BuildPane* pane = m_form->OutputPane();
    QVERIFY(pane->isVisible());
    QSplitter* splitter = m_form->OutputSplitter;
    const QList<int> sizes = splitter->sizes();
    splitter->setSizes({sizes[0] - 20, sizes[1] + 20});
    // Setting the sizes by code does not send the signal that a dragged handle sends, so the test
    // sends it itself. Without it the new height would not reach the session.
    emit splitter->splitterMoved(sizes[0] - 20, 1);
    const int dragged = pane->height();
    QCOMPARE(m_form->CurrentSession().outputHeight, dragged);
    const int shown = m_form->height();
    QTest::mouseClick(pane->HideOutput, Qt::LeftButton);
    QVERIFY(!pane->isVisible());
    // Hiding the pane gives its height back to the screen: the window shrinks and the frames do
    // not stretch.
    QVERIFY(m_form->height() < shown);
    QVERIFY(!m_form->ShowOutput->isChecked());
    QCOMPARE(m_form->CurrentSession().outputShown, quarzel::CheckValue::Unticked);
    // The fake ends without having shown a single stage, which makes this build a failure.
    m_services->screens.front()->stopped = true;
    m_services->processes.front()->end = quarzel::script::ScriptEnd{};
    QTRY_VERIFY(!m_form->BuildRunning());
    // That build ran nothing: a failure opens the pane even where the user hid it.
    QVERIFY(pane->isVisible());
    // Hidden once more, so that the next build starts from a pane the user does not want to see.
    QTest::mouseClick(pane->HideOutput, Qt::LeftButton);

    m_form->Command8_Click();
    QVERIFY(m_form->BuildRunning());
    QVERIFY(!pane->isVisible());
    // The newest screen, since the first build has left its own in the list.
    auto& screen = *m_services->screens.back();
    const auto& steps = m_services->terminalScripts.back().steps;
    screen.Add("C:\\MAPS>" + steps[0].line);
    Write(root.filePath("MAPS/test.bsp"), std::filesystem::file_time_type::clock::now());
    screen.Add("C:\\MAPS>Pause");
    QTRY_VERIFY(pane->ContinueBuild->isVisible());
    QVERIFY(pane->isVisible());
    // After being hidden twice the pane comes back at the height from the drag and not at a
    // default.
    QCOMPARE(pane->height(), dragged);
    QTest::mouseClick(m_form->ShowOutput, Qt::LeftButton);
    QVERIFY(!pane->isVisible());
    QTest::mouseClick(m_form->ShowOutput, Qt::LeftButton);
    QVERIFY(pane->isVisible());
    QCOMPARE(m_form->CurrentSession().outputShown, quarzel::CheckValue::Ticked);
  }

  // The status line sits in the window's status bar, below the frames, across the window.
  void statusLinePlace() {
    // The bar belongs to the window and not to the scrolled area, so the status stays in sight on
    // a screen too small for the frames.
    m_form->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_form.get()));
    QStatusBar* bar = m_form->statusBar();
    QCOMPARE(m_form->StatusLine->parentWidget(), bar);
    QVERIFY(bar->isVisible());
    QVERIFY(bar->geometry().top() >= m_form->centralWidget()->geometry().bottom());
    QCOMPARE(bar->width(), m_form->width());
    QVERIFY(bar->height() >= m_form->StatusLine->fontMetrics().height());
  }

  // Saves pictures of the three states of the status line for looking at: building, built, and
  // failed. It is skipped unless a folder for them is set.
  void renderStatusLine() {
    if (quarzel::test::RenderFolder().isEmpty()) QSKIP("QUARZEL_RENDER_DIR not set");
    QTemporaryDir temp;
    const QDir root(temp.path());
    QVERIFY(root.mkpath("MAPS"));
    FillExample(root);
    m_form->OptionsDialog().CheckConsole->setChecked(true);
    m_form->Label1->setText(QStringLiteral("C:\\MAPS"));
    m_form->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_form.get()));
    m_form->Command8_Click();
    QVERIFY(quarzel::test::SaveRender(*m_form, QStringLiteral("Form1-building.png")));
    // Timed from the noted start, so that a file system of whole seconds gives the same time.
    QVERIFY(m_form->LastBuild().has_value());
    const auto started = m_form->LastBuild()->started;
    Write(root.filePath("MAPS/test.bsp"), started + std::chrono::seconds(72));
    Write(root.filePath("MOHAA/main/maps/dm/test.bsp"), started + std::chrono::seconds(72));
    m_services->processes.front()->end = quarzel::script::ScriptEnd{};
    QTRY_VERIFY(!m_form->BuildRunning());
    QVERIFY(quarzel::test::SaveRender(*m_form, QStringLiteral("Form1-built.png")));
    // The .bsp of the first build goes away, so that the second one ends without any and shows the
    // failure.
    QFile::remove(root.filePath("MAPS/test.bsp"));
    m_form->Command8_Click();
    m_services->processes.back()->end = quarzel::script::ScriptEnd{};
    QTRY_VERIFY(!m_form->BuildRunning());
    QVERIFY(quarzel::test::SaveRender(*m_form, QStringLiteral("Form1-no-bsp.png")));
  }

  // Without a style sheet to cascade, the windows opened on top of the main window (its menus,
  // a message box, a field's context menu in the options dialog) must still take its font.
  void windowsOnTopTakeTheDesignerFont() {
    // Menus, message boxes and context menus are windows of their own. The test takes one of each
    // kind and compares font family and size with those the designer set.
    const QFont designer = quarzel::widgets::DesignerFont();
    QLineEdit* ownText = m_form->OptionsDialog().Text1;
    QMessageBox box(QMessageBox::NoIcon, QStringLiteral("Quarzel"), QStringLiteral("text"),
                    QMessageBox::Ok, m_form.get());
    QMenu context(ownText);
    const std::pair<const char*, QWidget*> windows[] = {{"file", m_form->file},
                                                        {"langee", m_form->langee},
                                                        {"h", m_form->h},
                                                        {"message box", &box},
                                                        {"context menu", &context}};
    // The first check of each round makes sure that the widget really is a window of its own; for
    // an ordinary child the font would prove nothing.
    for (const auto& [name, window] : windows) {
      QVERIFY2(window->isWindow(), name);
      QVERIFY2(window->font().family() == designer.family(), name);
      QVERIFY2(window->font().pointSize() == designer.pointSize(), name);
    }
  }

  // The frames' captions sit on their border line, clear of the controls placed below it.
  void frameCaptionsStayClearOfTheControls() {
    m_form->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_form.get()));
    m_form->OptionsDialog().show();
    QVERIFY(QTest::qWaitForWindowExposed(&m_form->OptionsDialog()));
    // The options dialog has no parent, so its frames are not found among the children of the main
    // window and are added here.
    const QList<QGroupBox*> frames =
        m_form->findChildren<QGroupBox*>() + m_form->OptionsDialog().findChildren<QGroupBox*>();
#ifdef _WIN32
    QCOMPARE(frames.size(), 8 + 3);
#else
    QCOMPARE(frames.size(), 8 + 3 + 1);  // the options dialog's Wine block
#endif
    for (QGroupBox* frame : frames) {
      // The style works out the rectangles from such an option. It needs the title and the two
      // parts asked for, or the caption's rectangle would come back without the text.
      QStyleOptionGroupBox option;
      option.initFrom(frame);
      option.text = frame->title();
      option.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
      const QRect caption = frame->style()->subControlRect(QStyle::CC_GroupBox, &option,
                                                           QStyle::SC_GroupBoxLabel, frame);
      const QRect border = frame->style()->subControlRect(QStyle::CC_GroupBox, &option,
                                                          QStyle::SC_GroupBoxFrame, frame);
      const QString name = frame->objectName();
      // The top line of the border has to run through the height of the caption, and the caption
      // has to be wide enough for its whole text.
      QVERIFY2(caption.top() <= border.top() && caption.bottom() >= border.top(), qPrintable(name));
      QVERIFY2(caption.width() >= frame->fontMetrics().horizontalAdvance(frame->title()),
               qPrintable(name));
      // Children of children are left out, because their geometry is relative to another parent
      // and could not be compared with this frame's caption.
      for (QWidget* control : frame->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        QVERIFY2(!control->geometry().intersects(caption),
                 qPrintable(name + QLatin1Char(' ') + control->objectName()));
    }
  }

  void displayFieldsShowLongPathsShortenedInTheMiddle_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("whole");
    QTest::newRow("short") << QStringLiteral("C:\\MAPS") << true;
    QTest::newRow("long")
        << QStringLiteral(
               "/home/designer/Spiele/EA Games/Medal of Honor Allied Assault/Karten/Quellen/Wueste")
        << false;
  }

  // The three folder fields are given the same path. The value has to stay whole in each of them
  // while the text drawn in the field may be shortened.
  void displayFieldsShowLongPathsShortenedInTheMiddle() {
    QFETCH(QString, path);
    QFETCH(bool, whole);
    m_form->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_form.get()));
    for (QLineEdit* edit : {m_form->Text4, m_form->Text5, m_form->Text7}) {
      auto* field = qobject_cast<quarzel::widgets::DisplayField*>(edit);
      QVERIFY(field != nullptr);
      field->setText(path);
      QCOMPARE(field->text(), path);  // the value itself is whole
      QCOMPARE(field->toolTip(), path);
      const QString shown = field->shownText();
      if (whole) {
        QCOMPARE(shown, path);
      } else {
        QVERIFY2(shown.contains(QChar(0x2026)), qPrintable(shown));
        // The first and the last six characters have to survive: for the long row these are
        // "/home/" and "Wueste". The cut is therefore in the middle, where both the root and the
        // last folder stay readable.
        QVERIFY2(shown.startsWith(path.left(6)) && shown.endsWith(path.right(6)),
                 qPrintable(shown));
        QVERIFY(field->fontMetrics().horizontalAdvance(shown) < field->width());
      }
    }
  }

  // Each row gives a tools folder and the caption that follows from it. The separator is taken
  // from the path itself, so a Windows path keeps its backslashes on other platforms, and a root
  // that already ends with one gets no second.
  void stageCaptionsFollowTheToolsDirectoryAtOnce_data() {
    QTest::addColumn<QString>("tools");
    QTest::addColumn<QString>("bsp");  // the BSP and VIS caption; LIGHT the same with MOHlight
    QTest::newRow("empty: choose it")
        << QString() << QStringLiteral("q3map.exe \u2014 choose 'MOHAA-Tools' first");
    QTest::newRow("Windows path keeps its form")
        << QStringLiteral("C:\\MOHAA\\Tools") << QStringLiteral("C:\\MOHAA\\Tools\\q3map.exe");
    QTest::newRow("POSIX path keeps its form")
        << QStringLiteral("/opt/mohaa/tools") << QStringLiteral("/opt/mohaa/tools/q3map.exe");
    QTest::newRow("drive root, one separator")
        << QStringLiteral("D:\\") << QStringLiteral("D:\\q3map.exe");
    // Shortened at the platform's separator: on Windows "/" is no directory end to it.
#ifdef _WIN32
    QTest::newRow("long path shortened to 30")
        << QStringLiteral("C:\\Users\\designer\\Spiele\\EA Games\\MOHAA Tools\\bin")
        << QStringLiteral("C:\\...\\EA Games\\MOHAA Tools\\bin\\q3map.exe");
#else
    QTest::newRow("long path shortened to 30")
        << QStringLiteral("/home/designer/Spiele/EA Games/MOHAA Tools/bin")
        << QStringLiteral("/ho.../EA Games/MOHAA Tools/bin/q3map.exe");
#endif
  }

  void stageCaptionsFollowTheToolsDirectoryAtOnce() {
    QFETCH(QString, tools);
    QFETCH(QString, bsp);
    // Set to something else first, so that the empty row is a real change too and the captions
    // cannot pass by still holding their first text.
    m_form->Text7->setText(QStringLiteral("X:\\before"));
    m_services->browseAnswer = tools;
    m_form->Text7->setText(tools);  // as a choice with Command7 sets it
    QCOMPARE(m_form->Label2->text(), bsp);
    QCOMPARE(m_form->Label3->text(), bsp);
    // The third caption is derived from the expected text by exchanging the program's name; the
    // folder part and any shortening have to be the same.
    QCOMPARE(m_form->Label4->text(),
             QString(bsp).replace(QStringLiteral("q3map.exe"), QStringLiteral("MOHlight.exe")));
  }

  void dialogsAreTransientForTheMainWindowAndEscLeavesThem_data() {
    QTest::addColumn<QString>("dialog");
    QTest::newRow("options") << QStringLiteral("Form2");
    QTest::newRow("language chooser") << QStringLiteral("Form3");
    QTest::newRow("About") << QStringLiteral("frmAbout");
  }

  // Opens each of the three dialogs in its own way and then holds them to the same rules:
  // blocking, belonging to the main window, title bar, place and Esc.
  void dialogsAreTransientForTheMainWindowAndEscLeavesThem() {
    QFETCH(QString, dialog);
    m_form->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_form.get()));
    m_form->Text1->setText(QStringLiteral(" -v"));
    QPointer<QWidget> window;
    if (dialog == QLatin1String("Form2")) {
      QTest::mouseClick(m_form->Command1, Qt::LeftButton);
      window = &m_form->OptionsDialog();
      // Ticks an option that would change the text in the main window. Without it the last check
      // could not tell Esc from OK.
      quarzel::widgets::SetCheckNumber(*m_form->OptionsDialog().Check3[1], 1);
    } else if (dialog == QLatin1String("Form3")) {
      m_form->chlang->trigger();
      window = &m_form->LanguageChooser();
    } else {
      m_form->about->trigger();
      window = m_form->AboutBox();
    }
    QVERIFY(window != nullptr);
    QVERIFY(QTest::qWaitForWindowExposed(window));
    QVERIFY(!m_form->isEnabled());
    QVERIFY(window->isEnabled());
    QCOMPARE(window->parentWidget(), nullptr);  // so the disabled main window leaves it enabled
    QVERIFY(window->windowHandle() != nullptr);
    // The tie that a missing parent would otherwise leave open: it tells the window system that
    // the dialog belongs to the main window.
    QCOMPARE(window->windowHandle()->transientParent(), m_form->windowHandle());
    // A dialog's title bar: a close button, no minimise or maximise button.
    const Qt::WindowFlags flags = window->windowFlags();
    QCOMPARE(flags & Qt::WindowType_Mask, Qt::Dialog);
    QVERIFY(flags.testFlag(Qt::WindowCloseButtonHint));
    QVERIFY(!flags.testFlag(Qt::WindowMinimizeButtonHint));
    QVERIFY(!flags.testFlag(Qt::WindowMaximizeButtonHint));
    // Centred on the main window, as far as the screen has room (the test's screen is lower than
    // the main window).
    QRect centred = window->frameGeometry();
    centred.moveCenter(m_form->frameGeometry().center());
    const QRect area = window->screen()->availableGeometry();
    // The left edge is kept between the screen's left and the last place where the width still
    // fits. On a screen from 0 to 799 a dialog 300 wide may start at 500 at most. The outer
    // comparison wins for a dialog wider than the screen, so its left edge stays visible.
    centred.moveLeft(std::max(area.left(), std::min(centred.left(), area.right() - centred.width() + 1)));
    centred.moveTop(std::max(area.top(), std::min(centred.top(), area.bottom() - centred.height() + 1)));
    const QPoint offset = window->frameGeometry().topLeft() - centred.topLeft();
    // One pixel either way is allowed for the rounding of the centres.
    QVERIFY2(qAbs(offset.x()) <= 1 && qAbs(offset.y()) <= 1,
             qPrintable(QStringLiteral("%1,%2").arg(offset.x()).arg(offset.y())));

    QTest::keyClick(window, Qt::Key_Escape);
    // Either end will do, since the About box is deleted when it closes while the options dialog
    // is merely hidden.
    QTRY_VERIFY(window.isNull() || window->isHidden());
    QVERIFY(m_form->isEnabled());
    QCOMPARE(m_form->Text1->text(), QStringLiteral(" -v"));  // Esc composes nothing
  }

  void droppedMapFileOpensItsFolder_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("map") << QStringLiteral("Wueste/b.map") << true;
    QTest::newRow("map in capitals") << QStringLiteral("Wueste/C.MAP") << true;
    QTest::newRow("not a map") << QStringLiteral("Wueste/notes.txt") << false;
  }

  // Sends the two events of a real drag, entering and dropping, and looks at folder, list and
  // messages afterwards.
  void droppedMapFileOpensItsFolder() {
    QFETCH(QString, file);
    QFETCH(bool, accepted);
    QTemporaryDir temp;
    QVERIFY(temp.isValid());
    const QDir root(temp.path());
    QVERIFY(root.mkpath(QStringLiteral("Wueste")));
    for (const char* name : {"Wueste/a.map", "Wueste/b.map", "Wueste/C.MAP", "Wueste/notes.txt"}) {
      QFile f(root.filePath(QLatin1String(name)));
      QVERIFY(f.open(QIODevice::WriteOnly));
    }
    // A value the drop has to replace, or has to leave alone when the file is no map.
    m_form->Text4->setText(QStringLiteral("/before"));
    m_form->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_form.get()));

    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(root.filePath(file))});
    // The events go to the main window, so the point over the list has to be given in the window's
    // coordinates.
    const QPoint at = m_form->List1->mapTo(m_form.get(), m_form->List1->rect().center());
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(m_form.get(), &enter);
    // Any file is taken: one that is no map is said so, as on the command line.
    QVERIFY(enter.isAccepted());
    QDropEvent drop(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(m_form.get(), &drop);
    if (accepted) {
      const QString folder = QDir(root.filePath(QStringLiteral("Wueste"))).absolutePath();
      QCOMPARE(m_form->Text4->text(), QDir::toNativeSeparators(folder));
      QCOMPARE(m_form->Label1->text(), m_form->Text4->text());
      QVERIFY(m_form->List1->currentItem() != nullptr);
      // Dropping one file fills the list with its whole folder, and the dropped one has to be the
      // current entry and not simply the first: "b.map" comes after "a.map".
      QCOMPARE(m_form->List1->currentItem()->text(), QFileInfo(file).fileName());
      QVERIFY(m_form->List1->currentItem()->isSelected());
      QCOMPARE(m_services->messages, QStringList());
    } else {
      QCOMPARE(m_form->Text4->text(), QStringLiteral("/before"));
      QCOMPARE(m_services->messages.size(), 1);
      QVERIFY2(m_services->messages.front().contains(QStringLiteral("is not a map source file")),
               qPrintable(m_services->messages.front()));
    }
  }

  // Two refusals with different reasons: a map that is not there is named with its path, and a
  // file with another ending is told which ending is wanted. The text file does not exist either,
  // so the ending is what its message is about.
  void openMapThatIsNoMapSaysSoAndChangesNothing() {
    QTemporaryDir temp;
    QVERIFY(temp.isValid());
    m_form->Text4->setText(QStringLiteral("/before"));
    const QString missing = QDir(temp.path()).filePath(QStringLiteral("gone.map"));
    const QString text = QDir(temp.path()).filePath(QStringLiteral("notes.txt"));
    QVERIFY(!m_form->OpenMap(missing));
    QVERIFY(!m_form->OpenMap(text));
    QCOMPARE(m_form->Text4->text(), QStringLiteral("/before"));
    QCOMPARE(m_services->messages.size(), 2);
    QVERIFY2(m_services->messages[0].contains(missing), qPrintable(m_services->messages[0]));
    QVERIFY2(m_services->messages[1].contains(QStringLiteral("*.map")),
             qPrintable(m_services->messages[1]));
  }

  void fileMenuOpensTheFolders_data() {
    QTest::addColumn<int>("expansion");
    QTest::addColumn<int>("gameType");  // 0 Single Player, 1 Free for all, 2 Objective
    QTest::addColumn<QString>("mapsFolder");
    QTest::newRow("Allied Assault, free for all") << 0 << 1 << QStringLiteral("main/maps/dm");
    QTest::newRow("Spearhead, objective") << 1 << 2 << QStringLiteral("mainta/maps/obj");
    QTest::newRow("Breakthrough, single player") << 2 << 0 << QStringLiteral("maintt/maps");
  }

  // Opens both folders from the File menu, then takes them away one after the other and checks
  // what is said instead.
  void fileMenuOpensTheFolders() {
    QFETCH(int, expansion);
    QFETCH(int, gameType);
    QFETCH(QString, mapsFolder);
    QTemporaryDir temp;
    QVERIFY(temp.isValid());
    const QDir root(temp.path());
    QVERIFY(root.mkpath(QStringLiteral("MAPS")));
    // The maps folder has to exist, since the menu entry opens it and does not make it.
    QVERIFY(root.mkpath(QStringLiteral("MOHAA/") + mapsFolder));
    m_form->Text4->setText(root.filePath(QStringLiteral("MAPS")));
    m_form->Text5->setText(root.filePath(QStringLiteral("MOHAA")));
    m_form->Option1[expansion]->setChecked(true);
    // In the order of the numbers in the table, so that a row's game type can be used as the
    // index.
    QRadioButton* const types[] = {m_form->Option2, m_form->Option3, m_form->Option4};
    types[gameType]->setChecked(true);

    m_form->openmap->trigger();
    m_form->opengame->trigger();
    QCOMPARE(m_services->messages, QStringList());
    QCOMPARE(m_services->openedFolders.size(), std::size_t(2));
    QCOMPARE(QDir(m_services->openedFolders[0]).absolutePath(), root.filePath("MAPS"));
    QCOMPARE(QDir(m_services->openedFolders[1]).absolutePath(),
             root.filePath(QStringLiteral("MOHAA/") + mapsFolder));

    // A folder that is not there: said, nothing opened.
    QVERIFY(QDir(root.filePath(QStringLiteral("MOHAA/") + mapsFolder)).removeRecursively());
    m_form->Text4->setText(root.filePath(QStringLiteral("gone")));
    m_form->openmap->trigger();
    m_form->opengame->trigger();
    // Still the two from before: a folder that is missing must not be handed on to the platform.
    QCOMPARE(m_services->openedFolders.size(), std::size_t(2));
    QCOMPARE(m_services->messages.size(), 2);
    QVERIFY(m_services->messages[0].contains(root.filePath(QStringLiteral("gone"))));
    // The game is there, only no copy was made yet: the first build with Copy makes it.
    QVERIFY2(m_services->messages[1].contains(QStringLiteral("does not exist yet: the first build "
                                                             "with 'Copy BSP to map directory")),
             qPrintable(m_services->messages[1]));
    // No game directory at all: choose it.
    m_form->Text5->setText(root.filePath(QStringLiteral("nogame")));
    // Now the game directory itself is missing, and the advice changes from building once to
    // choosing the directory.
    m_form->opengame->trigger();
    QVERIFY2(m_services->messages[2].contains(QStringLiteral("Choose the game directory")),
             qPrintable(m_services->messages[2]));
    // A missing folder is the user's to choose; the maps folder the first build makes is news.
    using quarzel::MessageKind;
    QCOMPARE(m_services->messageKinds,
             (std::vector{MessageKind::Warning, MessageKind::Information, MessageKind::Warning}));
  }


  // The Build menu's keys, the map list's Enter and double-click, and Build again.
  void buildKeys() {
    QTemporaryDir temp;
    const QDir root(temp.path());
    QVERIFY(root.mkpath("MAPS"));
    FillExample(root);
    m_form->List1->addItem(QStringLiteral("other.map"));
    m_form->show();
    QApplication::setActiveWindow(m_form.get());
    QVERIFY(QTest::qWaitForWindowActive(m_form.get()));
    quarzel::BuildMenu& menu = *m_form->Builds();
    // The map is read from what the build was prepared with, so it shows which map was really
    // built and not which one is selected.
    const auto mapOfBuild = [this](std::size_t i) {
      return QString::fromStdString(m_services->preparedInputs.at(i).mapItem);
    };

    m_form->List1->setFocus();
    // Sent to the window while the list has the focus: the command's key has to work from there
    // too.
    QTest::keyClick(m_form.get(), Qt::Key_F7);
    QCOMPARE(m_services->screens.size(), std::size_t(1));
    QCOMPARE(mapOfBuild(0), QStringLiteral("test.map"));
    QVERIFY(menu.stopbuild->isEnabled());
    QVERIFY(menu.buildagain->isEnabled());

    // Esc asks, Cancel first: the build goes on.
    QTest::keyClick(m_form.get(), Qt::Key_Escape);
    QCOMPARE(m_services->questions.size(), 1);
    // Cancel stands first among the answers, and the fake chose it, so a stray Esc does not cost
    // the user a running build.
    QCOMPARE(m_services->choiceAnswers.back().front(), QStringLiteral("Cancel"));
    QVERIFY(!m_services->screens[0]->stopped);

    // At a pause Enter is Continue's, also on the map list.
    auto& screen = *m_services->screens[0];
    screen.Add("C:\\MAPS>Pause");
    screen.Add("Press any key to continue...");
    QTRY_VERIFY(menu.continuebuild->isEnabled());
    // The same key that builds a map from the list has to answer the pause here. One carriage
    // return and no second screen show that it did the one and not the other.
    QTest::keyClick(m_form->List1, Qt::Key_Return);
    QCOMPARE(screen.keys, std::string("\r"));
    QCOMPARE(m_services->screens.size(), std::size_t(1));

    // Ctrl+Break, answered Stop.
    m_services->chooseCancelFirstAnswer = 1;
    QTest::keyClick(m_form.get(), Qt::Key_Pause, Qt::ControlModifier);
    QVERIFY(screen.stopped);
    QTRY_VERIFY(!m_form->BuildRunning());
    QVERIFY(!menu.stopbuild->isEnabled());

    // Build again: the last map, whatever is selected now.
    m_form->List1->setCurrentRow(1, QItemSelectionModel::ClearAndSelect);
    QTest::keyClick(m_form.get(), Qt::Key_B, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(m_services->screens.size(), std::size_t(2));
    QCOMPARE(mapOfBuild(1), QStringLiteral("test.map"));
    // Stopped directly, without the question that the menu's command asks. The wait after it
    // matters: a key pressed while the build still runs would ask instead of building.
    m_form->Build().Stop();
    QTRY_VERIFY(!m_form->BuildRunning());

    // Enter on a map builds it, Ctrl+B and a double-click too.
    m_form->List1->setFocus();
    QTest::keyClick(m_form->List1, Qt::Key_Return);
    QCOMPARE(m_services->screens.size(), std::size_t(3));
    QCOMPARE(mapOfBuild(2), QStringLiteral("other.map"));
    m_form->Build().Stop();
    QTRY_VERIFY(!m_form->BuildRunning());
    QTest::keyClick(m_form.get(), Qt::Key_B, Qt::ControlModifier);
    QCOMPARE(m_services->screens.size(), std::size_t(4));
    m_form->Build().Stop();
    QTRY_VERIFY(!m_form->BuildRunning());
    const QRect item = m_form->List1->visualItemRect(m_form->List1->item(0));
    // As a mouse does it: a click, then the second press of the double-click.
    QTest::mouseClick(m_form->List1->viewport(), Qt::LeftButton, {}, item.center());
    QCOMPARE(m_services->screens.size(), std::size_t(4));  // a click alone builds nothing
    QTest::mouseDClick(m_form->List1->viewport(), Qt::LeftButton, {}, item.center());
    // The double-click adds exactly one build; the click before it had added none.
    QCOMPARE(m_services->screens.size(), std::size_t(5));
    QCOMPARE(mapOfBuild(4), QStringLiteral("test.map"));
    m_form->Build().Stop();
    QTRY_VERIFY(!m_form->BuildRunning());
  }

  // A map saved by an editor's usual rename shows in the list without Refresh and, with the
  // toggle on, is built once; a save while that build runs waits for its end.
  void mapListFollowsTheDiskAndSavedMapsAreBuilt() {
    using namespace std::chrono_literals;
    QTemporaryDir temp;
    const QDir root(temp.path());
    QVERIFY(root.mkpath("MAPS"));
    // Writes a hidden temporary file and renames it over the map. A watcher sees the map replaced
    // by another file, which a watch on the old file alone would miss.
    const auto save = [&root](const char* name, const QByteArray& bytes) {
      const QString temporary = root.filePath("MAPS/.save.tmp");
      QFile file(temporary);
      QVERIFY(file.open(QIODevice::WriteOnly));
      file.write(bytes);
      file.close();
      QVERIFY(quarzel::test::RenameOver(temporary, root.filePath(QStringLiteral("MAPS/") + name)));
    };
    save("test.map", "{ first }");
    // Short waiting times keep the test quick; the fake build is not affected by them.
    m_form->Follow().Watch().SetTimes(20ms, 20ms, 300ms);
    FillExample(root);
    // The example puts an entry in the list by hand. It is cleared, so that the refresh shows what
    // is really on the disk.
    m_form->List1->clear();
    m_form->Command6_Click();
    QCOMPARE(m_form->List1->count(), 1);
    m_form->show();

    save("new.map", "{}");
    QTRY_COMPARE(m_form->List1->count(), 2);
    QCOMPARE(m_form->List1->currentItem()->text(), QStringLiteral("test.map"));  // kept
    // The list was refreshed for the new file, and no build may come of it as long as the box is
    // unticked.
    QVERIFY(m_services->screens.empty());  // the toggle is off

    QVERIFY(!m_form->CheckBuildOnSave->isChecked());
    m_form->CheckBuildOnSave->setChecked(true);
    save("new.map", "{ other map }");  // not the selected one
    // Saved after the other map, so if that one had started a build it would have been in front of
    // this one.
    save("test.map", "{ second }");
    QTRY_COMPARE(m_services->screens.size(), std::size_t(1));
    QCOMPARE(m_services->preparedInputs.back().mapItem, std::string("test.map"));
    // A second build from the same save could still be on its way until the watch has come to
    // rest. Counting before that would miss it.
    QTRY_VERIFY(!m_form->Follow().Watch().Settling());
    QCOMPARE(m_services->screens.size(), std::size_t(1));  // once

    save("test.map", "{ third }");
    // The save during the build is remembered and not dropped. The stop then sets it off without
    // another save, which the next count shows.
    QTRY_VERIFY(m_form->Follow().Waiting());
    QCOMPARE(m_services->screens.size(), std::size_t(1));  // never over the running one
    m_form->Build().Stop();
    QTRY_COMPARE(m_services->screens.size(), std::size_t(2));
    QVERIFY(!m_form->Follow().Waiting());
    m_form->Build().Stop();
    QTRY_VERIFY(!m_form->BuildRunning());
    QVERIFY(m_services->messages.isEmpty());
  }

  // Three maps in a row, one failing: each judged, the others built, and the summary in the
  // pane and the status line.
  void queueOfThreeMapsWithOneFailing() {
    // Each build is ended by hand, and the next screen has to appear without another click. The
    // middle one fails and must not hold up the third.
    QTemporaryDir temp;
    const QDir root(temp.path());
    FillQueue(root);
    m_form->List1->selectAll();
    QTest::mouseClick(m_form->Command8, Qt::LeftButton);
    QCOMPARE(m_services->screens.size(), std::size_t(1));
    EndBuild(root, 0, true);
    QTRY_COMPARE(m_services->screens.size(), std::size_t(2));
    EndBuild(root, 1, false);
    QTRY_COMPARE(m_services->screens.size(), std::size_t(3));
    EndBuild(root, 2, true);
    QTRY_VERIFY(!m_form->Queue().Active());
    // The names joined in the order of the builds: one text checks both the order of the queue and
    // that no map was built twice.
    QCOMPARE(MapOfBuild(0) + MapOfBuild(1) + MapOfBuild(2), QStringLiteral("a.mapb.mapc.map"));
    QVERIFY2(m_form->StatusText().startsWith("3 maps in ") &&
                 m_form->StatusText().endsWith(": 2 built, 1 failed, 0 stopped, 0 not built"),
             qPrintable(m_form->StatusText()));
    const QString pane = m_form->OutputPane()->BuildOutput->toPlainText();
    for (const char* line : {"a.map: built in ", "b.map: failed after ", "c.map: built in "})
      QVERIFY2(pane.contains(QLatin1String(line)), qPrintable(pane));
  }

  // Stop ends the running map and asks whether to drop the rest; a map deleted while it
  // waited is said so; asked to stop at a failure, the rest are dropped.
  void queueStoppedOrFailingAndAMapDeleted_data() {
    // The expected lines are in the order of the list, a then b then c. In both rows the four
    // counts add up to the three maps of the queue.
    QTest::addColumn<bool>("dropRest");
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QString>("count");
    QTest::newRow("stopped, the rest goes on")
        << false << QStringList{"a.map: stopped after", "b.map: built in", "c.map: not built — the map file was deleted"}
        << ": 1 built, 0 failed, 1 stopped, 1 not built";
    QTest::newRow("stopped, the rest dropped")
        << true << QStringList{"a.map: stopped after", "b.map: not built (the rest", "c.map: not built (the rest"}
        << ": 0 built, 0 failed, 1 stopped, 2 not built";
  }
  // Two queues in one test: the first is stopped during a.map with c.map already deleted, the
  // second has to end at its first failure.
  void queueStoppedOrFailingAndAMapDeleted() {
    QFETCH(bool, dropRest);
    QFETCH(QStringList, lines);
    QFETCH(QString, count);
    QTemporaryDir temp;
    const QDir root(temp.path());
    FillQueue(root);
    m_form->show();
    m_form->List1->selectAll();
    QTest::mouseClick(m_form->Command8, Qt::LeftButton);
    QVERIFY(QFile::remove(root.filePath("MAPS/c.map")));
    // This is the answer to the question about the remaining maps; the line after it answers the
    // question whether to stop at all.
    m_services->askAnswer = dropRest;
    m_services->chooseCancelFirstAnswer = 1;  // Stop
    m_form->Builds()->stopbuild->trigger();
    // The question comes once the stopped build has ended, so it is waited for. It speaks of two
    // maps, since nobody has yet looked whether c.map is still there.
    QTRY_VERIFY(m_services->questions.back().contains("Drop the 2 maps"));
    if (!dropRest) {
      QTRY_COMPARE(m_services->screens.size(), std::size_t(2));
      EndBuild(root, 1, true);
    }
    QTRY_VERIFY(!m_form->Queue().Active());
    QCOMPARE(m_services->screens.size(), std::size_t(dropRest ? 1 : 2));
    QVERIFY2(m_form->StatusText().endsWith(count), qPrintable(m_form->StatusText()));
    const QString pane = m_form->OutputPane()->BuildOutput->toPlainText();
    for (const QString& line : lines) QVERIFY2(pane.contains(line), qPrintable(pane));

    // Stop at the first that fails, when asked to.
    QVERIFY(QFile(root.filePath("MAPS/c.map")).open(QIODevice::WriteOnly));
    QTRY_COMPARE(m_form->List1->count(), 3);  // the list follows the disk
    m_form->CheckQueueStop->setChecked(true);
    // The screens of the first queue stay in the fake's list, so their number is also the index of
    // the next build. After two builds that is 2.
    const std::size_t before = m_services->screens.size();
    m_form->List1->selectAll();
    QTest::mouseClick(m_form->Command8, Qt::LeftButton);
    EndBuild(root, before, false);
    QTRY_VERIFY(!m_form->Queue().Active());
    QCOMPARE(m_services->screens.size(), before + 1);
    QVERIFY2(m_form->StatusText().endsWith(": 0 built, 1 failed, 0 stopped, 2 not built"),
             qPrintable(m_form->StatusText()));
  }

  // The shipped profiles build as named: their switches in the stage lines of build.bat.
  void shippedProfilesBuildAsNamed_data() {
    QTest::addColumn<QString>("profile");
    QTest::addColumn<QString>("vis");    // what the VIS line holds before -vis
    QTest::addColumn<QString>("light");  // what the LIGHT line holds before -gamedir
    QTest::newRow("Quick test") << "Quick test" << "Q3map.exe\" -fast -vis" << "MOHlight.exe\" -fast -gamedir";
    QTest::newRow("Lighting preview") << "Lighting preview" << "Q3map.exe\" -vis" << "MOHlight.exe\" -vertex -gamedir";
    QTest::newRow("Final") << "Final" << "Q3map.exe\" -vis" << "MOHlight.exe\" -extra -final -gamedir";
  }
  void shippedProfilesBuildAsNamed() {
    QFETCH(QString, profile);
    QFETCH(QString, vis);
    QFETCH(QString, light);
    QTemporaryDir temp;
    const QDir root(temp.path());
    QVERIFY(root.mkpath("MAPS"));
    FillExample(root);
    QComboBox& combo = *m_form->ComboProfile;
    const int index = combo.findText(profile);
    QVERIFY(index >= 0);
    combo.setCurrentIndex(index);
    // Setting the index by code does not send activated, which Qt keeps for a choice made by the
    // user. It is therefore sent here, as a real choice would do.
    emit combo.activated(index);
    QTest::mouseClick(m_form->Command8, Qt::LeftButton);
    QCOMPARE(m_services->terminalScripts.size(), std::size_t(1));
    // Picks the three compiler stages out of the script. Pauses, the copy and the game's start are
    // among the steps as well and would shift the indexes used below.
    QStringList stages;
    for (const auto& step : m_services->terminalScripts.front().steps)
      if (step.step == quarzel::script::Step::Bsp || step.step == quarzel::script::Step::Vis ||
          step.step == quarzel::script::Step::Light)
        stages << QString::fromStdString(step.line);
    QCOMPARE(stages.size(), 3);  // all three stages run
    // None of the three profiles gives BSP a switch, so its program name is followed directly by
    // -gamedir, although the example had put " -v" there before.
    QVERIFY2(stages[0].contains("Q3map.exe\" -gamedir"), qPrintable(stages[0]));
    QVERIFY2(stages[1].contains(vis), qPrintable(stages[1]));
    QVERIFY2(stages[2].contains(light), qPrintable(stages[2]));
    m_form->Build().Stop();
    QTRY_VERIFY(!m_form->BuildRunning());
  }

  // First without a log, which gives a message and opens nothing, then with an empty file, which
  // is enough for it to be opened.
  void buildMenuOpensTheLogAndTheFolder() {
    QTemporaryDir temp;
    const QDir root(temp.path());
    QVERIFY(root.mkpath("MAPS"));
    FillExample(root);
    m_form->Builds()->openlog->trigger();
    QCOMPARE(m_services->messages.size(), 1);
    QVERIFY2(m_services->messages[0].contains("no build log"), qPrintable(m_services->messages[0]));
    QFile log(root.filePath("MAPS/build.log"));
    QVERIFY(log.open(QIODevice::WriteOnly));
    log.close();
    m_form->Builds()->openlog->trigger();
    m_form->Builds()->openmapfolder->trigger();
    // The log file and the folder go through the same service, so both appear in this list, in the
    // order of the two triggers.
    QCOMPARE(m_services->openedFolders.size(), std::size_t(2));
    QCOMPARE(m_services->openedFolders[0], QDir(root.filePath("MAPS/build.log")).filesystemAbsolutePath());
    QCOMPARE(m_services->openedFolders[1], QDir(root.filePath("MAPS")).filesystemAbsolutePath());
  }

  // The main window's list: a profile puts its switches into the stage fields at once; a
  // switch changed by hand makes it "(custom)"; each map comes back with its last profile.
  void profileListInTheMainWindow() {
    QTemporaryDir temp;
    const QDir root(temp.path());
    QVERIFY(root.mkpath("MAPS"));
    FillExample(root);
    m_form->List1->addItem(QStringLiteral("other.map"));
    QComboBox& combo = *m_form->ComboProfile;
    QCOMPARE(combo.currentText(), QStringLiteral("(custom)"));
    QCOMPARE(m_form->LabelProfile->buddy(), &combo);
    // Looks the profile up by its name, so the order of the entries does not matter here, and
    // sends the signal that setting the index by code leaves out.
    const auto choose = [&combo](const QString& name) {
      const int index = combo.findText(name);
      QVERIFY(index >= 0);
      combo.setCurrentIndex(index);
      emit combo.activated(index);
    };
    choose(QStringLiteral("Final"));
    QCOMPARE(m_form->Text1->text(), QString());
    QCOMPARE(m_form->Text2->text(), QString());
    QCOMPARE(m_form->Text3->text(), QStringLiteral(" -extra -final"));
    QCOMPARE(combo.currentText(), QStringLiteral("Final"));
    // The entry for own switches is there as long as they match no profile, and goes as soon as
    // one is chosen.
    QCOMPARE(combo.findText(QStringLiteral("(custom)")), -1);
    // The pause, copy and launch flags stay.
    QVERIFY(m_form->Check1->isChecked());
    QVERIFY(m_form->Check6->isChecked());

    m_form->List1->setCurrentRow(1);
    choose(QStringLiteral("Quick test"));
    QCOMPARE(m_form->Text2->text(), QStringLiteral(" -fast"));
    // Going back to the first map brings Final and its switches back, although Quick test was
    // chosen in between for the other map.
    m_form->List1->setCurrentRow(0);
    QCOMPARE(combo.currentText(), QStringLiteral("Final"));
    QCOMPARE(m_form->Text3->text(), QStringLiteral(" -extra -final"));

    quarzel::options::Form2& dialog = m_form->OptionsDialog();
    QVERIFY(dialog.Check1[1]->isChecked());
    // A tick in the dialog counts at once, without OK. From here on the choice belongs to no
    // profile.
    dialog.Check3[0]->setChecked(true);
    QCOMPARE(combo.currentText(), QStringLiteral("(custom)"));
    // Switches of the user's own are not given up for the map's profile.
    m_form->List1->setCurrentRow(1);
    QCOMPARE(combo.currentText(), QStringLiteral("(custom)"));
    QVERIFY(dialog.Check3[0]->isChecked());
  }

  // Pictures of the window, the Build menu and the About box, with values that fill the fields.
  // Skipped when no folder for them is set.
  void render() {
    if (quarzel::test::RenderFolder().isEmpty()) QSKIP("QUARZEL_RENDER_DIR not set");
    m_form->Label2->setText(QStringLiteral("C:\\MOHTOOLS\\q3map.exe"));
    m_form->Text1->setText(QStringLiteral(" -v -nohint"));
    m_form->Text7->setText(QStringLiteral("C:\\MOHTOOLS"));
    m_form->Label1->setText(QStringLiteral("C:\\MAPS"));
    m_form->List1->addItems({QStringLiteral("test.map"), QStringLiteral("dm_forest.map")});
    m_form->List1->setCurrentRow(0);
    m_form->Check5->setChecked(true);
    m_form->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_form.get()));
    QVERIFY(quarzel::test::SaveRender(*m_form, QStringLiteral("Form1.png")));
    // The Build menu with its keys.
    QMenu& build = *m_form->Builds()->build;
    build.popup(m_form->mapToGlobal(QPoint(40, 20)));
    QVERIFY(QTest::qWaitForWindowExposed(&build));
    QVERIFY(quarzel::test::SaveRender(build, QStringLiteral("BuildMenu.png")));
    build.hide();

    m_form->about->trigger();
    QPointer<frmAbout> box = m_form->AboutBox();
    QVERIFY(QTest::qWaitForWindowExposed(box));
    QVERIFY(quarzel::test::SaveRender(*box, QStringLiteral("frmAbout.png")));
    box->close();
  }

 private:
  // A file the "script" wrote, dated as given.
  static void Write(const QString& path, std::filesystem::file_time_type written) {
    QFile file(path);
    // A failed check in a helper leaves the helper and not the test that called it. The failure is
    // recorded, but the test goes on with its next line.
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("compiled");
    file.close();
    // The date is set after the file is closed, since writing out the content afterwards would put
    // the current time back.
    std::filesystem::last_write_time(QDir(path).filesystemAbsolutePath(), written);
  }

  // Three maps a, b, c in the example's folders, the flags off (no pause, copy or launch).
  void FillQueue(const QDir& root) {
    // The map files are on the disk before the refresh at the end, which is where the three
    // entries come from.
    QVERIFY(root.mkpath("MAPS"));
    for (const char* map : {"MAPS/a.map", "MAPS/b.map", "MAPS/c.map"})
      QVERIFY(QFile(root.filePath(map)).open(QIODevice::WriteOnly));
    // Adds an entry for test.map and ticks all the boxes, so both are undone after it. In the
    // other order the queue would pause after each stage and wait for a key.
    FillExample(root);
    for (QCheckBox* box : {m_form->Check1, m_form->Check2, m_form->Check3, m_form->Check4,
                           m_form->Check5, m_form->Check6})
      box->setChecked(false);
    m_form->List1->clear();
    m_form->Command6_Click();
    QCOMPARE(m_form->List1->count(), 3);
  }

  // Build `i` on the fake terminal runs its stages and ends: each stage wrote the .bsp anew,
  // or the first wrote none (and the build ends there).
  void EndBuild(const QDir& root, std::size_t i, bool built) {
    auto& screen = *m_services->screens.at(i);
    // Takes the three letters of the ending off and puts the new one on: "a.map" becomes "a." and
    // then "a.bsp".
    const QString bsp =
        root.filePath(QStringLiteral("MAPS/") + MapOfBuild(i).chopped(3) + QStringLiteral("bsp"));
    std::size_t marks = 0;
    for (const auto& step : m_services->terminalScripts.at(i).steps) {
      screen.Add("C:\\MAPS>" + step.line);
      screen.Add("");
      ++marks;
      // Waits until the window has noticed this stage before its file is written. Written earlier,
      // the file could be taken for the work of the stage before.
      QTRY_VERIFY(m_form->Build().Report().marks.size() >= marks);
      if (!built) break;
      QFile file(bsp);
      QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
      // One byte more at each stage, so 1, 2 and 3 for three stages. The files of two stages then
      // differ in size even when they were written within the same tick of the clock.
      file.write(QByteArray(int(marks), 'b'));
    }
    // The exit code is 0 for a failed build too; that it failed has to be found from the missing
    // .bsp.
    m_services->processes.at(i)->end = quarzel::script::ScriptEnd{quarzel::script::ScriptEnd::Kind::Exited, 0};
  }

  // The fake keeps one set of inputs for each prepared build, so the number of a build is its
  // index here; an index beyond the last one throws.
  QString MapOfBuild(std::size_t i) const {
    return QString::fromStdString(m_services->preparedInputs.at(i).mapItem);
  }

  // The example build: tools, game and map folders, test.map, the option strings of the example
  // and all six flags.
  void FillExample(const QDir& root) {
    // Empty files are enough, since they are looked for and not run. The folder of the maps is not
    // made here, so a test that needs it on the disk has to create it.
    for (const char* file : {"MOHTOOLS/Q3map.exe", "MOHTOOLS/MOHlight.exe", "MOHAA/MOHAA.exe"}) {
      QVERIFY(root.mkpath(QFileInfo(root.filePath(file)).path()));
      QFile exe(root.filePath(file));
      QVERIFY(exe.open(QIODevice::WriteOnly));
    }
    // In the form of the platform, as a folder chosen by the user would come.
    m_form->Text7->setText(QDir::toNativeSeparators(root.filePath("MOHTOOLS")));
    m_form->Text5->setText(QDir::toNativeSeparators(root.filePath("MOHAA")));
    m_form->Text4->setText(QDir::toNativeSeparators(root.filePath("MAPS")));
    // The entry is added by hand and needs no file behind it. It is made the current one, since a
    // build takes the current entry.
    m_form->List1->addItem(QStringLiteral("test.map"));
    m_form->List1->setCurrentRow(0);
    m_form->Text1->setText(QStringLiteral(" -v"));
    m_form->Text2->setText(QStringLiteral(" -fast"));
    m_form->Text3->setText(QStringLiteral(" -extra -final"));
    for (QCheckBox* box : {m_form->Check1, m_form->Check2, m_form->Check3, m_form->Check4,
                           m_form->Check5, m_form->Check6}) {
      box->setChecked(true);
    }
  }

  // Members are destroyed from the last to the first, so the window goes before its services, and
  // both go before the settings fixture.
  std::unique_ptr<StoreFixture> m_store;
  std::unique_ptr<FakeServices> m_services;
  std::unique_ptr<Form1> m_form;
};

// Makes the application object that widgets need and runs the tests. The include after it brings
// in the generated code for the class above, which is declared in a source file and not in a
// header.
QTEST_MAIN(Form1Test)
#include "tst_Form1.moc"
