#include "ConsoleCommand.h"

#include <optional>

namespace quarzel {

Result<console::TerminalCommand> TerminalCommandFor(const script::WrittenScript& script,
                                                    const script::ScriptRunner& runner) {
  static_cast<void>(runner);
  console::TerminalCommand command;
  // Started in the script's folder with its name alone: cmd would expand a %NAME% or !NAME! of
  // the folder on its command line.
  const script::ScriptCall call = script::CallFor(script.path);
  command.workingDirectory = call.directory;
  command.argv = {"cmd.exe", "/c", call.command};
  if (script::IsNetworkFolder(call.directory)) {
    if (const std::optional<Message> refused = script::NetworkFolderRefusal(script.path))
      return *refused;
    command.workingDirectory.clear();
    command.argv.back() = script.commandPath;
  }
  // A build ends with Quarzel, as a terminal's programs end with the terminal.
  command.endWithQuarzel = true;
  return command;
}

std::optional<console::HighHalf> PipeHighHalf() { return std::nullopt; }

}  // namespace quarzel
