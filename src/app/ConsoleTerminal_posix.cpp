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

namespace {

// The Windows code page of the letters that go with a DOS code page.
unsigned AnsiCodePageOf(unsigned oem) {
  switch (oem) {
    case 852: return 1250;
    case 855:
    case 866: return 1251;
    case 737: return 1253;
    case 857: return 1254;
    case 862: return 1255;
    case 775: return 1257;
    case 874:
    case 1258: return oem;
    default: return 1252;
  }
}

// Byte 0x80 + i of `codePage` as a character; U+FFFD where it has none.
bool FillFrom(unsigned codePage, std::size_t from, std::size_t to, console::HighHalf& half) {
  const std::string name = "CP" + std::to_string(codePage);
  iconv_t cd = iconv_open("UTF-32LE", name.c_str());
  if (cd == reinterpret_cast<iconv_t>(-1)) return false;
  for (std::size_t i = from; i < to; ++i) {
    char byte = static_cast<char>(0x80 + i);
    unsigned char out[4] = {};
    char* in = &byte;
    char* to8 = reinterpret_cast<char*>(out);
    std::size_t inLeft = 1, outLeft = sizeof out;
    if (iconv(cd, &in, &inLeft, &to8, &outLeft) == static_cast<std::size_t>(-1)) {
      half[i] = U'\uFFFD';
      iconv(cd, nullptr, nullptr, nullptr, nullptr);
    } else {
      half[i] = static_cast<char32_t>(out[0] | (out[1] << 8) | (out[2] << 16) | (out[3] << 24));
    }
  }
  iconv_close(cd);
  return true;
}

}  // namespace

// Into a pipe Wine's cmd writes its echo in the Windows code page (an "Ü" of a path as 0xDC),
// and a tool's C runtime writes the bytes it has, the paths it was given in that code page too.
// Bytes 0x80 to 0x9F, though, are no letters there (but C1 controls in ISO 8859): a tool that
// writes them means its DOS code page's letters (ü, ä, é …).
std::optional<console::HighHalf> PipeHighHalf() {
  const unsigned oem = script::ScriptCodePage();
  console::HighHalf half{};
  if (!FillFrom(AnsiCodePageOf(oem), 0x20, 0x80, half)) return std::nullopt;
  if (!FillFrom(oem, 0, 0x20, half)) return std::nullopt;
  return half;
}

}  // namespace quarzel
