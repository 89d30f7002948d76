#pragma once

// How a line of build.bat reaches the program it starts: first as Windows' command interpreter
// reads a batch line, then as the program's C runtime splits its command line. Test code only:
// it models what the script lines must survive, so the fuzz targets can check them.

#include <string>
#include <string_view>
#include <vector>

namespace quarzel::fuzz {

// What one line gave.
struct SplitLine {
  std::vector<std::string> arguments;  // argv as the started program (or built-in) sees it
  std::string fault;                   // "" when cmd would run the line as one plain command
};

// cmd, for one batch line with delayed expansion off:
// - "%%" becomes "%"; any other "%" would be expanded (a variable or a script argument): fault;
// - '"' toggles quoting; outside quotes & | < > are a command separator or a redirection and ^
//   escapes the next character: fault.
// The result keeps the quotes for the next stage.
SplitLine CmdLine(std::string_view line);

// The C runtime's split of a command line (the rules of Microsoft's CRT): argv[0] runs to the
// next quote when it starts with one, otherwise to the first blank; after it, blanks and tabs
// outside quotes separate, 2n backslashes before a quote give n backslashes and toggle quoting,
// 2n+1 give n backslashes and a literal quote, other backslashes are literal.
std::vector<std::string> CrtArguments(std::string_view commandLine);

// The split of a built-in command's line (Copy, cd): separators are blanks, tabs, ',', ';' and
// '=' outside quotes; quotes are removed. An unquoted '+' joins Copy sources: fault.
SplitLine BuiltinArguments(std::string_view commandLine);

// The whole way of one script line: CmdLine, then the built-in split for "Copy", "cd" and
// "Pause", the C runtime's split for a program.
SplitLine ScriptLineArguments(std::string_view line);

}  // namespace quarzel::fuzz
