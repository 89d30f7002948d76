#include "script/MapsFolder.h"

#include "common/Text.h"
#include "script/ScriptLines.h"
#ifndef _WIN32
#include "script/WinePaths.h"
#endif

namespace quarzel::script {

std::string GameMapsFolder(const std::string& gameDir, std::optional<Expansion> expansion,
                           std::optional<GameType> gameType) {
  if (gameDir.empty()) return {};
  const std::size_t last = gameDir.find_last_of("/\\");
  const char separator = last == std::string::npos ? '\\' : gameDir[last];
  std::string folder =
      std::string(DataFolder(expansion)) + "\\maps" + std::string(MapsSubfolder(gameType));
  for (char& c : folder)
    if (c == '\\') c = separator;
  std::string base = gameDir;
  if (base.back() == separator) base.pop_back();  // a drive root
  return base + folder;
}

std::filesystem::path LocalFolder(const std::string& folder) {
#ifndef _WIN32
  const bool dosPath =
      folder.size() >= 2 && folder[1] == ':' &&
      ((folder[0] >= 'A' && folder[0] <= 'Z') || (folder[0] >= 'a' && folder[0] <= 'z'));
  if (dosPath) {
    const char letter = static_cast<char>(folder[0] & ~0x20);
    std::filesystem::path target;
    if (const auto drives = wine::ReadDriveLinks(wine::PrefixDir())) {
      for (const wine::DriveLink& drive : *drives)
        if (drive.letter == letter) target = drive.target;
    } else if (letter == 'Z') {
      target = "/";
    }
    if (!target.empty()) {
      std::string rest = folder.substr(2);
      for (char& c : rest)
        if (c == '\\') c = '/';
      while (!rest.empty() && rest.front() == '/') rest.erase(0, 1);
      return rest.empty() ? target : target / PathFromUtf8(rest);
    }
  }
#endif
  return PathFromUtf8(folder);
}

}  // namespace quarzel::script
