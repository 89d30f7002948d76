#include "script/WarmServer.h"

#include <fcntl.h>
#ifdef __linux__
#include <linux/close_range.h>
#endif
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

#include "script/WinePrefix.h"
#include "script/WineProgram.h"

namespace quarzel::script::wine {

std::optional<WarmUp> PlanWarmUp(const BuildInputs& inputs, int seconds) {
  const Result<WineProgram> program = FindWineProgram(inputs.wineProgram);
  if (!program.ok() || program.value().wineserver.empty()) return std::nullopt;
  const PrefixChoice prefix = ChoosePrefix(inputs.winePrefix, inputs.gameDir);
  if (!IsPrefix(prefix.dir)) return std::nullopt;

  WarmUp warmUp;
  warmUp.env = WineEnvironment(prefix.dir);
  warmUp.commands.push_back({program.value().wineserver, "-p" + std::to_string(seconds)});
  // An outdated prefix would be updated by Wine, with a window of its own: not behind the
  // user's back.
  if (!PrefixNeedsUpdate(prefix.dir, program.value().wine))
    warmUp.commands.push_back({program.value().wine, "cmd", "/c", "exit"});
  return warmUp;
}

void RunDetached(const WarmUp& warmUp) {
  if (warmUp.commands.empty()) return;
  // Everything the children need is made before fork: after it only system calls.
  std::vector<std::vector<std::string>> commands = warmUp.commands;
  std::vector<std::vector<char*>> argvs;
  for (auto& command : commands) {
    std::vector<char*> argv;
    for (std::string& arg : command) argv.push_back(arg.data());
    argv.push_back(nullptr);
    argvs.push_back(std::move(argv));
  }
  std::vector<std::string> env = warmUp.env;
  std::vector<char*> envp;
  for (std::string& entry : env) envp.push_back(entry.data());
  envp.push_back(nullptr);

  const pid_t child = fork();
  if (child < 0) return;
  if (child == 0) {
    setsid();
    // A second fork, so init reaps the runner and we never wait for Wine.
    if (fork() != 0) _exit(0);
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
    for (std::vector<char*>& argv : argvs) {
      const pid_t step = fork();
      if (step == 0) {
        execve(argv[0], argv.data(), envp.data());
        _exit(127);
      }
      if (step < 0) _exit(1);
      int status = 0;
      while (waitpid(step, &status, 0) < 0 && errno == EINTR) {
      }
    }
    _exit(0);
  }
  int status = 0;
  while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
}

}  // namespace quarzel::script::wine
