#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "paths/FindFiles.h"

namespace quarzel::paths {

// The pattern of map source files, and the suffix FindFiles takes them by ("MAP").
inline constexpr std::string_view kMapPattern = "*.map";
std::string MapSuffix();

// The map list items of the first `count` entries that FindFiles gave for `directory` (the
// text passed to it): subdirectory entries skipped, the directory part as FindFiles put it in
// front (with its separator) removed, the order kept.
std::vector<std::string> MapListItems(const std::string& directory,
                                      const std::vector<DirectoryEntry>& entries,
                                      std::int32_t count);

}  // namespace quarzel::paths
