#include "ConsoleCommand.h"

#include <optional>
#include <string>

#include "wine/WinePaths.h"
#include "wine/WineProgram.h"

namespace quarzel {

Result<console::TerminalCommand> TerminalCommandFor(const script::WrittenScript& script,
                                                    const script::ScriptRunner& runner) {
  console::TerminalCommand command;
  // Started in the script's folder with its name alone: cmd would expand a %NAME% or !NAME! of
  // the folder on its command line.
  const script::ScriptCall call = script::CallFor(script.path);
  command.workingDirectory = call.directory;
  // The interpreter by its full path: Wine looks for a bare "cmd" in the working directory first.
  command.argv = {runner.program.empty() ? std::string("wine") : runner.program,
                  wine::kInterpreter, "/c", call.command};
  for (const std::string& variable : wine::WineEnvironment(runner.prefix)) {
    const std::size_t equals = variable.find('=');
    if (equals != std::string::npos)
      command.environment.push_back({variable.substr(0, equals), variable.substr(equals + 1)});
  }
  // UTF-8 on the terminal where that keeps the code page build.bat was written in.
  if (const std::optional<std::string> locale = wine::TerminalLocale())
    command.environment.push_back({"LC_ALL", *locale});
  return command;
}

}  // namespace quarzel
