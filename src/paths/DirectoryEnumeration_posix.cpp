#include "paths/DirectoryEnumeration.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <utility>
#include <vector>

#include "common/TextCase.h"

namespace quarzel::paths {
namespace {

// Closes the directory stream on every way out.
class DirStream {
 public:
  explicit DirStream(const std::string& path) : m_dir(::opendir(path.c_str())) {}
  ~DirStream() {
    if (m_dir != nullptr) ::closedir(m_dir);
  }
  DirStream(const DirStream&) = delete;
  DirStream& operator=(const DirStream&) = delete;
  DIR* get() const { return m_dir; }

 private:
  DIR* m_dir;
};

bool IsDirectory(DIR* dir, const dirent& entry) {
#ifdef DT_DIR
  if (entry.d_type == DT_DIR) return true;
  if (entry.d_type != DT_LNK && entry.d_type != DT_UNKNOWN) return false;
#endif
  // Links and file systems that do not tell: follow the link; a dangling one is a file.
  struct stat info {};
  if (::fstatat(::dirfd(dir), entry.d_name, &info, 0) != 0) return false;
  return S_ISDIR(info.st_mode);
}

struct Listed {
  std::string upper;
  RawEntry entry;
};

}  // namespace

bool EnumerateDirectory(const std::string& directory, const EntrySink& sink,
                        const EntryFilter& keep) {
  std::string path = directory;
  if (!path.empty() && path.back() == '\\') path.back() = '/';
  if (path.empty()) return false;
  DirStream dir(path);
  if (dir.get() == nullptr) return false;

  std::vector<Listed> listed;
  // readdir gives nullptr at the end and on an error alike: either way the listing ends with
  // what it found.
  while (const dirent* entry = ::readdir(dir.get())) {
    const bool isDirectory = IsDirectory(dir.get(), *entry);
    if (keep && !keep(entry->d_name, isDirectory)) continue;
    Listed item;
    item.entry.name = entry->d_name;
    item.entry.isDirectory = isDirectory;
    item.upper = ToUpper(item.entry.name);
    listed.push_back(std::move(item));
  }
  std::sort(listed.begin(), listed.end(), [](const Listed& a, const Listed& b) {
    return ListsBefore(a.upper, a.entry.name, b.upper, b.entry.name);
  });
  for (const Listed& item : listed) sink(item.entry);
  return true;
}

}  // namespace quarzel::paths
