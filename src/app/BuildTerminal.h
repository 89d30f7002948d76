#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "console/OutputLines.h"
#include "script/BuildOutcome.h"

namespace quarzel {

// build.bat running with its output read by Quarzel (pipes, or a terminal for live output):
// its output as lines, keys for it, its end, and a stop that ends it and every program it
// started.
class BuildTerminal {
 public:
  virtual ~BuildTerminal() = default;

  // Reads once, never waiting, a bounded piece of what the script wrote into Output(); true
  // when something arrived. A caller reads again on the next turn of its event loop.
  virtual bool Pump() = 0;
  // The output so far: the one store of it, handed out by reference.
  virtual const console::OutputLines& Output() const = 0;
  // Keys for the script ("\r\n" answers a Pause); false once it is gone.
  virtual bool Write(std::string_view keys) = 0;
  // How the script ended, or nothing while it runs. Never waits.
  virtual std::optional<script::ScriptEnd> Poll() = 0;
  // Ends the script and every program it started, and nothing else; waits until they are gone.
  virtual void Stop() = 0;
  // Once it ended and was read to its end: what is still open becomes finished lines.
  virtual void Close() = 0;
  // Lowers the priority of the programs the script started (not of cmd, so the game it starts
  // later runs normally); called again now and then for those started since.
  virtual void LowerStartedPrograms(bool lower) { static_cast<void>(lower); }
  // What to wait on for output (a descriptor on POSIX, an event HANDLE on Windows), or -1 when
  // there is none and the caller polls Pump.
  virtual std::intptr_t NativeHandle() const { return -1; }
};

}  // namespace quarzel
