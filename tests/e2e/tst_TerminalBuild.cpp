// The main window's build on Quarzel's own terminal, under Wine's real cmd: the real script,
// stand-in tools that print on purpose, the output pane live, a Pause answered with Continue,
// Stop ending the build and nothing else, each stage's verdict and build.log.
#include <QCheckBox>
#include <QDateTime>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTextDocument>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>

#include <algorithm>
#include <sstream>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "Recorder.h"
#include "Render.h"
#include "TempDir.h"
#include "app/BuildPane.h"
#include "app/BuildRun.h"
#include "app/BuildTerminal.h"
#include "app/Form1.h"
#include "app/Services.h"
#include "common/Text.h"
#include "options/Form2.h"
#include "RealServices.h"
#include "script/Build.h"
#include "script/ScriptLines.h"
#include "script/WindowsNames.h"

namespace fs = std::filesystem;
using quarzel::test::LongDos;
using quarzel::test::ReadBytes;
using quarzel::test::WriteBytes;

namespace {

// The real services on the real terminal; `alter` may change the written script before it is
// handed to Wine.
class RealTerminal final : public quarzel::testing::RealServices {
 public:
  quarzel::Result<std::unique_ptr<quarzel::BuildTerminal>> StartOnTerminal(
      const quarzel::script::WrittenScript& script,
      const quarzel::script::ScriptRunner& runner) override {
    quarzel::script::WrittenScript given = script;
    if (alter) alter(given);
    return quarzel::StartBuildTerminal(given, runner);
  }

  std::function<void(quarzel::script::WrittenScript&)> alter;
};

// The live processes whose environment holds NAME=value: the build's, as every process it
// starts inherits Quarzel's environment.
std::vector<std::string> ProcessesWith(const std::string& entry) {
  std::vector<std::string> found;
  for (const auto& process : fs::directory_iterator("/proc")) {
    const std::string pid = process.path().filename().string();
    if (pid.find_first_not_of("0123456789") != std::string::npos) continue;
    std::ifstream stat(process.path() / "stat");
    const std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    const std::size_t close = text.rfind(')');
    if (close == std::string::npos || close + 2 >= text.size() || text[close + 2] == 'Z') continue;
    std::ifstream environ(process.path() / "environ", std::ios::binary);
    const std::string env((std::istreambuf_iterator<char>(environ)),
                          std::istreambuf_iterator<char>());
    std::size_t start = 0;
    while (start < env.size()) {
      const std::size_t end = env.find('\0', start);
      if (env.compare(start, end - start, entry) == 0) {
        found.push_back(pid + " " + text.substr(0, close + 1));
        break;
      }
      if (end == std::string::npos) break;
      start = end + 1;
    }
  }
  return found;
}

// Folders without blanks (so no short form is asked of Wine): the printing stand-in as both
// tools, the recorder as the game, and test.map. `prints` holds the stages' print files
// ("bsp", "vis", "light"); a stage without one compiles and prints one line.
struct Folders {
  fs::path root, tools, game, maps;

  explicit Folders(const QString& name, const std::string& map = "test.map") {
    root = fs::path(QUARZEL_TEST_WORK_DIR) / ("TerminalBuild-" + name.toStdString());
    fs::remove_all(root);
    tools = root / "tools";
    game = root / "game";
    maps = root / "maps";
    for (const fs::path& dir : {tools, game, maps}) fs::create_directories(dir);
    for (const char* tool : {"Q3map.exe", "MOHlight.exe"})
      fs::copy_file(QUARZEL_TEST_PRINTER, tools / tool);
    fs::copy_file(QUARZEL_TEST_RECORDER, game / "MOHAA.exe");
    WriteBytes(maps / quarzel::PathFromUtf8(map), "map");
    qputenv("QUARZEL_STANDIN_RECORD", QByteArray::fromStdString(LongDos(root / "record.txt")));
  }
  void Prints(const std::string& stage, const std::string& commands) const {
    WriteBytes(tools / (stage + ".print"), commands);
  }
  // A file for the stand-in to wait for, by its Windows name.
  std::string Flag(const std::string& name) const { return LongDos(root) + "\\" + name; }
  fs::path FlagPath(const std::string& name) const { return root / name; }
};

// The niceness of the live processes whose command line holds `name` and whose environment
// holds `mark` (this build's, not a former run's), as /proc gives it.
std::vector<int> NicenessOf(const std::string& name, const std::string& mark) {
  std::vector<int> found;
  for (const std::string& process : ProcessesWith(mark)) {
    const std::string pid = process.substr(0, process.find(' '));
    std::ifstream cmdline(fs::path("/proc") / pid / "cmdline", std::ios::binary);
    const std::string command((std::istreambuf_iterator<char>(cmdline)), std::istreambuf_iterator<char>());
    if (command.find(name) == std::string::npos) continue;
    std::ifstream stat(fs::path("/proc") / pid / "stat");
    const std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    const std::size_t close = text.rfind(')');
    if (close == std::string::npos) continue;
    std::istringstream fields(text.substr(close + 2));
    std::string field;
    // state ppid pgrp session tty_nr tpgid flags minflt cminflt majflt cmajflt utime stime
    // cutime cstime priority, then nice
    for (int i = 0; i < 16 && fields >> field; ++i) {
    }
    int nice = 0;
    if (fields >> nice) found.push_back(nice);
  }
  return found;
}

// A main window with the real services, its folders set, building on the terminal.
struct Window {
  RealTerminal services;
  quarzel::Form1 form{services};

  Window(const Folders& folders, bool copyAndLaunch, bool pauseAfterBsp,
         const QString& map = QStringLiteral("test.map"), bool live = false) {
    form.Text7->setText(QString::fromStdString(folders.tools.string()));
    form.Text5->setText(QString::fromStdString(folders.game.string()));
    form.Text4->setText(QString::fromStdString(folders.maps.string()));
    form.List1->addItem(map);
    form.List1->setCurrentRow(0);
    form.Check1->setChecked(pauseAfterBsp);
    form.Check5->setChecked(copyAndLaunch);
    form.Check6->setChecked(copyAndLaunch);
    form.OptionsDialog().CheckConsole->setChecked(false);
    form.OptionsDialog().CheckLiveOutput->setChecked(live);
  }
  QString Output() const { return form.OutputPane()->BuildOutput->toPlainText(); }
};

bool Matches(const QString& pattern, const QString& text) {
  return QRegularExpression(QRegularExpression::anchoredPattern(pattern)).match(text).hasMatch();
}

}  // namespace

class TerminalBuildTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() {
    qputenv("WINEPREFIX", QUARZEL_TEST_WINEPREFIX);
    qputenv("WINEDEBUG", "-all");
    qputenv("WINEDLLOVERRIDES", "mscoree,mshtml=");
  }
  void cleanup() { qputenv("WINEPREFIX", QUARZEL_TEST_WINEPREFIX); }

  // Through pipes, the default: a line the tool flushed shows while it still works, one it
  // holds back once it ends; Continue answers the Pause after BSP.
  void flushedOutputShowsWhileTheToolWorks() {
    const Folders folders(QStringLiteral("pipes"));
    folders.Prints("bsp", "back progress 10%\nline progress 100%\nline BSP first line\nflush\n"
                          "part BSP second line, unflushed\nwait " + folders.Flag("end") +
                              "\ncompile\n");
    Window window(folders, false, true);
    window.form.show();
    window.form.Command8_Click();
    QCOMPARE(window.services.messages, QStringList());
    QTRY_VERIFY_WITH_TIMEOUT(window.Output().contains(QStringLiteral("BSP first line")), 120000);
    QVERIFY(window.form.BuildRunning());
    QVERIFY(!window.Output().contains(QStringLiteral("second line")));
    QVERIFY2(window.Output().contains(QStringLiteral("\nprogress 100%\nBSP first line")) &&
                 !window.Output().contains(QStringLiteral("10%")),
             qPrintable(window.Output()));
    WriteBytes(folders.FlagPath("end"), "go");
    QTRY_VERIFY_WITH_TIMEOUT(window.form.Build().Waiting(), 120000);
    QVERIFY(window.Output().contains(QStringLiteral("BSP second line, unflushed")));
    window.form.OutputPane()->ContinueBuild->click();
    QTRY_VERIFY_WITH_TIMEOUT(!window.form.BuildRunning(), 120000);
    QVERIFY2(Matches(R"(test\.map built in \d+ s \(BSP \d+ s, VIS \d+ s, LIGHT \d+ s\): test\.bsp written)",
                     window.form.StatusText()),
             qPrintable(window.form.StatusText() + "\n" + window.Output()));
  }

  // The tools compile at a lower priority; cmd, and so the game it starts, at the normal one.
  void toolsRunLowerTheGameNormally() {
    const Folders folders(QStringLiteral("priority"));
    folders.Prints("light", "wait " + folders.Flag("light") + "\ncompile\n");
    WriteBytes(folders.game / "MOHAA.exe.behaviour", "wait-for " + folders.Flag("game") + "\n");
    const std::string mark =
        "QUARZEL_E2E_RUN=priority-" + std::to_string(QDateTime::currentMSecsSinceEpoch());
    qputenv("QUARZEL_E2E_RUN", QByteArray::fromStdString(mark.substr(mark.find('=') + 1)));
    Window window(folders, true, false);
    window.form.Command8_Click();
    qunsetenv("QUARZEL_E2E_RUN");
    QCOMPARE(window.services.messages, QStringList());
    const auto lowered = [&mark] {
      const std::vector<int> nice = NicenessOf("MOHlight.exe", mark);
      return !nice.empty() && std::all_of(nice.begin(), nice.end(), [](int n) { return n == 10; });
    };
    QTRY_VERIFY_WITH_TIMEOUT(lowered(), 30000);
    // cmd keeps the normal priority: the game it starts after the copy inherits that one.
    const std::vector<int> cmd = NicenessOf("cmd.exe", mark);
    QVERIFY(!cmd.empty());
    for (const int nice : cmd) QCOMPARE(nice, 0);
    WriteBytes(folders.FlagPath("light"), "go");
    WriteBytes(folders.FlagPath("game"), "go");
    QTRY_VERIFY_WITH_TIMEOUT(!window.form.BuildRunning(), 120000);
    QVERIFY2(window.form.StatusText().contains(QStringLiteral("game started")),
             qPrintable(window.form.StatusText()));
  }

  // A tool that writes megabytes in one write, then tens of thousands of lines, then a flood:
  // every line is in build.log, the pane shows its newest lines, and the stages are judged
  // right (VIS's write of the .bsp right after that output is still VIS's).
  void aBurstAndAFloodAreJudgedRight() {
    const Folders folders(QStringLiteral("burst"));
    folders.Prints("bsp", "burst 8388608\nlines 40000\ncompile\n");
    folders.Prints("light", "flood 60000000\ncompile\n");
    Window window(folders, false, false);
    window.form.Command8_Click();
    QCOMPARE(window.services.messages, QStringList());
    QTRY_VERIFY_WITH_TIMEOUT(!window.form.BuildRunning(), 300000);
    QVERIFY2(Matches(R"(test\.map built in \d+ (min \d+ )?s \(BSP \d+ s, VIS \d+ s, LIGHT \d+ s\): test\.bsp written)",
                     window.form.StatusText()),
             qPrintable(window.form.StatusText()));
    const std::string log = ReadBytes(folders.maps / "build.log");
    // The burst's last line (8 MB of lines of 85 bytes), the lines' last, the flood's last.
    for (const char* wanted : {"bsp 000000095325 ", "bsp line 00039999 ", "light 000000666666 ",
                               "==== VIS at ", "\nOutcome: "})
      QVERIFY2(log.find(wanted) != std::string::npos, wanted);
    QVERIFY(window.form.OutputPane()->OutputTitle->text().contains(QStringLiteral("build.log has all of them")));
    QVERIFY(window.form.OutputPane()->BuildOutput->document()->blockCount() <=
            quarzel::BuildPane::kShownLines + 1000);
  }

  // Live output (a setting): a line shows in the pane while the tool still works, an unflushed
  // one too; Continue answers the Pause after BSP; the verdict, build.log and build.bat's lines.
  void outputIsLiveAndContinueAnswersThePause() {
    const Folders folders(QStringLiteral("live"));
    folders.Prints("bsp", "back progress 10%\nback progress 50%\nline progress 100%\n"
                          "line BSP first line\nwait " + folders.Flag("second") +
                              "\npart BSP second line, unflushed\nwait " + folders.Flag("end") +
                              "\ncompile\n");
    Window window(folders, false, true, QStringLiteral("test.map"), true);
    window.form.show();
    window.form.Command8_Click();
    QCOMPARE(window.services.messages, QStringList());
    QTRY_VERIFY_WITH_TIMEOUT(window.Output().contains(QStringLiteral("BSP first line")), 120000);
    QVERIFY(window.form.BuildRunning());
    QVERIFY(window.form.OutputPane()->isVisible());
    QVERIFY(!window.Output().contains(QStringLiteral("second line")));
    // A progress line rewritten after carriage returns is one line, as a terminal shows it.
    QVERIFY2(window.Output().contains(QStringLiteral("\nprogress 100%\nBSP first line")) &&
                 !window.Output().contains(QStringLiteral("10%")),
             qPrintable(window.Output()));
    WriteBytes(folders.FlagPath("second"), "go");
    QTRY_VERIFY_WITH_TIMEOUT(window.Output().contains(QStringLiteral("BSP second line, unflushed")),
                             120000);
    WriteBytes(folders.FlagPath("end"), "go");

    // The Pause after BSP: Continue shows, the status line says the build waits.
    QTRY_VERIFY_WITH_TIMEOUT(window.form.Build().Waiting(), 120000);
    QVERIFY(!window.form.OutputPane()->ContinueBuild->isHidden());
    QVERIFY2(window.form.StatusText().contains(QStringLiteral("waits after BSP")),
             qPrintable(window.form.StatusText()));
    QVERIFY(quarzel::test::SaveRender(window.form, QStringLiteral("TerminalBuild-waiting.png")));
    window.form.OutputPane()->ContinueBuild->click();
    QTRY_VERIFY_WITH_TIMEOUT(!window.form.BuildRunning(), 120000);

    const QString status = window.form.StatusText();
    QVERIFY2(Matches(R"(test\.map built in \d+ s \(BSP \d+ s, VIS \d+ s, LIGHT \d+ s\): test\.bsp written)",
                     status),
             qPrintable(status + "\n" + window.Output()));
    QVERIFY(quarzel::test::SaveRender(window.form, QStringLiteral("TerminalBuild-built.png")));
    QCOMPARE(ReadBytes(folders.maps / "test.bsp"), std::string("bsp\nvis\nlight\n"));
    const QString output = window.Output();
    QVERIFY2(output.contains(QStringLiteral("vis of the stand-in")) &&
                 output.contains(QStringLiteral("light of the stand-in")),
             qPrintable(output));

    // build.bat as the script's lines give it, nothing added for the terminal.
    quarzel::script::BuildInputs inputs = window.form.CurrentBuildInputs();
    const quarzel::script::ShortDirs dirs{LongDos(folders.tools), LongDos(folders.game),
                                          LongDos(folders.maps)};
    std::string expected;
    for (const std::string& line : quarzel::script::ScriptLines(inputs, dirs))
      expected += line + "\r\n";
    QCOMPARE(ReadBytes(folders.maps / "build.bat"), expected);

    // build.log: the map, the stage lines, the output with the stages marked, the outcome.
    const std::string log = ReadBytes(folders.maps / "build.log");
    for (const std::string& wanted :
         {std::string("Map: test.map\n"), "  " + quarzel::script::ScriptLines(inputs, dirs)[0] + "\n",
          std::string("==== BSP at "), std::string("BSP first line\n"),
          std::string("BSP second line, unflushed"), std::string("==== VIS at "),
          std::string("==== LIGHT at "), std::string("light of the stand-in\n"),
          std::string("\nStages:\n  BSP: "), "\nOutcome: " + status.toStdString() + "\n"})
      QVERIFY2(log.find(wanted) != std::string::npos, (wanted + "\nin\n" + log).c_str());
    QVERIFY(log.find("(the build runs)") == std::string::npos);
  }

  void eachStageIsJudged_data() {
    QTest::addColumn<QString>("bsp");  // the stages' print files; "" compiles
    QTest::addColumn<QString>("light");
    QTest::addColumn<bool>("copyAndLaunch");
    QTest::addColumn<QString>("status");  // a pattern
    QTest::newRow("good build, copied and game started")
        << "" << "" << true
        << R"(test\.map built in \d+ s \(BSP \d+ s, VIS \d+ s, LIGHT \d+ s\): copied to main\\maps\\dm, game started)";
    QTest::newRow("BSP fails") << "line ERROR: brush 12 is bad\nexit 1\n" << "" << false
                               << R"(BSP failed: ERROR: brush 12 is bad \(no test\.bsp written\)\. Quarzel stopped the build there; the game was not started\.)";
    QTest::newRow("BSP fails before the copy and the game")
        << "line ERROR: brush 12 is bad\nexit 1\n" << "" << true
        << R"(BSP failed: ERROR: brush 12 is bad \(no test\.bsp written\)\. Quarzel stopped the build there; the game was not started\.)";
    QTest::newRow("LIGHT fails")
        << "" << "line lighting test.bsp\nline ERROR: no lights in the map\nexit 1\n" << false
        << R"(LIGHT failed: ERROR: no lights in the map \(test\.bsp has no light\)\.)";
    QTest::newRow("LIGHT fails before the copy and the game")
        << "" << "line lighting test.bsp\nline ERROR: no lights in the map\nexit 1\n" << true
        << R"(LIGHT failed: ERROR: no lights in the map \(test\.bsp has no light\)\. (Quarzel stopped the build there; the game was not started|The game keeps its previous test\.bsp: Quarzel put it back)\.)";
    QTest::newRow("map leaks")
        << "line **** leaked ****\ncompile\nleak\n" << "" << false
        << R"(The map leaks \(\*\*\*\* leaked \*\*\*\*\): BSP wrote test\.lin, and VIS needs a sealed map\. Quarzel stopped the build there; the game was not started\.)";
  }
  void eachStageIsJudged() {
    QFETCH(QString, bsp);
    QFETCH(QString, light);
    QFETCH(bool, copyAndLaunch);
    QFETCH(QString, status);
    const Folders folders(QString::fromLatin1(QTest::currentDataTag()).replace(' ', '-'));
    if (!bsp.isEmpty()) folders.Prints("bsp", bsp.toStdString());
    if (!light.isEmpty()) folders.Prints("light", light.toStdString());
    Window window(folders, copyAndLaunch, false);
    window.form.Command8_Click();
    QCOMPARE(window.services.messages, QStringList());
    QTRY_VERIFY_WITH_TIMEOUT(!window.form.BuildRunning(), 240000);
    QVERIFY2(Matches(status, window.form.StatusText()),
             qPrintable(window.form.StatusText() + "\n" + window.Output()));
    const std::string log = ReadBytes(folders.maps / "build.log");
    QVERIFY2(log.find("\nOutcome: " + window.form.StatusText().toStdString()) != std::string::npos,
             log.c_str());
    // A failed stage never reaches the game: no game started, no copy of it in the maps folder.
    if (!window.form.StatusText().contains(QStringLiteral(" built in "))) {
      QVERIFY(!fs::exists(folders.root / "record.txt"));
      QVERIFY(!fs::exists(folders.game / "main" / "maps" / "dm" / "test.bsp"));
    }
  }

  // Folders so deep that the prompt and a stage's line are wider than the terminal: the echo
  // goes on in the next lines and is still known, on pipes and on the live terminal.
  void echoesWiderThanTheTerminalAreKnown_data() {
    QTest::addColumn<bool>("live");
    QTest::newRow("pipes") << false;
    QTest::newRow("live") << true;
  }
  void echoesWiderThanTheTerminalAreKnown() {
    QFETCH(bool, live);
    // As deep as the longest path the tools open lets it be, wherever the tree was cloned: the
    // folders' names fill what is left of it (a clone at a deep path leaves less, and its own
    // depth makes the lines as wide).
    const std::size_t base = LongDos(fs::path(QUARZEL_TEST_WORK_DIR)).size();
    const std::size_t room = quarzel::script::kMaxToolPath > base + 60
                                 ? quarzel::script::kMaxToolPath - base - 60
                                 : 10;
    const Folders folders(QStringLiteral("wide-") + (live ? QStringLiteral("live-") : QString()) +
                          QString(static_cast<int>(std::max<std::size_t>(room, 10)), QLatin1Char('w')));
    Window window(folders, false, false, QStringLiteral("test.map"), live);
    window.form.Command8_Click();
    QCOMPARE(window.services.messages, QStringList());
    QTRY_VERIFY_WITH_TIMEOUT(!window.form.BuildRunning(), 120000);
    QVERIFY2(Matches(R"(test\.map built in \d+ s \(BSP \d+ s, VIS \d+ s, LIGHT \d+ s\): test\.bsp written)",
                     window.form.StatusText()),
             qPrintable(window.form.StatusText() + "\n" + window.Output()));
    QVERIFY(quarzel::script::ScriptLines(window.form.CurrentBuildInputs(),
                                         {LongDos(folders.tools), LongDos(folders.game),
                                          LongDos(folders.maps)})[0]
                .size() > 400);
  }

  // Stop ends the build's processes, its waiting tool and the Pause alike, and leaves the
  // user's other Wine program of the prefix running.
  void stopEndsTheBuildAndNothingElse_data() {
    QTest::addColumn<bool>("pauseAfterBsp");
    QTest::addColumn<QString>("status");
    QTest::newRow("at the Pause after BSP") << true << "test.map: stopped after BSP";
    QTest::newRow("while VIS works") << false << "test.map: stopped during VIS";
  }
  void stopEndsTheBuildAndNothingElse() {
    QFETCH(bool, pauseAfterBsp);
    QFETCH(QString, status);
    const Folders folders(QString::fromLatin1(QTest::currentDataTag()).replace(' ', '-'));
    folders.Prints("vis", "line VIS works\nsleep 60\ncompile\n");

    // The user's own program, started before the build in the same prefix.
    const fs::path otherDir = folders.root / "other";
    fs::create_directories(otherDir);
    fs::copy_file(QUARZEL_TEST_PRINTER, otherDir / "Other.exe");
    WriteBytes(otherDir / "bsp.print", "sleep 300\n");
    QProcess other;
    QProcessEnvironment otherEnv = QProcessEnvironment::systemEnvironment();
    otherEnv.insert(QStringLiteral("QUARZEL_E2E_RUN"), QStringLiteral("other"));
    other.setProcessEnvironment(otherEnv);
    other.start(QStringLiteral("wine"), {QString::fromStdString(LongDos(otherDir / "Other.exe"))});
    QVERIFY(other.waitForStarted());
    QTRY_VERIFY_WITH_TIMEOUT(
        [] {
          for (const std::string& process : ProcessesWith("QUARZEL_E2E_RUN=other"))
            if (process.find("Other.exe") != std::string::npos) return true;
          return false;
        }(),
        120000);

    const std::string mark = "QUARZEL_E2E_RUN=build-" + std::string(QTest::currentDataTag());
    qputenv("QUARZEL_E2E_RUN", QByteArray::fromStdString(mark.substr(mark.find('=') + 1)));
    Window window(folders, false, pauseAfterBsp);
    window.form.Command8_Click();
    qunsetenv("QUARZEL_E2E_RUN");
    QCOMPARE(window.services.messages, QStringList());
    if (pauseAfterBsp)
      QTRY_VERIFY_WITH_TIMEOUT(window.form.Build().Waiting(), 120000);
    else
      QTRY_VERIFY_WITH_TIMEOUT(window.Output().contains(QStringLiteral("VIS works")), 120000);
    QVERIFY(!ProcessesWith(mark).empty());

    window.form.OutputPane()->StopBuild->click();
    QTRY_VERIFY_WITH_TIMEOUT(!window.form.BuildRunning(), 30000);
    QCOMPARE(window.form.StatusText(), status);
    const std::vector<std::string> left = ProcessesWith(mark);
    QVERIFY2(left.empty(), left.empty() ? "" : left.front().c_str());
    QCOMPARE(other.state(), QProcess::Running);
    const std::string log = ReadBytes(folders.maps / "build.log");
    QVERIFY2(log.find("Stopped by the user after ") != std::string::npos, log.c_str());
    other.kill();
    other.waitForFinished();
  }

  // A map named outside ASCII: the stages' echoes are known whatever the locale makes of them
  // (the C locale's Wine writes ASCII only), and the pane shows the name where it can.
  void aMapNamedOutsideAsciiIsFollowed_data() {
    QTest::addColumn<QByteArray>("locale");  // LANG, with LC_ALL and LC_CTYPE unset
    QTest::newRow("UTF-8") << QByteArray("C.UTF-8");
    QTest::newRow("C") << QByteArray("C");
  }
  void aMapNamedOutsideAsciiIsFollowed() {
    QFETCH(QByteArray, locale);
    const QByteArray lang = qgetenv("LANG"), all = qgetenv("LC_ALL"), ctype = qgetenv("LC_CTYPE");
    qputenv("LANG", locale);
    qunsetenv("LC_ALL");
    qunsetenv("LC_CTYPE");
    const Folders folders(QStringLiteral("ascii-") + QString::fromLatin1(QTest::currentDataTag()),
                          "\xC3\x9C" "bung.map");
    folders.Prints("bsp", "line compiling\ncompile\n");
    Window window(folders, false, false, QStringLiteral("\u00DCbung.map"));
    window.form.Command8_Click();
    QCOMPARE(window.services.messages, QStringList());
    QTRY_VERIFY_WITH_TIMEOUT(!window.form.BuildRunning(), 120000);
    const QString status = window.form.StatusText(), output = window.Output();
    qputenv("LANG", lang);
    if (!all.isNull()) qputenv("LC_ALL", all);
    if (!ctype.isNull()) qputenv("LC_CTYPE", ctype);
    QVERIFY2(Matches(R"(\x{DC}bung\.map built in \d+ s \(BSP \d+ s, VIS \d+ s, LIGHT \d+ s\): \x{DC}bung\.bsp written)",
                     status),
             qPrintable(status + "\n" + output));
    QVERIFY2(output.contains(QStringLiteral("\\\u00DCbung.map")), qPrintable(output));
  }

  // A script that Wine cannot start or run ends with what Wine or cmd said, not a count.
  void aScriptThatCannotRunEndsWithAMessage_data() {
    QTest::addColumn<bool>("missingScript");
    QTest::addColumn<bool>("brokenPrefix");
    QTest::newRow("script path missing") << true << false;
    QTest::newRow("prefix unusable") << false << true;
  }
  void aScriptThatCannotRunEndsWithAMessage() {
    QFETCH(bool, missingScript);
    QFETCH(bool, brokenPrefix);
    const Folders folders(QString::fromLatin1(QTest::currentDataTag()).replace(' ', '-'));
    if (brokenPrefix) {
      WriteBytes(folders.root / "prefix", "not a folder");
      qputenv("WINEPREFIX", QByteArray::fromStdString((folders.root / "prefix").string()));
    }
    Window window(folders, false, false);
    if (missingScript)
      window.services.alter = [&](quarzel::script::WrittenScript& script) {
        script.path = folders.maps / "gone.bat";
        script.commandPath = LongDos(script.path);
      };
    window.form.Command8_Click();
    QCOMPARE(window.services.messages, QStringList());
    QTRY_VERIFY_WITH_TIMEOUT(!window.form.BuildRunning(), 120000);
    QVERIFY2(Matches(R"(build\.bat ran no stage\. Wine or cmd said: .+)", window.form.StatusText()),
             qPrintable(window.form.StatusText() + "\n" + window.Output()));
  }

  // A script that prints nothing and starts no stage is said while it runs (after a shortened
  // time here), and can be stopped.
  void aSilentScriptIsReported() {
    const Folders folders(QStringLiteral("silent"));
    const fs::path silent = folders.root / "silent.bat";
    const fs::path quiet = folders.root / "quiet";
    fs::create_directories(quiet);
    fs::copy_file(QUARZEL_TEST_PRINTER, quiet / "Quiet.exe");
    WriteBytes(quiet / "bsp.print", "sleep 300\n");
    WriteBytes(silent, "@" + LongDos(quiet / "Quiet.exe") + "\r\n");
    Window window(folders, false, false);
    window.services.alter = [&](quarzel::script::WrittenScript& script) {
      script.path = silent;
      script.commandPath = LongDos(silent);
    };
    window.form.Build().SetNothingRanAfter(std::chrono::seconds(1));
    window.form.Command8_Click();
    QTRY_VERIFY_WITH_TIMEOUT(window.form.StatusText().startsWith(QStringLiteral("Nothing has run after")),
                             120000);
    QVERIFY2(window.form.StatusText().contains(QStringLiteral("nothing was printed")),
             qPrintable(window.form.StatusText()));
    window.form.OutputPane()->StopBuild->click();
    QTRY_VERIFY_WITH_TIMEOUT(!window.form.BuildRunning(), 30000);
    QCOMPARE(window.form.StatusText(), QStringLiteral("test.map: stopped before BSP"));
  }
};

QTEST_MAIN(TerminalBuildTest)
#include "tst_TerminalBuild.moc"
