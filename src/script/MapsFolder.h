#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "script/BuildInputs.h"

namespace quarzel::script {

// The game's maps folder that the copy line copies into: the game directory, the data folder
// of the expansion, "maps" and the game type's subfolder, joined with the separator the game
// directory uses ("\" when it has none). "" when the game directory is empty.
std::string GameMapsFolder(const std::string& gameDir, std::optional<Expansion> expansion,
                           std::optional<GameType> gameType);

// A folder of a field as this system's file manager can open it: on POSIX a Wine path
// ("C:\Games\MOHAA") becomes the Linux folder its drive leads to in the Wine prefix
// ($WINEPREFIX or ~/.wine; Z: is / without one); any other text is taken as it is.
std::filesystem::path LocalFolder(const std::string& folder);

}  // namespace quarzel::script
