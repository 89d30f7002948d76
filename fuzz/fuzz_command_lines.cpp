// Any map name and directory names, with option strings made of the dialog's switches: either
// the build is refused with a message, or every script line reaches its program as exactly the
// intended arguments, with no command separator, redirection or expansion outside quotes.

#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "CmdTokens.h"
#include "options/OptionStrings.h"
#include "script/BuildInputs.h"
#include "script/ScriptLines.h"

namespace {

using quarzel::script::BuildInputs;
using quarzel::script::CompileStage;
using quarzel::script::ShortDirs;

[[noreturn]] void Fail(const std::string& line, const std::string& why) {
  std::fprintf(stderr, "script line: [%s]\n%s\n", line.c_str(), why.c_str());
  std::abort();
}

std::string Shown(const std::vector<std::string>& args) {
  std::string text;
  for (const std::string& arg : args) text += "[" + arg + "] ";
  return text;
}

void AddSwitches(std::vector<std::string>& args, const std::string& options) {
  // The composed strings: a blank before every switch, switches without blanks.
  std::size_t pos = 0;
  while ((pos = options.find(' ', pos)) != std::string::npos) {
    const std::size_t end = options.find(' ', pos + 1);
    args.push_back(options.substr(pos + 1, end == std::string::npos ? end : end - pos - 1));
    pos = end;
  }
}

// What each line is meant to pass on, in script order. An empty argument after the program (a
// directory that could not be resolved) is written as nothing, so it is not expected.
std::vector<std::vector<std::string>> Intended(const BuildInputs& in, const ShortDirs& dirs) {
  using namespace quarzel::script;
  std::vector<std::vector<std::string>> lines;
  const auto stage = [&](const char* tool, const std::string& options, bool vis) {
    std::vector<std::string> args{dirs.tools + tool};
    AddSwitches(args, options);
    if (vis) args.emplace_back("-vis");
    args.insert(args.end(), {"-gamedir", dirs.game, dirs.mapSource + "\\" + in.mapItem});
    lines.push_back(args);
  };
  const auto pause = [&](quarzel::CheckValue check) {
    if (IsSet(check)) lines.push_back({"Pause"});
  };
  stage("\\Q3map.exe", in.bspOptions, false);
  pause(in.pauseAfterBsp);
  stage("\\Q3map.exe", in.visOptions, true);
  pause(in.pauseAfterVis);
  stage("\\MOHlight.exe", in.lightOptions, false);
  pause(in.pauseAfterLight);
  if (IsSet(in.copyBsp))
    lines.push_back({"Copy", dirs.mapSource + "\\" + CompiledMapName(in.mapItem),
                     dirs.game + std::string(DataFolder(in.expansion)) + "\\maps" +
                         std::string(MapsSubfolder(in.gameType))});
  pause(in.pauseAfterCompile);
  if (IsSet(in.launchGame)) {
    lines.push_back({"cd", "/d", dirs.game});
    lines.push_back({dirs.game + std::string(GameExecutable(in.expansion)), "+set", "developer",
                     "1", "+set", "quillowbranchet", "1", "+set", "cheats", "1", "+set",
                     "ui_console", "1", "+g_gametype", "0", "+devmap", LaunchMapName(in.mapItem)});
  }
  for (auto& args : lines) args.erase(std::remove(args.begin() + 1, args.end(), ""), args.end());
  return lines;
}

// Copy and cd hand their paths to Windows, which reads a run of backslashes after the first
// two characters as one separator (a doubled trailing one included); programs get the C
// runtime's exact text instead.
std::vector<std::string> AsWindowsReadsThem(std::vector<std::string> args) {
  for (std::string& arg : args) {
    std::string collapsed;
    for (std::size_t i = 0; i < arg.size(); ++i)
      if (!(i > 1 && arg[i] == '\\' && collapsed.back() == '\\')) collapsed += arg[i];
    arg = std::move(collapsed);
  }
  return args;
}

bool IsBuiltin(const std::vector<std::string>& intended) {
  return intended.front() == "Copy" || intended.front() == "cd" || intended.front() == "Pause";
}

template <std::size_t N>
std::string Compose(FuzzedDataProvider& data, const std::array<std::string_view, N>& captions) {
  std::string text;
  for (std::string_view caption : captions)
    if (data.ConsumeBool()) text += caption;
  return text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
  namespace options = quarzel::options;
  FuzzedDataProvider data(bytes, size);
  BuildInputs in;
  in.bspOptions = Compose(data, options::kBspSwitchCaptions);
  in.visOptions = Compose(data, options::kVisSwitchCaptions);
  in.lightOptions = Compose(data, options::kLightSwitchCaptions);
  in.pauseAfterBsp = quarzel::CheckValueFromNumber(data.ConsumeIntegralInRange(0, 2));
  in.pauseAfterVis = quarzel::CheckValueFromNumber(data.ConsumeIntegralInRange(0, 2));
  in.pauseAfterLight = quarzel::CheckValueFromNumber(data.ConsumeIntegralInRange(0, 2));
  in.pauseAfterCompile = quarzel::CheckValueFromNumber(data.ConsumeIntegralInRange(0, 2));
  in.copyBsp = quarzel::CheckValueFromNumber(data.ConsumeIntegralInRange(0, 2));
  in.launchGame = quarzel::CheckValueFromNumber(data.ConsumeIntegralInRange(0, 2));
  if (const int g = data.ConsumeIntegralInRange(0, 3); g < 3)
    in.gameType = static_cast<quarzel::script::GameType>(g);
  if (const int e = data.ConsumeIntegralInRange(0, 3); e < 3)
    in.expansion = static_cast<quarzel::script::Expansion>(e);
  // Whether each directory resolves; one that does not gives "" (see ShortPath).
  const bool toolsFound = data.ConsumeBool();
  const bool gameFound = data.ConsumeBool();
  const bool mapSourceFound = data.ConsumeBool();
  in.toolsDir = data.ConsumeRandomLengthString(300);
  in.gameDir = data.ConsumeRandomLengthString(300);
  in.mapSourceDir = data.ConsumeRandomLengthString(300);
  in.mapItem = data.ConsumeRemainingBytesAsString();

  if (!quarzel::script::CheckBuildInputs(in).ok()) return 0;  // refused, with a message

  // The short forms as the platform may give them: at worst the names themselves (a long DOS
  // form is what stays when Wine gives no short one), or nothing for a missing directory.
  const ShortDirs dirs{toolsFound ? in.toolsDir : "", gameFound ? in.gameDir : "",
                       mapSourceFound ? in.mapSourceDir : ""};

  const std::vector<std::string> lines = quarzel::script::ScriptLines(in, dirs);
  const auto intended = Intended(in, dirs);
  if (lines.size() != intended.size()) Fail("", "wrong number of lines");
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const quarzel::fuzz::SplitLine split = quarzel::fuzz::ScriptLineArguments(lines[i]);
    if (!split.fault.empty()) Fail(lines[i], split.fault);
    const bool same = IsBuiltin(intended[i])
                          ? AsWindowsReadsThem(split.arguments) == AsWindowsReadsThem(intended[i])
                          : split.arguments == intended[i];
    if (!same)
      Fail(lines[i], "arguments " + Shown(split.arguments) + "\nintended  " + Shown(intended[i]));
  }
  return 0;
}
