#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "common/Message.h"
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

// Where choosing the game directory opens while its field is empty: on POSIX the drive_c of
// the Wine prefix a build would use (`winePrefix` when one is chosen, else $WINEPREFIX or
// ~/.wine), on Windows "c:\\".
std::string EmptyGameFolderStart(const std::string& winePrefix);

// A folder typed or pasted into a directory field, as the field is to keep it: the blanks
// around it and the quotes a file manager's copy puts around it taken off, a file:// URL as
// its path, and otherwise in the form it was given. Empty stays empty (no folder chosen). A
// message when it names no folder that exists (LocalFolder), or a file.
Result<std::string> TypedFolder(const std::string& text);

}  // namespace quarzel::script
