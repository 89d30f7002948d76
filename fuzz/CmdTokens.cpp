/*
 * Models a script line's way to its program as plain text passes: percent signs and shell
 * operators first, then a split into arguments. ScriptLineArguments chains the passes, choosing
 * the splitter by the line's first word. The first pass leaves quotes in place because both
 * splitters need them to tell separators from text. A fault ends the chain early, so the arguments
 * count only while the fault is empty.
 */
#include "CmdTokens.h"

namespace quarzel::fuzz {

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

bool StartsWithWord(std::string_view line, std::string_view word) {
  if (line.size() < word.size()) return false;
  for (std::size_t i = 0; i < word.size(); ++i) {
    const char c = line[i];
    const char lower = c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    if (lower != word[i]) return false;
  }
  return line.size() == word.size() || IsBlank(line[word.size()]);
}

}  // namespace

SplitLine CmdLine(std::string_view line) {
  SplitLine result;
  // Percent expansion comes first and ignores quotes.
  std::string expanded;
  // Pairs are consumed left to right: "100%%" gives "100%", while "%%%" gives one "%" and then a
  // fault at byte 2.
  for (std::size_t i = 0; i < line.size(); ++i) {
    if (line[i] != '%') {
      expanded += line[i];
    } else if (i + 1 < line.size() && line[i + 1] == '%') {
      expanded += '%';
      ++i;
    } else {
      result.fault = "a single % at byte " + std::to_string(i) + " would be expanded";
      return result;
    }
  }
  // This pass reads the expanded text, so its byte positions can be lower than those in the
  // original line.
  bool quoted = false;
  for (std::size_t i = 0; i < expanded.size(); ++i) {
    const char c = expanded[i];
    if (c == '"') {
      quoted = !quoted;
    } else if (!quoted && (c == '&' || c == '|' || c == '<' || c == '>' || c == '^')) {
      result.fault = std::string("an unquoted ") + c + " at byte " + std::to_string(i);
      return result;
    }
  }
  result.arguments.push_back(std::move(expanded));
  return result;
}

// Even an empty line yields one empty argument, the program name.
std::vector<std::string> CrtArguments(std::string_view line) {
  std::vector<std::string> args;
  std::size_t i = 0;
  // argv[0]: no backslash rules.
  std::string first;
  if (i < line.size() && line[i] == '"') {
    ++i;
    while (i < line.size() && line[i] != '"') first += line[i++];
    if (i < line.size()) ++i;
  } else {
    while (i < line.size() && !IsBlank(line[i])) first += line[i++];
  }
  args.push_back(std::move(first));

  for (;;) {
    while (i < line.size() && IsBlank(line[i])) ++i;
    if (i >= line.size()) break;
    std::string arg;
    bool quoted = false;
    while (i < line.size() && (quoted || !IsBlank(line[i]))) {
      std::size_t backslashes = 0;
      while (i < line.size() && line[i] == '\\') ++backslashes, ++i;
      if (i < line.size() && line[i] == '"') {
        // Three backslashes and a quote give one backslash and a literal quote; two give one
        // backslash and toggle quoting.
        arg.append(backslashes / 2, '\\');
        if (backslashes % 2 == 1) {
          arg += '"';
        } else if (quoted && i + 1 < line.size() && line[i + 1] == '"') {
          arg += '"';  // "" inside quotes: one literal quote
          // Skips the pair's first quote, and the shared step below skips the second; quoting
          // stays on, so "a""b" in quotes reads as a"b.
          ++i;
        } else {
          quoted = !quoted;
        }
        ++i;
      } else {
        arg.append(backslashes, '\\');
        // An unquoted blank is left unread here so that the loop condition ends the argument.
        if (i < line.size() && (quoted || !IsBlank(line[i]))) arg += line[i++];
      }
    }
    args.push_back(std::move(arg));
  }
  return args;
}

SplitLine BuiltinArguments(std::string_view line) {
  SplitLine result;
  const bool copy = StartsWithWord(line, "copy");
  const auto separates = [](char c) { return IsBlank(c) || c == ',' || c == ';' || c == '='; };
  std::size_t i = 0;
  for (;;) {
    while (i < line.size() && separates(line[i])) ++i;
    if (i >= line.size()) break;
    std::string arg;
    bool quoted = false;
    for (; i < line.size() && (quoted || !separates(line[i])); ++i) {
      if (line[i] == '"') {
        quoted = !quoted;
      } else {
        if (copy && !quoted && line[i] == '+') {
          result.fault = "an unquoted + joins Copy sources, at byte " + std::to_string(i);
          return result;
        }
        arg += line[i];
      }
    }
    // An empty pair of quotes still counts as an argument, because a quote is no separator.
    result.arguments.push_back(std::move(arg));
  }
  return result;
}

SplitLine ScriptLineArguments(std::string_view line) {
  SplitLine cmd = CmdLine(line);
  if (!cmd.fault.empty()) return cmd;
  // Without a fault, CmdLine has stored exactly one element, so front() is valid.
  const std::string& text = cmd.arguments.front();
  if (StartsWithWord(text, "copy") || StartsWithWord(text, "cd") || StartsWithWord(text, "pause"))
    return BuiltinArguments(text);
  return {CrtArguments(text), {}};
}

}  // namespace quarzel::fuzz
