#include "localisation/ApplyLanguage.h"

#include <QApplication>
#include <QMainWindow>
#include <QMap>
#include <QtTest>

#include <filesystem>
#include <fstream>
#include <optional>

#include "StandInForms.h"
#include "TempDir.h"
#include "localisation/CaptionTable.h"
#include "localisation/LanguageFile.h"

using namespace quarzel::localisation;
using quarzel::localisation::test::CaptionAt;
using quarzel::localisation::test::StandInForms;
using quarzel::test::TempDir;

namespace {

// Joins section and key with a slash, the form the Overrides maps use. Table rows with the same
// section and key get the same string, so one override covers them all.
QString Key(const CaptionRow& row) {
  return QString::fromUtf8(row.section.data(), row.section.size()) + '/' +
         QString::fromUtf8(row.key.data(), row.key.size());
}

QString ToQ(std::string_view s) {
  return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

// A language file that gives every key of the table the text "T-<key>".
std::string EveryKeyFile() {
  std::string text;
  std::string_view section;
  for (const CaptionRow& row : kCaptionTable) {
    // A header is written only where the section changes. The remembered section starts empty, so
    // the first row already gets its header.
    if (row.section != section) {
      section = row.section;
      text += "[" + std::string(section) + "]\r\n";
    }
    text += std::string(row.key) + "=T-" + std::string(row.key) + "\r\n";
  }
  return text;
}

bool AnyWindowVisible() {
  for (QWidget* w : QApplication::topLevelWidgets()) {
    if (w->isVisible()) return true;
  }
  return false;
}

}  // namespace

class TestApplyLanguage : public QObject {
  Q_OBJECT

 private slots:
  void appliesTheTable_data();
  void appliesTheTable();
  void failureTakesTheError2Path_data();
  void failureTakesTheError2Path();
};

using Overrides = QMap<QString, QString>;  // "Section/key" -> text expected instead of default

void TestApplyLanguage::appliesTheTable_data() {
  QTest::addColumn<bool>("langFolder");
  QTest::addColumn<QString>("fileName");  // in lang/; "" writes no file
  QTest::addColumn<QByteArray>("content");
  QTest::addColumn<bool>("selected");
  QTest::addColumn<QString>("language");
  QTest::addColumn<Overrides>("expected");

  QTest::newRow("no lang folder") << false << "" << QByteArray() << true << "English"
                                  << Overrides{};
  // Another language's file must not stand in for the missing one, so Datei may not appear.
  QTest::newRow("no file for the language")
      << true << "Deutsch.lang" << QByteArray("[Form1]\nfile=Datei\n") << true << "English"
      << Overrides{};
  QTest::newRow("only Form1 file")
      << true << "English.lang" << QByteArray("[Form1]\r\nfile=Datei\r\n") << true << "English"
      << Overrides{{"Form1/file", "Datei"}};
  QTest::newRow("section and key in any case")
      << true << "English.lang" << QByteArray("[form1]\nFILE=Datei\n") << true << "English"
      << Overrides{{"Form1/file", "Datei"}};
  // The bytes C3 84 are one letter in UTF-8, the Ä of the expected text. The single entry must
  // reach each row that has this key.
  QTest::newRow("one chg, six buttons")
      << true << "English.lang" << QByteArray("[Form1]\nchg=\xC3\x84ndern\n") << true << "English"
      << Overrides{{"Form1/chg", QString::fromUtf8("\u00c4ndern")}};
  QTest::newRow("one lbl2, three labels")
      << true << "English.lang" << QByteArray("[Form2]\nlbl2=Eigene Befehle:\n") << true
      << "English" << Overrides{{"Form2/lbl2", "Eigene Befehle:"}};
  // The keys set to Nope must have no effect: were one taken up, a caption would show Nope where
  // its default is expected.
  QTest::newRow("caption of Form2 and Form3, never of Form1")
      << true << "English.lang"
      << QByteArray(
             "[Form1]\ncaption=Nope\nh=Nope\nabout=Nope\n[Form2]\ncaption=Optionen\n"
             "Command1=Nope\n[Form3]\ncaption=Sprache\nok=Nope\n")
      << true << "English"
      << Overrides{{"Form2/caption", "Optionen"}, {"Form3/caption", "Sprache"}};
  // An empty value still replaces the default, and the quotes around a value are dropped.
  QTest::newRow("empty and quoted values")
      << true << "English.lang" << QByteArray("[Form1]\nfile=\nlan=\"Sprache\"\n") << true
      << "English" << Overrides{{"Form1/file", ""}, {"Form1/lan", "Sprache"}};
  QTest::newRow("file name in capitals")
      << true << "ENGLISH.LANG" << QByteArray("[Form1]\nfile=Datei\n") << true << "English"
      << Overrides{{"Form1/file", "Datei"}};
  // The file has the name an empty language would lead to, so treating no selection as an empty
  // name would show Datei and fail here.
  QTest::newRow("nothing selected gives the defaults")
      << true << ".lang" << QByteArray("[Form1]\nfile=Datei\n") << false << "" << Overrides{};
}

void TestApplyLanguage::appliesTheTable() {
  QFETCH(bool, langFolder);
  QFETCH(QString, fileName);
  QFETCH(QByteArray, content);
  QFETCH(bool, selected);
  QFETCH(QString, language);
  // The alias is needed because the comma in QMap<QString, QString> would split the macro's
  // arguments.
  QFETCH(Overrides, expected);

  TempDir program;
  if (langFolder) std::filesystem::create_directory(program.path() / "lang");
  if (!fileName.isEmpty()) {
    program.Write("lang/" + fileName.toStdString(), content.toStdString());
  }
  StandInForms standIns;
  int messages = 0;
  const auto language_ =
      selected ? std::optional<std::string>(language.toStdString()) : std::nullopt;
  standIns.setlang(language_, program.path(), [&](const quarzel::Message&) { ++messages; });

  QCOMPARE(messages, 0);
  QVERIFY(!AnyWindowVisible());
  QVERIFY(standIns.form1->isEnabled());
  for (std::size_t i = 0; i < kCaptionTable.size(); ++i) {
    const CaptionRow& row = kCaptionTable[i];
    // A row without an override must show its default: with only Form1/file mapped to Datei, all
    // other keys are looked up in vain and fall back to defaultText.
    const QString want = expected.value(Key(row), ToQ(row.defaultText));
    const QString shown = QString::fromStdString(CaptionAt(standIns.shown, i));
    if (shown != want) {
      QFAIL(qPrintable(QStringLiteral("caption %1 (%2) shows \"%3\", expected \"%4\"")
                           .arg(i + 1)
                           .arg(Key(row), shown, want)));
    }
  }
  // The captions held in shown don't prove that a window took them, so the chooser's real title is
  // compared too.
  QCOMPARE(standIns.form3->windowTitle(), QString::fromStdString(standIns.shown.form3.title));
}

void TestApplyLanguage::failureTakesTheError2Path_data() {
  QTest::addColumn<QString>("breakage");
  QTest::addColumn<int>("failingStep");  // 1-based row of the table where applying stops

  // Read 40 times over, a stray file of many megabytes froze the start for many seconds.
  QTest::newRow("file too large") << "file too large" << 1;
}

void TestApplyLanguage::failureTakesTheError2Path() {
  QFETCH(QString, breakage);
  QFETCH(int, failingStep);

  TempDir program;
  program.Write("lang/All.lang", EveryKeyFile());
  StandInForms standIns;
  // Replaces the good file. All the keys are still in it, and the padding alone fills the limit,
  // so size is the only thing that can make applying fail.
  if (breakage == "file too large")
    program.Write("lang/All.lang", EveryKeyFile() + std::string(kMaxLanguageFileSize, ';'));
  // Taken before setlang runs, as the captions a failed run must leave in place.
  std::vector<QString> before;
  for (std::size_t i = 0; i < kCaptionTable.size(); ++i)
    before.push_back(QString::fromStdString(CaptionAt(standIns.shown, i)));

  QStringList messages;
  standIns.setlang(std::string("All"), program.path(), [&](const quarzel::Message& m) {
    messages << QString::fromStdString(m.Text());
  });

  QCOMPARE(messages, QStringList{QString::fromUtf8(kSetlangErrorMessage)});
  QCOMPARE(messages.front(),
           QStringLiteral(
               "error code: 2 You have an error in the function 'setlang' Please select Language"));
  QVERIFY(!standIns.form1->isEnabled());
  QVERIFY(standIns.form1->isVisible());
  QVERIFY(standIns.form3->isVisible());
  // Rows before the failure carry the file's text; the failing row and the rest keep theirs.
  for (int i = 0; i < static_cast<int>(kCaptionTable.size()); ++i) {
    const CaptionRow& row = kCaptionTable[static_cast<std::size_t>(i)];
    const QString now = QString::fromStdString(CaptionAt(standIns.shown, std::size_t(i)));
    // With failingStep 1 even the first row gives 1 < 1, which is false, so every caption is
    // compared with its snapshot.
    if (i + 1 < failingStep) {
      QCOMPARE(now, "T-" + ToQ(row.key));
    } else {
      QCOMPARE(now, before[static_cast<std::size_t>(i)]);
    }
  }
}

QTEST_MAIN(TestApplyLanguage)
#include "tst_ApplyLanguage.moc"
