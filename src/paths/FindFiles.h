#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace quarzel::paths {

// One result string of FindFiles: a file as directory + separator + name, a subdirectory as
// ">>" + directory + separator + name.
using DirectoryEntry = std::string;

// Lists one directory level: subdirectories (except "." and "..") and the files whose
// upper-cased name ends in Suffix, appended to Entries in enumeration order. Returns how many
// were appended; 0 for a directory that is missing or cannot be read. processEvents, when
// given, runs first so the window can repaint.
std::int32_t FindFiles(std::string Path, std::string Suffix, std::vector<DirectoryEntry>& Entries,
                       const std::function<void()>& processEvents = {});

// The suffix a pattern such as "*.map" stands for: upper-cased, trimmed, the part after its
// first "." ("MAP", "LANG").
std::string SuffixFromPattern(std::string_view pattern);

}  // namespace quarzel::paths
