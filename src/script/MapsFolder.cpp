/*
 * Joins the game directory and the maps folder's parts as text, without looking at the disk.
 */
#include "script/MapsFolder.h"

#include "common/Text.h"
#include "script/ScriptLines.h"

namespace quarzel::script {

std::string GameMapsFolder(const std::string& gameDir, std::optional<Expansion> expansion,
                           std::optional<GameType> gameType) {
  if (gameDir.empty()) return {};
  const std::size_t last = gameDir.find_last_of("/\\");
  // The last separator decides for a mixed path: C:/Games\MOHAA gets "\".
  const char separator = last == std::string::npos ? '\\' : gameDir[last];
  std::string folder =
      std::string(DataFolder(expansion)) + "\\maps" + std::string(MapsSubfolder(gameType));
  for (char& c : folder)
    if (c == '\\') c = separator;
  // folder already begins with a separator, so "C:\" must lose its own.
  std::string base = gameDir;
  if (base.back() == separator) base.pop_back();  // a drive root
  return base + folder;
}

}  // namespace quarzel::script
