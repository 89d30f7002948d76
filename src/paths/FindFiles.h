#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "paths/DirectoryEnumeration.h"

namespace quarzel::paths {

// One result string of FindFiles: a file as directory + separator + name, a subdirectory as
// ">>" + directory + separator + name.
using DirectoryEntry = std::string;

// The marker in front of a subdirectory's entry.
inline constexpr std::string_view kSubdirectoryMarker = ">>";

// Lists one directory level: subdirectories (except "." and "..") and the files whose
// upper-cased name ends in Suffix, appended to Entries in enumeration order. Returns how many
// were appended; 0 for a directory that is missing or cannot be read. processEvents, when
// given, runs first so the window can repaint.
std::int32_t FindFiles(std::string Path, std::string Suffix, std::vector<DirectoryEntry>& Entries,
                       const std::function<void()>& processEvents = {});

// The same over a given enumeration (tests pass their own).
std::int32_t FindFiles(std::string Path, std::string Suffix, std::vector<DirectoryEntry>& Entries,
                       const std::function<void()>& processEvents,
                       const DirectoryEnumerator& enumerate);

// The directory text as FindFiles lists it and puts it in front of each name: Path with one
// trailing separator. Windows: "\" unless Path ends with "\". POSIX: "/" unless Path ends with
// "/" or "\". An empty Path gives the root ("\" or "/").
std::string ListingDirectory(std::string Path);

// Whether a file name is taken for a suffix: its last as many characters as Suffix has,
// upper-cased, equal Suffix (the whole name when it is shorter). No dot is looked for.
bool HasSuffix(std::string_view name, std::string_view Suffix);

// The suffix a pattern such as "*.map" stands for: upper-cased, trimmed, the part after its
// first "." ("MAP", "LANG"). A pattern that does not begin with "*" or has no "." keeps its
// whole upper-cased, trimmed text.
std::string SuffixFromPattern(std::string_view pattern);

}  // namespace quarzel::paths
