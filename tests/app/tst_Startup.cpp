// Start-up and shut-down of the main window: every setting restored, the language listed and
// applied, the map list filled, every setting written when the window closes.
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QTest>

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "Render.h"
#include "StartedForm.h"
#include "StoreFixture.h"
#include "WindowChecks.h"
#include "app/BuildMenu.h"
#include "app/BuildPane.h"
#include "app/Form1.h"
#include "localisation/Form3.h"
#include "options/Form2.h"
#include "paths/MaxDirLen.h"
#include "settings/BuildSettings.h"
#include "settings/Registry.h"
#include "settings/SessionStore.h"

using quarzel::Form1;
using quarzel::testing::FakeServices;
using quarzel::testing::Fixture;
using quarzel::testing::Run;
using quarzel::testing::ShippedProgramFolder;
using quarzel::testing::Shown;
using quarzel::testing::ShownBy;

// Starts the main window on a settings store and services of the test's own, acts on it as a user
// would and compares what it shows and stores with what is expected. Values go in with Store
// before a Run or Form_Initialize reads them, since the window takes its settings at that moment.
// For what outlives a session, a first Run is closed, m_store is replaced by its NextStart and a
// second Run reads the result. Slots ending in _data supply the rows for the slot of the same
// name.
Q_DECLARE_METATYPE(Shown)

namespace {

// QVERIFY returns from the function it stands in, so a failed write leaves only this helper: the
// calling test is marked as failed and goes on with its next line.
void Store(const char* valueName, const QString& text) {
  QVERIFY(quarzel::test::WriteStored(valueName, text.toStdString()));
}

// The texts come in row order, so comparing the result with a list checks the sorting as well as
// the contents.
QStringList Items(const QListWidget& list) {
  QStringList items;
  for (int i = 0; i < list.count(); ++i) items << list.item(i)->text();
  return items;
}

// A few captions from each window's part of the caption table.
struct Captions {
  QString fileMenu, refresh, optionsTitle, chooserTitle;
  // Compares member by member. A caption added to the struct takes part by itself, but CaptionsOf,
  // Describe and the three constants below must then fill it too, or it stays an empty string
  // there.
  friend bool operator==(const Captions&, const Captions&) = default;
};

// Asking for the two dialogs makes them if they do not exist yet, so this has no place in a test
// that checks they were not made. The menu title loses its Alt mark here because the expected
// texts are written without one.
Captions CaptionsOf(Form1& form) {
  return {quarzel::test::Unmarked(form.file->title()), form.Command6->text(), form.OptionsDialog().windowTitle(),
          form.LanguageChooser().windowTitle()};
}

QString Describe(const Captions& c) {
  return QStringList{c.fileMenu, c.refresh, c.optionsTitle, c.chooserTitle}.join(
      QLatin1String(" | "));
}

// The four texts stand in the order of the members of Captions: file menu, refresh button, title
// of the options, title of the chooser.
const Captions kGerman{"Datei", "Kartenliste aktualisieren", "Compilier Einstellungen",
                       "Sprache wählen"};
// Differs from kDefaults in the refresh button and in the capital of the chooser's title. These
// two let a test tell the English language file from the texts the program falls back to.
const Captions kEnglish{"File", "Refresh map list", "Compile Options", "Choose language"};
// The program's own English, where no language file speaks.
const Captions kDefaults{"File", "Refresh Maps", "Compile Options", "choose language"};

// A program folder whose lang/ holds one file of this text.
void WriteLanguage(const Fixture& program, const QString& name, const QByteArray& text) {
  // Opening a file for writing does not create its folder, so lang has to exist first; mkpath also
  // succeeds when it is already there.
  QDir().mkpath(program.Path(QStringLiteral("lang")));
  QFile file(program.Path(QStringLiteral("lang/") + name));
  QVERIFY(file.open(QIODevice::WriteOnly));
  // A short write would leave a cut-off language file and a puzzling failure later. The file is
  // closed, and so flushed, when it goes out of scope here, before the caller starts the form that
  // reads it.
  QCOMPARE(file.write(text), text.size());
}

// The caption a control or menu shows now, or for an empty name the window title; a null
// QString when there is no such control.
QString CaptionOf(QWidget& window, const char* control) {
  if (*control == '\0') return window.windowTitle();
  // Searches children at all depths by object name, which is why names such as Option1(0) can
  // stand in the tables below as plain text.
  QObject* o = window.findChild<QObject*>(QString::fromLatin1(control));
  // The order of the casts matters: a QMenu is also a QWidget, so it has to be caught before the
  // widget branch. A QAction is no widget and has its own branch.
  if (auto* m = qobject_cast<QMenu*>(o)) return quarzel::test::Unmarked(m->title());
  if (auto* a = qobject_cast<QAction*>(o)) return quarzel::test::Unmarked(a->text());
  if (auto* w = qobject_cast<QWidget*>(o)) return quarzel::test::CaptionOf(w);
  return {};
}

// The caption table as the windows show it: window, control, language section and key.
struct CaptionControl {
  // The name WindowOf turns into a window. It is kept apart from the section because the one names
  // a window and the other a part of the language file, although the rows below use equal names
  // for both.
  const char* form;
  const char* control;  // "" = the window's title
  const char* section;
  // Several controls may share a key: six buttons of Form1 show chg and three labels of Form2 show
  // lbl2. The key need not resemble the control's name, as langee and lan show.
  const char* key;
};
// Rows of one section must stay together. The test that writes a language file from this table
// starts a new section whenever the name changes, and of two sections with one name only the first
// counts.
const CaptionControl kCaptionControls[] = {
    {"Form1", "file", "Form1", "file"},          {"Form1", "langee", "Form1", "lan"},
    {"Form1", "chlang", "Form1", "chlang"},      {"Form1", "closee", "Form1", "cls"},
    {"Form1", "Frame1", "Form1", "opt"},         {"Form1", "Command1", "Form1", "chg"},
    {"Form1", "Command2", "Form1", "chg"},       {"Form1", "Command3", "Form1", "chg"},
    {"Form1", "Command7", "Form1", "chg"},       {"Form1", "Command5", "Form1", "chg"},
    {"Form1", "Command4", "Form1", "chg"},       {"Form1", "Frame7", "Form1", "moreopt"},
    {"Form1", "Check1", "Form1", "pausbsp"},     {"Form1", "Check2", "Form1", "pausvis"},
    {"Form1", "Check3", "Form1", "pausli"},      {"Form1", "Check4", "Form1", "pauscom"},
    {"Form1", "Check5", "Form1", "copy"},        {"Form1", "Check6", "Form1", "startm"},
    {"Form1", "Frame8", "Form1", "type"},        {"Form1", "Option2", "Form1", "spl"},
    {"Form1", "Option3", "Form1", "f4a"},        {"Form1", "Option4", "Form1", "obj"},
    {"Form1", "Frame5", "Form1", "source"},      {"Form1", "Label6", "Form1", "MOHAATOOL"},
    {"Form1", "Label12", "Form1", "MOHASource"}, {"Form1", "Label13", "Form1", "AASHBT"},
    {"Form1", "Label14", "Form1", "mapsource"},  {"Form1", "Option1(0)", "Form1", "AA"},
    {"Form1", "Option1(1)", "Form1", "SH"},      {"Form1", "Option1(2)", "Form1", "BT"},
    {"Form1", "Frame6", "Form1", "mapfrm"},      {"Form1", "Command6", "Form1", "akt"},
    {"Form1", "Command8", "Form1", "makemap"},   {"Form2", "", "Form2", "caption"},
    {"Form2", "Label2", "Form2", "lbl2"},        {"Form2", "Label3", "Form2", "lbl2"},
    {"Form2", "Label4", "Form2", "lbl2"},        {"Form2", "Command4", "Form2", "cmd4"},
    {"Form2", "Command2", "Form2", "cmd2"},      {"Form3", "", "Form3", "caption"},
};

// Captions that no language may change (the stage captions follow the tools directory).
struct FixedCaption {
  const char* form;
  const char* control;
  const char* caption;
};
// Some of these controls (h, about, Frame2, Label1, Command1) appear by name as keys with the text
// Nope in the language file of the test below. A program that looked captions up by control name
// would show Nope here and fail.
const FixedCaption kFixedCaptions[] = {
    {"Form1", "", "Quarzel"},        {"Form1", "h", "?"},
    {"Form1", "about", "About ..."}, {"Form1", "Frame2", "BSP"},
    {"Form1", "Frame3", "VIS"},      {"Form1", "Frame4", "LIGHT"},
    {"Form1", "Label1", ""},         {"Form2", "Command1", "OK"},
    {"Form2", "Frame2", "BSP"},      {"Form2", "Label1", "(verbose)"},
    {"Form2", "Check3(0)", " -v"},   {"Form3", "Command1", "ok"},
};

// A name other than Form2 or Form3 gives the main window. Naming a dialog makes it when it does
// not exist yet, and the test of the captions relies on this for its row with dialogs made after
// the start.
QWidget& WindowOf(Form1& form, std::string_view name) {
  if (name == "Form2") return form.OptionsDialog();
  if (name == "Form3") return form.LanguageChooser();
  return form;
}

// Searches the windows that exist by object name instead of asking the form, since OptionsDialog
// and LanguageChooser would make the very dialog whose absence is to be checked.
bool WindowMade(const char* name) {
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->objectName() == QLatin1String(name)) return true;
  return false;
}

}  // namespace

// Lets a column of test data hold a Captions and QFETCH take it out again. The macro specialises a
// template of Qt's, so it has to stand outside the unnamed namespace.
Q_DECLARE_METATYPE(Captions)

class StartupTest : public QObject {
  Q_OBJECT

 private slots:
  // Qt Test calls this before each test function and again before each row of its data, so no row
  // sees values stored by the one before.
  void init() { m_store = std::make_unique<StoreFixture>(); }
  // Runs after a failed test too. When a test has replaced m_store by NextStart, it is that later
  // fixture which goes here.
  void cleanup() { m_store.reset(); }

  void everyFieldSurvivesClosingAndStartingAgain_data() {
    QTest::addColumn<Shown>("values");
    Shown blanks;
    // The numbers are those of Qt::CheckState: 0 unticked, 1 grey, 2 ticked would be Qt's own
    // order, but the store uses 1 for ticked and 2 for grey, as
    // restoredSwitchesShowInTheDialogAndTheOptionStrings shows.
    blanks.switches = {1, 0, 2, 0, 0, 1, 1, 0, 0, 1, 0, 0, 2, 1};
    // Blanks at the start, doubled in the middle and at the end: each would vanish if the store or
    // the window trimmed or tidied the texts.
    blanks.ownTexts = {" -threads 2", "mein eigener Text", "-extra  -final "};
    blanks.dirs = {"C:\\Program Files\\MOH Tools", "/home/user/Spiele/MOHAA Spearhead",
                   "D:\\Karten mit Ü\\neu"};
    blanks.flags = {1, 0, 2, 0, 1, 1};
    blanks.gameType = 2;
    blanks.expansion = 1;
    blanks.language = 1;
    QTest::newRow("blanks in texts, grey boxes") << blanks;

    Shown empty;
    empty.gameType = 0;
    empty.expansion = 0;
    empty.language = 0;
    QTest::newRow("empty texts, nothing ticked") << empty;

    // Game type, expansion and language keep the values a new Shown begins with, which stand for
    // nothing chosen. The start must then restore this state and not put the defaults of a first
    // start in its place.
    Shown none;
    none.switches.fill(2);
    none.flags.fill(2);
    // Two roots and a network share: the separator at the end of a root and the doubled one at the
    // start of the share must come back unchanged.
    none.dirs = {"C:\\", "/", "\\\\server\\share\\maps"};
    QTest::newRow("no game type, no expansion, no language") << none;

    Shown all;
    all.switches.fill(1);
    all.flags.fill(1);
    all.ownTexts = {"a", "b", "c"};
    all.gameType = 1;
    all.expansion = 2;
    all.language = 0;
    QTest::newRow("everything ticked") << all;
  }

  void everyFieldSurvivesClosingAndStartingAgain() {
    QFETCH(Shown, values);
    {
      // The inner block ends the first form before the store moves on, so the second Run cannot
      // get its values from a window that is still alive.
      Run first(ShippedProgramFolder());
      quarzel::testing::Show(*first.form, values);
      first.CloseWindow();
      QCOMPARE(first.services.endProgramCalls, 1);
    }
    QVERIFY(!m_store->Bytes().isEmpty());
    // NextStart is called on the old fixture, and only then does the assignment destroy it. The
    // second Run has to come after this line to read what the first one left.
    m_store = m_store->NextStart();
    Run second(ShippedProgramFolder());
    const Shown restored = ShownBy(*second.form);
    QVERIFY2(restored == values, qPrintable(QStringLiteral("restored %1\nexpected %2")
                                                .arg(restored.Describe(), values.Describe())));
    // Restoring must also be silent: values that come back right but with a complaint on the way
    // would still fail here.
    QCOMPARE(second.services.messages, QStringList());
  }

  void firstStart() {
    Run run(ShippedProgramFolder());
    Form1& form = *run.form;
    Shown expected;
    expected.gameType = 1;   // Free 4 All/Team DM/Round Based
    expected.expansion = 2;  // Breakthrough, not the form's own Allied Assault
    // Position 0 is Deutsch. Nothing is stored and Run is given no locale of its own, the same
    // case as the first row of languageAtStart.
    expected.language = 0;
    const Shown shown = ShownBy(form);
    QVERIFY2(shown == expected, qPrintable(shown.Describe()));
    // What to do, not a path that reads like the root's.
    const QString noTools = QStringLiteral(" — erst 'MOHAA-Tools' wählen");
    QCOMPARE(form.Label2->text(), "q3map.exe" + noTools);
    QCOMPARE(form.Label3->text(), "q3map.exe" + noTools);
    QCOMPARE(form.Label4->text(), "MOHlight.exe" + noTools);
    // These fields hold the composed option strings of BSP, VIS and LIGHT. With no switch ticked
    // and no own text there is nothing to compose.
    for (QLineEdit* field : {form.Text1, form.Text2, form.Text3}) QVERIFY(field->text().isEmpty());
    QVERIFY(form.Label1->text().isEmpty());
    QCOMPARE(run.services.messages, QStringList());
    QVERIFY(!form.isVisible());  // showing it is the caller's step
    QVERIFY(form.OptionsDialog().isHidden());
    QVERIFY(form.LanguageChooser().isHidden());
  }

  // Every caption of the language lands in its control, whether its window is made before the
  // language is applied or after; keys of other captions change nothing.
  void everyCaptionOfTheLanguageLandsInItsControl_data() {
    QTest::addColumn<bool>("dialogsFirst");
    QTest::newRow("dialogs made after the start") << false;
    QTest::newRow("dialogs open when the language is applied") << true;
  }

  void everyCaptionOfTheLanguageLandsInItsControl() {
    QFETCH(bool, dialogsFirst);
    const Fixture program;
    // Each section once (only the first of a name counts), with keys that set nothing.
    QByteArray text;
    // Starts as a text no section has, so the first row of the table already opens a section.
    const char* section = "";
    for (const CaptionControl& row : kCaptionControls) {
      // For the first row this writes the header of Form1 with its Nope keys, then file=T-file
      // below it. The next row has the same section and adds only lan=T-lan.
      if (std::string_view(row.section) != section) {
        text += "[" + QByteArray(section = row.section) +
                "]\ncaption=Nope\nh=Nope\nabout=Nope\n"
                "Frame2=Nope\nLabel1=Nope\nCommand1=Nope\nok=Nope\n";
      }
      // The header has already written a caption key, and a second one in the same section would
      // leave open which counts. The repeated chg and lbl2 lines do no harm, as their text is the
      // same each time.
      if (std::string_view(row.key) != "caption")
        text += QByteArray(row.key) + "=T-" + row.key + "\n";
    }
    // Only the two dialogs take their title from the language. The caption key of Form1 stays
    // Nope, and the main window must go on showing Quarzel.
    text.replace("[Form2]\ncaption=Nope", "[Form2]\ncaption=T-caption");
    text.replace("[Form3]\ncaption=Nope", "[Form3]\ncaption=T-caption");
    WriteLanguage(program, QStringLiteral("All.lang"), text);
    // All.lang is the only file in the folder, so it has position 0 in the list of languages.
    Store("lang", "0");
    FakeServices services;
    services.programFolder = program.FsPath();
    // Built by hand instead of through Run, because the dialogs of the second row must be made
    // between the constructor and Form_Initialize.
    Form1 form(services);
    if (dialogsFirst) {
      form.OptionsDialog();
      form.LanguageChooser();
    }
    form.Form_Initialize();
    QCOMPARE(services.messages, QStringList());
    // In the row without early dialogs, WindowOf makes each of them here, after the language was
    // applied. Command3 of Form1, for example, must show T-chg.
    for (const CaptionControl& row : kCaptionControls)
      QCOMPARE(CaptionOf(WindowOf(form, row.form), row.control),
               QStringLiteral("T-") + QLatin1String(row.key));
    for (const FixedCaption& fixed : kFixedCaptions)
      QCOMPARE(CaptionOf(WindowOf(form, fixed.form), fixed.control),
               QString::fromUtf8(fixed.caption));
  }

  // The dialogs and the build's pane are not made at the start; made when first opened, the
  // dialogs show the session and the language applied at the start, though it ran while they
  // did not exist.
  void dialogsAreMadeWhenFirstOpened() {
    const Fixture program;
    // The file leaves out cmd4 and the whole of Form3 on purpose: the checks below find the
    // program's own English for them, beside German for the texts that are given.
    WriteLanguage(program, QStringLiteral("Deutsch.lang"),
                  "[Form2]\ncaption=Compilier Einstellungen (de)\nlbl2=Eigene:\ncmd2=Abbrechen\n"
                  "[Messages]\nform2_own_console=Eigenes Konsolenfenster\n");
    Store("stupid 1", "1");
    FakeServices services;
    services.programFolder = program.FsPath();
    Form1 form(services);
    form.Form_Initialize();
    // These checks must come before the first call of OptionsDialog or LanguageChooser, which
    // would make the dialogs.
    QVERIFY(!WindowMade("Form2"));
    QVERIFY(!WindowMade("Form3"));
    QVERIFY(form.OutputPane() == nullptr);  // made when a build first shows it

    quarzel::options::Form2& dialog = form.OptionsDialog();
    QVERIFY(dialog.isHidden());
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Compilier Einstellungen (de)"));
    QCOMPARE(dialog.Label4->text(), QStringLiteral("Eigene:"));
    QCOMPARE(dialog.Command4->text(), QStringLiteral("Clear"));
    // The tick comes from the value stupid 1 stored above, so a dialog made late still shows the
    // settings read at the start.
    QCOMPARE(dialog.Check3[1]->checkState(), Qt::Checked);
    // The dialog may come without this box, and then there is no caption to check.
    if (dialog.CheckConsole != nullptr)
      QCOMPARE(dialog.CheckConsole->text(), QStringLiteral("Eigenes Konsolenfenster"));
    // A second call must give the same dialog; a new one would lose what was changed in the first.
    QCOMPARE(&form.OptionsDialog(), &dialog);
    QCOMPARE(form.LanguageChooser().windowTitle(), QStringLiteral("choose language"));
    QCOMPARE(form.LanguageChooser().SelectedLanguage(), std::optional<std::string>("Deutsch"));
  }

  void toolCaptionsShowTheStartsToolsDirectory_data() {
    QTest::addColumn<QString>("toolsDir");
    QTest::addColumn<QString>("shown");  // before the tool's name
    QTest::newRow("short") << "C:\\MOHAA\\Tools"
                           << "C:\\MOHAA\\Tools";
    // The directory has exactly 30 characters: 15 up to and including the backslash after Tools,
    // and 15 letters. It is the longest that must stay whole.
    QTest::newRow("exactly 30") << "C:\\MOHAA\\Tools\\abcdefghijklmno"
                                << "C:\\MOHAA\\Tools\\abcdefghijklmno";
    // With 34 characters this one is over the limit. The drive and the last three folders stay and
    // Spiele gives way to three dots. The expected text has 31 characters, so 30 decides when to
    // shorten and is no upper bound for the result.
    QTest::newRow("longer") << "D:\\Spiele\\EA Games\\MOHAA Tools\\bin"
                            << "D:\\...\\EA Games\\MOHAA Tools\\bin";
  }

  void toolCaptionsShowTheStartsToolsDirectory() {
    QFETCH(QString, toolsDir);
    QFETCH(QString, shown);
    Store("stupid17", toolsDir);
    Run run(ShippedProgramFolder());
    Form1& form = *run.form;
    // The backslash is expected on Linux as well, since the directories of these rows are written
    // with backslashes. Compare folderChoices, which works on real folders and takes the
    // platform's separator.
    QCOMPARE(form.Label2->text(), shown + "\\q3map.exe");
    QCOMPARE(form.Label3->text(), shown + "\\q3map.exe");
    QCOMPARE(form.Label4->text(), shown + "\\MOHlight.exe");

    // Another tools directory during the run shows at once (the designer's captions kept the
    // start's directory until the next start).
    run.services.browseAnswer = QStringLiteral("E:\\Andere Tools");
    // A simulated click needs a widget that is shown, and Run leaves the form hidden.
    form.show();
    QTest::mouseClick(form.Command7, Qt::LeftButton);
    QCOMPARE(form.Text7->text(), QStringLiteral("E:\\Andere Tools"));
    QCOMPARE(form.Label2->text(), QStringLiteral("E:\\Andere Tools\\q3map.exe"));
    QCOMPARE(form.Label4->text(), QStringLiteral("E:\\Andere Tools\\MOHlight.exe"));
  }

  void restoredSwitchesShowInTheDialogAndTheOptionStrings() {
    // The value names must be spelled exactly: the switches up to 13 have a blank before the
    // number, while stupid14 and the later ones have none. By the checks below, 7 is Check2[1] and
    // 13 is Check1[5].
    Store("stupid 0", "1");
    Store("stupid 1", "1");
    Store("stupid 2", "2");  // grey: shown, but not a ticked switch
    Store("stupid 7", "1");
    Store("stupid 13", "1");
    Store("stupid14", "-threads 2");
    Run run(ShippedProgramFolder());
    Form1& form = *run.form;
    quarzel::options::Form2& dialog = form.OptionsDialog();
    QCOMPARE(dialog.Check3[0]->checkState(), Qt::Checked);
    QCOMPARE(dialog.Check3[1]->checkState(), Qt::Checked);
    QCOMPARE(dialog.Check3[2]->checkState(), Qt::PartiallyChecked);
    QCOMPARE(dialog.Check2[1]->checkState(), Qt::Checked);
    QCOMPARE(dialog.Check1[5]->checkState(), Qt::Checked);
    // Composed as the dialog's OK composes, own text included.
    QCOMPARE(form.Text1->text(), QStringLiteral(" -v -nocurves -threads 2"));
    QCOMPARE(form.Text2->text(), QStringLiteral(" -verbos"));
    QCOMPARE(form.Text3->text(), QStringLiteral(" -vertex"));
  }

  // Cancel keeps the option strings of the main window as they were but does not take back the
  // ticks and texts in the dialog. Shut-down stores what the dialog holds, and the next start
  // composes from that.
  void cancelledDialogChangesAreSavedAndComposedAtTheNextStart() {
    {
      Run first(ShippedProgramFolder());
      Form1& form = *first.form;
      form.show();
      quarzel::options::Form2& dialog = form.OptionsDialog();
      QTest::mouseClick(form.Command1, Qt::LeftButton);
      QVERIFY(dialog.isVisible());
      dialog.Check3[3]->click();
      dialog.Check1[1]->click();
      dialog.Text2->setText(QStringLiteral("-saveprt"));
      QTest::mouseClick(dialog.Command2, Qt::LeftButton);  // Abbrechen
      // Nothing was composed before, so the strings must still be empty. A text here would mean
      // that Cancel worked like OK.
      QVERIFY(form.Text1->text().isEmpty());
      QVERIFY(form.Text3->text().isEmpty());
      first.CloseWindow();
    }
    m_store = m_store->NextStart();
    Run second(ShippedProgramFolder());
    QCOMPARE(second.form->Text1->text(), QStringLiteral(" -nodetail"));
    QCOMPARE(second.form->Text2->text(), QStringLiteral(" -saveprt"));
    QCOMPARE(second.form->Text3->text(), QStringLiteral(" -extra"));
  }

  void bothWaysOutSaveTheSession_data() {
    QTest::addColumn<bool>("fileClose");
    QTest::newRow("close box") << false;
    // It used to end the program without a word and lose every change of the session.
    QTest::newRow("File > Close") << true;
  }

  void bothWaysOutSaveTheSession() {
    QFETCH(bool, fileClose);
    // Gives the session an old value to replace, so finding the new one at the second start proves
    // that it was saved at the end of the first.
    Store("stupid17", "C:\\Alte Tools");
    {
      Run first(ShippedProgramFolder());
      Form1& form = *first.form;
      form.show();
      first.services.browseAnswer = QStringLiteral("C:\\Neue Tools");
      QTest::mouseClick(form.Command7, Qt::LeftButton);
      QCOMPARE(form.Text7->text(), QStringLiteral("C:\\Neue Tools"));
      if (fileClose)
        form.closee->trigger();
      else
        first.CloseWindow();
      // Both ways out must ask the services to end the program, and do it once. A way that saved
      // twice or ended twice would show here.
      QCOMPARE(first.services.endProgramCalls, 1);
      QVERIFY(!form.isVisible());
    }
    m_store = m_store->NextStart();
    Run second(ShippedProgramFolder());
    QCOMPARE(second.form->Text7->text(), QStringLiteral("C:\\Neue Tools"));
  }

  void mapListIsFilledAtStart_data() {
    QTest::addColumn<QString>("language");
    QTest::addColumn<int>("messages");
    QTest::newRow("stored language") << "1" << 0;
    // The language list fails, start-up goes on.
    QTest::newRow("language beyond the list") << "5" << 1;
  }

  void mapListIsFilledAtStart() {
    QFETCH(QString, language);
    QFETCH(int, messages);
    // A name ending in a slash becomes a folder. Expected are the files whose names end in map in
    // any case, even bitmap without a dot, sorted without regard to case. The text file, the
    // folder alt.map and the map inside sub stay out.
    const Fixture maps({"b.MAP", "a.map", "notes.txt", "bitmap", "alt.map/", "sub/c.map"});
    Store("stupid19", maps.Path());
    Store("lang", language);
    Run run(ShippedProgramFolder());
    QCOMPARE(Items(*run.form->List1), (QStringList{"a.map", "b.MAP", "bitmap"}));
    QCOMPARE(run.form->List1->currentRow(), 0);
    QVERIFY(run.form->List1->currentItem()->isSelected());
    // As a choice with Command4 shows it.
    QCOMPARE(run.form->Label1->text(), maps.Path());
    QCOMPARE(run.form->Label1->toolTip(), maps.Path());
    // The failing language list gives its one message, yet the checks above hold for that row too:
    // the maps are listed and the first is selected all the same.
    QCOMPARE(run.services.messages.size(), messages);
  }

  void languageAtStart_data() {
    QTest::addColumn<bool>("shipped");    // the build's lang folder, else none at all
    QTest::addColumn<QString>("stored");  // null: no value stored
    QTest::addColumn<QStringList>("entries");
    QTest::addColumn<int>("position");
    QTest::addColumn<Captions>("captions");
    QTest::addColumn<QString>("says");     // start of the one message, "" for none
    QTest::addColumn<QString>("atClose");  // "lang" after closing without choosing
    // The order of the list gives the stored numbers their meaning: 0 is Deutsch and 1 is English
    // in the rows below.
    const QStringList shipped{"Deutsch", "English"};
    const QString error1 = "errorcode: 1 ";
    QTest::newRow("first start") << true << QString() << shipped << 0 << kGerman << ""
                                 << "0";
    QTest::newRow("English") << true << "1" << shipped << 1 << kEnglish << ""
                             << "1";
    QTest::newRow("none selected") << true << "-1" << shipped << -1 << kDefaults << ""
                                   << "-1";
    // The folder is not to blame, and the choice waits for its file to come back.
    QTest::newRow("beyond the list")
        << true << "2" << shipped << -1 << kDefaults << "The language chosen last (position 2"
        << "2";
    // The text that cannot be read as a number stays in the store at shut-down and is not replaced
    // by the -1 the chooser shows.
    QTest::newRow("not a number") << true << "eins" << shipped << -1 << kDefaults << error1
                                  << "eins";
    // The chooser has no selection here, but closing leaves 0 in the store, not -1. That keeps
    // this case apart from the row in which no language was chosen.
    QTest::newRow("no lang folder")
        << false << QString() << QStringList() << -1 << kDefaults << error1 << "0";
  }

  void languageAtStart() {
    QFETCH(bool, shipped);
    QFETCH(QString, stored);
    QFETCH(QStringList, entries);
    QFETCH(int, position);
    QFETCH(Captions, captions);
    QFETCH(QString, says);
    QFETCH(QString, atClose);
    // A null string stands for a value that was never stored, which is a different case from an
    // empty one. The rows say so with QString().
    if (!stored.isNull()) Store("lang", stored);
    const Fixture empty;
    // The empty fixture has no lang folder at all, so the list of languages cannot be read.
    Run run(shipped ? ShippedProgramFolder() : empty.FsPath());
    Form1& form = *run.form;
    QCOMPARE(Items(*form.LanguageChooser().List1), entries);
    QCOMPARE(form.LanguageChooser().SelectedPosition(), position);
    const Captions shown = CaptionsOf(form);
    QVERIFY2(shown == captions, qPrintable(Describe(shown)));
    QCOMPARE(run.services.messages.size(), says.isEmpty() ? 0 : 1);
    if (!says.isEmpty())
      QVERIFY2(run.services.messages.front().startsWith(says),
               qPrintable(run.services.messages.front()));
    // Failures of the language list leave the window usable and the chooser closed.
    QVERIFY(form.isEnabled());
    QVERIFY(form.LanguageChooser().isHidden());
    run.CloseWindow();
    // Held in a variable so that the fixture of the next start lives until the value has been read
    // from the store.
    const auto next = m_store->NextStart();
    QCOMPARE(QString::fromStdString(quarzel::settings::ReadLanguageChoice()), atClose);
  }

  void chooserOkAppliesTheLanguage() {
    Run run(ShippedProgramFolder());  // German
    Form1& form = *run.form;
    form.show();
    quarzel::localisation::Form3& chooser = form.LanguageChooser();
    form.chlang->trigger();
    // While the chooser is open, the main window is disabled; the chooser itself has to stay
    // usable. Both OK and the close box must enable the window again.
    QVERIFY(!form.isEnabled());
    QVERIFY(chooser.isVisible());
    QVERIFY(chooser.isEnabled());
    QCOMPARE(chooser.SelectedPosition(), 0);  // kept from start-up

    // Selecting a row changes no captions yet. Only Command1 applies the language, as the test of
    // the close box shows from the other side.
    chooser.List1->setCurrentRow(1);
    QTest::mouseClick(chooser.Command1, Qt::LeftButton);
    const Captions shown = CaptionsOf(form);
    QVERIFY2(shown == kEnglish, qPrintable(Describe(shown)));
    QVERIFY(form.isEnabled());
    QVERIFY(chooser.isHidden());
    QCOMPARE(run.services.messages, QStringList());
  }

  // What the window says besides its captions follows a new language at once.
  void switchingLanguageSaysTheShownTextsAnew() {
    // The map is needed for a build to start: with it a status line that names the map is on show
    // when the language changes.
    const Fixture root({"maps/a.map"});
    Store("stupid19", root.Path("maps"));
    Run run(ShippedProgramFolder());
    Form1& form = *run.form;
    form.show();
    QCOMPARE(form.Label2->text(), QStringLiteral("q3map.exe — erst 'MOHAA-Tools' wählen"));
    ProvideToolsAndGame(form, root);
    form.Command8_Click();
    QCOMPARE(form.StatusLine->text(), QStringLiteral("Erstelle a.map… 0 s"));
    // Emptied while the build runs, so that the stage caption asks for the tools directory again
    // and not for a path, which would read the same in both languages.
    form.Text7->clear();

    quarzel::localisation::Form3& chooser = form.LanguageChooser();
    form.chlang->trigger();
    // Looks the row up by its text, so the test does not depend on where English stands in the
    // list.
    chooser.SetSelectedPosition(
        chooser.List1->row(chooser.List1->findItems("English", Qt::MatchExactly).value(0)));
    QTest::mouseClick(chooser.Command1, Qt::LeftButton);

    QCOMPARE(form.StatusLine->text(), QStringLiteral("Building a.map… 0 s"));
    QCOMPARE(form.StatusText(), form.StatusLine->text());
    QCOMPARE(form.Label2->text(), QStringLiteral("q3map.exe — choose 'MOHAA tools' first"));
    QCOMPARE(quarzel::test::Unmarked(form.opengame->text()),
             QStringLiteral("Open game maps folder"));
  }

  void chooserCloseBoxKeepsTheCaptionsAndShutDownStoresTheSelection() {
    Store("lang", "1");
    {
      Run first(ShippedProgramFolder());  // English
      Form1& form = *first.form;
      form.show();
      quarzel::localisation::Form3& chooser = form.LanguageChooser();
      form.chlang->trigger();
      chooser.List1->setCurrentRow(0);
      chooser.close();
      QVERIFY(form.isEnabled());
      QVERIFY(chooser.isHidden());
      const Captions shown = CaptionsOf(form);
      QVERIFY2(shown == kEnglish, qPrintable(Describe(shown)));
      // The close box keeps the new selection in the list though it was not applied. Shut-down
      // stores this selection, so the session ends in English and the next start is German.
      QCOMPARE(chooser.SelectedPosition(), 0);
      first.CloseWindow();
    }
    m_store = m_store->NextStart();
    Run second(ShippedProgramFolder());
    const Captions shown = CaptionsOf(*second.form);
    QVERIFY2(shown == kGerman, qPrintable(Describe(shown)));
  }

  void folderChoices_data() {
    QTest::addColumn<int>("button");       // 7 tools, 5 game, 4 map source
    QTest::addColumn<bool>("fieldEmpty");  // else the field holds the first map folder
    QTest::addColumn<bool>("cancel");
    QTest::addColumn<QString>("prompt");
    const QString tools = QStringLiteral("Bitte 'MOHAA-Tools' Verzeichnis wählen");
    const QString game =
        // An example of this platform's: the game lies in a Wine prefix on Linux.
#ifdef _WIN32
        QStringLiteral("Bitte MOHAA-Hauptverzeichnis wählen, z. B. C:\\Program Files\\EA Games\\MOHAA");
#else
        QStringLiteral(
            "Bitte MOHAA-Hauptverzeichnis wählen, z. B. ~/.wine/drive_c/Program Files/EA Games/MOHAA");
#endif
    const QString maps =
        QStringLiteral("Bitte Kartenverzeichnis wählen, in dem die *.map Dateien liegen");
    // The rows cross the three buttons with an empty or filled field and with a choice or a
    // cancel. An empty field matters for the folder the chooser opens at, a cancel for everything
    // that must then stay as it was.
    QTest::newRow("tools, empty field, chosen") << 7 << true << false << tools;
    QTest::newRow("tools, cancelled") << 7 << false << true << tools;
    QTest::newRow("game, empty field, cancelled") << 5 << true << true << game;
    QTest::newRow("game, chosen") << 5 << false << false << game;
    QTest::newRow("map source, empty field, chosen") << 4 << true << false << maps;
    QTest::newRow("map source, chosen") << 4 << false << false << maps;
    QTest::newRow("map source, cancelled") << 4 << false << true << maps;
  }

  void folderChoices() {
    QFETCH(int, button);
    QFETCH(bool, fieldEmpty);
    QFETCH(bool, cancel);
    QFETCH(QString, prompt);
    const Fixture before({"a.map"});
    const Fixture chosen({"c.map", "B.map", "d.txt"});
    const QString initial = fieldEmpty ? QString() : before.Path();
    // All three directories start with the same value, so a button that wrote into the wrong field
    // would be noticed in the loop further down.
    for (const char* name : {"stupid17", "stupid18", "stupid19"}) Store(name, initial);

    Run run(ShippedProgramFolder());
    Form1& form = *run.form;
    form.show();
    const QStringList listBefore = Items(*form.List1);
    // Taken before the click, because all rows but the one that chooses a tools directory expect
    // these very texts again.
    const QStringList toolCaptions{form.Label2->text(), form.Label3->text(), form.Label4->text()};
    // As the platform's folder chooser gives it.
    const QString answer = QDir::toNativeSeparators(chosen.Path());
    // An empty answer from the fake service stands for a cancelled chooser.
    run.services.browseAnswer = cancel ? QString() : answer;
    QLineEdit* const fields[] = {form.Text7, form.Text5, form.Text4};
    QLineEdit* const field = button == 7 ? form.Text7 : button == 5 ? form.Text5 : form.Text4;
    QPushButton* const pressed = button == 7   ? form.Command7
                                 : button == 5 ? form.Command5
                                               : form.Command4;

    QTest::mouseClick(pressed, Qt::LeftButton);

    QCOMPARE(run.services.browsePrompts, QStringList{prompt});
    // An empty game directory opens at the drive_c of the Wine prefix (here Wine's default).
    QString emptyStart = QStringLiteral("c:\\");
#ifndef _WIN32
    if (button == 5) emptyStart = QDir::homePath() + QStringLiteral("/.wine/drive_c");
#endif
    // A filled field opens the chooser at its own folder; only an empty one falls back to
    // emptyStart.
    QCOMPARE(run.services.browseStartFolders,
             QStringList{fieldEmpty ? emptyStart : before.Path()});
    QCOMPARE(run.services.browseOwners.size(), std::size_t(1));
    QCOMPARE(run.services.browseOwners.front(), static_cast<QWidget*>(&form));
    for (QLineEdit* other : fields) {
      const bool changed = other == field && !cancel;
      QCOMPARE(other->text(), changed ? answer : initial);
    }
    // Only a newly chosen map source may change the folder shown above the list and the list
    // itself. The text file d.txt in the chosen folder must not be listed.
    const bool newMaps = button == 4 && !cancel;
    QCOMPARE(form.Label1->text(), newMaps ? answer : initial);
    QCOMPARE(Items(*form.List1), newMaps ? (QStringList{"B.map", "c.map"}) : listBefore);
    // With an empty map source and no new folder the list has no entries and so no current row to
    // check.
    if (form.List1->count() > 0) QCOMPARE(form.List1->currentRow(), 0);
    // The stage captions follow a new tools directory at once, shortened to 30 as always (the
    // temporary folder of Windows is longer than that).
    const QString tools =
        QString::fromStdString(quarzel::paths::MaxDirLen(answer.toStdString(), 30)) +
        QDir::separator();
    const QStringList captionsNow =
        button == 7 && !cancel
            ? QStringList{tools + "q3map.exe", tools + "q3map.exe", tools + "MOHlight.exe"}
            : toolCaptions;
    QCOMPARE((QStringList{form.Label2->text(), form.Label3->text(), form.Label4->text()}),
             captionsNow);
    QVERIFY(form.isEnabled());
  }

  void refreshListsTheFolderAnew() {
    const Fixture maps({"z.map", "m.map"});
    Store("stupid19", maps.Path());
    Run run(ShippedProgramFolder());
    Form1& form = *run.form;
    form.show();
    const QStringList expected{"m.map", "z.map"};
    QCOMPARE(Items(*form.List1), expected);
    form.List1->setCurrentRow(1);
    // Twice, so that a refresh which appended to the list, or kept the selection only the first
    // time, would be caught.
    for (int round = 0; round < 2; ++round) {
      QTest::mouseClick(form.Command6, Qt::LeftButton);
      QCOMPARE(Items(*form.List1), expected);
      QCOMPARE(form.List1->currentRow(), 1);  // the map the next build builds stays chosen
    }
    // The new file sorts before the two others and must appear at the top, not at the end where a
    // mere addition would put it.
    maps.Add(QStringLiteral("a.map"));
    QTest::mouseClick(form.Command6, Qt::LeftButton);
    QCOMPARE(Items(*form.List1), (QStringList{"a.map", "m.map", "z.map"}));
  }

  void firstStartSpeaksTheSystemsLanguage_data() {
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("stored");  // null: a first start
    QTest::addColumn<int>("position");
    QTest::addColumn<Captions>("captions");
    QTest::newRow("German desktop") << "de_DE" << QString() << 0 << kGerman;
    QTest::newRow("Austrian desktop") << "de_AT" << QString() << 0 << kGerman;
    QTest::newRow("English desktop") << "en_GB" << QString() << 1 << kEnglish;
    // A language without a file of its own gets English and not the first entry of the list, which
    // is German.
    QTest::newRow("French desktop") << "fr_FR" << QString() << 1 << kEnglish;
    QTest::newRow("C locale") << "C" << QString() << 1 << kEnglish;
    // A stored position keeps its meaning whatever the desktop speaks.
    QTest::newRow("stored German, English desktop") << "en_US"
                                                    << "0" << 0 << kGerman;
    QTest::newRow("stored English, German desktop") << "de_DE"
                                                    << "1" << 1 << kEnglish;
  }

  void firstStartSpeaksTheSystemsLanguage() {
    QFETCH(QString, locale);
    QFETCH(QString, stored);
    QFETCH(int, position);
    QFETCH(Captions, captions);
    if (!stored.isNull()) Store("lang", stored);
    FakeServices services;
    services.programFolder = ShippedProgramFolder();
    // The locale, like the stored value, has to be set before Form_Initialize, which decides on
    // the language.
    services.localeName = locale;
    Form1 form(services);
    form.Form_Initialize();
    QCOMPARE(form.LanguageChooser().SelectedPosition(), position);
    const Captions shown = CaptionsOf(form);
    QVERIFY2(shown == captions, qPrintable(Describe(shown)));
    QCOMPARE(services.messages, QStringList());
  }

  void messagesAndTheFolderChooserSpeakTheChosenLanguage_data() {
    QTest::addColumn<QString>("language");
    // The start of the first build's refusal: the directory to choose first, named by the
    // captions of that language.
    QTest::addColumn<QString>("refusal");
    QTest::addColumn<QString>("prompt");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("selection");
    QTest::addColumn<QString>("cancel");
    QTest::addColumn<QStringList>("buttons");  // of a message box: OK, Yes, No
    // The refusal quotes the captions of the window, so its words for the directory and the button
    // differ between the rows: 'MOHAA tools' and 'Change' in the English file, 'MOHAA-Tools' and
    // 'change' in the program's own texts.
    QTest::newRow("Deutsch") << "0"
                             << "Bitte zuerst das Verzeichnis 'MOHAA-Tools' wählen (sein Knopf 'Ändern')"
                             << "Bitte 'MOHAA-Tools' Verzeichnis wählen"
                             << "Ordner suchen"
                             << "Auswahl: "
                             << "Abbrechen" << QStringList{"OK", "Ja", "Nein"};
    QTest::newRow("English") << "1"
                             << "Choose the 'MOHAA tools' directory first (its 'Change' button)"
                             << "Please choose the 'MOHAA tools' directory"
                             << "Browse for Folder"
                             << "Selection: "
                             << "Cancel" << QStringList{"OK", "Yes", "No"};
    // No language chosen: the English texts in the program.
    QTest::newRow("none") << "-1"
                          << "Choose the 'MOHAA-Tools' directory first (its 'change' button)"
                          << "Please choose the 'MOHAA-Tools' directory"
                          << "Browse for Folder"
                          << "Selection: "
                          << "Cancel" << QStringList{"OK", "Yes", "No"};
  }

  void messagesAndTheFolderChooserSpeakTheChosenLanguage() {
    QFETCH(QString, language);
    QFETCH(QString, refusal);
    QFETCH(QString, prompt);
    QFETCH(QString, title);
    QFETCH(QString, selection);
    QFETCH(QString, cancel);
    QFETCH(QStringList, buttons);
    Store("lang", language);
    const Fixture empty;
    // The map source is given and the tools directory is not, so the first refusal of the build is
    // about the tools.
    Store("stupid19", empty.Path());
    Run run(ShippedProgramFolder());
    Form1& form = *run.form;
    form.show();
    QTest::mouseClick(form.Command8, Qt::LeftButton);
    QCOMPARE(run.services.messages.size(), 1);
    QVERIFY2(run.services.messages.front().startsWith(refusal),
             qPrintable(run.services.messages.front()));
    QCOMPARE(run.services.messageButtons.size(), std::size_t(1));
    const quarzel::MessageButtons& said = run.services.messageButtons.front();
    // The names of the buttons travel with each message, so the box can speak the program's
    // language and not that of the desktop.
    QCOMPARE((QStringList{said.ok, said.yes, said.no}), buttons);

    QTest::mouseClick(form.Command7, Qt::LeftButton);
    QCOMPARE(run.services.browsePrompts, QStringList{prompt});
    QCOMPARE(run.services.browseTexts.size(), std::size_t(1));
    QCOMPARE(run.services.browseTexts.front().title, title);
    QCOMPARE(run.services.browseTexts.front().selection, selection);
    QCOMPARE(run.services.browseTexts.front().cancel, cancel);
  }


  // Alt and a letter opens each menu and goes into each frame of the main window, in the
  // language of the start: the letters the captions of that language mark.
  void altLettersOpenTheMenusAndFrames_data() {
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("letters");  // File, Build, Language; Profile, Compile, Maps
    QTest::newRow("Deutsch") << "de_DE" << "DESPCK";
    QTest::newRow("English") << "en_US" << "FBLPCA";
  }
  void altLettersOpenTheMenusAndFrames() {
    QFETCH(QString, locale);
    QFETCH(QString, letters);
    Run run(ShippedProgramFolder(), locale);
    Form1& form = *run.form;
    form.List1->addItem(QStringLiteral("a.map"));
    form.show();
    QApplication::setActiveWindow(&form);
    QVERIFY(QTest::qWaitForWindowActive(&form));
    // Turns the letter at position i into its key: for D, the distance to A is 3, and Key_A plus 3
    // is Key_D. This works for the capitals A to Z only.
    const auto key = [&letters](int i) { return Qt::Key(Qt::Key_A + (letters[i].unicode() - 'A')); };
    const QMenu* menus[] = {form.file, form.Builds()->build, form.langee};
    for (int i = 0; i < 3; ++i) {
      // Checks the mark in the title before the key press, so a wrong letter in a caption is told
      // apart from a menu that does not open.
      QCOMPARE(QKeySequence::mnemonic(menus[i]->title()),
               QKeySequence(Qt::ALT | key(i)));
      QTest::keyClick(&form, key(i), Qt::AltModifier);
      QTRY_VERIFY2(menus[i]->isVisible(), qPrintable(menus[i]->title()));
      // An open menu takes the keyboard, so Escape goes to the active popup and not to the form.
      QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_Escape);
      QTRY_VERIFY(!menus[i]->isVisible());
      if (QApplication::activePopupWidget()) QApplication::activePopupWidget()->close();
      // The next letter only works in an active window, and closing a popup may leave the form
      // inactive for a moment.
      form.activateWindow();
      QTRY_VERIFY(form.isActiveWindow());
    }
    // Puts the focus somewhere known first, so that finding it on ComboProfile afterwards can only
    // be the work of the Alt letter.
    form.Command6->setFocus();
    QTest::keyClick(&form, key(3), Qt::AltModifier);
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(form.ComboProfile));
    form.Command6->setFocus();
    QTest::keyClick(&form, key(4), Qt::AltModifier);
    QTRY_VERIFY(form.Frame1->isAncestorOf(QApplication::focusWidget()));
    QTest::keyClick(&form, key(5), Qt::AltModifier);
    QTRY_VERIFY(form.Frame6->isAncestorOf(QApplication::focusWidget()));
  }

  // A screen reader names each frame by its own caption, in the language at the start and in
  // the one chosen later.
  void framesAreNamedByTheirOwnCaptions() {
    Run run(ShippedProgramFolder());  // German
    Form1& form = *run.form;
    form.show();
    // A QVERIFY that fails inside the lambda leaves only the lambda. The caller therefore asks
    // currentTestFailed before it changes the language.
    const auto check = [&form](const char* language) {
      const QList<QGroupBox*> frames = form.findChildren<QGroupBox*>() +
                                       form.OptionsDialog().findChildren<QGroupBox*>();
      // Eight frames in the main window and three in the options are the least expected. Without
      // this, a search that found nothing would let the loop below pass without checking a single
      // name.
      QVERIFY(frames.size() >= 8 + 3);
      for (const QGroupBox* frame : frames)
        QVERIFY2(frame->accessibleName() == quarzel::test::Unmarked(frame->title()),
                 qPrintable(QStringLiteral("%1: %2 is named \"%3\", its caption is \"%4\"")
                                .arg(QLatin1String(language), frame->objectName(),
                                     frame->accessibleName(), frame->title())));
    };
    check("Deutsch");
    if (QTest::currentTestFailed()) return;
    quarzel::localisation::Form3& chooser = form.LanguageChooser();
    form.chlang->trigger();
    chooser.SetSelectedPosition(
        chooser.List1->row(chooser.List1->findItems("English", Qt::MatchExactly).value(0)));
    QTest::mouseClick(chooser.Command1, Qt::LeftButton);
    // Proves that the language has really changed; otherwise the second check would only look at
    // the German names once more.
    QCOMPARE(quarzel::test::Unmarked(form.Frame1->title()), QStringLiteral("Compile settings"));
    check("English");
  }

  void lastSelectedMapIsSelectedAgain_data() {
    QTest::addColumn<QString>("selected");    // at shut-down; null: none
    QTest::addColumn<QStringList>("before");  // maps of the folder at the next start
    QTest::addColumn<QString>("expected");    // the selected item at the next start
    const QStringList maps{"a.map", "b.map", "c.map"};
    QTest::newRow("selected again") << "c.map" << maps << "c.map";
    // The name is compared without regard to case, and the selected item shows the spelling of the
    // file as it is now.
    QTest::newRow("renamed in case") << "C.MAP" << maps << "c.map";
    QTest::newRow("gone since: the first") << "d.map" << maps << "a.map";
  }

  // The window opens where it was closed, at its size; kept where no screen is now (one taken
  // away since), it opens on the screen there is, whole.
  void windowPlaceSurvivesClosingAndStartingAgain() {
    QPoint corner;
    QSize size;
    {
      Run first(ShippedProgramFolder());
      first.form->show();
      QVERIFY(QTest::qWaitForWindowExposed(first.form.get()));
      // Moves and resizes by odd amounts, so that a start which ignored the stored place could
      // hardly land on the same spot by chance.
      first.form->move(first.form->pos() + QPoint(23, 17));
      first.form->resize(first.form->size() + QSize(31, 11));
      corner = first.form->pos();
      size = first.form->size();
      first.CloseWindow();
    }
    m_store = m_store->NextStart();
    {
      Run second(ShippedProgramFolder());
      second.form->show();
      QVERIFY(QTest::qWaitForWindowExposed(second.form.get()));
      QCOMPARE(second.form->pos(), corner);
      QCOMPARE(second.form->size(), size);
      second.CloseWindow();
    }
    m_store = m_store->NextStart();
    // Overwrites the corner kept by the second run with a point far off the screen, while the
    // stored size stays. The window must then come back inside the screen at its old size.
    Store("windowx", QStringLiteral("-9000"));
    Store("windowy", QStringLiteral("5000"));
    Run third(ShippedProgramFolder());
    third.form->show();
    QVERIFY(QTest::qWaitForWindowExposed(third.form.get()));
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    QVERIFY2(screen.contains(QRect(third.form->pos(), third.form->size())),
             qPrintable(QStringLiteral("%1,%2 on %3x%4").arg(third.form->x()).arg(third.form->y())
                            .arg(screen.width()).arg(screen.height())));
    QCOMPARE(third.form->size(), size);
  }

  void lastSelectedMapIsSelectedAgain() {
    QFETCH(QString, selected);
    QFETCH(QStringList, before);
    QFETCH(QString, expected);
    const Fixture folder(before);
    Store("stupid19", folder.Path());
    // What an earlier run stored.
    Store("lastmap", selected);
    {
      Run first(ShippedProgramFolder());
      QCOMPARE(first.form->List1->currentItem()->text(), expected);
      first.CloseWindow();
    }
    m_store = m_store->NextStart();
    Run second(ShippedProgramFolder());
    QCOMPARE(second.form->List1->currentItem()->text(), expected);
    QVERIFY(second.form->List1->currentItem()->isSelected());
    // Stored at shut-down beside the other values; an empty list keeps it.
    QVERIFY(m_store->Bytes().contains("lastmap=" + expected.toUtf8()));
    // With no item there is no map to store. The old name must survive, so that a folder missing
    // for one session does not lose the choice.
    second.form->List1->clear();
    second.CloseWindow();
    QVERIFY(m_store->Bytes().contains("lastmap=" + expected.toUtf8()));
  }

  // The last map of a long list is in sight at the start, selected in the focused list.
  void lastMapIsInSightAtStart() {
    QStringList maps;
    // Pads the number to two digits, as in map07.map, so that sorting by text keeps the order of
    // the numbers. map71.map is then the 72nd of 80 entries, far below the first ones in sight.
    for (int i = 0; i < 80; ++i) maps << QStringLiteral("map%1.map").arg(i, 2, 10, QLatin1Char('0'));
    const Fixture folder(maps);
    Store("stupid19", folder.Path());
    Store("lastmap", "map71.map");
    Run run(ShippedProgramFolder());
    Form1& form = *run.form;
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QListWidget& list = *form.List1;
    QCOMPARE(list.currentItem()->text(), QStringLiteral("map71.map"));
    QTRY_VERIFY(list.hasFocus());
    QVERIFY(list.currentItem()->isSelected());
    const QRect shown = list.visualItemRect(list.currentItem());
    // The rectangle is in coordinates of the viewport, so being contained in it means that the
    // whole line can be seen, not just a part of it.
    QVERIFY2(list.viewport()->rect().contains(shown),
             qPrintable(QStringLiteral("the item at %1..%2, the list shows 0..%3")
                            .arg(shown.top())
                            .arg(shown.bottom())
                            .arg(list.viewport()->height())));
  }

  // The README's pictures, made from the English window as a level designer sees it: the
  // main window ready for a first build, the output pane while LIGHT runs, and a failed LIGHT
  // with the status line that says so. The folders are real (a build checks them), the fields
  // show a home folder's names.
  void readmePictures() {
    if (quarzel::test::RenderFolder().isEmpty()) QSKIP("QUARZEL_RENDER_DIR not set");
    const Fixture root({"tools/Q3map.exe", "tools/MOHlight.exe", "game/MOHAA.exe",
                        "game/main/maps/obj/", "maps/dm_harbour.map", "maps/obj_bridge.map",
                        "maps/test_room.map"});
    Store("lang", "1");
    Store("stupid17", root.Path("tools"));
    Store("stupid18", root.Path("game"));
    Store("stupid19", root.Path("maps"));
    Store("stupid 0", "1");  // BSP -v
    Store("stupid24", "1");  // copy, no pause: the build runs through
    for (const char* other : {"stupid26", "stupid27", "stupid30", "stupid31"}) Store(other, "False");
    Store("stupid28", "True");  // Objective
    Store("stupid29", "True");  // Allied Assault
    Store("lastmap", "obj_bridge.map");
    Run run(ShippedProgramFolder(), QStringLiteral("en_US"));
    Form1& form = *run.form;
    // Changes only what the fields show. It is called again once the build has started, because
    // the real folders had to be put back for the start.
    const auto showHomeFolders = [&form] {
      form.Text7->setText(QStringLiteral("/home/you/Games/MOHAA-Tools"));
      form.Text5->setText(QStringLiteral("/home/you/.wine/drive_c/Program Files/EA Games/MOHAA"));
      form.Text4->setText(QStringLiteral("/home/you/maps"));
      form.Label1->setText(QStringLiteral("/home/you/maps"));
    };
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QCOMPARE(form.List1->currentItem()->text(), QStringLiteral("obj_bridge.map"));
    showHomeFolders();
    QVERIFY(quarzel::test::SaveRender(form, "readme-main-window.png"));

    // The build checks its folders when it starts, so the fields must name the real ones before
    // the click.
    form.Text7->setText(root.Path("tools"));
    form.Text5->setText(root.Path("game"));
    form.Text4->setText(root.Path("maps"));
    QTest::mouseClick(form.Command8, Qt::LeftButton);
    QVERIFY2(run.services.messages.isEmpty(), qPrintable(run.services.messages.join('\n')));
    QCOMPARE(run.services.screens.size(), std::size_t(1));
    showHomeFolders();
    auto& screen = *run.services.screens.front();
    const auto& steps = run.services.terminalScripts.front().steps;
    const QString bsp = root.Path("maps/obj_bridge.bsp");
    // Stands in for a tool writing the map. Opening for writing empties the file first, so each
    // call leaves just its own bytes: 8 after BSP and 12 after VIS.
    const auto write = [&bsp](const QByteArray& bytes) {
      QFile file(bsp);
      QVERIFY(file.open(QIODevice::WriteOnly));
      file.write(bytes);
    };
    quarzel::BuildPane* pane = form.OutputPane();
    QVERIFY(pane != nullptr);
    const auto seen = [pane](const char* text) {
      return pane->BuildOutput->toPlainText().contains(QString::fromUtf8(text));
    };
    screen.Add("");
    // The echoed command line marks the start of a stage in the output. The steps are BSP, VIS,
    // LIGHT and the copy, in this order.
    screen.Add("C:\\maps>" + steps[0].line);
    for (const char* line : {"Q3Map v1.52 (c) 1999-2002 Id Software, 2015 Team", "--- BSP ---",
                             "entering obj_bridge.map", "1642 brushes", "12 entities",
                             "writing obj_bridge.bsp"})
      screen.Add(line);
    // The map has to be written before the line of the next step appears, as a stage is judged by
    // the map it leaves. No such call follows the output of LIGHT, and this is what makes LIGHT
    // fail.
    write("IBSP bsp");
    // The output reaches the pane through the event loop, so the test waits for the last line of a
    // stage before it goes on.
    QTRY_VERIFY(seen("writing obj_bridge.bsp"));
    screen.Add("C:\\maps>" + steps[1].line);
    for (const char* line : {"--- VIS ---", "2412 portalclusters", "9648 numportals",
                             "visdatasize: 214 KB"})
      screen.Add(line);
    QTRY_VERIFY(seen("visdatasize"));
    write("IBSP bsp vis");
    screen.Add("C:\\maps>" + steps[2].line);
    for (const char* line : {"MOHlight v2.0", "--- LIGHT ---", "82 lights", "light grid: 24 x 31 x 8",
                             "tracing direct light...", "ERROR: MAX_MAP_LIGHTING exceeded (1572864)"})
      screen.Add(line);
    QTRY_VERIFY(seen("MAX_MAP_LIGHTING"));
    // Taken before the copy's line is added, while LIGHT still counts as running.
    QVERIFY(quarzel::test::SaveRender(form, "readme-build-output.png"));

    // LIGHT ended without writing the map: as the copy begins, Quarzel stops the build.
    screen.Add("C:\\maps>" + steps[3].line);
    QTRY_VERIFY(!form.BuildRunning());
    // The status line names the failed stage and quotes its error line, so the cause can be read
    // without searching the output.
    QVERIFY2(form.StatusLine->text().startsWith(QStringLiteral("LIGHT failed: ERROR: MAX_MAP_LIGHTING")),
             qPrintable(form.StatusLine->text()));
    QVERIFY(quarzel::test::SaveRender(form, "readme-light-failed.png"));
  }

  void render_data() {
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("file");
    QTest::newRow("German") << "0"
                            << "Form1-Deutsch.png";
    QTest::newRow("English") << "1"
                             << "Form1-English.png";
  }

  void render() {
    QFETCH(QString, language);
    QFETCH(QString, file);
    if (quarzel::test::RenderFolder().isEmpty()) QSKIP("QUARZEL_RENDER_DIR not set");
    const Fixture maps({"dm_forest.map", "obj_bridge.map", "test.map"});
    Store("lang", language);
    // These folders need not exist: the picture only shows their names, and no build is started.
    // The map source is a real folder, as the list is filled from it.
    Store("stupid17", "D:\\Spiele\\EA Games\\MOHAA Tools\\bin");
    Store("stupid18", "D:\\Spiele\\EA Games\\MOHAA");
    Store("stupid19", maps.Path());
    Store("stupid 0", "1");
    Store("stupid 2", "1");
    Store("stupid24", "1");
    Run run(ShippedProgramFolder());
    run.form->show();
    QVERIFY(QTest::qWaitForWindowExposed(run.form.get()));
    QVERIFY(quarzel::test::SaveRender(*run.form, file));
    run.form->OptionsDialog().show();
    QVERIFY(QTest::qWaitForWindowExposed(&run.form->OptionsDialog()));
    // Drops the six characters of Form1- and puts the other window's name in front:
    // Form1-Deutsch.png gives Form2-Deutsch.png.
    QVERIFY(quarzel::test::SaveRender(run.form->OptionsDialog(),
                                      QStringLiteral("Form2-") + file.mid(6)));
    run.form->LanguageChooser().show();
    QVERIFY(QTest::qWaitForWindowExposed(&run.form->LanguageChooser()));
    QVERIFY(quarzel::test::SaveRender(run.form->LanguageChooser(),
                                      QStringLiteral("Form3-") + file.mid(6)));
  }

 private:
  // The store of the start that is being tested. It must exist before a form is made, and tests
  // with a second start replace it between the two runs.
  std::unique_ptr<StoreFixture> m_store;
};

QTEST_MAIN(StartupTest)
#include "tst_Startup.moc"
