#include "script/ScriptFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <system_error>

#include "ScriptFileSystem.h"

namespace quarzel::script {

namespace {

// Read where the kernel tells it; setting it to read it back is the fallback.
mode_t CurrentUmask() {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);)
    if (line.starts_with("Umask:"))
      return static_cast<mode_t>(std::stoul(line.substr(6), nullptr, 8));
  const mode_t mask = ::umask(022);
  ::umask(mask);
  return mask;
}

}  // namespace

std::FILE* OpenScriptFile(const std::filesystem::path& path, bool append) {
  // A symbolic link planted under the name would redirect the script anywhere the user may
  // write, and a FIFO would hold the window until someone reads it.
  const int flags =
      O_WRONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | (append ? O_APPEND : O_TRUNC);
  const int fd = ::open(path.c_str(), flags, 0666);
  if (fd < 0) return nullptr;
  std::FILE* file = ::fdopen(fd, append ? "ab" : "wb");
  if (!file) ::close(fd);
  return file;
}

Result<std::filesystem::path> NewScriptBeside(const std::filesystem::path& script) {
  std::string pattern = script.string() + ".new-XXXXXX";
  const int fd = ::mkstemp(pattern.data());
  if (fd < 0) return ScriptWriteFailure(script, std::strerror(errno));
  // Not mkstemp's 0600: the old script's own mode, else what any new file gets.
  struct stat old {};
  ::fchmod(fd, ::stat(script.c_str(), &old) == 0 && S_ISREG(old.st_mode) ? old.st_mode & 07777
                                                                         : 0666 & ~CurrentUmask());
  ::close(fd);
  return std::filesystem::path(pattern);
}

Status ReplaceScript(const std::filesystem::path& written, const std::filesystem::path& script) {
  if (::rename(written.c_str(), script.c_str()) == 0) return {};
  const std::string reason = std::strerror(errno);
  std::error_code ignored;
  std::filesystem::remove(written, ignored);
  return ScriptWriteFailure(script, reason);
}

}  // namespace quarzel::script
