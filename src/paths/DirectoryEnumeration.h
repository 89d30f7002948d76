#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace quarzel::paths {

// One entry of a directory as the platform reports it: its name as stored, and whether it is a
// directory (a link to a directory counts as one).
struct RawEntry {
  std::string name;
  bool isDirectory = false;
};

// Receives the entries one by one, in enumeration order.
using EntrySink = std::function<void(const RawEntry&)>;

// Enumerates one directory given with its trailing separator; false when the enumeration
// cannot be started (missing or unreadable directory). An error after the start just ends it.
using DirectoryEnumerator = std::function<bool(const std::string& directory, const EntrySink&)>;

// Which entries a listing wants, asked before anything else is done with one: name and whether
// it is a directory.
using EntryFilter = std::function<bool(std::string_view name, bool isDirectory)>;

// This platform's enumeration: every entry, hidden and system ones included, "." and ".." among
// them where the platform reports them. Windows: the file system's order (FindFirstFileW).
// POSIX: sorted by the upper-cased names, byte by byte, equal ones by their own bytes; a
// trailing "\" is read as the separator "/".
bool EnumerateDirectory(const std::string& directory, const EntrySink& sink);

// The same, only the entries `keep` takes: the others are neither sorted nor passed on, so a
// folder of 100,000 files with 1,000 maps sorts 1,000 names, not all of them.
bool EnumerateDirectory(const std::string& directory, const EntrySink& sink,
                        const EntryFilter& keep);

// The POSIX listing order: a before b.
bool ListsBefore(const std::string& upperA, const std::string& a, const std::string& upperB,
                 const std::string& b);

}  // namespace quarzel::paths
