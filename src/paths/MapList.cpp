/*
 * Turns the entries of a directory listing into the names a map list shows, by dropping
 * subdirectories and cutting off the directory part where it stands in front.
 */
#include "paths/MapList.h"

#include <algorithm>
#include <cstddef>

namespace quarzel::paths {

std::string MapSuffix() { return SuffixFromPattern(kMapPattern); }

std::vector<std::string> MapListItems(const std::string& directory,
                                      const std::vector<DirectoryEntry>& entries,
                                      std::int32_t count) {
  const std::string prefix = ListingDirectory(directory);
  // A negative count, which std::size_t would turn into a huge number, reads as 0; one above the
  // size stops at the last entry.
  const std::size_t walked =
      std::min(entries.size(), static_cast<std::size_t>(std::max<std::int32_t>(count, 0)));
  std::vector<std::string> items;
  items.reserve(walked);
  for (std::size_t i = 0; i < walked; ++i)
    if (const auto item = MapListItem(prefix, entries[i])) items.emplace_back(*item);
  return items;
}

std::optional<std::string_view> MapListItem(std::string_view prefix, std::string_view entry) {
  if (entry.starts_with(kSubdirectoryMarker)) return std::nullopt;
  return entry.starts_with(prefix) ? entry.substr(prefix.size()) : entry;
}

}  // namespace quarzel::paths
