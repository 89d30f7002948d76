#include "app/FolderLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <system_error>

namespace quarzel {

namespace {

class PosixFolderLock final : public FolderLock {
 public:
  // -1: no lock to hold (its folder is not this user's); the build goes on unlocked.
  explicit PosixFolderLock(int fd) : m_fd(fd) {}
  ~PosixFolderLock() override {
    if (m_fd >= 0) ::close(m_fd);
  }

 private:
  int m_fd;
};

// A folder of this user's own for the locks: the runtime folder, else one in /tmp.
std::filesystem::path LockFolder() {
  if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime && *runtime)
    return std::filesystem::path(runtime) / "quarzel";
  return std::filesystem::path("/tmp") / ("quarzel-" + std::to_string(::getuid()));
}

}  // namespace

std::unique_ptr<FolderLock> FolderLock::TryTake(const std::filesystem::path& folder) {
  std::error_code ec;
  std::filesystem::path canonical = std::filesystem::weakly_canonical(folder, ec);
  if (ec) canonical = folder;
  const std::filesystem::path dir = LockFolder();
  ::mkdir(dir.c_str(), 0700);
  struct stat info {};
  // Not a folder of this user's: no lock, the build goes on as before there was one.
  const bool ours = ::lstat(dir.c_str(), &info) == 0 && S_ISDIR(info.st_mode) &&
                    info.st_uid == ::getuid();
  const std::string name = std::to_string(std::hash<std::string>{}(canonical.string())) + ".lock";
  const int fd = ours ? ::open((dir / name).c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600)
                      : -1;
  if (fd < 0) return std::make_unique<PosixFolderLock>(-1);
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    ::close(fd);
    return nullptr;
  }
  return std::make_unique<PosixFolderLock>(fd);
}

}  // namespace quarzel
