/*
 * Checks how a Session is written to the store and loaded from it: on a first start, for a round
 * trip, for texts laid down beforehand, and after a single change. Sessions are not compared
 * directly; States turns one into a map from control names to words, and Matches describes the
 * first difference. The lists of control names and the accessors Switch, Flag and Text share one
 * numbering, so a change to one has to be made in the other. Each test sets up its StoreFixture
 * before it stores, loads or saves.
 */
#include "settings/SessionStore.h"

#include <QMap>
#include <QStringList>
#include <QTest>

#include <optional>
#include <string>
#include <utility>

#include "StoreFixture.h"
#include "settings/BuildSettings.h"
#include "settings/Registry.h"
#include "settings/Session.h"

using quarzel::CheckValue;
using quarzel::settings::LoadSession;
using quarzel::settings::ReadLanguageChoice;
using quarzel::settings::SaveSession;
using quarzel::settings::Session;

using StoredValues = QList<std::pair<QString, QString>>;  // value name, stored text
using ControlStates = QMap<QString, QString>;             // "Form1.Text7" -> state

namespace {

// The session's places under the names of the controls that show them.
const QStringList kSwitches = {"Check3(0)", "Check3(1)", "Check3(2)", "Check3(3)", "Check3(4)",
                               "Check3(5)", "Check2(0)", "Check2(1)", "Check1(0)", "Check1(1)",
                               "Check1(2)", "Check1(3)", "Check1(4)", "Check1(5)"};
// The order is that of the pointers in Flag(), and an entry here without one there would read past
// that array.
const QStringList kFlags = {"Check1", "Check2", "Check3", "Check4", "Check5", "Check6"};
// A position in this list and the next is the numeric value of the enumerator, as PositionOf casts
// it; reordering either enum would move the selection to another control.
const QStringList kGameTypes = {"Option2", "Option3", "Option4"};
const QStringList kExpansions = {"Option1(0)", "Option1(1)", "Option1(2)"};
// Form2's own command lines, then Form1's directories.
const QStringList kTexts = {"Form2.Text1", "Form2.Text2", "Form2.Text3",
                            "Form1.Text7", "Form1.Text5", "Form1.Text4"};

// One running number over the three stages in the order of kSwitches: 0 to 5 BSP, 6 and 7 VIS, 8
// to 13 LIGHT. Number 7 is visSwitches[1], shown by Check2(1); 13 is lightSwitches[5], shown by
// Check1(5). It returns a reference so that roundTrip can also set the switch.
CheckValue& Switch(Session& session, int i) {
  return i < 6   ? session.bspSwitches[i]
         : i < 8 ? session.visSwitches[i - 6]
                 : session.lightSwitches[i - 8];
}

CheckValue& Flag(Session& session, int i) {
  CheckValue* flags[] = {&session.pauseAfterBsp,   &session.pauseAfterVis,
                         &session.pauseAfterLight, &session.pauseAfterCompile,
                         &session.copyBsp,         &session.launchGame};
  return *flags[i];
}

// Follows the order of kTexts, so text 3 is toolsDir and belongs to Form1.Text7.
std::string& Text(Session& session, int i) {
  std::string* texts[] = {&session.bspOwnText, &session.visOwnText, &session.lightOwnText,
                          &session.toolsDir,   &session.gameDir,    &session.mapSourceDir};
  return *texts[i];
}

// No choice becomes -1, which equals none of the positions 0 to 2, so States marks all three
// options clear.
template <typename Choice>
int PositionOf(const std::optional<Choice>& choice) {
  return choice ? static_cast<int>(*choice) : -1;
}

// The way back from PositionOf for the test tables, where -1 stands for no choice.
template <typename Choice>
std::optional<Choice> ChoiceOf(int position) {
  return position < 0 ? std::nullopt : std::optional<Choice>(static_cast<Choice>(position));
}

// Every persisted value in words of its own, plus the main window's option strings.
ControlStates States(Session session) {
  ControlStates states;
  const auto check = [](CheckValue value) {
    switch (value) {
      case CheckValue::Ticked:
        return QString("ticked");
      case CheckValue::Grey:
        return QString("grey");
      default:
        return QString("unticked");
    }
  };
  // The session came in by value because Switch, Flag and Text take a reference that can be
  // changed; the caller's session stays as it is.
  for (int i = 0; i < kSwitches.size(); ++i)
    states["Form2." + kSwitches[i]] = check(Switch(session, i));
  for (int i = 0; i < kFlags.size(); ++i) states["Form1." + kFlags[i]] = check(Flag(session, i));
  for (int i = 0; i < kTexts.size(); ++i)
    states[kTexts[i]] = QString::fromStdString(Text(session, i));
  states["Form1.Text1"] = QString::fromStdString(session.bspOptions);
  states["Form1.Text2"] = QString::fromStdString(session.visOptions);
  states["Form1.Text3"] = QString::fromStdString(session.lightOptions);
  for (int i = 0; i < 3; ++i) {
    states["Form1." + kGameTypes[i]] = PositionOf(session.gameType) == i ? "selected" : "clear";
    states["Form1." + kExpansions[i]] = PositionOf(session.expansion) == i ? "selected" : "clear";
  }
  return states;
}

void Store(const StoredValues& values) {
  for (const auto& [name, text] : values)
    quarzel::test::WriteStored(name.toStdString(), text.toStdString());
}

// A missing value comes back as "(missing)", which keeps it apart from one stored as empty text.
QString Stored(const QString& name) {
  return QString::fromStdString(quarzel::test::ReadStored(name.toStdString(), "(missing)"));
}

CheckValue CheckOf(QChar state) {
  return state == '1' ? CheckValue::Ticked : state == '2' ? CheckValue::Grey : CheckValue::Unticked;
}

// The chooser with nothing selected, as the language discovery leaves it when it finds none.
void ChooseNoLanguage(Session& session) { quarzel::settings::ChooseLanguage(session, -1); }

// Compares only the controls named in `expected`.
bool Matches(const ControlStates& actual, const ControlStates& expected, QString& mismatch) {
  // A control that actual lacks counts as empty text, as QMap::value gives an empty QString for an
  // unknown key. The loop stops at the first difference and leaves its description in mismatch.
  for (auto it = expected.begin(); it != expected.end(); ++it) {
    if (actual.value(it.key()) != it.value()) {
      mismatch = QString("%1 is \"%2\", expected \"%3\"")
                     .arg(it.key(), actual.value(it.key()), it.value());
      return false;
    }
  }
  return true;
}

// What a session shows with nothing stored: all unticked and empty, with the second game type and
// the third expansion selected. The rows of storedValues_data list their expectations as changes
// against this.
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

ControlStates With(ControlStates states, const ControlStates& changes) {
  for (auto it = changes.begin(); it != changes.end(); ++it) states[it.key()] = it.value();
  return states;
}

}  // namespace

class tst_SessionStore : public QObject {
  Q_OBJECT

 private slots:
  void firstStart();
  void roundTrip_data();
  void roundTrip();
  void storedValues_data();
  void storedValues();
  void valuesNotChangedKeepWhatWasStored();
};

void tst_SessionStore::firstStart() {
  StoreFixture store;
  Session session = LoadSession();
  QString mismatch;
  QVERIFY2(Matches(States(session), FirstStart(), mismatch), qPrintable(mismatch));
  QCOMPARE(QString::fromStdString(ReadLanguageChoice()), QString("0"));
  QVERIFY(!store.Exists());  // reading writes nothing

  // Set before saving, so that the -1 checked under "lang" below comes from this choice.
  ChooseNoLanguage(session);
  QVERIFY(SaveSession(session).ok());
  for (const char* name : {"stupid 0", "stupid 13", "stupid20", "stupid25"})
    QCOMPARE(Stored(name), QString("0"));
  // Expects stored empty texts: a value that was not written would read "(missing)".
  for (const char* name : {"stupid14", "stupid17", "stupid19"}) QCOMPARE(Stored(name), QString());
  // stupid26 to stupid28 are the game types and stupid29 to stupid31 the expansions, one True in
  // each group: positions 1 and 2, as in FirstStart().
  const QStringList flags = {"False", "True", "False", "False", "False", "True"};
  for (int i = 0; i < flags.size(); ++i)
    QCOMPARE(Stored(QString("stupid%1").arg(26 + i)), flags[i]);
  QCOMPARE(Stored("lang"), QString("-1"));  // nothing selected in the stand-in chooser
}

void tst_SessionStore::roundTrip_data() {
  QTest::addColumn<QStringList>("texts");  // kTexts in order
  // 14 switches and 6 flags make 20 digits. In the first row "10101010101010" goes to the switches
  // and "010101" to the flags.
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
  QTest::newRow("empty texts, all ticked")
      << QStringList{"", "", "", "", "", ""} << "11111111111111111111" << 2 << 0 << 0;
  QTest::newRow("umlauts, all grey")
      << QStringList{"Größe", "Übung", "ß€", "C:\\Spiele\\Wörter", "E:\\Ärger", "F:\\Öl"}
      << "22222222222222222222" << 1 << 2 << 1;
  // Text that a settings file could take for syntax: QSettings itself uses @ByteArray( ) and
  // commas for values that are not plain strings, yet each of these must come back unaltered.
  QTest::newRow("ini and command syntax, nothing selected")
      << QStringList{"a=b;c#d [x] \\\\ \"q\" 'q'", "%PATH% & | < > ^", "@ByteArray(x)", "a, b",
                     " leading and trailing ",     "C:\\x;y=z#[w]"}
      << "00000000000000000000" << -1 << -1 << -1;
}

void tst_SessionStore::roundTrip() {
  QFETCH(QStringList, texts);
  QFETCH(QString, checks);
  QFETCH(int, gameType);
  QFETCH(int, expansion);
  QFETCH(int, languageRow);
  StoreFixture store;
  Session before;
  for (int i = 0; i < kTexts.size(); ++i) Text(before, i) = texts[i].toStdString();
  for (int i = 0; i < kSwitches.size(); ++i) Switch(before, i) = CheckOf(checks[i]);
  for (int i = 0; i < kFlags.size(); ++i) Flag(before, i) = CheckOf(checks[kSwitches.size() + i]);
  before.gameType = ChoiceOf<quarzel::GameType>(gameType);
  before.expansion = ChoiceOf<quarzel::Expansion>(expansion);
  quarzel::settings::ChooseLanguage(before, languageRow);
  QVERIFY(SaveSession(before).ok());

  const auto next = store.NextStart();
  const Session after = LoadSession();
  QString mismatch;
  QVERIFY2(Matches(States(after), States(before), mismatch), qPrintable(mismatch));
  QCOMPARE(QString::fromStdString(ReadLanguageChoice()), QString::number(languageRow));
  // Saving the restored session writes the same file again.
  const QByteArray file = next->Bytes();
  QVERIFY(SaveSession(after).ok());
  // Loading must not lose or reshape anything that was stored, or the second save would differ in
  // some byte.
  QCOMPARE(next->Bytes(), file);
}

void tst_SessionStore::storedValues_data() {
  QTest::addColumn<StoredValues>("stored");
  QTest::addColumn<ControlStates>("loaded");  // changes against the first start
  QTest::addColumn<StoredValues>("saved");    // values after the next save

  // The blank belongs to the name: the save writes "stupid 0" and leaves the foreign "stupid0" as
  // found.
  QTest::newRow("names without the blank are not read")
      << StoredValues{{"stupid0", "1"}, {"stupid8", "1"}} << ControlStates{}
      << StoredValues{{"stupid 0", "0"}, {"stupid 8", "0"}, {"stupid0", "1"}};
  // The expected changes do not list Form1.Text1 to Form1.Text3, so With keeps them empty: loading
  // ticks the switches without composing option strings.
  QTest::newRow("a ticked switch stays out of the option string")
      << StoredValues{{"stupid 0", "1"}, {"stupid 13", "1"}}
      << ControlStates{{"Form2.Check3(0)", "ticked"}, {"Form2.Check1(5)", "ticked"}}
      << StoredValues{{"stupid 0", "1"}, {"stupid 13", "1"}};
  // Three stored False values are a choice of none, unlike missing values, which give the second
  // game type.
  QTest::newRow("all game types false leave none selected")
      << StoredValues{{"stupid26", "False"}, {"stupid27", "False"}, {"stupid28", "False"}}
      << ControlStates{{"Form1.Option3", "clear"}}
      << StoredValues{{"stupid26", "False"}, {"stupid27", "False"}, {"stupid28", "False"}};
  QTest::newRow("two expansions true select the later")
      << StoredValues{{"stupid29", "True"}, {"stupid30", "True"}, {"stupid31", "False"}}
      << ControlStates{{"Form1.Option1(1)", "selected"}, {"Form1.Option1(2)", "clear"}}
      << StoredValues{{"stupid29", "False"}, {"stupid30", "True"}, {"stupid31", "False"}};
  // stupid31 needs its own "0" here. Missing, it would take its default, True, and as the later of
  // two win over stupid29.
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
  QTest::newRow("grey state is kept")
      << StoredValues{{"stupid 5", "2"}, {"stupid25", "2"}}
      << ControlStates{{"Form2.Check3(5)", "grey"}, {"Form1.Check6", "grey"}}
      << StoredValues{{"stupid 5", "2"}, {"stupid25", "2"}};
  // stupid27 and stupid31 default to True, so they are saved as True whatever unreadable text they
  // held; "3" is a number but none of the three states.
  QTest::newRow("unparsable texts take the defaults")
      << StoredValues{{"stupid 0", ""},    {"stupid 1", "yes"}, {"stupid 2", "1.5"},
                      {"stupid 3", "3"},   {"stupid20", "2x"},  {"stupid21", "\x01\x02\x7f"},
                      {"stupid27", "yes"}, {"stupid29", "1.5"}, {"stupid31", "maybe"},
                      {"output", "maybe"}, {"outputheight", "tall"}}
      << ControlStates{}
      << StoredValues{{"stupid 0", "0"},   {"stupid 1", "0"},    {"stupid 3", "0"},
                      {"stupid21", "0"},   {"stupid27", "True"}, {"stupid29", "False"},
                      {"stupid31", "True"}, {"output", "1"},     {"outputheight", "0"}};
  // Not a first start: the system's language must not replace it.
  QTest::newRow("an empty language is a stored choice")
      << StoredValues{{"lang", ""}} << ControlStates{} << StoredValues{{"lang", ""}};
}

void tst_SessionStore::storedValues() {
  QFETCH(StoredValues, stored);
  QFETCH(ControlStates, loaded);
  QFETCH(StoredValues, saved);
  StoreFixture store;
  Store(stored);
  const auto next = store.NextStart();
  const Session session = LoadSession();
  QString mismatch;
  // The row's changes are laid over the first start, so controls a row does not mention are
  // checked for their defaults too.
  QVERIFY2(Matches(States(session), With(FirstStart(), loaded), mismatch), qPrintable(mismatch));
  QVERIFY(SaveSession(session).ok());
  for (const auto& [name, text] : saved) QCOMPARE(Stored(name), text);
}

void tst_SessionStore::valuesNotChangedKeepWhatWasStored() {
  StoreFixture store;
  Store({{"stupid 0", "1"},
         {"stupid26", "True"},
         {"stupid27", "False"},
         {"stupid17", "C:\\Old"},
         {"lang", "2"}});
  Session session = LoadSession();
  QCOMPARE(QString::fromStdString(session.toolsDir), QString("C:\\Old"));
  session.toolsDir = "C:\\New";
  QVERIFY(SaveSession(session).ok());
  QCOMPARE(Stored("stupid17"), QString("C:\\New"));
  // stupid31 was not stored before; the save writes the value the session got by default.
  QCOMPARE(Stored("stupid31"), QString("True"));
  // Values nobody changed keep what was stored.
  QCOMPARE(Stored("stupid 0"), QString("1"));
  QCOMPARE(Stored("stupid26"), QString("True"));
  QCOMPARE(Stored("lang"), QString("2"));
}

QTEST_MAIN(tst_SessionStore)
#include "tst_SessionStore.moc"
