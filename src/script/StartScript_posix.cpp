/*
 * Starts the build script under Wine in a forked child and hands back an object that can be polled
 * for its end. StartScript first settles the script and the Wine program, then prepares arguments,
 * environment and folder, and only then forks. A close-on-exec pipe joins the two sides: the
 * parent waits on it until the child has either become Wine or told which step failed. After a
 * successful exec the pid passes to WineProcess, which does the reaping; after a failed one
 * StartScript reaps the child itself.
 */
#include "common/Text.h"
#include "script/Build.h"
#include "common/ChildProcess_posix.h"
#include "script/ScriptStays.h"
#include "wine/WineProgram.h"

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
#include <vector>

namespace quarzel::script {

namespace {

constexpr const char* kInstallWine =
    "Install Wine (Debian: sudo apt-get install wine; the game's 32-bit tools also need wine32: "
    "sudo dpkg --add-architecture i386 && sudo apt-get update && sudo apt-get install "
    "wine32:i386), then build again.";


// The forked Wine, reaped when it ends. Never signalled: a build outlives Quarzel.
class WineProcess final : public ScriptProcess {
 public:
  explicit WineProcess(pid_t pid) : m_pid(pid) {}

  // Nothing is returned while the child runs. An exit with code 3 gives Exited with 3, a death by
  // SIGKILL gives Stopped with 9.
  std::optional<ScriptEnd> Poll() override {
    // A child can be reaped only once, and its pid may then go to another process, so later calls
    // answer from the stored end.
    if (m_end) return m_end;
    const std::optional<ChildEnd> end = ReapIfEnded(m_pid);
    if (!end) return std::nullopt;
    if (!end->status)
      m_end = ScriptEnd{};  // reaped elsewhere (SIGCHLD ignored): only the files can tell
    else if (WIFEXITED(*end->status))
      m_end = ScriptEnd{ScriptEnd::Kind::Exited, WEXITSTATUS(*end->status)};
    else
      m_end = ScriptEnd{ScriptEnd::Kind::Stopped, WTERMSIG(*end->status)};
    return m_end;
  }

 private:
  pid_t m_pid;
  std::optional<ScriptEnd> m_end;
};

}  // namespace

// With a default runner the program is empty, so Wine is looked up on the PATH.
Result<std::unique_ptr<ScriptProcess>> StartScript(const std::filesystem::path& script) {
  return StartScript(script, {});
}

Result<std::unique_ptr<ScriptProcess>> StartScript(const std::filesystem::path& script,
                                                   const ScriptRunner& runner) {
  // The error_code overload does not throw; a path that cannot be examined counts as not found.
  std::error_code ec;
  if (!std::filesystem::is_regular_file(script, ec))
    return Message{"startScriptNotFound",
                   "build.bat was not found at \"%1\", so it cannot be started. Build the map "
                   "again.",
                   {PathToUtf8(script)}};
  // A program named by the runner is taken as it is; only an empty one leads to the PATH search,
  // so the message about missing Wine belongs to that case alone.
  const std::string wine = runner.program.empty() ? FindOnPath("wine", PathEnv()) : runner.program;
  if (wine.empty())
    return ScriptStaysAt(script, {"startWineMissing",
                                  std::string("Wine is not installed (there is no \"wine\" on the "
                                              "PATH), so build.bat cannot run. ") +
                                      kInstallWine,
                                  {}});

  // Everything the child needs is made before fork: after it only system calls.
  const std::string program = wine;
  const ScriptCall call = CallFor(script);
  const std::string directory = call.directory.string();
  std::vector<std::string> args{wine};
  for (std::string& arg : wine::StartArguments(call.command, true)) args.push_back(std::move(arg));
  // The char pointers own no text: args, and env below, must stay alive and unchanged until the
  // child has called execve.
  std::vector<char*> argv = ExecArray(args);
  // The runner's prefix, whatever WINEPREFIX says.
  std::vector<std::string> env = wine::WineEnvironment(runner.prefix);
  std::vector<char*> envp = ExecArray(env);

  // The child reports a failed step through this pipe (which step, then errno); a successful
  // exec closes it.
  enum Step : int { ChangeDirectory, Exec };
  int report[2];
  const auto notStarted = [&script](int error) {
    return ScriptStaysAt(script,
                         {"startNotStarted",
                          "build.bat could not be started: %1. Close some programs and build "
                          "again.",
                          {std::strerror(error)}});
  };
  // O_CLOEXEC is set as the pipe is made, so no other thread can fork and exec in between and
  // carry the write end into its program, which would keep the read below waiting.
  if (pipe2(report, O_CLOEXEC) != 0) return notStarted(errno);

  const pid_t child = fork();
  if (child < 0) {
    // Saved first, because close may overwrite errno before the message is made.
    const int error = errno;
    close(report[0]);
    close(report[1]);
    return notStarted(error);
  }
  if (child == 0) {
    // A session of its own: no hang-up or Ctrl+C of Quarzel's terminal reaches the build.
    setsid();
    QuietChildDescriptors();
    int failed[2] = {ChangeDirectory, 0};
    if (chdir(directory.c_str()) == 0) {
      // Returns only on failure, so reaching the next line already means that the exec step
      // failed.
      execve(program.c_str(), argv.data(), envp.data());
      failed[0] = Exec;
    }
    failed[1] = errno;
    [[maybe_unused]] const ssize_t n = write(report[1], failed, sizeof failed);
    // _exit rather than exit: the child must not run the parent's exit handlers or flush its
    // copied output buffers a second time.
    _exit(127);
  }

  // The parent's own copy of the write end has to go before the read; while it is open, a
  // successful exec would never show as end of file.
  close(report[1]);
  int failed[2] = {0, 0};
  ssize_t n = 0;
  do {
    n = read(report[0], failed, sizeof failed);
  } while (n < 0 && errno == EINTR);
  close(report[0]);

  // A report this small is written to a pipe in one piece, so it arrives whole or not at all. Zero
  // bytes mean that the exec closed the pipe and Wine is running.
  if (n == static_cast<ssize_t>(sizeof failed)) {
    // No WineProcess will exist for this child, so it is reaped here and leaves no zombie.
    while (waitpid(child, nullptr, 0) < 0 && errno == EINTR) {
    }
    if (failed[0] == ChangeDirectory)
      return ScriptStaysAt(script, {"startFolderNotEntered",
                                    "build.bat could not be started in its folder \"%1\": %2. "
                                    "Check that you may open the map source directory, then "
                                    "build again.",
                                    {directory, std::strerror(failed[1])}});
    return ScriptStaysAt(script, {"startWineNotRun",
                                  "Wine (%1) could not be run: %2. " + std::string(kInstallWine),
                                  {wine, std::strerror(failed[1])}});
  }
  return std::unique_ptr<ScriptProcess>(std::make_unique<WineProcess>(child));
}

}  // namespace quarzel::script
