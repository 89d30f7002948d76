#pragma once

#include <fcntl.h>
#ifdef __linux__
#include <linux/close_range.h>
#endif
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// What every POSIX starter of another program shares: finding it on PATH, the argument arrays
// of execve and the child's quiet descriptors.
namespace quarzel {

// A regular file this process may execute.
inline bool IsExecutableFile(const std::string& path) {
  struct stat info {};
  return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && access(path.c_str(), X_OK) == 0;
}

// PATH, or the usual folders when it is unset.
inline std::string_view PathEnv() {
  const char* path = std::getenv("PATH");
  return path ? path : "/usr/local/bin:/usr/bin:/bin";
}

// The first executable `program` in the folders of a PATH value, or "".
inline std::string FindOnPath(std::string_view program, std::string_view dirs) {
  while (true) {
    const std::size_t colon = dirs.find(':');
    std::string dir(dirs.substr(0, colon));
    if (dir.empty()) dir = ".";
    const std::string candidate = dir + "/" + std::string(program);
    if (IsExecutableFile(candidate)) return candidate;
    if (colon == std::string_view::npos) return {};
    dirs.remove_prefix(colon + 1);
  }
}

// The NUL-terminated pointer array execve takes; the strings must outlive it.
inline std::vector<char*> ExecArray(std::vector<std::string>& strings) {
  std::vector<char*> array;
  for (std::string& text : strings) array.push_back(text.data());
  array.push_back(nullptr);
  return array;
}

// In a forked child: stdin, stdout and stderr on /dev/null, and our own descriptors (the
// program's windows, files) not inherited by what it runs.
inline void QuietChildDescriptors() {
  const int devNull = open("/dev/null", O_RDWR);
  if (devNull >= 0) {
    dup2(devNull, STDIN_FILENO);
    dup2(devNull, STDOUT_FILENO);
    dup2(devNull, STDERR_FILENO);
    if (devNull > STDERR_FILENO) close(devNull);
  }
#ifdef __linux__
  close_range(STDERR_FILENO + 1, ~0U, CLOSE_RANGE_CLOEXEC);
#endif
}

// How a child of ours ended, asked without waiting: nullopt while it runs (or is only stopped);
// otherwise its waitpid status, or nothing inside when it was reaped elsewhere (SIGCHLD ignored).
struct ChildEnd {
  std::optional<int> status;
};
inline std::optional<ChildEnd> ReapIfEnded(pid_t pid) {
  int status = 0;
  pid_t done = 0;
  do {
    done = waitpid(pid, &status, WNOHANG);
  } while (done < 0 && errno == EINTR);
  if (done == 0) return std::nullopt;
  if (done < 0) return ChildEnd{};
  if (!WIFEXITED(status) && !WIFSIGNALED(status)) return std::nullopt;
  return ChildEnd{status};
}

}  // namespace quarzel
