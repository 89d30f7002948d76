#include "localisation/Form3.h"

#include <QDir>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QtTest>

#include <filesystem>
#include <functional>

#include "Render.h"
#include "StandInForms.h"
#include "TempDir.h"
#include "localisation/ApplyLanguage.h"
#include "localisation/LanguageDiscovery.h"
#include "localisation/LanguageFile.h"
#include "widgets/DesignerLayout.h"

using namespace quarzel::localisation;
using quarzel::localisation::test::StandInForms;
using quarzel::test::TempDir;

namespace {

// A program folder with the two shipped languages in lang/.
void WriteShippedLanguages(const TempDir& program) {
  // In the chooser's list Deutsch comes at position 0 and English at 1; the positions used in the
  // tests rely on that.
  for (const char* name : {"Deutsch.lang", "English.lang"}) {
    std::filesystem::create_directories(program.path() / "lang");
    std::filesystem::copy_file(std::filesystem::path(QUARZEL_SHIPPED_LANG) / name,
                               program.path() / "lang" / name);
  }
}

// The chooser wired to stand-in windows the way the main window wires the real ones.
struct Wired {
  explicit Wired(const std::filesystem::path& programFolder) {
    Form3& chooser = *standIns.form3;
    // The folder is captured by value because the slot runs long after the constructor's argument
    // may be gone. Both slots also capture this, so a Wired must stay where it was built.
    QObject::connect(&chooser, &Form3::applyLanguage, [this, programFolder] {
      calls << "setlang";
      standIns.setlang(
          standIns.form3->SelectedLanguage(), programFolder,
          [this](const quarzel::Message& m) { messages << QString::fromStdString(m.Text()); });
    });
    QObject::connect(&chooser, &Form3::enableMainWindow, [this] {
      calls << "enable";
      standIns.form1->setEnabled(true);
    });
  }
  // chlang_Click: disable the main window, show the chooser.
  void OpenChooser() {
    // Disabled first, so that a test finding the main window enabled afterwards knows that leaving
    // the chooser did it.
    standIns.form1->setEnabled(false);
    standIns.form3->show();
  }
  QString FileMenu() const { return QString::fromStdString(standIns.shown.form1.fileMenu); }

  StandInForms standIns;
  QStringList calls;
  QStringList messages;
};

// Start-up's langy over the stand-ins' session with this stored choice, shown in the chooser.
void Langy(StandInForms& standIns, const std::filesystem::path& programFolder,
           const QString& stored, const std::function<void(const quarzel::Message&)>& show = {}) {
  // The stored choice is a position in the list, kept as text. langy works on the session only, so
  // ShowSession must follow to bring the result into the chooser.
  standIns.session.language = stored.toStdString();
  langy(standIns.session, standIns.form1.get(), programFolder, show);
  standIns.form3->ShowSession();
}

// The widget Tab moves to from w.
QWidget* NextTabStop(QWidget* w) {
  // The focus chain is a ring that also holds widgets Tab skips. The walk passes over those and
  // ends at w itself if nothing else takes Tab.
  QWidget* next = w->nextInFocusChain();
  while (next != w && !(next->focusPolicy() & Qt::TabFocus)) next = next->nextInFocusChain();
  return next;
}

}  // namespace

class TestForm3 : public QObject {
  Q_OBJECT

 private slots:
  void layout();
  void okAppliesThenEnablesThenHides();
  void closeBoxOnlyHides();
  void escLeavesAsTheCloseBoxDoes();
  void okWithNothingSelectedGivesTheDefaults();
  void okStillEnablesAndHidesWhenApplyingFails();
  void langyFillsTheList_data();
  void langyFillsTheList();
};

void TestForm3::layout() {
  // Declared before the chooser so that it outlives it.
  quarzel::settings::Session session;
  Form3 chooser(session);
  QCOMPARE(chooser.objectName(), QStringLiteral("Form3"));
  QCOMPARE(chooser.windowTitle(), QStringLiteral("choose language"));
  QVERIFY(chooser.parent() == nullptr);
  QVERIFY(!(chooser.windowFlags() & Qt::WindowMinimizeButtonHint));
  QVERIFY(!(chooser.windowFlags() & Qt::WindowMaximizeButtonHint));
  QVERIFY(chooser.windowFlags() & Qt::WindowCloseButtonHint);
  // Fixed, at the designed 177 x 209 pixels or wider where the title needs it.
  QCOMPARE(chooser.minimumSize(), chooser.maximumSize());
  QVERIFY(chooser.width() >= 177 && chooser.height() >= 209);
  // The title's text width plus 64 pixels must fit: a title 150 pixels wide needs a window of at
  // least 214.
  QVERIFY(chooser.width() >= chooser.fontMetrics().horizontalAdvance(chooser.windowTitle()) + 64);
  // The font of the other windows.
  QCOMPARE(chooser.font().family(), quarzel::widgets::DesignerFont().family());
  QCOMPARE(chooser.List1->objectName(), QStringLiteral("List1"));
  QCOMPARE(chooser.List1->selectionMode(), QAbstractItemView::SingleSelection);
  QVERIFY(!chooser.List1->isSortingEnabled());
  QCOMPARE(chooser.Command1->objectName(), QStringLiteral("Command1"));
  QCOMPARE(chooser.Command1->text(), QStringLiteral("ok"));
  chooser.show();
  // Positions are compared only once the window is up, when the layout has placed the list and the
  // button.
  QVERIFY(QTest::qWaitForWindowExposed(&chooser));
  QVERIFY(chooser.List1->geometry().bottom() < chooser.Command1->geometry().top());
  QCOMPARE(chooser.List1->geometry().center().x(), chooser.Command1->geometry().center().x());
  chooser.hide();
  // Tab goes from the list to the button and back, with no other stop between.
  QCOMPARE(NextTabStop(chooser.List1), chooser.Command1);
  QCOMPARE(NextTabStop(chooser.Command1), chooser.List1);
  QCOMPARE(chooser.SelectedPosition(), -1);
  QCOMPARE(chooser.SelectedLanguage(), std::nullopt);

  // Items added later are not sorted, and the selection is what SelectedPosition reports.
  chooser.List1->addItems({"Zulu", "Deutsch", "English"});
  QCOMPARE(chooser.SelectedPosition(), -1);
  // Tells unsorted from sorted: in the order added, position 1 is Deutsch, but sorted it would be
  // English.
  chooser.SetSelectedPosition(1);
  QCOMPARE(chooser.SelectedLanguage(), std::optional<std::string>("Deutsch"));
  // Three items have positions 0 to 2, so 3 is past the end and must clear the selection rather
  // than keep Deutsch.
  chooser.SetSelectedPosition(3);
  QCOMPARE(chooser.SelectedPosition(), -1);

  chooser.SetSelectedPosition(2);
  chooser.show();
  QVERIFY(QTest::qWaitForWindowExposed(&chooser));
  QVERIFY(quarzel::test::SaveRender(chooser, QStringLiteral("Form3.png")));
}

// Starts with English stored and picks Deutsch, so the German menu text and title can only come
// from the click on ok.
void TestForm3::okAppliesThenEnablesThenHides() {
  TempDir program;
  WriteShippedLanguages(program);
  Wired w(program.path());
  Langy(w.standIns, program.path(), "1");
  w.OpenChooser();
  QVERIFY(QTest::qWaitForWindowExposed(w.standIns.form3.get()));

  w.standIns.form3->SetSelectedPosition(0);  // Deutsch
  QTest::mouseClick(w.standIns.form3->Command1, Qt::LeftButton);
  // The order matters: a failing setlang leaves the main window disabled, so enabling has to come
  // after it.
  QCOMPARE(w.calls, (QStringList{"setlang", "enable"}));
  QCOMPARE(w.FileMenu(), QStringLiteral("Datei"));
  QCOMPARE(w.standIns.form3->windowTitle(), QString::fromUtf8("Sprache w\u00e4hlen"));
  QVERIFY(w.standIns.form1->isEnabled());
  QVERIFY(w.standIns.form3->isHidden());
  QVERIFY(w.messages.isEmpty());
}

// Escape must hand control back to the main window without applying the new choice, yet keep that
// choice selected.
void TestForm3::escLeavesAsTheCloseBoxDoes() {
  TempDir program;
  WriteShippedLanguages(program);
  Wired w(program.path());
  Langy(w.standIns, program.path(), "1");
  w.OpenChooser();
  QVERIFY(QTest::qWaitForWindowExposed(w.standIns.form3.get()));
  w.standIns.form3->SetSelectedPosition(0);
  QTest::keyClick(w.standIns.form3.get(), Qt::Key_Escape);
  QVERIFY(w.standIns.form3->isHidden());
  QCOMPARE(w.calls, QStringList{"enable"});  // nothing applied
  QCOMPARE(w.standIns.form3->SelectedPosition(), 0);
}

void TestForm3::closeBoxOnlyHides() {
  TempDir program;
  WriteShippedLanguages(program);
  Wired w(program.path());
  Langy(w.standIns, program.path(), "1");
  // Applies English directly, past the chooser's signal, so calls stays empty. Without this the
  // menu would still show its designer mark instead of File.
  w.standIns.setlang(w.standIns.form3->SelectedLanguage(), program.path(), {});
  QCOMPARE(w.FileMenu(), QStringLiteral("File"));

  w.OpenChooser();
  QVERIFY(QTest::qWaitForWindowExposed(w.standIns.form3.get()));
  w.standIns.form3->SetSelectedPosition(0);
  // A QPointer turns null when its object is deleted, so the check after the close proves that the
  // chooser was hidden and not destroyed.
  QPointer<Form3> chooser = w.standIns.form3.get();
  QVERIFY(!chooser->close());  // the close is cancelled

  QVERIFY(chooser);
  QVERIFY(chooser->isHidden());
  QCOMPARE(w.calls, QStringList{"enable"});
  QVERIFY(w.standIns.form1->isEnabled());
  QCOMPARE(w.FileMenu(), QStringLiteral("File"));  // nothing applied
  QCOMPARE(chooser->SelectedPosition(), 0);        // the new choice stays for shut-down
  QCOMPARE(chooser->List1->count(), 2);
}

// Starts from German so that File in the menu proves the defaults were put back, and not merely
// left there.
void TestForm3::okWithNothingSelectedGivesTheDefaults() {
  TempDir program;
  WriteShippedLanguages(program);
  Wired w(program.path());
  Langy(w.standIns, program.path(), "0");
  w.standIns.setlang(w.standIns.form3->SelectedLanguage(), program.path(), {});
  QCOMPARE(w.FileMenu(), QStringLiteral("Datei"));

  w.OpenChooser();
  // Position -1 clears the selection. SelectedLanguage then holds no value, which setlang answers
  // with the default captions.
  w.standIns.form3->SetSelectedPosition(-1);
  QTest::mouseClick(w.standIns.form3->Command1, Qt::LeftButton);
  QCOMPARE(w.FileMenu(), QStringLiteral("File"));
  QVERIFY(w.messages.isEmpty());
  QVERIFY(w.standIns.form1->isEnabled());
  QVERIFY(w.standIns.form3->isHidden());
}

void TestForm3::okStillEnablesAndHidesWhenApplyingFails() {
  TempDir program;
  WriteShippedLanguages(program);
  Wired w(program.path());
  // Langy runs while the files are still good, which leaves Deutsch listed and selected. Only
  // afterwards is its file replaced by one a single byte over the limit.
  Langy(w.standIns, program.path(), "0");
  // Too large to be a language file: applying it fails.
  program.Write("lang/Deutsch.lang", std::string(kMaxLanguageFileSize + 1, ';'));

  w.OpenChooser();
  QTest::mouseClick(w.standIns.form3->Command1, Qt::LeftButton);
  QCOMPARE(w.messages, QStringList{QString::fromUtf8(kSetlangErrorMessage)});
  // Failing setlang disables the main window and shows both windows. The enable and the hiding
  // that follow must undo this, or the user would be left with a main window that takes no input.
  QCOMPARE(w.calls, (QStringList{"setlang", "enable"}));
  QVERIFY(w.standIns.form1->isEnabled());
  QVERIFY(w.standIns.form1->isVisible());
  QVERIFY(w.standIns.form3->isHidden());
}

void TestForm3::langyFillsTheList_data() {
  QTest::addColumn<bool>("languages");
  QTest::addColumn<QString>("stored");
  QTest::addColumn<QStringList>("entries");
  QTest::addColumn<int>("selected");
  QTest::addColumn<bool>("error1");

  QTest::newRow("stored position")
      << true << "1" << QStringList{"Deutsch", "English"} << 1 << false;
  // A bad stored value costs only the selection: the list is still filled, but nothing is selected
  // and the error is reported.
  QTest::newRow("not a number") << true << "x" << QStringList{"Deutsch", "English"} << -1 << true;
  // The stored 0 is a valid number, but with an empty list there is no entry at that position, so
  // the selection is -1.
  QTest::newRow("no lang folder") << false << "0" << QStringList{} << -1 << true;
}

void TestForm3::langyFillsTheList() {
  QFETCH(bool, languages);
  QFETCH(QString, stored);
  QFETCH(QStringList, entries);
  QFETCH(int, selected);
  QFETCH(bool, error1);

  TempDir program;
  if (languages) WriteShippedLanguages(program);
  StandInForms standIns;
  // An entry from before, which filling the list must remove rather than add to.
  standIns.form3->List1->addItem("left over");
  QStringList messages;
  Langy(standIns, program.path(), stored,
        [&](const quarzel::Message& m) { messages << QString::fromStdString(m.Text()); });

  QStringList shown;
  for (int i = 0; i < standIns.form3->List1->count(); ++i) {
    shown << standIns.form3->List1->item(i)->text();
  }
  QCOMPARE(shown, entries);
  QCOMPARE(standIns.form3->SelectedPosition(), selected);
  // Compares the whole list of messages, so a second report of the same error would fail as well.
  QCOMPARE(messages,
           error1 ? QStringList{QString::fromStdString(Error1Message().Text())} : QStringList{});
  // The busy cursor must not remain after langy, whether it succeeded or reported an error.
  QVERIFY(standIns.form1->cursor().shape() != Qt::WaitCursor);
  QVERIFY(standIns.form3->isHidden());
}

QTEST_MAIN(TestForm3)
#include "tst_Form3.moc"
