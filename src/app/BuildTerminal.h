#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "script/BuildOutcome.h"

namespace quarzel {

// build.bat running on a terminal Quarzel owns: its output as the terminal shows it, keys for
// it, its end, and a stop that ends it and every program it started.
class BuildTerminal {
 public:
  virtual ~BuildTerminal() = default;

  // Takes what the script wrote since the last call, never waiting; the first line that
  // changed, or nothing when nothing did.
  virtual std::optional<std::size_t> Pump() = 0;
  // The output so far: the lines that scrolled off, then the screen's, trailing blanks cut.
  virtual const std::vector<std::string>& Lines() const = 0;
  // The terminal's width: a longer line goes on in the next one.
  virtual std::size_t Columns() const = 0;
  // Keys for the script ("\r" answers a Pause); false once the terminal is gone.
  virtual bool Write(std::string_view keys) = 0;
  // How the script ended, or nothing while it runs. Never waits.
  virtual std::optional<script::ScriptEnd> Poll() = 0;
  // Ends the script and every program it started, and nothing else; waits until they are gone.
  virtual void Stop() = 0;
  // What to wait on for output (a descriptor on POSIX, an event HANDLE on Windows), or -1 when
  // there is none and the caller polls Pump.
  virtual std::intptr_t NativeHandle() const { return -1; }
};

}  // namespace quarzel
