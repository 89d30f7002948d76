#pragma once

#include <filesystem>
#include <string>

#include "common/Message.h"

namespace quarzel::paths {

// A map source file named on the command line or dropped on the main window: the folder to
// list as the map source directory and the map list item to select.
struct MapFile {
  std::string folder;  // as the folder chooser gives it: absolute, no trailing separator
  std::string item;    // the file name, as the map list shows it
};

// Where `file` (UTF-8, absolute or relative to the current folder) lies, when it is an existing
// file whose name ends in ".map" in any letter case; otherwise a message that says why it cannot
// be opened. Never throws.
Result<MapFile> LocateMapFile(const std::string& file);

}  // namespace quarzel::paths
