#include "paths/FindFiles.h"

#include <utility>

#include "common/PathSeparator.h"
#include "common/TextCase.h"

namespace quarzel::paths {

std::string ListingDirectory(std::string Path) {
  if (Path.empty() || !IsDirectorySeparator(Path.back())) Path += kDirectorySeparator;
  return Path;
}

namespace {

// HasSuffix for a suffix of suffixLength characters. Upper-casing maps one character to one, so
// the end of the upper-cased name is the upper-cased end of the name; when that end is ASCII it
// is compared in place, without a copy (a listing asks this of every file in the folder).
bool EndsWithSuffix(std::string_view name, std::string_view Suffix, std::size_t suffixLength) {
  if (suffixLength == Suffix.size() && name.size() >= suffixLength) {
    const std::string_view end = name.substr(name.size() - suffixLength);
    bool ascii = true;
    for (const char c : end) ascii = ascii && static_cast<unsigned char>(c) < 0x80;
    if (ascii) {
      for (std::size_t i = 0; i < suffixLength; ++i) {
        const char c = end[i];
        if ((c >= 'a' && c <= 'z' ? static_cast<char>(c - 0x20) : c) != Suffix[i]) return false;
      }
      return true;
    }
  }
  return ToUpper(LastCharacters(name, suffixLength)) == Suffix;
}

}  // namespace

bool HasSuffix(std::string_view name, std::string_view Suffix) {
  return EndsWithSuffix(name, Suffix, CharacterStarts(Suffix).size());
}

std::int32_t FindFiles(std::string Path, std::string Suffix, std::vector<DirectoryEntry>& Entries,
                       const std::function<void()>& processEvents) {
  // The files of other suffixes are dropped while the folder is read, before its sort.
  const std::size_t suffixLength = CharacterStarts(Suffix).size();
  const EntryFilter keep = [&Suffix, suffixLength](std::string_view name, bool isDirectory) {
    return isDirectory || EndsWithSuffix(name, Suffix, suffixLength);
  };
  return FindFiles(std::move(Path), Suffix, Entries, processEvents,
                   [&keep](const std::string& directory, const EntrySink& sink) {
                     return EnumerateDirectory(directory, sink, keep);
                   });
}

std::int32_t FindFiles(std::string Path, std::string Suffix, std::vector<DirectoryEntry>& Entries,
                       const std::function<void()>& processEvents,
                       const DirectoryEnumerator& enumerate) {
  if (processEvents) processEvents();
  Path = ListingDirectory(std::move(Path));
  const std::size_t suffixLength = CharacterStarts(Suffix).size();
  std::int32_t count = 0;
  const auto take = [&](const RawEntry& entry) {
    if (entry.isDirectory) {
      if (entry.name == "." || entry.name == "..") return;
      Entries.push_back(std::string(kSubdirectoryMarker) + Path + entry.name);
    } else {
      if (!EndsWithSuffix(entry.name, Suffix, suffixLength)) return;
      Entries.push_back(Path + entry.name);
    }
    ++count;
  };
  const std::size_t before = Entries.size();
  if (!enumerate || !enumerate(Path, take)) {
    Entries.resize(before);  // a listing that never started appends nothing
    return 0;
  }
  return count;
}

std::string SuffixFromPattern(std::string_view pattern) {
  std::string text = ToUpper(pattern);
  const std::size_t first = text.find_first_not_of(' ');
  if (first == std::string::npos) return {};
  text = text.substr(first, text.find_last_not_of(' ') - first + 1);
  if (text.front() == '*') {
    const std::size_t dot = text.find('.');
    if (dot != std::string::npos) text = text.substr(dot + 1);
  }
  return text;
}

}  // namespace quarzel::paths
