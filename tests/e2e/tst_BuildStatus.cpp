// The main window's build under Wine, from the click to the status line: the real script, run
// by Wine's cmd, with stand-in tools that compile or fail on purpose; and a build that goes on
// when Quarzel is quit under it.
#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QLineEdit>
#include <QListWidget>
#include <QProcess>
#include <QRegularExpression>
#include <QTest>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "Recorder.h"
#include "TempDir.h"
#include "app/Form1.h"
#include "options/Form2.h"
#include "app/Services.h"
#include "common/Text.h"
#include "RealServices.h"
#include "script/Build.h"

namespace fs = std::filesystem;
using quarzel::test::LongDos;
using quarzel::test::ReadBytes;
using quarzel::test::WriteBytes;

namespace {

using RealStart = quarzel::testing::RealServices;

// How many runs the stand-ins recorded (each block ends with "end").
int Runs(const fs::path& record) {
  const QString text = QString::fromStdString(ReadBytes(record));
  return static_cast<int>(text.count(QRegularExpression(QStringLiteral("(^|\n)end\n"))));
}

// Folders without blanks, so no short form is asked of Wine (a broken prefix could not give
// one): tools with their behaviours, a game, and test.map.
struct Folders {
  fs::path root, tools, game, maps, record;

  Folders(const QString& name, const std::string& q3map, const std::string& mohlight) {
    root = fs::path(QUARZEL_TEST_WORK_DIR) / ("BuildStatus-" + name.toStdString());
    fs::remove_all(root);
    tools = root / "tools";
    game = root / "game";
    maps = root / "maps";
    for (const fs::path& dir : {tools, game, maps}) fs::create_directories(dir);
    for (const char* tool : {"Q3map.exe", "MOHlight.exe"})
      fs::copy_file(QUARZEL_TEST_RECORDER, tools / tool);
    WriteBytes(tools / "Q3map.exe.behaviour", q3map);
    WriteBytes(tools / "MOHlight.exe.behaviour", mohlight);
    fs::copy_file(QUARZEL_TEST_RECORDER, game / "MOHAA.exe");
    WriteBytes(maps / "test.map", "map");
    record = root / "record.txt";
    qputenv("QUARZEL_STANDIN_RECORD", QByteArray::fromStdString(LongDos(record)));
  }
};

}  // namespace

class BuildStatusTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() {
    qputenv("WINEPREFIX", QUARZEL_TEST_WINEPREFIX);
    qputenv("WINEDEBUG", "-all");
    qputenv("WINEDLLOVERRIDES", "mscoree,mshtml=");
  }
  void cleanup() { qputenv("WINEPREFIX", QUARZEL_TEST_WINEPREFIX); }

  void buildEndsWithItsStatus_data() {
    QTest::addColumn<QString>("q3map");  // the stand-ins' behaviours
    QTest::addColumn<QString>("mohlight");
    QTest::addColumn<bool>("copyAndLaunch");
    QTest::addColumn<bool>("brokenPrefix");
    QTest::addColumn<int>("runs");        // of the stand-ins, the game included
    QTest::addColumn<QString>("status");  // a pattern
    QTest::newRow("good build")
        << "compile"
        << "compile" << true << false << 4
        << R"(test\.map built in \d+ s: test\.bsp copied to main\\maps\\dm, game started)";
    // The game is the last line and ends well: only the missing .bsp tells.
    QTest::newRow("BSP wrote nothing")
        << "exit 1"
        << "compile" << true << false << 4
        << "BSP wrote no test\\.bsp: the compile failed \u2014 tick 'pause after BSP' to read "
           "its output";
    QTest::newRow("BSP wrote nothing, LIGHT last")
        << "exit 1"
        << "compile" << false << false << 3
        << "build\\.bat ended with exit code 1 and BSP wrote no test\\.bsp \u2014 tick 'pause "
           "after BSP' to read its output";
    // Wine cannot use the prefix: no line of the script runs.
    QTest::newRow("script could not run")
        << "compile"
        << "compile" << true << true << 0
        << "build\\.bat ended with exit code 1 and BSP wrote no test\\.bsp \u2014 tick 'pause "
           "after BSP' to read its output";
  }
  void buildEndsWithItsStatus() {
    QFETCH(QString, q3map);
    QFETCH(QString, mohlight);
    QFETCH(bool, copyAndLaunch);
    QFETCH(bool, brokenPrefix);
    QFETCH(int, runs);
    QFETCH(QString, status);
    const Folders folders(QString::fromLatin1(QTest::currentDataTag()).replace(' ', '-'),
                          q3map.toStdString(), mohlight.toStdString());
    if (brokenPrefix) {
      WriteBytes(folders.root / "prefix", "not a folder");
      qputenv("WINEPREFIX", QByteArray::fromStdString((folders.root / "prefix").string()));
    }
    RealStart services;
    quarzel::Form1 form(services);
    form.Text7->setText(QString::fromStdString(folders.tools.string()));
    form.Text5->setText(QString::fromStdString(folders.game.string()));
    form.Text4->setText(QString::fromStdString(folders.maps.string()));
    form.List1->addItem(QStringLiteral("test.map"));
    form.List1->setCurrentRow(0);
    form.Check5->setChecked(copyAndLaunch);
    form.Check6->setChecked(copyAndLaunch);
    // In a console window of its own, judged by what it leaves on disk.
    form.OptionsDialog().CheckConsole->setChecked(true);

    form.Command8_Click();
    QCOMPARE(services.messages, QStringList());
    QVERIFY(form.BuildRunning());
    QVERIFY(form.StatusText().startsWith(QStringLiteral("Building test.map\u2026")));
    if (copyAndLaunch) QVERIFY(fs::is_directory(folders.game / "main" / "maps" / "dm"));

    QTRY_VERIFY_WITH_TIMEOUT(!form.BuildRunning(), 240000);
    const QRegularExpression expected(QRegularExpression::anchoredPattern(status));
    QVERIFY2(expected.match(form.StatusText()).hasMatch(), qPrintable(form.StatusText()));
    // The game is a program of its own: on a busy machine its record may land a moment after
    // the script has ended.
    QTRY_COMPARE_WITH_TIMEOUT(Runs(folders.record), runs, 60000);
    const fs::path copy = folders.game / "main" / "maps" / "dm" / "test.bsp";
    if (status.startsWith("test"))
      QCOMPARE(ReadBytes(copy), std::string("bsp\nvis\nlight\n"));
    else
      QVERIFY(!fs::exists(copy));
  }

  // Quitting Quarzel while the script runs: the program ends at once, the build goes on.
  void quittingLeavesTheBuildRunning() {
    const Folders folders(QStringLiteral("quit"), "", "compile");
    const fs::path go = folders.root / "go.flag";
    WriteBytes(folders.tools / "Q3map.exe.behaviour", "wait-for " + LongDos(go) + " compile");

    QProcess quarzel;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"),
                       QString::fromStdString((folders.root / "config").string()));
    // The build history too stays in the test's folder.
    environment.insert(QStringLiteral("XDG_DATA_HOME"),
                       QString::fromStdString((folders.root / "data").string()));
    quarzel.setProcessEnvironment(environment);
    quarzel.setProcessChannelMode(QProcess::ForwardedChannels);
    quarzel.start(QStringLiteral(QUARZEL_TEST_QUIT_HELPER),
                  {QString::fromStdString(folders.tools.string()),
                   QString::fromStdString(folders.game.string()),
                   QString::fromStdString(folders.maps.string())});
    QVERIFY(quarzel.waitForFinished(120000));
    QCOMPARE(quarzel.exitStatus(), QProcess::NormalExit);
    QCOMPARE(quarzel.exitCode(), 0);
    // Quarzel has ended while BSP still waits.
    QCOMPARE(Runs(folders.record), 0);

    WriteBytes(go, "go");
    QTRY_VERIFY_WITH_TIMEOUT(Runs(folders.record) == 3, 240000);
    QTRY_COMPARE_WITH_TIMEOUT(ReadBytes(folders.maps / "test.bsp"),
                              std::string("bsp\nvis\nlight\n"), 60000);
  }
};

QTEST_MAIN(BuildStatusTest)
#include "tst_BuildStatus.moc"
