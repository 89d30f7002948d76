#include "ConsoleCommand.h"

#include <iconv.h>

#include <optional>
#include <string>

#include "wine/WinePaths.h"
#include "script/Platform.h"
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

std::optional<console::HighHalf> PipeHighHalf() {
  const std::string from = "CP" + std::to_string(script::ScriptCodePage());
  iconv_t cd = iconv_open("UTF-32LE", from.c_str());
  if (cd == reinterpret_cast<iconv_t>(-1)) return std::nullopt;
  console::HighHalf half{};
  for (std::size_t i = 0; i < half.size(); ++i) {
    char byte = static_cast<char>(0x80 + i);
    unsigned char out[4] = {};
    char* in = &byte;
    char* to = reinterpret_cast<char*>(out);
    std::size_t inLeft = 1, outLeft = sizeof out;
    half[i] = iconv(cd, &in, &inLeft, &to, &outLeft) == static_cast<std::size_t>(-1)
                  ? U'\uFFFD'
                  : static_cast<char32_t>(out[0] | (out[1] << 8) | (out[2] << 16) | (out[3] << 24));
  }
  iconv_close(cd);
  return half;
}

}  // namespace quarzel
