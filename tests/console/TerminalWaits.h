#pragma once

// Waiting on a program on a terminal, for the terminal tests: its output read into `text` all
// the while.

#include <optional>
#include <string>

#include "Wait.h"
#include "Pump.h"
#include "console/TerminalProcess.h"
#include "console/TerminalText.h"

namespace quarzel::console {

// Until the text shows `wanted`; false when it never did.
inline bool WaitFor(TerminalProcess& process, TerminalText& text, const std::string& wanted) {
  return test::WaitUntil([&] {
    Pump(process, text);
    return text.Text().find(wanted) != std::string::npos;
  });
}

// Until the program ended, then what is left read too; its exit code, none when it never ended.
inline std::optional<int> WaitForEnd(TerminalProcess& process, TerminalText& text) {
  test::WaitUntil([&] {
    Pump(process, text);
    return process.Poll().has_value();
  });
  Pump(process, text);
  return process.Poll();
}

}  // namespace quarzel::console
