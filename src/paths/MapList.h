#pragma once

#include <cstdint>
#include <optional>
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
// One entry's item, for `prefix` = ListingDirectory(directory): none for a subdirectory.
std::optional<std::string_view> MapListItem(std::string_view prefix, std::string_view entry);

std::vector<std::string> MapListItems(const std::string& directory,
                                      const std::vector<DirectoryEntry>& entries,
                                      std::int32_t count);

}  // namespace quarzel::paths
