#pragma once

#include "common/Message.h"
#include "script/BuildInputs.h"
#include "script/BuildStages.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quarzel::script {

// Short forms of the three directories of one build, as the script's lines write them.
// "" for a directory that cannot be resolved.
struct ShortDirs {
  std::string tools;      // of BuildInputs::toolsDir
  std::string game;       // of BuildInputs::gameDir
  std::string mapSource;  // of BuildInputs::mapSourceDir
};

// The fixed arguments of the game start, "+devmap " last so the map name follows it.
inline constexpr std::string_view kLaunchArguments =
    " +set developer 1 +set quillowbranchet 1 +set cheats 1 +set ui_console 1 +g_gametype 0 "
    "+devmap ";

// The item without its last 3 characters, then "bsp"; "" for an item under 4 characters.
std::string CompiledMapName(std::string_view mapItem);
// The item without its last 4 characters; "" for an item under 4 characters.
std::string LaunchMapName(std::string_view mapItem);

// "\main", "\mainta", "\maintt"; "" when no expansion is selected.
std::string_view DataFolder(std::optional<Expansion> expansion);
// "\MOHAA.exe", "\moh_spearhead.exe", "\moh_Breakthrough.exe"; "" when none is selected.
std::string_view GameExecutable(std::optional<Expansion> expansion);
// "", "\dm", "\obj"; "" when no game type is selected.
std::string_view MapsSubfolder(std::optional<GameType> gameType);

// An argument made from a path or a name, as cmd must see it to pass it on whole: quoted when
// it holds a blank or one of & | < > ^ , ; = ( ) + (Copy joins files at an unquoted +), every %
// doubled. Without such characters it is returned unchanged.
std::string ScriptArgument(std::string_view text);
// Text that stands inside quotes already (the tool and game paths): every % doubled.
std::string QuotedPathText(std::string_view text);

// One line of each kind, without line end.
std::string StageCommandLine(CompileStage stage, const BuildInputs& inputs, const ShortDirs& dirs);
std::string CopyLine(const BuildInputs& inputs, const ShortDirs& dirs);
std::string ChangeDirectoryLine(const ShortDirs& dirs);
std::string LaunchLine(const BuildInputs& inputs, const ShortDirs& dirs);

// All lines of build.bat in their order, each with what it does.
std::vector<ScriptStep> ScriptSteps(const BuildInputs& inputs, const ShortDirs& dirs);
// All lines of build.bat in their order: the three stages, the pauses, copy, cd and launch as
// the flags ask (a flag counts only at state 1).
std::vector<std::string> ScriptLines(const BuildInputs& inputs, const ShortDirs& dirs);

// Why this build cannot be written, in plain words, or fine when it can: no map selected, no map
// source directory, or a directory or map name holding a character a Windows file name cannot
// hold (for the map name also \ / and :, which the tools would read as part of a path).
Status CheckBuildInputs(const BuildInputs& inputs);

}  // namespace quarzel::script
