/*
 * Builds the text of every line of the build script from the user's inputs and the short directory
 * names, and checks beforehand that those inputs can be written as such lines. ScriptSteps sets
 * the order and takes each line from its own builder; ScriptLines keeps only the text. The
 * builders check nothing themselves, so CheckBuildInputs has to pass first: a map item that is too
 * short would otherwise give empty names inside the lines. Nothing here touches the disk or keeps
 * state between calls.
 */
#include "script/ScriptLines.h"

#include <cstddef>
#include <vector>

#include "common/PathSeparator.h"
#include "common/TextCase.h"

namespace quarzel::script {

namespace {

// Byte offset where the last n characters of the text begin, or npos when it has fewer.
std::size_t StartOfLastCharacters(std::string_view text, std::size_t n) {
  const std::vector<std::size_t> starts = CharacterStarts(text);
  // Counts characters, not bytes, so a name with multi-byte letters is not cut inside one. For
  // "test.map" and n = 3 the result is 5. n must be at least 1, since 0 would index past the end.
  return starts.size() < n ? std::string_view::npos : starts[starts.size() - n];
}

bool HasAtLeastFourCharacters(std::string_view text) { return CharacterStarts(text).size() >= 4; }

bool NeedsQuotes(std::string_view text) {
  // The percent sign is not in this set because quotes do not protect it in a batch file;
  // QuotedPathText doubles it either way.
  return text.find_first_of(" &|<>^,;=()+") != std::string_view::npos;
}

std::string Quoted(std::string_view text) { return "\"" + QuotedPathText(text) + "\""; }

std::string_view StageTool(CompileStage stage) {
  // Bsp and Vis run the same program; the -vis switch added in StageCommandLine tells them apart.
  // The leading backslash lets the name be appended directly to the tools directory.
  return stage == CompileStage::Light ? "\\MOHlight.exe" : "\\Q3map.exe";
}

std::string_view StageOptions(CompileStage stage, const BuildInputs& inputs) {
  switch (stage) {
    case CompileStage::Bsp:
      return inputs.bspOptions;
    case CompileStage::Vis:
      return inputs.visOptions;
    case CompileStage::Light:
      return inputs.lightOptions;
  }
  return {};
}

// What a Windows file name cannot hold, described for the user; "" when the text is clean.
// `alsoForbidden`: separators that a path may hold but a single name may not.
std::string ForbiddenCharacter(std::string_view text, std::string_view alsoForbidden = {}) {
  for (char c : text) {
    // char may be signed: without the cast the bytes of non-ASCII UTF-8 letters would be negative
    // and count as control characters.
    const auto u = static_cast<unsigned char>(c);
    // Tested before the control range, which also covers CR and LF, so that the user reads the
    // plainer wording.
    if (c == '\r' || c == '\n') return "a line break";
    if (u < 0x20 || u == 0x7F) return "a control character (code " + std::to_string(u) + ")";
    if (std::string_view("\"*?<>|").find(c) != std::string_view::npos ||
        alsoForbidden.find(c) != std::string_view::npos)
      return std::string("the character ") + c;
  }
  return {};
}

}  // namespace

std::string CompiledMapName(std::string_view mapItem) {
  if (!HasAtLeastFourCharacters(mapItem)) return {};
  // The dot stays, so only the extension's letters change: "test.map" becomes "test." plus "bsp".
  return std::string(mapItem.substr(0, StartOfLastCharacters(mapItem, 3))) + "bsp";
}

std::string LaunchMapName(std::string_view mapItem) {
  // Here the dot goes too: "test.map" gives "test". An item of exactly four characters, such as
  // ".map", cuts at 0 and also gives an empty name, which CheckBuildInputs relies on.
  const std::size_t cut = StartOfLastCharacters(mapItem, 4);
  if (cut == std::string_view::npos) return {};
  return std::string(mapItem.substr(0, cut));
}

std::string_view DataFolder(std::optional<Expansion> expansion) {
  if (!expansion) return "";
  switch (*expansion) {
    case Expansion::AlliedAssault:
      return "\\main";
    case Expansion::Spearhead:
      return "\\mainta";
    case Expansion::Breakthrough:
      return "\\maintt";
  }
  return "";
}

std::string_view GameExecutable(std::optional<Expansion> expansion) {
  if (!expansion) return "";
  switch (*expansion) {
    case Expansion::AlliedAssault:
      return "\\MOHAA.exe";
    case Expansion::Spearhead:
      return "\\moh_spearhead.exe";
    case Expansion::Breakthrough:
      return "\\moh_Breakthrough.exe";
  }
  return "";
}

std::string_view MapsSubfolder(std::optional<GameType> gameType) {
  if (!gameType) return "";
  switch (*gameType) {
    case GameType::SinglePlayer:
      return "";
    case GameType::FreeForAll:
      return "\\dm";
    case GameType::Objective:
      return "\\obj";
  }
  return "";
}

std::string QuotedPathText(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    out += c;
    if (c == '%') out += '%';  // a batch file reads %% as one %
  }
  return out;
}

std::string ScriptArgument(std::string_view text) {
  // Text without such characters still has its percent signs doubled: "a%b" becomes "a%%b" without
  // quotes.
  if (!NeedsQuotes(text)) return QuotedPathText(text);
  std::string inner = QuotedPathText(text);
  // A program's argument parser reads \" as a literal quote: double a trailing backslash so
  // the closing quote still closes.
  std::size_t trailing = 0;
  while (trailing < inner.size() && inner[inner.size() - 1 - trailing] == '\\') ++trailing;
  // "C:\My Games\" ends in one backslash and gets a second; the parser reads the pair as one
  // backslash and the quote after it as the end.
  inner.append(trailing, '\\');
  return "\"" + inner + "\"";
}

std::string StageCommandLine(CompileStage stage, const BuildInputs& inputs, const ShortDirs& dirs) {
  std::string line = Quoted(dirs.tools + std::string(StageTool(stage)));
  // Appended as typed, straight after the closing quote, so options have to begin with their own
  // blank. Empty options are fine because the next part starts with one.
  line += StageOptions(stage, inputs);
  line += stage == CompileStage::Vis ? " -vis -gamedir " : " -gamedir ";
  line += ScriptArgument(dirs.game);
  line += ' ';
  line += ScriptArgument(dirs.mapSource + "\\" + inputs.mapItem);
  return line;
}

std::string CopyLine(const BuildInputs& inputs, const ShortDirs& dirs) {
  // The source is the file the stages leave beside the map, so it is named from mapSource and not
  // from the game directory. For Spearhead and free-for-all the target is the game directory plus
  // "\mainta\maps\dm".
  return "Copy " + Quoted(dirs.mapSource + "\\" + CompiledMapName(inputs.mapItem)) + " " +
         ScriptArgument(dirs.game + std::string(DataFolder(inputs.expansion)) + "\\maps" +
                        std::string(MapsSubfolder(inputs.gameType)));
}

std::string ChangeDirectoryLine(const ShortDirs& dirs) {
  // /d: the game may lie on another drive than the one the script starts on.
  return "cd /d " + ScriptArgument(dirs.game);
}

std::string LaunchLine(const BuildInputs& inputs, const ShortDirs& dirs) {
  // The fixed arguments bring their own blanks at both ends, so the parts are joined without any.
  // "test.map" ends the line as "+devmap test".
  return Quoted(dirs.game + std::string(GameExecutable(inputs.expansion))) +
         std::string(kLaunchArguments) + ScriptArgument(LaunchMapName(inputs.mapItem));
}

std::vector<ScriptStep> ScriptSteps(const BuildInputs& inputs, const ShortDirs& dirs) {
  std::vector<ScriptStep> steps;
  // A pause has to be requested right after the step it follows, since the position in the vector
  // is the position in the script.
  const auto pauseIf = [&steps](CheckValue check) {
    if (IsSet(check)) steps.push_back({Step::Pause, "Pause"});
  };
  steps.push_back({Step::Bsp, StageCommandLine(CompileStage::Bsp, inputs, dirs)});
  pauseIf(inputs.pauseAfterBsp);
  steps.push_back({Step::Vis, StageCommandLine(CompileStage::Vis, inputs, dirs)});
  pauseIf(inputs.pauseAfterVis);
  steps.push_back({Step::Light, StageCommandLine(CompileStage::Light, inputs, dirs)});
  pauseIf(inputs.pauseAfterLight);
  // Copied only after the light stage, so that the game gets the result of all three stages. The
  // pause after it depends on its own flag, not on the copy, and comes before the game starts.
  if (IsSet(inputs.copyBsp)) steps.push_back({Step::Copy, CopyLine(inputs, dirs)});
  pauseIf(inputs.pauseAfterCompile);
  if (IsSet(inputs.launchGame)) {
    // The game line comes straight after the change of directory so that the game starts in its
    // own folder.
    steps.push_back({Step::ChangeDirectory, ChangeDirectoryLine(dirs)});
    steps.push_back({Step::Game, LaunchLine(inputs, dirs)});
  }
  return steps;
}

std::vector<std::string> ScriptLines(const BuildInputs& inputs, const ShortDirs& dirs) {
  std::vector<std::string> lines;
  // The temporary vector lives until the loop ends and is not used again, so its strings can be
  // moved out.
  for (ScriptStep& step : ScriptSteps(inputs, dirs)) lines.push_back(std::move(step.line));
  return lines;
}

// Returns the first problem found, so the order of the checks decides which message the user sees.
Status CheckBuildInputs(const BuildInputs& inputs) {
  // The directory first: without it the map list is empty anyway.
  if (inputs.mapSourceDir.empty())
    return Message{"nomapsource",
                   "No map source directory is set. Choose the map source directory first, then "
                   "build again.",
                   {}};
  if (!HasAtLeastFourCharacters(inputs.mapItem))
    return Message{"nomap",
                   "No map is selected. Choose a map in the map list first (refresh the list if "
                   "it is empty), then build again.",
                   {}};
  // Shorter items were refused above, so an empty name here means exactly four characters, such as
  // ".map".
  if (LaunchMapName(inputs.mapItem).empty())
    return Message{"mapNameEmpty",
                   "The map \"%1\" has no name before its extension: the tools would write "
                   "\".bsp\" and the game could not load it. Rename the map file, then build "
                   "again.",
                   {inputs.mapItem}};
  // A Linux folder's name may hold "\", which Windows and Wine read as a separator: the tools
  // would get another folder. (A folder in the Windows form does not exist there: said later.)
  const auto folderAlsoForbidden = [](std::string_view dir) -> std::string_view {
    // Applies only where "/" separates folders and the path starts with it; in a Windows path the
    // backslash is an ordinary separator and must pass.
    return kDirectorySeparator == '/' && dir.starts_with('/') ? "\\" : "";
  };
  struct Named {
    // Refers to the string in the inputs without copying it, so the table must not outlive this
    // call.
    const std::string& value;
    const char* key;
    const char* english;
    std::string_view alsoForbidden;
  };
  // %1 the name, %2 what it holds.
  const Named names[] = {
      // A POSIX file name may hold \ and :, which the tools would read as a folder or a drive.
      {inputs.mapItem, "badmapname",
       "The map name \"%1\" holds %2, which a Windows file name cannot hold, so the build "
       "script could not pass it on safely. Rename the map file, then build again.",
       "\\/:"},
      {inputs.mapSourceDir,
       "badmapsource",
       "The map source directory \"%1\" holds %2, which a Windows file name cannot hold, so "
       "the build script could not pass it on safely. Rename the folder or choose another, "
       "then build again.",
       folderAlsoForbidden(inputs.mapSourceDir)},
      {inputs.toolsDir,
       "badtools",
       "The '%{MOHAATOOL:MOHAA-Tools}' directory \"%1\" holds %2, which a Windows file name cannot hold, so "
       "the build script could not pass it on safely. Rename the folder or choose another, "
       "then build again.",
       folderAlsoForbidden(inputs.toolsDir)},
      {inputs.gameDir,
       "badgame",
       "The game directory \"%1\" holds %2, which a Windows file name cannot hold, so the "
       "build script could not pass it on safely. Rename the folder or choose another, then "
       "build again.",
       folderAlsoForbidden(inputs.gameDir)},
  };
  // An empty tools or game directory passes, since it holds no forbidden character;
  // CheckBeforeScript reports those.
  for (const Named& n : names) {
    const std::string bad = ForbiddenCharacter(n.value, n.alsoForbidden);
    if (!bad.empty()) return Message{n.key, n.english, {n.value, bad}};
  }
  return {};
}

}  // namespace quarzel::script
