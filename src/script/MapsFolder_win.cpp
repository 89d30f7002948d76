/*
 * Field text becomes a path without translation here, and no Wine prefix is consulted.
 */
#include "script/MapsFolder.h"

#include "common/Text.h"

namespace quarzel::script {

std::filesystem::path LocalFolder(const std::string& folder) { return PathFromUtf8(folder); }

std::string EmptyGameFolderStart(const std::string&) { return "c:\\"; }

}  // namespace quarzel::script
