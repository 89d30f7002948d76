#pragma once

#include "common/Message.h"
#include "script/BuildInputs.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace quarzel::script {

// The entry of `dir` named `name` without regard to case, as Windows and Wine find it (the
// exact name first); nothing when there is none or the folder cannot be read.
std::optional<std::filesystem::path> FindWithoutCase(const std::filesystem::path& dir,
                                                     std::string_view name);

// Why a build of these inputs cannot work, naming the field to set, before anything is
// written: the tools directory empty, missing or without Q3map.exe or MOHlight.exe; the game
// directory empty or missing; the game to launch missing from the game directory; the map a
// link to nothing or no file; with "Copy" ticked, a file or a link to nothing where the maps
// folder belongs. The checks of CheckBuildInputs come first and are not repeated here.
Status CheckBeforeScript(const BuildInputs& inputs);

// Everything a build click refuses before anything is written, in the order a new user sets
// things up: an empty tools or game directory (CheckBeforeScript's first words), then
// CheckScriptInputs (the map source directory before the map), then CheckBeforeScript.
Status CheckBuild(const BuildInputs& inputs);

// The folder the copy line copies into, below the game directory ("main", "maps", "dm"), each
// part in the case it already has on disk; parts that do not exist yet keep the script's case.
std::filesystem::path MapsFolder(const BuildInputs& inputs);

// The same as the script's copy line names it after the game directory: "main\maps\dm".
std::string MapsFolderShown(const BuildInputs& inputs);

// With "Copy" ticked, makes the maps folder when it is missing: a Copy to a missing folder
// writes a file of that name instead. Says why when it cannot.
Status PrepareMapsFolder(const BuildInputs& inputs);

}  // namespace quarzel::script
