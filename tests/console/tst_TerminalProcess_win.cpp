// The Windows terminal: cmd.exe on a pseudo console or, where that passes nothing on (Wine),
// on pipes; its job ended by Stop. Run under Wine in the cross build.
#include <windows.h>
// After windows.h:
#include <tlhelp32.h>

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>

#include "TempDir.h"
#include "TerminalWaits.h"
#include "Wait.h"
#include "common/Text.h"
#include "Pump.h"
#include "console/TerminalProcess.h"
#include "console/PseudoConsole_win.h"
#include "console/TerminalText.h"

namespace {

using namespace quarzel::console;
using quarzel::test::TempDir;
using quarzel::test::WaitUntil;

// Wine's ntdll.dll exports wine_get_version and that of Windows does not, so finding the export
// tells the two apart at run time; the same test binary runs on both.
bool UnderWine() {
  HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
  return ntdll && GetProcAddress(ntdll, "wine_get_version") != nullptr;
}

class WinTerminal : public testing::Test {
 protected:
  // cmd.exe /d /c <script> with the script's lines written in the test's folder.
  std::unique_ptr<TerminalProcess> StartScript(const std::vector<std::string>& lines,
                                               TerminalCommand command = {}) {
    // The counter gives each call its own file, script1.bat, then script2.bat: cmd.exe reads a
    // batch file while running it, so a second script under the same name would change one still
    // running.
    const auto script = m_dir.path() / ("script" + std::to_string(++m_scripts) + ".bat");
    // Binary, so that the "\r\n" below lands as written; text mode would turn it into "\r\r\n".
    std::ofstream out(script, std::ios::binary);
    for (const std::string& line : lines) out << line << "\r\n";
    // Closed before the start: the lines must be on disk when cmd.exe opens the script.
    out.close();
    // Program and folder replace whatever the caller's command held; its other settings, such as
    // environment and pipesOnly, go through to Start.
    command.argv = {"cmd.exe", "/d", "/c", quarzel::PathToUtf8(script)};
    command.workingDirectory = m_dir.path();
    auto started = TerminalProcess::Start(command);
    EXPECT_TRUE(started.ok()) << quarzel::TextOf(started);
    return started.ok() ? std::move(started).value() : nullptr;
  }

  // A program that waits minutes without reading its input (the stand-in tool).
  std::string Waiter() const {
    // Both paths are quoted, as a blank in either would split the command line. No test creates
    // the file "never", so the wait is not cut short.
    return "\"" + std::string(QUARZEL_TEST_RECORDER) + "\" --wait-for \"" +
           quarzel::PathToUtf8(m_dir.path() / "never") + "\"";
  }

  TempDir m_dir{"console-win"};
  int m_scripts = 0;
};

// Under Wine the pseudo console takes the program but none of its output comes through: the
// probe says so, and Start takes the pipes.
TEST_F(WinTerminal, PipesWhereThePseudoConsoleGivesNothing) {
  // The probe's answer is fixed under Wine alone; elsewhere either answer passes, and Kind below
  // has to agree with it.
  if (UnderWine()) {
    EXPECT_FALSE(PseudoConsoleWorks());
  }
  auto process = StartScript({"@echo off", "echo hello there"});
  ASSERT_TRUE(process);
  const TerminalKind expected =
      PseudoConsoleWorks() && !UnderWine() ? TerminalKind::PseudoConsole : TerminalKind::Pipes;
  EXPECT_EQ(process->Kind(), expected);
  TerminalText text;
  ASSERT_TRUE(WaitFor(*process, text, "hello there")) << text.Text();
  EXPECT_EQ(WaitForEnd(*process, text), 0);
}

TEST_F(WinTerminal, PipesOnlyAsAsked) {
  TerminalCommand command;
  command.pipesOnly = true;
  auto process = StartScript({"@echo off", "echo piped"}, command);
  ASSERT_TRUE(process);
  EXPECT_EQ(process->Kind(), TerminalKind::Pipes);
  TerminalText text;
  EXPECT_TRUE(WaitFor(*process, text, "piped")) << text.Text();
}

TEST_F(WinTerminal, PauseIsAnsweredAndTheExitCodeComes) {
  // The 3 of "exit /b 3" ends the batch file and, through /c, becomes the exit code of cmd.exe
  // that Poll gives.
  auto process = StartScript({"@echo off", "echo first", "pause", "echo second", "exit /b 3"});
  ASSERT_TRUE(process);
  TerminalText text;
  ASSERT_TRUE(WaitFor(*process, text, "first")) << text.Text();
  ASSERT_TRUE(WaitFor(*process, text, "Press any key")) << text.Text();
  // No race here: with its prompt shown, pause blocks until a key comes, so the program cannot
  // have ended yet.
  EXPECT_FALSE(process->Poll().has_value());
  EXPECT_TRUE(process->Write("\r"));
  ASSERT_TRUE(WaitFor(*process, text, "second")) << text.Text();
  EXPECT_EQ(WaitForEnd(*process, text), 3);
}

// A program that writes "\n" alone (here the bytes of a file) still starts each line at its
// beginning, as on a terminal.
TEST_F(WinTerminal, LinesEndedByLineFeedAlone) {
  // The unnamed stream is closed at the end of this statement, so the file is complete before the
  // script reads it. Binary keeps the bare "\n".
  std::ofstream(m_dir.path() / "lf.txt", std::ios::binary) << "first\nsecond\n";
  // The "@" stops cmd.exe from echoing the command, which would add a line to the exact comparison
  // below. The relative name works because StartScript makes m_dir the working folder.
  auto process = StartScript({"@type lf.txt"});
  ASSERT_TRUE(process);
  TerminalText text;
  ASSERT_EQ(WaitForEnd(*process, text), 0);
  Pump(*process, text);
  // If "\n" moved down without going back to the first column, "second" would stand after five
  // blanks, below the end of "first".
  EXPECT_EQ(text.Lines(), (std::vector<std::string>{"first", "second"}));
}

TEST_F(WinTerminal, EnvironmentChangesReachTheProgram) {
  TerminalCommand command;
  command.environment = {{"QUARZEL_TEST_VALUE", "from the test"}};
  // In a batch file an unset variable expands to nothing, so a lost change would print "[]".
  auto process = StartScript({"@echo off", "echo [%QUARZEL_TEST_VALUE%]"}, command);
  ASSERT_TRUE(process);
  TerminalText text;
  EXPECT_TRUE(WaitFor(*process, text, "[from the test]")) << text.Text();
}

// Direct children only, by the parent ID in a snapshot of the system's processes. A failed
// snapshot gives an empty list, the same as no children, so a caller that polls just tries again.
std::vector<DWORD> ChildrenOf(DWORD parent) {
  std::vector<DWORD> children;
  HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
  if (snapshot == INVALID_HANDLE_VALUE) return children;
  PROCESSENTRY32W entry{};
  // Process32FirstW fails unless the size is set beforehand.
  entry.dwSize = sizeof entry;
  for (BOOL more = Process32FirstW(snapshot, &entry); more; more = Process32NextW(snapshot, &entry))
    if (entry.th32ParentProcessID == parent) children.push_back(entry.th32ProcessID);
  CloseHandle(snapshot);
  return children;
}

// With the default of 0 it looks without waiting. A timeout and a failed wait both give false; the
// handle needs the SYNCHRONIZE right.
bool Ended(HANDLE process, DWORD waitMs = 0) {
  return WaitForSingleObject(process, waitMs) == WAIT_OBJECT_0;
}

TEST_F(WinTerminal, StopEndsTheJobAndNothingElse) {
  auto other = StartScript({"@echo off", "echo other waits", Waiter()});
  ASSERT_TRUE(other);
  TerminalText otherText;
  ASSERT_TRUE(WaitFor(*other, otherText, "other waits"));

  auto build = StartScript({"@echo off", "echo build runs", Waiter()});
  ASSERT_TRUE(build);
  TerminalText text;
  ASSERT_TRUE(WaitFor(*build, text, "build runs"));
  std::vector<DWORD> children;
  // The script echoes before it starts the waiter, so seeing "build runs" does not mean that the
  // child exists yet.
  ASSERT_TRUE(WaitUntil([&] {
    children = ChildrenOf(static_cast<DWORD>(build->ProcessId()));
    return !children.empty();
  }));
  // Opened before Stop: the handle keeps the process object alive after its end, so the check
  // below cannot hit another process that was given the same ID.
  HANDLE child = OpenProcess(SYNCHRONIZE, FALSE, children.front());
  ASSERT_NE(child, nullptr);
  // Without this, a child that had ended by itself would pass for one that Stop ended.
  EXPECT_FALSE(Ended(child));

  build->Stop();
  // Polled once, without a wait: the end has to be visible as soon as Stop returns.
  EXPECT_TRUE(build->Poll().has_value());
  EXPECT_TRUE(Ended(child, 60000));  // the job's grandchild too
  CloseHandle(child);
  // The other script runs the same waiter in a job of its own, so ending processes by program name
  // would show here.
  EXPECT_FALSE(other->Poll().has_value());
  other->Stop();
  EXPECT_TRUE(other->Poll().has_value());
}

TEST_F(WinTerminal, EndWithQuarzelEndsTheProgramWithTheObject) {
  TerminalCommand command;
  command.endWithQuarzel = true;
  auto process = StartScript({"@echo off", "echo waits", Waiter()}, command);
  ASSERT_TRUE(process);
  TerminalText text;
  ASSERT_TRUE(WaitFor(*process, text, "waits"));
  // A handle of the test's own, taken while the object can still give the ID; after the reset
  // there is no Poll to ask.
  HANDLE handle = OpenProcess(SYNCHRONIZE, FALSE, static_cast<DWORD>(process->ProcessId()));
  ASSERT_NE(handle, nullptr);
  process.reset();
  EXPECT_TRUE(Ended(handle, 60000));
  CloseHandle(handle);
}

struct StartFailure {
  const char* name;
  std::vector<std::string> argv;
  bool missingFolder;
  // The error's key, compared exactly; the readable text is checked apart from it.
  const char* key;

  friend void PrintTo(const StartFailure& c, std::ostream* os) { *os << c.name; }
};

class WinTerminalStartFailure : public testing::TestWithParam<StartFailure> {};

TEST_P(WinTerminalStartFailure, SaysWhy) {
  TempDir dir("console-win");
  TerminalCommand command;
  command.argv = GetParam().argv;
  // "gone" is never created, so the folder is missing although its parent exists.
  if (GetParam().missingFolder) command.workingDirectory = dir.path() / "gone";
  const auto started = TerminalProcess::Start(command);
  ASSERT_FALSE(started.ok());
  EXPECT_EQ(started.error().key, GetParam().key) << quarzel::TextOf(started);
  // The NoProgram row has no arguments, and front() of an empty vector is undefined. In the other
  // rows the text must name the program, for MissingFolder too: "cmd.exe".
  if (!command.argv.empty()) {
    EXPECT_NE(quarzel::TextOf(started).find(command.argv.front()), std::string::npos);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, WinTerminalStartFailure,
    testing::Values(
        StartFailure{"NoProgram", {}, false, "terminalNoProgram"},
        StartFailure{"Missing", {"quarzel-no-such-program.exe"}, false, "terminalProgramMissing"},
        StartFailure{"MissingFolder", {"cmd.exe", "/c", "exit"}, true, "terminalNoFolder"}),
    [](const testing::TestParamInfo<StartFailure>& info) { return info.param.name; });

}  // namespace
