#pragma once

#include <fcntl.h>
#ifdef __linux__
#include <linux/close_range.h>
#endif
#include <unistd.h>

#include <string>
#include <vector>

// What the POSIX starters of Wine share: the argument arrays of execve and the child's quiet
// descriptors.
namespace quarzel::wine {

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

}  // namespace quarzel::wine
