#include "script/ScriptFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <system_error>

#include "ScriptFileSystem.h"

namespace quarzel::script {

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
