// The Windows program's build on its own terminal (under Wine: cmd.exe on pipes), from the
// click to the verdict: the real script, stand-in tools that print on purpose, the output in the
// pane, Stop ending the build's job and not another program, each stage judged.
#include <windows.h>
// After windows.h:
#include <tlhelp32.h>

#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "TempDir.h"
#include "app/BuildPane.h"
#include "app/BuildRun.h"
#include "app/Form1.h"
#include "app/Services.h"
#include "common/Text.h"
#include "common/WideText.h"
#include "options/Form2.h"
#include "RealServices.h"
#include "script/Build.h"

namespace fs = std::filesystem;

namespace {

using RealTerminal = quarzel::testing::RealServices;

// Binary mode keeps each \n as written instead of turning it into \r\n, and the stream closes on
// return, so a print file is complete before the build that reads it starts.
void Write(const fs::path& file, const std::string& bytes) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out << bytes;
}

std::string Read(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The running processes whose program lies below `folder`.
std::vector<std::wstring> ProcessesBelow(const fs::path& folder) {
  std::vector<std::wstring> found;
  // The system reports full image paths and the comparison below is textual, so the folder must be
  // in its absolute, resolved form too.
  const std::wstring prefix = fs::weakly_canonical(folder).wstring();
  HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
  if (snapshot == INVALID_HANDLE_VALUE) return found;
  PROCESSENTRY32W entry{};
  // Process32FirstW fails unless dwSize holds the structure's size.
  entry.dwSize = sizeof entry;
  for (BOOL more = Process32FirstW(snapshot, &entry); more; more = Process32NextW(snapshot, &entry)) {
    HANDLE process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, entry.th32ProcessID);
    if (!process) continue;
    wchar_t image[MAX_PATH * 2];
    // Goes in as the buffer's capacity in characters and comes back as the path's length without
    // the terminating null.
    DWORD size = MAX_PATH * 2;
    DWORD code = 0;
    // An ended process can still be opened while someone holds a handle to it, so only
    // STILL_ACTIVE ones count. With a prefix of 20 characters and an image path of 35, the first
    // 20 are compared, ignoring case; a path shorter than the prefix keeps its own length and so
    // is unequal.
    if (QueryFullProcessImageNameW(process, 0, image, &size) &&
        GetExitCodeProcess(process, &code) && code == STILL_ACTIVE &&
        CompareStringOrdinal(image, static_cast<int>(std::min<std::size_t>(size, prefix.size())),
                             prefix.c_str(), static_cast<int>(prefix.size()), TRUE) == CSTR_EQUAL)
      found.emplace_back(image, size);
    CloseHandle(process);
  }
  CloseHandle(snapshot);
  return found;
}

// The printing stand-in as both tools, test.map, and the window set to build it on the terminal.
struct Build {
  // Members are initialised in this order and destroyed in reverse: the folders need dir, and the
  // form goes before the services it was given.
  quarzel::test::TempDir dir{"windows-build"};
  fs::path tools = dir / "tools", game = dir / "game", maps = dir / "maps";
  RealTerminal services;
  std::unique_ptr<quarzel::Form1> form;

  Build() {
    for (const fs::path& folder : {tools, game, maps}) fs::create_directories(folder);
    for (const char* tool : {"Q3map.exe", "MOHlight.exe"})
      fs::copy_file(QUARZEL_TEST_PRINTER, tools / tool);
    Write(maps / "test.map", "map");
    form = std::make_unique<quarzel::Form1>(services);
    form->Text7->setText(QString::fromStdWString(tools.wstring()));
    form->Text5->setText(QString::fromStdWString(game.wstring()));
    form->Text4->setText(QString::fromStdWString(maps.wstring()));
    form->List1->addItem(QStringLiteral("test.map"));
    form->List1->setCurrentRow(0);
    form->Check5->setChecked(false);
    form->Check6->setChecked(false);
    form->OptionsDialog().CheckConsole->setChecked(false);
  }
  QString Output() const { return form->OutputPane()->BuildOutput->toPlainText(); }
};

}  // namespace

// Each test makes its own Build, puts the print files in place before Command8_Click starts the
// build, then waits with QTRY macros, which keep the event loop running and stop waiting as soon
// as the condition holds.
class WindowsBuildTest : public QObject {
  Q_OBJECT

 private slots:
  void eachStageIsJudged_data() {
    QTest::addColumn<QString>("light");  // LIGHT's print file; "" compiles
    // A regular expression for the whole status text, hence the escaped dots and brackets in the
    // rows; \d+ lets the times vary.
    QTest::addColumn<QString>("status");
    QTest::newRow("good build") << ""
                                << R"(test\.map built in \d+ s \(BSP \d+ s, VIS \d+ s, LIGHT \d+ s\): test\.bsp written)";
    QTest::newRow("LIGHT fails")
        << "line ERROR: no lights in the map\nexit 1\n"
        << R"(LIGHT failed: ERROR: no lights in the map \(test\.bsp has no light\)\.)";
  }
  void eachStageIsJudged() {
    QFETCH(QString, light);
    QFETCH(QString, status);
    Build build;
    Write(build.tools / "bsp.print", "line BSP says hello\ncompile\n");
    if (!light.isEmpty()) Write(build.tools / "light.print", light.toStdString());
    build.form->Command8_Click();
    // Checked before the wait, so a message shown at the click fails the test at once, not after
    // two minutes.
    QCOMPARE(build.services.messages, QStringList());
    QTRY_VERIFY_WITH_TIMEOUT(!build.form->BuildRunning(), 120000);
    const QString said = build.form->StatusText();
    QVERIFY2(QRegularExpression(QRegularExpression::anchoredPattern(status)).match(said).hasMatch(),
             qPrintable(said + "\n" + build.Output()));
    QVERIFY2(build.Output().contains(QStringLiteral("BSP says hello")), qPrintable(build.Output()));
    // The log must hold the tool's output and, at the start of a line, the same verdict as the
    // window, such as "Outcome: LIGHT failed: ..." for the second row.
    const std::string log = Read(build.maps / "build.log");
    QVERIFY2(log.find("BSP says hello") != std::string::npos &&
                 log.find("\nOutcome: " + said.toStdString()) != std::string::npos,
             log.c_str());
  }

  // A line that the tool flushed shows while it still works; Continue answers the Pause.
  void outputArrivesAndContinueAnswersThePause() {
    Build build;
    const fs::path go = build.dir / "go";
    // The flush brings the first line out while the tool waits for the file go. Without it the
    // line would come only at the tool's end, which itself needs go, and the wait for the first
    // line would time out.
    Write(build.tools / "bsp.print",
          "line BSP first line\nflush\nwait " + quarzel::PathToUtf8(go) +
              "\nline BSP second line\ncompile\n");
    build.form->Check1->setChecked(true);
    build.form->Command8_Click();
    QCOMPARE(build.services.messages, QStringList());
    QTRY_VERIFY_WITH_TIMEOUT(build.Output().contains(QStringLiteral("BSP first line")), 120000);
    QVERIFY(!build.Output().contains(QStringLiteral("second line")));
    Write(go, "go");
    QTRY_VERIFY_WITH_TIMEOUT(build.form->Build().Waiting(), 120000);
    QVERIFY(build.Output().contains(QStringLiteral("BSP second line")));
    build.form->OutputPane()->ContinueBuild->click();
    QTRY_VERIFY_WITH_TIMEOUT(!build.form->BuildRunning(), 120000);
    QVERIFY2(QRegularExpression(QRegularExpression::anchoredPattern(
                                    R"(test\.map built in \d+ s \(BSP \d+ s, VIS \d+ s, LIGHT \d+ s\): test\.bsp written)"))
                 .match(build.form->StatusText())
                 .hasMatch(),
             qPrintable(build.form->StatusText() + "\n" + build.Output()));
  }

  // Stop ends the script and the tool it waits for (its job), not another program.
  void stopEndsTheJobAndNothingElse() {
    Build build;
    const fs::path otherDir = build.dir / "other";
    fs::create_directories(otherDir);
    fs::copy_file(QUARZEL_TEST_PRINTER, otherDir / "Other.exe");
    // Must outlast the waits below, at most 120 + 120 + 30 = 270 seconds, or Other.exe could end
    // by itself and look stopped.
    Write(otherDir / "bsp.print", "sleep 300\n");
    std::wstring otherLine = L"\"" + (otherDir / "Other.exe").wstring() + L"\"";
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION other{};
    QVERIFY(CreateProcessW(nullptr, otherLine.data(), nullptr, nullptr, FALSE, CREATE_NO_WINDOW,
                           nullptr, nullptr, &startup, &other));
    CloseHandle(other.hThread);

    Write(build.tools / "vis.print", "line VIS works\nsleep 60\ncompile\n");
    build.form->Command8_Click();
    QCOMPARE(build.services.messages, QStringList());
    // Seeing a tool here gives the empty list after Stop its meaning.
    QTRY_VERIFY_WITH_TIMEOUT(!ProcessesBelow(build.tools).empty(), 120000);
    // VIS runs (BSP's output came with its end: a tool on pipes writes when it ends).
    QTRY_VERIFY_WITH_TIMEOUT(build.form->Build().Report().marks.size() >= 2, 120000);
    build.form->OutputPane()->StopBuild->click();
    // Shorter than the sleep 60 in vis.print, so a Stop that only let VIS finish would fail here.
    QTRY_VERIFY_WITH_TIMEOUT(!build.form->BuildRunning(), 30000);
    QCOMPARE(build.form->StatusText(), QStringLiteral("test.map: stopped during VIS"));
    QVERIFY(ProcessesBelow(build.tools).empty());
    // A timeout of 0 only asks: WAIT_TIMEOUT means the process still runs.
    QCOMPARE(WaitForSingleObject(other.hProcess, 0), static_cast<DWORD>(WAIT_TIMEOUT));
    TerminateProcess(other.hProcess, 1);
    // TerminateProcess returns before the process is gone; until then its program file in the
    // temporary folder stays in use.
    WaitForSingleObject(other.hProcess, 10000);
    CloseHandle(other.hProcess);
  }
};

QTEST_MAIN(WindowsBuildTest)
#include "tst_WindowsBuild.moc"
