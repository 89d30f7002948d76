#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "ScopedEnv.h"
#include "TempDir.h"
#include "TerminalWaits.h"
#include "Unprivileged.h"
#include "Wait.h"
#include "Pump.h"
#include "console/TerminalProcess.h"
#include "console/TerminalText.h"

// POSIX leaves it to the program to declare this variable; SpawnSleep passes it on so that the
// child gets the same environment.
extern char** environ;

namespace {

using namespace quarzel::console;
using quarzel::test::TempDir;
using quarzel::test::WaitUntil;

// A failed start is recorded here, but EXPECT does not leave the test. The caller gets null and
// must check it before use.
std::unique_ptr<TerminalProcess> StartShell(const std::string& script,
                                            TerminalCommand command = {}) {
  // Only the arguments are replaced; folder, environment and size stay as the caller set them.
  command.argv = {"/bin/sh", "-c", script};
  auto started = TerminalProcess::Start(command);
  EXPECT_TRUE(started.ok()) << quarzel::TextOf(started);
  return started.ok() ? std::move(started).value() : nullptr;
}

// The program's output as the terminal shows it, read until `done` holds.
struct Screen {
  // A reference: the process must outlive the Screen. `text` gathers the output over several
  // waits, so a later wait also finds what arrived during an earlier one.
  TerminalProcess& process;
  TerminalText text;

  explicit Screen(TerminalProcess& p) : process(p) {}
  // The qualified name is needed, as the member of the same name hides the free function.
  bool WaitFor(const std::string& wanted) { return quarzel::console::WaitFor(process, text, wanted); }
  std::optional<int> WaitForEnd() { return quarzel::console::WaitForEnd(process, text); }
};

// The state letter of /proc/<pid>/stat, or 0 when there is no such process.
char ProcessState(pid_t pid) {
  // Read with plain calls: the process may be reaped between the open and the read, and then
  // the read fails (ESRCH), which a stream would turn into an exception.
  std::string text;
  const int fd = ::open(("/proc/" + std::to_string(pid) + "/stat").c_str(), O_RDONLY | O_CLOEXEC);
  if (fd >= 0) {
    // Enough even if the line is longer: the state is the third field, right after the process id
    // and the short program name.
    char buffer[512];
    const ssize_t got = ::read(fd, buffer, sizeof buffer);
    if (got > 0) text.assign(buffer, static_cast<std::size_t>(got));
    ::close(fd);
  }
  // The program name stands in brackets and may itself hold brackets or spaces, so the last ')' is
  // the one that ends it. In "12 (a) b) S 1" the state is two characters after it: S. If nothing
  // was read there is no bracket, and the result is 0.
  const std::size_t close = text.rfind(')');
  return close == std::string::npos || close + 2 >= text.size() ? 0 : text[close + 2];
}
// A zombie (Z) or dead process (X) still has its entry but no longer runs. A grandchild may stay a
// zombie until its new parent reaps it.
bool Running(pid_t pid) {
  const char state = ProcessState(pid);
  return state != 0 && state != 'Z' && state != 'X';
}

TEST(TerminalProcess, PartialLineArrivesWhileTheProgramWaitsAndAKeyAnswersIt) {
  auto process = StartShell("printf 'Press a key'; read answer; echo \"answered [$answer]\"");
  ASSERT_TRUE(process);
  EXPECT_EQ(process->Kind(), TerminalKind::PseudoTerminal);
  Screen screen(*process);
  // The prompt has no newline and the program blocks on its input: it arrived unflushed.
  ASSERT_TRUE(screen.WaitFor("Press a key")) << screen.text.Text();
  // No exit code yet: the prompt was read while the program was still running.
  EXPECT_FALSE(process->Poll().has_value());
  // The Enter key sends a carriage return, which the terminal turns into the newline that `read`
  // waits for.
  EXPECT_TRUE(process->Write("yes\r"));
  ASSERT_TRUE(screen.WaitFor("answered [yes]")) << screen.text.Text();
  EXPECT_EQ(screen.WaitForEnd(), 0);
}

TEST(TerminalProcess, OutputOfAProgramThatKeepsWorkingArrivesBeforeItEnds) {
  auto process = StartShell("printf a; sleep 3; printf b");
  ASSERT_TRUE(process);
  Screen screen(*process);
  ASSERT_TRUE(screen.WaitFor("a"));
  EXPECT_EQ(screen.WaitForEnd(), 0);
  // Neither printf ends its line, so the two pieces, read seconds apart, must join into one line.
  EXPECT_EQ(screen.text.Lines(), std::vector<std::string>{"ab"});
}

struct ExitCase {
  const char* name;
  const char* script;
  int code;

  friend void PrintTo(const ExitCase& c, std::ostream* os) { *os << c.name; }
};

class TerminalProcessExit : public testing::TestWithParam<ExitCase> {};

TEST_P(TerminalProcessExit, PollGivesTheExitCode) {
  auto process = StartShell(GetParam().script);
  ASSERT_TRUE(process);
  Screen screen(*process);
  EXPECT_EQ(screen.WaitForEnd(), GetParam().code);
  EXPECT_EQ(process->Poll(), GetParam().code);  // and keeps giving it
}

// A program ended by a signal has no exit code of its own. As in a shell it gets 128 plus the
// signal's number, for SIGKILL 128 + 9 = 137.
INSTANTIATE_TEST_SUITE_P(Ends, TerminalProcessExit,
                         testing::Values(ExitCase{"Success", "echo done", 0},
                                         ExitCase{"Failure", "echo failed; exit 1", 1},
                                         ExitCase{"Signal", "kill -KILL $$", 128 + SIGKILL}),
                         [](const testing::TestParamInfo<ExitCase>& info) {
                           return info.param.name;
                         });

// The program can end with output still unread in the terminal. WaitForEnd reads once more after
// the end, and all 2000 lines, 0 to 1999, must be there.
TEST(TerminalProcess, TheLastOutputOfAnEndedProgramIsNotLost) {
  auto process = StartShell("i=0; while [ $i -lt 2000 ]; do echo \"line $i\"; i=$((i+1)); done");
  ASSERT_TRUE(process);
  Screen screen(*process);
  ASSERT_EQ(screen.WaitForEnd(), 0);
  ASSERT_TRUE(screen.WaitFor("line 1999"));
  EXPECT_EQ(screen.text.LineCount(), 2000u);
}

TEST(TerminalProcess, EnvironmentFolderAndSizeAreTheCommands) {
  TempDir dir;
  setenv("QUARZEL_TEST_GONE", "still here", 1);
  // Quarzel's own values of what a build sets: the command's win.
  const quarzel::test::ScopedEnv prefix("WINEPREFIX", "/quarzel/own prefix");
  const quarzel::test::ScopedEnv locale("LC_ALL", "C");
  TerminalCommand command;
  command.environment = {{"QUARZEL_TEST_VALUE", "set"},
                         {"QUARZEL_TEST_GONE", std::nullopt},
                         {"WINEPREFIX", "/chosen/prefix"},
                         {"LC_ALL", "C.UTF-8"}};
  command.workingDirectory = dir.path();
  command.rows = 24;
  command.columns = 90;
  auto process = StartShell(
      "echo \"[$QUARZEL_TEST_VALUE][${QUARZEL_TEST_GONE-unset}][$(pwd -P)][$(stty size)]\"; "
      "echo \"[$WINEPREFIX][$LC_ALL]\"",
      command);
  unsetenv("QUARZEL_TEST_GONE");
  ASSERT_TRUE(process);
  Screen screen(*process);
  const std::string expected =
      "[set][unset][" + std::filesystem::canonical(dir.path()).string() + "][24 90]";
  EXPECT_TRUE(screen.WaitFor(expected)) << screen.text.Text();
  EXPECT_TRUE(screen.WaitFor("[/chosen/prefix][C.UTF-8]")) << screen.text.Text();
}

// A process of our own outside the program's session, as the user's other programs are.
pid_t SpawnSleep() {
  pid_t pid = 0;
  // posix_spawnp takes pointers to characters that are not const, so the arguments are arrays and
  // not literals.
  char sleepName[] = "sleep";
  char hundred[] = "100";
  char* argv[] = {sleepName, hundred, nullptr};
  EXPECT_EQ(posix_spawnp(&pid, "sleep", nullptr, nullptr, argv, environ), 0);
  return pid;
}

// A script must print "started ", the id of its background child and then " ready": the test takes
// the id from between them.
struct StopCase {
  const char* name;
  const char* script;
  bool endsFirst = false;  // the program ends before Stop, what it started does not

  friend void PrintTo(const StopCase& c, std::ostream* os) { *os << c.name; }
};

class TerminalProcessStop : public testing::TestWithParam<StopCase> {};

TEST_P(TerminalProcessStop, EndsTheSessionAndNothingElse) {
  const pid_t unrelated = SpawnSleep();
  ASSERT_GT(unrelated, 0);
  auto process = StartShell(GetParam().script);
  ASSERT_TRUE(process);
  Screen screen(*process);
  ASSERT_TRUE(screen.WaitFor("started ")) << screen.text.Text();
  // Output can arrive in pieces, such as "started 12" of the id 1234. Once " ready" is there, the
  // id before it is complete.
  ASSERT_TRUE(screen.WaitFor(" ready"));
  const std::string text = screen.text.Text();
  // 8 is the length of "started "; stoi then reads the digits and stops at the end of the line.
  const std::size_t at = text.find("started ") + 8;
  const pid_t grandchild = static_cast<pid_t>(std::stoi(text.substr(at)));
  const auto pid = static_cast<pid_t>(process->ProcessId());
  if (GetParam().endsFirst) {
    EXPECT_TRUE(screen.WaitForEnd().has_value());
  }
  // Must hold before the stop, or the check that the grandchild has ended would prove nothing.
  ASSERT_TRUE(Running(grandchild));

  // The time the programs get to end by themselves. The script that ignores SIGTERM outlasts it
  // and has to be killed.
  process->Stop(std::chrono::milliseconds(300));

  // A killed process ends when the system gets round to it: on a busy machine a moment later.
  EXPECT_TRUE(WaitUntil([&] { return process->Poll().has_value(); }));
  // Ours reaped (no zombie), the grandchild ended, the unrelated process untouched.
  EXPECT_EQ(waitpid(pid, nullptr, WNOHANG), -1);
  // ECHILD says that this id is no longer a child of ours, so its exit has been collected already.
  // The next check has to poll, since the grandchild is not ours to wait for.
  EXPECT_EQ(errno, ECHILD);
  EXPECT_TRUE(WaitUntil([&] { return !Running(grandchild); }));
  EXPECT_TRUE(Running(unrelated));
  // The unrelated process is our own child: it is killed and then reaped, so that nothing is left
  // behind for the next case.
  kill(unrelated, SIGKILL);
  waitpid(unrelated, nullptr, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Programs, TerminalProcessStop,
    testing::Values(StopCase{"Plain", "sleep 100 & echo \"started $!\"; echo ' ready'; wait"},
                    // Killed after the grace: the program and its child ignore SIGTERM.
                    StopCase{"IgnoresTerm",
                             "trap '' TERM; sleep 100 & echo \"started $!\"; echo ' ready'; "
                             "while :; do sleep 1; done"},
                    // The program ended already; what it left running in the session is still
                    // stopped. (The hang-up at its end would end a child that does not ignore it.)
                    StopCase{"LeftAChild",
                             "trap '' HUP; sleep 100 & echo \"started $!\"; echo ' ready'", true}),
    [](const testing::TestParamInfo<StopCase>& info) { return info.param.name; });

// What holds on a terminal and on pipes alike.
class TerminalProcessModes : public testing::TestWithParam<bool> {
 protected:
  std::unique_ptr<TerminalProcess> Start(const std::string& script) {
    TerminalCommand command;
    command.pipesOnly = GetParam();
    return StartShell(script, command);
  }
};

// Everything the program wrote until it ended, as it came (a terminal ends lines with "\r\n").
std::string OutputToEnd(TerminalProcess& process) {
  std::string out;
  EXPECT_TRUE(WaitUntil([&] {
    out += process.Read();
    return process.Poll().has_value();
  }));
  for (std::string more = process.Read(); !more.empty(); more = process.Read()) out += more;
  return out;
}

// The text between "<name>:" and ":<name>" with the terminal's "\r" taken out.
std::string Between(const std::string& out, const std::string& name) {
  const std::size_t from = out.find(name + ":");
  const std::size_t to = out.find(":" + name, from);
  if (from == std::string::npos || to == std::string::npos) return "(missing)";
  std::string part = out.substr(from + name.size() + 1, to - from - name.size() - 1);
  std::erase(part, '\r');
  return part;
}

// A launcher may leave Quarzel with ignored and blocked signals and descriptors open across
// exec; none of it reaches the program. Only the terminal is its controlling terminal.
TEST_P(TerminalProcessModes, TheProgramStartsCleanOnItsOwnTerminal) {
  struct sigaction ignore {}, oldInt{}, oldPipe{};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  sigaction(SIGINT, &ignore, &oldInt);
  sigaction(SIGPIPE, &ignore, &oldPipe);
  sigset_t usr1, oldMask;
  sigemptyset(&usr1);
  sigaddset(&usr1, SIGUSR1);
  pthread_sigmask(SIG_BLOCK, &usr1, &oldMask);
  const int inherited = ::open("/dev/null", O_RDONLY);  // without O_CLOEXEC on purpose
  ASSERT_GT(inherited, STDERR_FILENO);
  // Not read by a shell: sh clears its blocked signals itself.
  TerminalCommand status;
  status.argv = {"sed", "-n", "s/^Sig\\(Ign\\|Blk\\):[[:space:]]*/\\1 /p", "/proc/self/status"};
  status.pipesOnly = GetParam();
  auto signals = TerminalProcess::Start(status);
  auto process = Start(
      "echo fds:; ls -1 /proc/$$/fd; echo :fds; "
      "if (exec 3</dev/tty) 2>/dev/null; then echo tty:yes:tty; else echo tty:no:tty; fi");
  ::close(inherited);
  pthread_sigmask(SIG_SETMASK, &oldMask, nullptr);
  sigaction(SIGINT, &oldInt, nullptr);
  sigaction(SIGPIPE, &oldPipe, nullptr);
  ASSERT_TRUE(signals.ok()) << quarzel::TextOf(signals);
  ASSERT_TRUE(process);
  std::string states = OutputToEnd(*signals.value());
  std::erase(states, '\r');
  EXPECT_EQ(states, "Blk 0000000000000000\nIgn 0000000000000000\n");
  const std::string out = OutputToEnd(*process);
  EXPECT_EQ(Between(out, "fds"), "\n0\n1\n2\n") << out;
  EXPECT_EQ(Between(out, "tty"), GetParam() ? "no" : "yes") << out;
}

// A TERM trap runs and its output arrives, a stopped program is woken to run it, and Stop
// returns once the program is gone, not after the grace.
TEST_P(TerminalProcessModes, StopGivesATermTrapItsGrace) {
  for (const bool stoppedFirst : {false, true}) {
    SCOPED_TRACE(stoppedFirst ? "stopped first" : "running");
    auto process = Start("trap 'echo bye; exit 0' TERM; echo ready; while :; do sleep 1; done");
    ASSERT_TRUE(process);
    std::string out;
    ASSERT_TRUE(WaitUntil([&] {
      out += process->Read();
      return out.find("ready") != std::string::npos;
    })) << out;
    const auto pid = static_cast<pid_t>(process->ProcessId());
    if (stoppedFirst) {
      ::kill(pid, SIGSTOP);
      ASSERT_TRUE(WaitUntil([&] { return ProcessState(pid) == 'T'; }));
    }
    const auto grace = std::chrono::seconds(60);
    const auto before = std::chrono::steady_clock::now();
    process->Stop(grace);
    EXPECT_LT(std::chrono::steady_clock::now() - before, grace);
    out += OutputToEnd(*process);
    EXPECT_NE(out.find("bye"), std::string::npos) << out;
    EXPECT_EQ(process->Poll(), 0);
  }
}

TEST_P(TerminalProcessModes, StopAfterTheEndIsHarmlessAndReturnsAtOnce) {
  auto process = Start("exit 3");
  ASSERT_TRUE(process);
  OutputToEnd(*process);
  EXPECT_EQ(process->Poll(), 3);
  const auto grace = std::chrono::seconds(60);
  const auto before = std::chrono::steady_clock::now();
  process->Stop(grace);
  EXPECT_LT(std::chrono::steady_clock::now() - before, grace);
  EXPECT_EQ(process->Poll(), 3);
}

// A launcher that ignores SIGCHLD has the system reap Quarzel's children: their end is still seen.
TEST_P(TerminalProcessModes, TheEndIsSeenWithSigchldIgnored) {
  struct sigaction ignore {}, old{};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  sigaction(SIGCHLD, &ignore, &old);
  auto process = Start("exit 3");
  const bool ended = process && WaitUntil([&] {
    process->Read();
    return process->Poll().has_value();
  });
  process.reset();
  sigaction(SIGCHLD, &old, nullptr);
  EXPECT_TRUE(ended);
}

INSTANTIATE_TEST_SUITE_P(Both, TerminalProcessModes, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& info) {
                           return info.param ? "Pipes" : "Terminal";
                         });

// A folder named like the program on the PATH before it is passed over.
TEST(TerminalProcess, AFolderOnThePathIsNoProgram) {
  TempDir dir;
  std::filesystem::create_directories(dir / "first" / "quarzel-tool");
  std::filesystem::create_directories(dir / "second");
  const auto tool = dir / "second" / "quarzel-tool";
  std::ofstream(tool) << "#!/bin/sh\necho \"the real $(basename \"$0\")\"\n";
  std::filesystem::permissions(tool, std::filesystem::perms::owner_all);
  TerminalCommand command;
  command.argv = {"quarzel-tool"};
  command.environment = {
      {"PATH", (dir / "first").string() + ":" + (dir / "second").string() + ":/usr/bin:/bin"}};
  auto started = TerminalProcess::Start(command);
  ASSERT_TRUE(started.ok()) << quarzel::TextOf(started);
  Screen screen(*started.value());
  EXPECT_TRUE(screen.WaitFor("the real quarzel-tool")) << screen.text.Text();
}

TEST(TerminalProcess, DestroyedWhileRunningLeavesNoZombie) {
  auto process = StartShell("sleep 1");
  ASSERT_TRUE(process);
  const auto pid = static_cast<pid_t>(process->ProcessId());
  process.reset();
  // Waits for the /proc entry itself to go. Running() would not do here, as it is already false
  // for a zombie.
  EXPECT_TRUE(WaitUntil([pid] { return ProcessState(pid) == 0; }));
}

TEST(TerminalProcess, NativeHandleIsReadableWhenOutputArrives) {
  // `read` keeps the program alive, so the handle becomes readable through the output and not
  // through the program's end.
  auto process = StartShell("echo x; read wait");
  ASSERT_TRUE(process);
  const int fd = static_cast<int>(process->NativeHandle());
  ASSERT_GE(fd, 0);
  fd_set read;
  FD_ZERO(&read);
  FD_SET(fd, &read);
  timeval timeout{60, 0};
  // select wants the highest descriptor plus one, and returns how many are ready: 1 here, or 0
  // after 60 s without output.
  EXPECT_EQ(select(fd + 1, &read, nullptr, nullptr, &timeout), 1);
  process->Stop();
}

enum class Folder { Own, Missing, Locked };

struct StartFailure {
  const char* name;
  std::vector<std::string> argv;
  Folder folder;
  const char* key;
  const char* said;

  friend void PrintTo(const StartFailure& c, std::ostream* os) { *os << c.name; }
};

class TerminalProcessStartFailure : public testing::TestWithParam<StartFailure> {};

TEST_P(TerminalProcessStartFailure, SaysWhy) {
  if (GetParam().folder == Folder::Locked && quarzel::test::RunsAsRoot()) {
    // Root enters every folder: the same row as nobody.
    const quarzel::test::UnprivilegedRun run = quarzel::test::RunThisTestAsNobody(
        {std::string("--gtest_filter=Cases/TerminalProcessStartFailure.SaysWhy/") +
         GetParam().name});
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NE(run.output.find("[  PASSED  ] 1 test"), std::string::npos) << run.output;
    return;
  }
  TempDir dir;
  const auto plainFile = dir.path() / "not-a-program";
  std::ofstream(plainFile) << "data\n";
  TerminalCommand command;
  command.argv = GetParam().argv;
  for (std::string& arg : command.argv)
    if (arg == "@plain") arg = plainFile.string();
  if (GetParam().folder == Folder::Missing) command.workingDirectory = dir.path() / "gone";
  if (GetParam().folder == Folder::Locked) {
    command.workingDirectory = dir.path() / "locked";
    std::filesystem::create_directory(command.workingDirectory);
    std::filesystem::permissions(command.workingDirectory, std::filesystem::perms::none);
  }
  const auto started = TerminalProcess::Start(command);
  if (GetParam().folder == Folder::Locked)
    std::filesystem::permissions(command.workingDirectory, std::filesystem::perms::owner_all);
  ASSERT_FALSE(started.ok());
  EXPECT_EQ(started.error().key, GetParam().key);
  EXPECT_NE(quarzel::TextOf(started).find(GetParam().said), std::string::npos)
      << quarzel::TextOf(started);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TerminalProcessStartFailure,
    testing::Values(
        StartFailure{"NoProgram", {}, Folder::Own, "terminalNoProgram", "No program"},
        StartFailure{"NotOnPath",
                     {"quarzel-no-such-program"},
                     Folder::Own,
                     "terminalProgramMissing",
                     "\"quarzel-no-such-program\" was not found on the PATH"},
        StartFailure{"MissingFile",
                     {"/nonexistent/quarzel"},
                     Folder::Own,
                     "terminalNotStarted",
                     "No such file or directory"},
        StartFailure{
            "NotExecutable", {"@plain"}, Folder::Own, "terminalNotStarted", "Permission denied"},
        StartFailure{"MissingFolder",
                     {"/bin/sh", "-c", "true"},
                     Folder::Missing,
                     "terminalNoFolder",
                     "gone\" was not found"},
        // There, but not to be entered: refused, not started in Quarzel's own folder.
        StartFailure{"LockedFolder",
                     {"/bin/sh", "-c", "true"},
                     Folder::Locked,
                     "terminalFolderNotEntered",
                     "Permission denied"}),
    [](const testing::TestParamInfo<StartFailure>& info) { return info.param.name; });

}  // namespace
