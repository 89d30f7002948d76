#pragma once

#include <string>

#include "console/TerminalProcess.h"
#include "console/TerminalText.h"

namespace quarzel::console {

// For the tests of the terminal: moves what the program wrote into the text, and the terminal's
// answers to its queries back to the program (a build answers nothing: console/LiveLines.h).
// True when output arrived.
inline bool Pump(TerminalProcess& process, TerminalText& text) {
  const std::string bytes = process.Read();
  if (bytes.empty()) return false;
  text.Feed(bytes);
  const std::string answer = text.TakeAnswer();
  if (!answer.empty()) process.Write(answer);
  return true;
}

}  // namespace quarzel::console
