/*
 * Checks that settings travel between real Qt controls and the store, in both directions.
 * StandInWindows builds a reduced copy of three forms whose object names are what the settings
 * code is given to search by. A case sets controls, saves, calls NextStart, loads into fresh
 * windows and compares the two States maps; stored text can also be written directly to test how
 * it is read. The fixture must exist before the first load or save, and the windows must outlive
 * the SettingsForms taken from them.
 */
#include "settings/SettingsBinding.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QTest>
#include <QWidget>

#include <memory>
#include <string>
#include <utility>

#include "StoreFixture.h"
#include "settings/BuildSettings.h"
#include "settings/Registry.h"

using quarzel::settings::LoadSettings;
using quarzel::settings::ReadLanguageChoice;
using quarzel::settings::SaveSettings;
using quarzel::settings::SettingsForms;

using StoredValues = QList<std::pair<QString, QString>>;  // value name, stored text
using ControlStates = QMap<QString, QString>;             // "Form1.Text7" -> state

namespace {

// The position in this list matters: the constructor starts a new group box at 0, 6 and 8, and the
// check string in roundTrip_data is read in this order.
const QStringList kSwitches = {"Check3(0)", "Check3(1)", "Check3(2)", "Check3(3)", "Check3(4)",
                               "Check3(5)", "Check2(0)", "Check2(1)", "Check1(0)", "Check1(1)",
                               "Check1(2)", "Check1(3)", "Check1(4)", "Check1(5)"};
const QStringList kFlags = {"Check1", "Check2", "Check3", "Check4", "Check5", "Check6"};
const QStringList kGameTypes = {"Option2", "Option3", "Option4"};
const QStringList kExpansions = {"Option1(0)", "Option1(1)", "Option1(2)"};
// Form2's own command lines, then Form1's directories.
const QStringList kTexts = {"Form2.Text1", "Form2.Text2", "Form2.Text3",
                            "Form1.Text7", "Form1.Text5", "Form1.Text4"};

// The parent owns the new control, so nobody deletes it by hand. The object name is the only
// handle by which it is found again.
template <typename Control>
Control* Add(QWidget* parent, const QString& name) {
  auto* control = new Control(parent);
  control->setObjectName(name);
  return control;
}

// The three windows as the program builds them, reduced to the controls that hold settings
// (and Form1's option string fields, which share names with Form2's own command lines).
struct StandInWindows {
  std::unique_ptr<QWidget> form1 = std::make_unique<QWidget>();
  // A plain pointer, since the window becomes a child of form1 and is destroyed with it.
  QWidget* form2 = nullptr;
  std::unique_ptr<QWidget> form3 = std::make_unique<QWidget>();

  StandInWindows() {
    // A dialog of the main window, made first, so a search of Form1 meets its controls first.
    form2 = new QWidget(form1.get(), Qt::Window);
    auto* frame1 = Add<QGroupBox>(form1.get(), "Frame1");
    for (const char* name : {"Text1", "Text2", "Text3"}) Add<QLineEdit>(frame1, name);
    auto* frame5 = Add<QGroupBox>(form1.get(), "Frame5");
    for (const char* name : {"Text7", "Text5", "Text4"}) Add<QLineEdit>(frame5, name);
    for (const QString& name : kExpansions) Add<QRadioButton>(frame5, name);
    auto* frame7 = Add<QGroupBox>(form1.get(), "Frame7");
    for (const QString& name : kFlags) Add<QCheckBox>(frame7, name);
    // Radio buttons with the same parent exclude one another, so the game types need a box of
    // their own, apart from the expansions in Frame5. It also lets a case remove them together by
    // deleting this box.
    auto* frame8 = Add<QGroupBox>(frame7, "Frame8");
    for (const QString& name : kGameTypes) Add<QRadioButton>(frame8, name);
    // The designer's own selection.
    Radio("Option1(0)")->setChecked(true);
    // Option3 is the first-start default too, but Option1(0) is not. A load that left the buttons
    // alone would therefore fail firstStart, which expects Option1(2).
    Radio("Option3")->setChecked(true);

    // Holds the group box of the current stage, and is set in the first pass because i starts at
    // 0.
    QWidget* stage = nullptr;
    for (int i = 0; i < kSwitches.size(); ++i) {
      // At 6, for example, this opens Frame3 with Text2, and the boxes Check2(0) and Check2(1)
      // then go into it.
      if (i == 0 || i == 6 || i == 8) {
        stage = Add<QGroupBox>(form2, QString("Frame%1").arg(i == 0 ? 2 : i == 6 ? 3 : 4));
        Add<QLineEdit>(stage, QString("Text%1").arg(i == 0 ? 1 : i == 6 ? 2 : 3));
      }
      Add<QCheckBox>(stage, kSwitches[i]);
    }

    auto* list = Add<QListWidget>(form3.get(), "List1");
    // Adding items selects none of them, so the list has no current row until a case sets one. The
    // three rows cover the 0 to 2 used in roundTrip_data.
    list->addItems({"Deutsch", "English", "Francais"});
  }

  // Hands out borrowed pointers; they are valid only while this object lives.
  SettingsForms Forms() const { return {form1.get(), form2, form3.get()}; }
  // Gives null when the button does not exist. States uses the result unchecked, so it must not be
  // called once Frame8 has been deleted.
  QRadioButton* Radio(const QString& name) const { return form1->findChild<QRadioButton*>(name); }
  QCheckBox* Box(QWidget* form, const QString& name) const {
    return form->findChild<QCheckBox*>(name);
  }
  // Splits a name such as "Form1.Text7" at the dot. Any first part other than Form1 leads to
  // form2.
  QLineEdit* Field(const QString& formDotName) const {
    const QStringList parts = formDotName.split('.');
    return (parts[0] == "Form1" ? form1.get() : form2)->findChild<QLineEdit*>(parts[1]);
  }
  QListWidget* List() const { return form3->findChild<QListWidget*>("List1"); }

  // Every persisted control in words of its own, plus Form1's option string fields.
  ControlStates States() const {
    ControlStates states;
    // Asks for the check state, not isChecked(), because only the former tells grey from ticked.
    const auto check = [](const QCheckBox* box) {
      switch (box->checkState()) {
        case Qt::Checked:
          return QString("ticked");
        case Qt::PartiallyChecked:
          return QString("grey");
        default:
          return QString("unticked");
      }
    };
    for (const QString& name : kSwitches) states["Form2." + name] = check(Box(form2, name));
    for (const QString& name : kFlags) states["Form1." + name] = check(Box(form1.get(), name));
    for (const QString& name : kTexts) states[name] = Field(name)->text();
    for (const char* name : {"Form1.Text1", "Form1.Text2", "Form1.Text3"})
      states[name] = Field(name)->text();
    for (const QString& name : kGameTypes + kExpansions)
      states["Form1." + name] = Radio(name)->isChecked() ? "selected" : "clear";
    return states;
  }
};

void Store(const StoredValues& values) {
  for (const auto& [name, text] : values)
    quarzel::test::WriteStored(name.toStdString(), text.toStdString());
}

// The fallback marks an absent value, so a stored empty text can be told from one that was not
// written.
QString Stored(const QString& name) {
  return QString::fromStdString(quarzel::test::ReadStored(name.toStdString(), "(missing)"));
}

// Selects one button of a group, or none when `selected` is -1.
void SelectOnly(const StandInWindows& windows, const QStringList& group, int selected) {
  for (int i = 0; i < group.size(); ++i) {
    QRadioButton* button = windows.Radio(group[i]);
    // Qt refuses to uncheck the checked button of an exclusive group. Without this switch, a
    // position of -1 would leave the designer's Option3 selected.
    button->setAutoExclusive(false);
    button->setChecked(i == selected);
    button->setAutoExclusive(true);
  }
}

void SetCheck(QCheckBox* box, QChar state) {
  // Only grey needs the third state; for the other two the box goes back to plain on and off.
  box->setTristate(state == '2');
  box->setCheckState(state == '1'   ? Qt::Checked
                     : state == '2' ? Qt::PartiallyChecked
                                    : Qt::Unchecked);
}

// Compares only the controls named in `expected`.
bool Matches(const ControlStates& actual, const ControlStates& expected, QString& mismatch) {
  for (auto it = expected.begin(); it != expected.end(); ++it) {
    // QMap::value gives an empty string for an unknown key, so a misspelt control name in a row
    // fails unless its expected text is empty.
    if (actual.value(it.key()) != it.value()) {
      mismatch = QString("%1 is \"%2\", expected \"%3\"")
                     .arg(it.key(), actual.value(it.key()), it.value());
      return false;
    }
  }
  return true;
}

// What the windows show after loading from an empty store. The two selected buttons match the
// flags that firstStart later finds as True under stupid27 and stupid31.
ControlStates FirstStart() {
  ControlStates states;
  for (const QString& name : kSwitches) states["Form2." + name] = "unticked";
  for (const QString& name : kFlags) states["Form1." + name] = "unticked";
  for (const QString& name : kTexts) states[name] = "";
  for (const char* name : {"Form1.Text1", "Form1.Text2", "Form1.Text3"}) states[name] = "";
  states["Form1.Option2"] = "clear";
  states["Form1.Option3"] = "selected";
  states["Form1.Option4"] = "clear";
  states["Form1.Option1(0)"] = "clear";
  states["Form1.Option1(1)"] = "clear";
  states["Form1.Option1(2)"] = "selected";
  return states;
}

// Takes the baseline by value and overwrites the listed controls, so a row needs to name only what
// differs.
ControlStates With(ControlStates states, const ControlStates& changes) {
  for (auto it = changes.begin(); it != changes.end(); ++it) states[it.key()] = it.value();
  return states;
}

}  // namespace

// The cases share no members; windows and fixture are locals, so a case or data row starts with
// controls in the designer's state.
class tst_SettingsBinding : public QObject {
  Q_OBJECT

 private slots:
  void firstStart();
  void roundTrip_data();
  void roundTrip();
  void storedValues_data();
  void storedValues();
  void missingControlsAreSkipped();
};

void tst_SettingsBinding::firstStart() {
  StoreFixture store;
  StandInWindows windows;
  // Runs with nothing stored, so what the controls show afterwards comes from the defaults and not
  // from the constructor.
  LoadSettings(windows.Forms());
  QString mismatch;
  QVERIFY2(Matches(windows.States(), FirstStart(), mismatch), qPrintable(mismatch));
  QCOMPARE(QString::fromStdString(ReadLanguageChoice()), QString("0"));
  QVERIFY(!store.Exists());  // reading writes nothing

  // Saving untouched windows must write the defaults in full: checks as 0, texts as empty strings
  // and choices as True or False.
  QVERIFY(SaveSettings(windows.Forms()).ok());
  for (const char* name : {"stupid 0", "stupid 13", "stupid20", "stupid25"})
    QCOMPARE(Stored(name), QString("0"));
  for (const char* name : {"stupid14", "stupid17", "stupid19"}) QCOMPARE(Stored(name), QString());
  const QStringList flags = {"False", "True", "False", "False", "False", "True"};
  // The names run from stupid26 to stupid31, game types first and expansions after them.
  for (int i = 0; i < flags.size(); ++i)
    QCOMPARE(Stored(QString("stupid%1").arg(26 + i)), flags[i]);
  QCOMPARE(Stored("lang"), QString("-1"));  // nothing selected in the stand-in chooser
}

void tst_SettingsBinding::roundTrip_data() {
  QTest::addColumn<QStringList>("texts");  // kTexts in order
  // Characters 0 to 13 belong to the switches and 14 to 19 to the flags, so a row needs all 20.
  QTest::addColumn<QString>("checks");     // kSwitches then kFlags, one of 0 1 2 each
  QTest::addColumn<int>("gameType");       // -1 for none
  QTest::addColumn<int>("expansion");      // -1 for none
  QTest::addColumn<int>("languageRow");    // -1 for none

  QTest::newRow("blanks") << QStringList{" -threads 4",
                                         " -samplesize 8 -bounce 2",
                                         "-v",
                                         "C:\\Program Files\\MOHAA Tools",
                                         "C:\\Program Files\\EA GAMES\\MOHAA",
                                         "D:\\My Maps\\"}
                          << "10101010101010010101" << 0 << 1 << 2;
  // The outer positions 2 and 0 select the last game type and the first expansion, neither of
  // which is a default.
  QTest::newRow("empty texts, all ticked")
      << QStringList{"", "", "", "", "", ""} << "11111111111111111111" << 2 << 0 << 0;
  QTest::newRow("umlauts, all grey")
      << QStringList{"Größe", "Übung", "ß€", "C:\\Spiele\\Wörter", "E:\\Ärger", "F:\\Öl"}
      << "22222222222222222222" << 1 << 2 << 1;
  // Here a load has to clear both radio groups, although new windows start with a button selected
  // in each.
  QTest::newRow("ini and command syntax, nothing selected")
      << QStringList{"a=b;c#d [x] \\\\ \"q\" 'q'", "%PATH% & | < > ^", "@ByteArray(x)", "a, b",
                     " leading and trailing ",     "C:\\x;y=z#[w]"}
      << "00000000000000000000" << -1 << -1 << -1;
}

void tst_SettingsBinding::roundTrip() {
  QFETCH(QStringList, texts);
  QFETCH(QString, checks);
  QFETCH(int, gameType);
  QFETCH(int, expansion);
  QFETCH(int, languageRow);
  StoreFixture store;
  StandInWindows before;
  // The controls are filled directly, as a user's input would leave them, so the save has nothing
  // but the widgets to read from.
  for (int i = 0; i < kTexts.size(); ++i) before.Field(kTexts[i])->setText(texts[i]);
  for (int i = 0; i < kSwitches.size(); ++i)
    SetCheck(before.Box(before.form2, kSwitches[i]), checks[i]);
  for (int i = 0; i < kFlags.size(); ++i)
    SetCheck(before.Box(before.form1.get(), kFlags[i]), checks[kSwitches.size() + i]);
  SelectOnly(before, kGameTypes, gameType);
  SelectOnly(before, kExpansions, expansion);
  // Row -1 clears the selection, which must be stored as "-1" like any other row number.
  before.List()->setCurrentRow(languageRow);
  QVERIFY(SaveSettings(before.Forms()).ok());

  const auto next = store.NextStart();
  // New windows carry the designer's selection and empty fields, so whatever matches `before` must
  // have been loaded.
  StandInWindows after;
  LoadSettings(after.Forms());
  QString mismatch;
  QVERIFY2(Matches(after.States(), before.States(), mismatch), qPrintable(mismatch));
  QCOMPARE(QString::fromStdString(ReadLanguageChoice()), QString::number(languageRow));
  // Saving the restored windows writes the same file again (the language discovery has
  // selected the stored row by then).
  after.List()->setCurrentRow(languageRow);
  // Taken after the load and before the second save, so the comparison shows only what that save
  // changes.
  const QByteArray file = next->Bytes();
  QVERIFY(SaveSettings(after.Forms()).ok());
  QCOMPARE(next->Bytes(), file);
}

// The columns follow the path of a value: stored text, control after loading, text after saving.
// The middle one lists differences from FirstStart only.
void tst_SettingsBinding::storedValues_data() {
  QTest::addColumn<StoredValues>("stored");
  QTest::addColumn<ControlStates>("loaded");  // changes against the first start
  QTest::addColumn<StoredValues>("saved");    // values after the next save

  // An empty middle column means that no control may react to the two values. The name without the
  // blank also keeps its 1, as the save writes to "stupid 0" instead.
  QTest::newRow("names without the blank are not read")
      << StoredValues{{"stupid0", "1"}, {"stupid8", "1"}} << ControlStates{}
      << StoredValues{{"stupid 0", "0"}, {"stupid 8", "0"}, {"stupid0", "1"}};
  // "stupid 0" and "stupid 13" are the first and last switches, so this also pins the numbering to
  // the order of kSwitches.
  QTest::newRow("a ticked switch stays out of the option string")
      << StoredValues{{"stupid 0", "1"}, {"stupid 13", "1"}}
      << ControlStates{{"Form2.Check3(0)", "ticked"}, {"Form2.Check1(5)", "ticked"}}
      << StoredValues{{"stupid 0", "1"}, {"stupid 13", "1"}};
  QTest::newRow("all game types false leave none selected")
      << StoredValues{{"stupid26", "False"}, {"stupid27", "False"}, {"stupid28", "False"}}
      << ControlStates{{"Form1.Option3", "clear"}}
      << StoredValues{{"stupid26", "False"}, {"stupid27", "False"}, {"stupid28", "False"}};
  // Position 0 and position 1 both claim the selection, and a radio group can show only one.
  // Option1(1) wins, and saving clears the flag of the other.
  QTest::newRow("two expansions true select the later")
      << StoredValues{{"stupid29", "True"}, {"stupid30", "True"}, {"stupid31", "False"}}
      << ControlStates{{"Form1.Option1(1)", "selected"}, {"Form1.Option1(2)", "clear"}}
      << StoredValues{{"stupid29", "False"}, {"stupid30", "True"}, {"stupid31", "False"}};
  // "-1" counts as true, so stupid28 selects Option4. stupid30 is left out on purpose or not, it
  // simply stays at its default of False, and the save spells the flags as words.
  QTest::newRow("numbers and any letter case as flags")
      << StoredValues{{"stupid26", "0"},
                      {"stupid27", "fALSE"},
                      {"stupid28", "-1"},
                      {"stupid29", "TRUE"},
                      {"stupid31", "0"}}
      << ControlStates{{"Form1.Option3", "clear"},
                       {"Form1.Option4", "selected"},
                       {"Form1.Option1(0)", "selected"},
                       {"Form1.Option1(2)", "clear"}}
      << StoredValues{{"stupid28", "True"}, {"stupid29", "True"}, {"stupid31", "False"}};
  // The text 2 stands for the partly checked state, here in one box of each form. Neither the load
  // nor the save may reduce it to ticked.
  QTest::newRow("grey state is kept")
      << StoredValues{{"stupid 5", "2"}, {"stupid25", "2"}}
      << ControlStates{{"Form2.Check3(5)", "grey"}, {"Form1.Check6", "grey"}}
      << StoredValues{{"stupid 5", "2"}, {"stupid25", "2"}};
  // A text that does not parse counts as if it were missing. Thus "maybe" leaves stupid31 at True
  // and "1.5" leaves stupid29 at False, and the save replaces the bad texts with those defaults.
  QTest::newRow("unparsable texts take the defaults")
      << StoredValues{{"stupid 0", ""},    {"stupid 1", "yes"}, {"stupid 2", "1.5"},
                      {"stupid 3", "3"},   {"stupid20", "2x"},  {"stupid21", "\x01\x02\x7f"},
                      {"stupid27", "yes"}, {"stupid29", "1.5"}, {"stupid31", "maybe"}}
      << ControlStates{}
      << StoredValues{{"stupid 0", "0"},   {"stupid 1", "0"},    {"stupid 3", "0"},
                      {"stupid21", "0"},   {"stupid27", "True"}, {"stupid29", "False"},
                      {"stupid31", "True"}};
}

void tst_SettingsBinding::storedValues() {
  QFETCH(StoredValues, stored);
  QFETCH(ControlStates, loaded);
  QFETCH(StoredValues, saved);
  StoreFixture store;
  Store(stored);
  const auto next = store.NextStart();
  // Built after NextStart, so the load below is the first thing to change the controls.
  StandInWindows windows;
  LoadSettings(windows.Forms());
  QString mismatch;
  QVERIFY2(Matches(windows.States(), With(FirstStart(), loaded), mismatch), qPrintable(mismatch));
  // Nothing is edited between load and save, so the last column shows how stored texts are
  // normalised.
  QVERIFY(SaveSettings(windows.Forms()).ok());
  for (const auto& [name, text] : saved) QCOMPARE(Stored(name), text);
}

// Loads and saves with some controls and two whole forms absent. What has a control is updated,
// and what has none must keep its stored text instead of being reset to a default.
void tst_SettingsBinding::missingControlsAreSkipped() {
  StoreFixture store;
  Store({{"stupid 0", "1"}, {"stupid26", "True"}, {"stupid17", "C:\\Old"}, {"lang", "2"}});
  StandInWindows windows;
  // Deleting the box takes its radio buttons along and removes it from its parent, so form1 will
  // not delete it again.
  delete windows.form1->findChild<QGroupBox*>("Frame8");  // no game type buttons
  // The two null forms stand for the switches and the language list, whose values are checked at
  // the end.
  const SettingsForms forms{windows.form1.get(), nullptr, nullptr};
  LoadSettings(forms);
  QCOMPARE(windows.Field("Form1.Text7")->text(), QString("C:\\Old"));
  windows.Field("Form1.Text7")->setText("C:\\New");
  QVERIFY(SaveSettings(forms).ok());
  QCOMPARE(Stored("stupid17"), QString("C:\\New"));
  // The expansion buttons still exist and nothing was stored for them, so the default selection is
  // written.
  QCOMPARE(Stored("stupid31"), QString("True"));
  // Values without a control keep what was stored.
  QCOMPARE(Stored("stupid 0"), QString("1"));
  // Its stored True survives because the buttons are gone; a save that treated them as unselected
  // would have written False.
  QCOMPARE(Stored("stupid26"), QString("True"));
  QCOMPARE(Stored("lang"), QString("2"));
}

// The cases create widgets, which need a QApplication; this macro sets one up when the build uses
// Qt Widgets.
QTEST_MAIN(tst_SettingsBinding)
#include "tst_SettingsBinding.moc"
