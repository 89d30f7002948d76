/*
 * Checks the build inputs, turns them into the lines of build.bat and puts that file into the map
 * source directory. The work is done in WriteScript with a ScriptPlatform, which supplies the
 * short paths and the encoding; the other overloads choose a platform or reduce the result to the
 * path. Checks and encoding come before any file is touched, and the new text replaces the old
 * script only at the end. The remaining functions settle how a written script is called, which
 * differs for network folders.
 */
#include "common/Text.h"
#include "common/TextCase.h"
#include "script/Build.h"
#include "script/ScriptFile.h"
#include "script/ScriptLines.h"
#include "script/WindowsNames.h"

#include <system_error>

namespace quarzel::script {

namespace {

bool DirectoryExists(std::string_view directory) {
  // Taken so that nothing is thrown; a directory that cannot be examined counts as missing.
  std::error_code ignored;
  return std::filesystem::is_directory(PathFromUtf8(directory), ignored);
}

}  // namespace

Status CheckScriptInputs(const BuildInputs& inputs) {
  // The list is built before the loop starts, so all three checks run even if the first fails, and
  // each must cope with inputs another one refuses. The order decides whose message is returned.
  for (Status check :
       {CheckBuildInputs(inputs), CheckWindowsNames(inputs), CheckOwnCommandLines(inputs)})
    if (!check.ok()) return check;
  return {};
}

// The order is a contract: WriteScript reads the answers as tools, game and map source.
std::vector<std::string> ScriptDirectories(const BuildInputs& inputs) {
  return {inputs.toolsDir, inputs.gameDir, inputs.mapSourceDir};
}

Result<WrittenScript> WriteScript(const BuildInputs& inputs, const ScriptPlatform& platform) {
  if (Status checked = CheckScriptInputs(inputs); !checked.ok()) return checked.error();
  const std::filesystem::path script = PathFromUtf8(inputs.mapSourceDir) / "build.bat";

  // One question to the platform per build (answered from what it learned before, where it did).
  std::vector<std::string> shorts = platform.shortPaths(ScriptDirectories(inputs));
  // The platform may return fewer answers, even none. The gaps become empty strings, which keeps
  // the indexing valid and lets CheckScriptPaths refuse an existing directory without a short
  // form.
  shorts.resize(3);
  const ShortDirs dirs{shorts[0], shorts[1], shorts[2]};
  if (Status paths = CheckScriptPaths(inputs, dirs, &DirectoryExists); !paths.ok())
    return paths.error();

  // Encode every line before the first is written, so a refusal leaves the old script alone.
  WrittenScript written{script, dirs.mapSource + "\\build.bat", ScriptSteps(inputs, dirs)};
  std::vector<std::string> encoded;
  for (const ScriptStep& step : written.steps) {
    const std::string& line = step.line;
    // A line of 8191 characters passes, one of 8192 is refused. The step's text is measured,
    // before encoding.
    if (const std::size_t length = CharacterStarts(line).size(); length > kMaxScriptLine)
      return Message{"scriptLineTooLong",
                     "A line of the build script would be %1 characters long, but the command "
                     "interpreter reads at most %2. Shorten the own command lines in the compile "
                     "options, then build again.",
                     {std::to_string(length), std::to_string(kMaxScriptLine)}};
    EncodedText bytes = platform.encode(line);
    if (!bytes.ok()) return *bytes.error;
    encoded.push_back(std::move(bytes.bytes));
  }

  // Written beside it and renamed over it: whatever build.bat was is replaced whole.
  Result<std::filesystem::path> scratch = NewScriptBeside(script);
  if (!scratch.ok()) return scratch.error();
  for (std::size_t i = 0; i < encoded.size(); ++i) {
    // The first line goes through WriteScriptLine, the later ones are appended, so they must be
    // written in order.
    const Status wrote = i == 0 ? WriteScriptLine(scratch.value(), encoded[i])
                                : AppendScriptLine(scratch.value(), encoded[i]);
    if (!wrote.ok()) {
      // A separate error code: a failed removal must not hide the write error being reported.
      std::error_code ignored;
      std::filesystem::remove(scratch.value(), ignored);
      // The message names build.bat, the file the user knows.
      Message message = wrote.error();
      for (std::string& arg : message.args)
        if (arg == PathToUtf8(scratch.value())) arg = PathToUtf8(script);
      return message;
    }
  }
  // Reached only when all lines are in the scratch file; until here the old build.bat is
  // unchanged.
  if (Status replaced = ReplaceScript(scratch.value(), script); !replaced.ok())
    return replaced.error();
  return written;
}

Result<std::filesystem::path> WriteBuildScript(const BuildInputs& inputs,
                                               const ScriptPlatform& platform) {
  Result<WrittenScript> written = WriteScript(inputs, platform);
  if (!written.ok()) return written.error();
  return written.value().path;
}

Result<WrittenScript> WriteScript(const BuildInputs& inputs, const ScriptRunner& runner) {
  return WriteScript(inputs, PlatformFor(runner));
}

Result<std::filesystem::path> WriteBuildScript(const BuildInputs& inputs,
                                               const ScriptRunner& runner) {
  return WriteBuildScript(inputs, PlatformFor(runner));
}

// "C:\maps\build.bat" gives the folder "C:\maps" and the command ".\build.bat". The command works
// only if the process is started in that folder.
ScriptCall CallFor(const std::filesystem::path& script) {
  return {script.parent_path(), ".\\" + PathToUtf8(script.filename())};
}

// Both spellings count, "\\server\share" and "//server/share"; a mapped drive such as "N:\maps"
// does not.
bool IsNetworkFolder(const std::filesystem::path& directory) {
  const std::string text = PathToUtf8(directory);
  return text.starts_with("\\\\") || text.starts_with("//");
}

// cmd cannot have a network folder as its current directory, so there the full path goes on the
// command line, where % or ! could be expanded. Other folders, and network paths without these
// characters, give no message.
std::optional<Message> NetworkFolderRefusal(const std::filesystem::path& script) {
  const std::filesystem::path directory = script.parent_path();
  if (!IsNetworkFolder(directory) ||
      PathToUtf8(script).find_first_of("%!") == std::string::npos)
    return std::nullopt;
  return Message{"startNetworkFolderExpands",
                 "build.bat cannot be started from the network folder \"%1\": cmd would read the "
                 "% or ! in its path as a variable. Rename the folder, or map the network folder "
                 "to a drive letter and choose it there, then build again.",
                 {PathToUtf8(directory)}};
}

Result<std::filesystem::path> WriteBuildScript(const BuildInputs& inputs) {
  return WriteBuildScript(inputs, ScriptPlatform{&ShortPaths, &EncodeForScript});
}

}  // namespace quarzel::script
