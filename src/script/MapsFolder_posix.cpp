/*
 * Turns a drive path into a Linux folder through the Wine prefix's drive links, and leaves a path
 * whose drive it cannot resolve unchanged.
 */
#include "script/MapsFolder.h"

#include "common/Text.h"
#include "wine/WinePaths.h"

namespace quarzel::script {

std::filesystem::path LocalFolder(const std::string& folder) {
  const bool dosPath =
      folder.size() >= 2 && folder[1] == ':' &&
      ((folder[0] >= 'A' && folder[0] <= 'Z') || (folder[0] >= 'a' && folder[0] <= 'z'));
  if (dosPath) {
    // Clearing bit 0x20 makes an ASCII letter upper case: 'c' (0x63) becomes 'C' (0x43).
    const char letter = static_cast<char>(folder[0] & ~0x20);
    std::filesystem::path target;
    // The Z fallback applies only when no links could be read, not when Z is absent from them.
    if (const auto drives = wine::ReadDriveLinks(wine::PrefixDir())) {
      for (const wine::DriveLink& drive : *drives)
        if (drive.letter == letter) target = drive.target;
    } else if (letter == 'Z') {
      target = "/";
    }
    if (!target.empty()) {
      // Leading slashes must go, since joining an absolute path would replace `target`:
      // "C:\Games\MOHAA" leaves "Games/MOHAA".
      std::string rest = folder.substr(2);
      for (char& c : rest)
        if (c == '\\') c = '/';
      while (!rest.empty() && rest.front() == '/') rest.erase(0, 1);
      return rest.empty() ? target : target / PathFromUtf8(rest);
    }
  }
  return PathFromUtf8(folder);
}

std::string EmptyGameFolderStart(const std::string& winePrefix) {
  const std::filesystem::path prefix =
      winePrefix.empty() ? wine::PrefixDir() : PathFromUtf8(winePrefix);
  return PathToUtf8(prefix / "drive_c");
}

}  // namespace quarzel::script
