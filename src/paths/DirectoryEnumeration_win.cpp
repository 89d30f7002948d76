#include "paths/DirectoryEnumeration.h"

#include <windows.h>

#include "common/WideText.h"

namespace quarzel::paths {

bool EnumerateDirectory(const std::string& directory, const EntrySink& sink,
                        const EntryFilter& keep) {
  const std::wstring pattern = WideFromUtf8(directory) + L"*.*";
  WIN32_FIND_DATAW found{};
  HANDLE search = FindFirstFileW(pattern.c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) return false;
  // FindNextFileW fails at the end and on an error alike: the listing ends with what it found.
  do {
    RawEntry entry;
    entry.name = Utf8FromWide(found.cFileName);
    entry.isDirectory = (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
    if (!keep || keep(entry.name, entry.isDirectory)) sink(entry);
  } while (FindNextFileW(search, &found));
  FindClose(search);
  return true;
}

}  // namespace quarzel::paths
