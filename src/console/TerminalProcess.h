#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "common/Message.h"

namespace quarzel::console {

// One change of the program's environment: a value to set, or none to remove the variable.
struct EnvironmentChange {
  std::string name;
  std::optional<std::string> value;
};

// How a program is started on a terminal Quarzel owns.
struct TerminalCommand {
  // The program and its arguments, UTF-8. A program name without a directory is looked up on
  // PATH (Windows: as CreateProcess looks it up).
  std::vector<std::string> argv;
  // Applied to Quarzel's own environment, in this order.
  std::vector<EnvironmentChange> environment;
  // Empty: Quarzel's own working directory.
  std::filesystem::path workingDirectory;
  // The terminal's size, as a TerminalText of the same size interprets it.
  int rows = 50;
  int columns = 200;
  // Windows: the job object ends every process of the program when the last handle to it
  // closes, that is when Quarzel ends (or its TerminalProcess is destroyed). Off: they outlive it.
  bool endWithQuarzel = false;
  // Pipes instead of a terminal: standard input a pipe, standard output and error one pipe
  // (POSIX: no controlling terminal either). Under Wine a program's C runtime writes to a
  // console or terminal a character at a time, hundreds of times slower than to a pipe, where
  // it writes in blocks; what it has not flushed yet shows when it does.
  bool pipesOnly = false;
};

// What carries the program's output on Windows.
enum class TerminalKind {
  PseudoTerminal,  // POSIX pty
  PosixPipes,      // POSIX pipes
  PseudoConsole,   // Windows CreatePseudoConsole
  Pipes,           // Windows without a (working) pseudo console: stdin/stdout/stderr as pipes
};

// A program started on a terminal: its output read as it comes, keys written to it, its end
// seen, and it stopped with everything it started.
//
// Readiness: NativeHandle() is the pty master's descriptor on POSIX (readable when output
// arrived; for QSocketNotifier) and an event on Windows that is set when output arrived (for
// QWinEventNotifier; Read() resets it). A caller without those polls Read() and Poll() every
// 50 ms or so.
//
// Destroying the object stops nothing on purpose (the caller decides with Stop), never blocks
// and leaves no zombie behind. On POSIX, though, the terminal closes with it: the kernel hangs it
// up, which ends a program that does not ignore SIGHUP, as closing a terminal window does.
class TerminalProcess {
 public:
  virtual ~TerminalProcess() = default;

  // What the program wrote since the last call, at most kReadLimit bytes of it (call again for
  // the rest); "" when nothing (never blocks).
  static constexpr std::size_t kReadLimit = 65536;
  virtual std::string Read() = 0;
  // Keys for the program ("\r" answers a Pause). Written without blocking as far as the terminal
  // takes them; the rest is kept and written by the next Write, Read or Poll. False once the
  // terminal is gone.
  virtual bool Write(std::string_view bytes) = 0;
  // The program's exit code once it ended (not the end of its output); never blocks. A program
  // ended by a signal gives 128 + the signal's number, as a shell says.
  virtual std::optional<int> Poll() = 0;
  // Ends the program and every process it started, and nothing else: asks them to end, then
  // kills those left after `grace`. Blocks until they are gone (at most about grace + 5 s).
  virtual void Stop(std::chrono::milliseconds grace = std::chrono::milliseconds(1500)) = 0;
  // The processes the program started (not the program itself) run at a lower priority from
  // now on, those it starts later too until Normal. Called again now and then: a process
  // started since is lowered then.
  virtual void LowerStartedPrograms(bool lower) = 0;
  // The program's process id.
  virtual std::int64_t ProcessId() const = 0;
  // See above: the descriptor (POSIX) or HANDLE (Windows) to wait on for output.
  virtual std::intptr_t NativeHandle() const = 0;
  virtual TerminalKind Kind() const = 0;

  // Starts `command`; the message says why it could not be started and what to do.
  static Result<std::unique_ptr<TerminalProcess>> Start(const TerminalCommand& command);
};

}  // namespace quarzel::console
