#include "wine/WarmServer.h"

#include <fcntl.h>
#ifdef __linux__
#include <linux/close_range.h>
#endif
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

#include "common/ChildProcess_posix.h"
#include "wine/WinePrefix.h"
#include "wine/WineProgram.h"

namespace quarzel::wine {

std::optional<WarmUp> PlanWarmUp(const WineSettings& settings, int seconds) {
  const Result<WineProgram> program = FindWineProgram(settings.wineProgram);
  if (!program.ok() || program.value().wineserver.empty()) return std::nullopt;
  const PrefixChoice prefix = ChoosePrefix(settings.winePrefix, settings.gameDir);
  if (!IsPrefix(prefix.dir)) return std::nullopt;

  // An outdated prefix would be updated by Wine, with a window of its own: not behind the
  // user's back. And a server alone will not do: its time only starts when a program of its
  // own has ended, so without one it would never end.
  if (PrefixNeedsUpdate(prefix.dir, program.value().wine)) return std::nullopt;

  WarmUp warmUp;
  warmUp.env = WineEnvironment(prefix.dir);
  warmUp.commands.push_back({program.value().wineserver, "-p" + std::to_string(seconds)});
  warmUp.commands.push_back({program.value().wine, "cmd", "/c", "exit"});
  warmUp.undo = {program.value().wineserver, "-k"};
  return warmUp;
}

namespace {

// One program to its end, in the detached runner (system calls only): its exit status, 127
// when it could not be run.
int RunStep(std::vector<char*>& argv, std::vector<char*>& envp) {
  const pid_t step = fork();
  if (step == 0) {
    execve(argv[0], argv.data(), envp.data());
    _exit(127);
  }
  if (step < 0) return -1;
  int status = 0;
  while (waitpid(step, &status, 0) < 0 && errno == EINTR) {
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace

void RunDetached(const WarmUp& warmUp) {
  if (warmUp.commands.empty()) return;
  // Everything the children need is made before fork: after it only system calls.
  std::vector<std::vector<std::string>> commands = warmUp.commands;
  std::vector<std::vector<char*>> argvs;
  for (auto& command : commands) argvs.push_back(ExecArray(command));
  std::vector<std::string> undoArgs = warmUp.undo;
  std::vector<char*> undo = ExecArray(undoArgs);
  std::vector<std::string> env = warmUp.env;
  std::vector<char*> envp = ExecArray(env);

  const pid_t child = fork();
  if (child < 0) return;
  if (child == 0) {
    setsid();
    // A second fork, so init reaps the runner and we never wait for Wine.
    if (fork() != 0) _exit(0);
    QuietChildDescriptors();
    int started = -1;  // the first step's exit status: 0 when it started a new server
    for (std::size_t i = 0; i < argvs.size(); ++i) {
      const int status = RunStep(argvs[i], envp);
      if (i == 0) started = status;
      // A server of ours that no program could reach would never end: end it.
      if (i == 1 && started == 0 && status == 127 && undo.size() > 1) RunStep(undo, envp);
    }
    _exit(0);
  }
  int status = 0;
  while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
}

}  // namespace quarzel::wine
