#include "paths/FindFiles.h"

#include <utility>

#include "common/PathSeparator.h"
#include "common/TextCase.h"

namespace quarzel::paths {

std::string ListingDirectory(std::string Path) {
  if (Path.empty() || !IsDirectorySeparator(Path.back())) Path += kDirectorySeparator;
  return Path;
}

bool HasSuffix(std::string_view name, std::string_view Suffix) {
  const std::size_t suffixLength = CharacterStarts(Suffix).size();
  const std::string upper = ToUpper(name);
  return LastCharacters(upper, suffixLength) == Suffix;
}

std::int32_t FindFiles(std::string Path, std::string Suffix, std::vector<DirectoryEntry>& Entries,
                       const std::function<void()>& processEvents) {
  return FindFiles(std::move(Path), std::move(Suffix), Entries, processEvents, &EnumerateDirectory);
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
      const std::string upper = ToUpper(entry.name);
      if (LastCharacters(upper, suffixLength) != Suffix) return;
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
