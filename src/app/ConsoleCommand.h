#pragma once

// The platform half of the build's terminal, private to the app library.

#include "common/Message.h"
#include "console/TerminalProcess.h"
#include "script/Build.h"

namespace quarzel {

// How the script is run on the terminal: the interpreter and its arguments, its folder and
// environment (cmd.exe in a job on Windows; Wine's cmd in the runner's prefix elsewhere), or
// why it cannot be.
Result<console::TerminalCommand> TerminalCommandFor(const script::WrittenScript& script,
                                                    const script::ScriptRunner& runner);

}  // namespace quarzel
