/*
 * Checks the settings store on Windows against the registry itself. Values are written and read
 * through WriteStored and ReadStored, while TypeOf and direct registry calls look at, or plant,
 * what lies under a key. Each test sets up a StoreFixture before it touches the store; keyOverride
 * alone points the store at another key for a while, and calls Use() before its first check.
 */
#include "settings/Registry.h"

#include <QSettings>
#include <QTest>

#include <string>

#include <windows.h>

#include "StoreFixture.h"
#include "settings/BuildSettings.h"
#include "settings/StoreBackend.h"

using quarzel::test::ReadStored;
using quarzel::test::WriteStored;

namespace {

// The type the registry holds for a value of the fixture's key, or REG_NONE when it is missing.
DWORD TypeOf(const StoreFixture& store, const QString& name) {
  DWORD type = REG_NONE;
  // Asks for the type alone, without a buffer for the data, and lets any type through so that a
  // wrong one is reported instead of failing the call.
  if (RegGetValueW(HKEY_CURRENT_USER, store.Subkey().toStdWString().c_str(),
                   name.toStdWString().c_str(), RRF_RT_ANY, &type, nullptr,
                   nullptr) != ERROR_SUCCESS)
    return REG_NONE;
  return type;
}

}  // namespace

// The Windows store: string values under a key of HKEY_CURRENT_USER, as existing installations
// hold them. The INI file's own faults (bytes, permissions, full disk) are tested on POSIX.
class tst_Registry_win : public QObject {
  Q_OBJECT

 private slots:
  void roundTripAsStringValues_data();
  void roundTripAsStringValues();
  void missingKeyGivesDefaultAndCreatesNothing();
  void valueOfAnotherTypeGivesDefault();
  void keyOverride_data();
  void keyOverride();
};

void tst_Registry_win::roundTripAsStringValues_data() {
  QTest::addColumn<QByteArray>("name");
  QTest::addColumn<QString>("text");
  QTest::newRow("name with a space") << QByteArray("stupid 0") << "1";
  QTest::newRow("tool path") << QByteArray("stupid17") << "C:\\Tools\\MOHAA\\Q3map.exe";
  QTest::newRow("empty text") << QByteArray("stupid 4") << "";
  QTest::newRow("beyond ASCII") << QByteArray("lastmap")
                                << QString::fromUtf8("Überfall – Brücke.map");
  QTest::newRow("INI syntax in the text") << QByteArray("wine") << "[x]\nname=value;#";
}

void tst_Registry_win::roundTripAsStringValues() {
  QFETCH(QByteArray, name);
  QFETCH(QString, text);
  StoreFixture store;
  QVERIFY(WriteStored(name.constData(), text.toStdString()));
  // Asks the registry and not ReadStored, as a text read back does not tell under which type it
  // lies.
  QCOMPARE(TypeOf(store, QString::fromUtf8(name)), DWORD{REG_SZ});
  const auto next = store.NextStart();
  QCOMPARE(QString::fromStdString(ReadStored(name.constData())), text);
}

void tst_Registry_win::missingKeyGivesDefaultAndCreatesNothing() {
  StoreFixture store;
  QCOMPARE(QString::fromStdString(ReadStored("stupid17", "C:\\")), QString("C:\\"));
  QVERIFY(!store.Exists());
}

void tst_Registry_win::valueOfAnotherTypeGivesDefault() {
  StoreFixture store;
  QVERIFY(WriteStored("stupid 1", "keep"));
  const DWORD number = 1;
  // Plants a number directly, because WriteStored takes text. The "keep" value written before
  // stands beside it and shows that a value of the wrong type does not spoil its neighbour.
  QCOMPARE(RegSetKeyValueW(HKEY_CURRENT_USER, store.Subkey().toStdWString().c_str(), L"stupid 0",
                           REG_DWORD, &number, sizeof number),
           LSTATUS{ERROR_SUCCESS});
  QCOMPARE(QString::fromStdString(ReadStored("stupid 0")), QString("default"));
  QCOMPARE(QString::fromStdString(ReadStored("stupid 1")), QString("keep"));
}

void tst_Registry_win::keyOverride_data() {
  QTest::addColumn<QString>("override");
  QTest::addColumn<QString>("key");
  QTest::newRow("none") << ""
                        << "SOFTWARE\\Quarzel";
  QTest::newRow("a key of its own") << "Quarzel-check"
                                    << "SOFTWARE\\Quarzel-check";
  QTest::newRow("into another key") << "..\\Microsoft"
                                    << "SOFTWARE\\Quarzel";
  QTest::newRow("a subkey") << "Quarzel\\x"
                            << "SOFTWARE\\Quarzel";
  QTest::newRow("Qt's separator") << "a/b"
                                  << "SOFTWARE\\Quarzel";
}

// Where the store lies for each override: a name that would reach another place is not taken.
// Only a key of the test's own is written to: the real key is no test's.
void tst_Registry_win::keyOverride() {
  QFETCH(QString, override);
  QFETCH(QString, key);
  const StoreFixture store;
  qputenv("QUARZEL_SETTINGS_KEY", override.toUtf8());
  const QString place = quarzel::settings::backend::StorePlace();
  const bool own = key != QStringLiteral("SOFTWARE\\Quarzel");
  // The short circuit matters: WriteStored runs just for a key of the test's own, so a refused
  // override cannot lead to a write under SOFTWARE\Quarzel.
  const bool written = own && WriteStored("stupid 5", "override check");
  // Comes before the first QCOMPARE, which leaves the function when it fails and would skip this
  // line.
  store.Use();
  QCOMPARE(place, QStringLiteral("HKEY_CURRENT_USER\\") + key);
  if (!own) return;
  QVERIFY(written);
  wchar_t text[64] = {};
  // Counted in bytes, not characters, as RegGetValueW expects it.
  DWORD size = sizeof text;
  const LSTATUS found = RegGetValueW(HKEY_CURRENT_USER, key.toStdWString().c_str(), L"stupid 5",
                                     RRF_RT_REG_SZ, nullptr, text, &size);
  // Runs before the results are compared, so a failing comparison does not leave the key behind.
  // The early return for keys that are not the test's own keeps this from deleting
  // SOFTWARE\Quarzel.
  RegDeleteTreeW(HKEY_CURRENT_USER, key.toStdWString().c_str());
  QCOMPARE(found, LSTATUS{ERROR_SUCCESS});
  QCOMPARE(QString::fromWCharArray(text), QString("override check"));
}

QTEST_MAIN(tst_Registry_win)
#include "tst_Registry_win.moc"
