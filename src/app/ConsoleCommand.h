#pragma once

// The platform half of the build's terminal, private to the app library.

#include "common/Message.h"
#include "console/OutputLines.h"
#include "console/TerminalProcess.h"

#include <optional>
#include "script/Build.h"

namespace quarzel {

// How the script is run on the terminal: the interpreter and its arguments, its folder and
// environment (cmd.exe in a job on Windows; Wine's cmd in the runner's prefix elsewhere), or
// why it cannot be.
Result<console::TerminalCommand> TerminalCommandFor(const script::WrittenScript& script,
                                                    const script::ScriptRunner& runner);

// The characters of the code page the tools write to a pipe in, for the bytes of it that are
// no UTF-8 (POSIX: the DOS code page of Wine's locale); none where the pipe's bytes come as
// UTF-8 already (Windows converts them).
std::optional<console::HighHalf> PipeHighHalf();

}  // namespace quarzel
