#include "common/Text.h"
#include "script/Build.h"

#include <fcntl.h>
#ifdef __linux__
#include <linux/close_range.h>
#endif
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <system_error>

extern char** environ;

namespace quarzel::script {

namespace {

constexpr const char* kInstallWine =
    "Install Wine (Debian: sudo apt-get install wine; the game's 32-bit tools also need wine32: "
    "sudo dpkg --add-architecture i386 && sudo apt-get update && sudo apt-get install "
    "wine32:i386), then build again.";

// The first "wine" on PATH that may be run, or "" when there is none.
std::string FindOnPath(std::string_view program) {
  const char* path = std::getenv("PATH");
  std::string_view dirs = path ? path : "/usr/local/bin:/usr/bin:/bin";
  while (true) {
    const std::size_t colon = dirs.find(':');
    std::string dir(dirs.substr(0, colon));
    if (dir.empty()) dir = ".";
    const std::string candidate = dir + "/" + std::string(program);
    struct stat info {};
    if (stat(candidate.c_str(), &info) == 0 && S_ISREG(info.st_mode) &&
        access(candidate.c_str(), X_OK) == 0)
      return candidate;
    if (colon == std::string_view::npos) return {};
    dirs.remove_prefix(colon + 1);
  }
}

}  // namespace

StartResult StartScript(const std::filesystem::path& script) {
  StartResult result;
  const std::string where = " The script stays at \"" + PathToUtf8(script) + "\".";
  std::error_code ec;
  if (!std::filesystem::is_regular_file(script, ec)) {
    result.error = "build.bat was not found at \"" + PathToUtf8(script) +
                   "\", so it cannot be started. Build the map again.";
    return result;
  }
  const std::string wine = FindOnPath("wine");
  if (wine.empty()) {
    result.error =
        "Wine is not installed (there is no \"wine\" on the PATH), so build.bat cannot "
        "run. " +
        std::string(kInstallWine) + where;
    return result;
  }

  // Everything the children need is made before fork: after it only system calls.
  std::string program = wine;
  std::string args[] = {"wine", "start", "/min", "/unix", script.string()};
  char* argv[] = {args[0].data(), args[1].data(), args[2].data(),
                  args[3].data(), args[4].data(), nullptr};

  // The grandchild reports a failed exec through this pipe; a successful exec closes it.
  int report[2];
  if (pipe2(report, O_CLOEXEC) != 0) {
    result.error = std::string("build.bat could not be started: ") + std::strerror(errno) +
                   ". Close some programs and build again." + where;
    return result;
  }

  const pid_t child = fork();
  if (child < 0) {
    const int error = errno;
    close(report[0]);
    close(report[1]);
    result.error = std::string("build.bat could not be started: ") + std::strerror(error) +
                   ". Close some programs and build again." + where;
    return result;
  }
  if (child == 0) {
    // A session of its own, and a second fork so the script outlives us and init reaps it.
    setsid();
    const pid_t grandchild = fork();
    if (grandchild != 0) _exit(grandchild < 0 ? 1 : 0);
    const int devNull = open("/dev/null", O_RDWR);
    if (devNull >= 0) {
      dup2(devNull, STDIN_FILENO);
      dup2(devNull, STDOUT_FILENO);
      dup2(devNull, STDERR_FILENO);
      if (devNull > STDERR_FILENO) close(devNull);
    }
#ifdef __linux__
    // Our own descriptors (the program's windows, files) are not Wine's business.
    close_range(STDERR_FILENO + 1, ~0U, CLOSE_RANGE_CLOEXEC);
#endif
    execve(program.c_str(), argv, environ);
    const int error = errno;
    [[maybe_unused]] const ssize_t n = write(report[1], &error, sizeof error);
    _exit(127);
  }

  close(report[1]);
  int status = 0;
  while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  int execError = 0;
  ssize_t n = 0;
  do {
    n = read(report[0], &execError, sizeof execError);
  } while (n < 0 && errno == EINTR);
  close(report[0]);

  if (n == static_cast<ssize_t>(sizeof execError)) {
    result.error = "Wine (" + wine + ") could not be run: " + std::strerror(execError) + ". " +
                   kInstallWine + where;
  } else if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    result.error =
        "build.bat could not be started: the system could not create a new process. "
        "Close some programs and build again." +
        where;
  }
  return result;
}

}  // namespace quarzel::script
