/*
 * Creates the log under a scratch name in the same folder and renames it over the wanted path; the
 * open descriptor follows the rename. PosixLogFile then owns that descriptor and closes it.
 */
#include "script/BuildLog.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace quarzel::script {

namespace {

class PosixLogFile final : public LogFile {
 public:
  explicit PosixLogFile(int fd) : m_fd(fd) {}
  ~PosixLogFile() override { ::close(m_fd); }
  bool Write(std::string_view bytes, std::string& reason) override {
    while (!bytes.empty()) {
      const ssize_t n = ::write(m_fd, bytes.data(), bytes.size());
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) {
        // A write of 0 bytes sets no errno, so a full disk is given as the reason.
        reason = std::strerror(n < 0 ? errno : ENOSPC);
        return false;
      }
      bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
  }

 private:
  int m_fd;
};

}  // namespace

Result<std::unique_ptr<LogFile>> LogFile::CreateInPlaceOf(const std::filesystem::path& path) {
  // mkstemp makes the file itself (O_EXCL): nothing planted under that name is opened.
  std::string scratch = path.string() + ".new-XXXXXX";
  const int fd = ::mkstemp(scratch.data());
  if (fd < 0) return BuildLogFailure(path, std::strerror(errno));
  ::fcntl(fd, F_SETFD, FD_CLOEXEC);
  // The mask can only be read by setting it. mkstemp's 0600 then becomes 0644 for a mask of 022.
  const mode_t mask = ::umask(022);
  ::umask(mask);
  ::fchmod(fd, 0666 & ~mask);
  if (::rename(scratch.c_str(), path.c_str()) != 0) {
    // Kept because close and unlink may change errno.
    const int error = errno;
    ::close(fd);
    ::unlink(scratch.c_str());
    return BuildLogFailure(path, std::strerror(error));
  }
  return std::unique_ptr<LogFile>(std::make_unique<PosixLogFile>(fd));
}

}  // namespace quarzel::script
