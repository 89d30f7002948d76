#include "console/TerminalProcess.h"

#include <dirent.h>
#include <fcntl.h>
#ifdef __linux__
#include <linux/close_range.h>
#endif
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>
#include <thread>

#include "common/ChildProcess_posix.h"
#include "StartMessages.h"
#include "common/Text.h"

extern char** environ;

namespace quarzel::console {

namespace {

// The program as execve needs it: a name without a slash looked up on `path`; "" if not found.
std::string FindProgram(const std::string& program, std::string_view path) {
  return program.find('/') != std::string::npos ? program : FindOnPath(program, path);
}

// Quarzel's environment with the command's changes, as NAME=value strings.
std::vector<std::string> Environment(const std::vector<EnvironmentChange>& changes) {
  std::map<std::string, std::string> values;
  std::vector<std::string> order;
  for (char** entry = environ; entry && *entry; ++entry) {
    const std::string_view text(*entry);
    const std::size_t equals = text.find('=');
    if (equals == std::string_view::npos) continue;
    std::string name(text.substr(0, equals));
    if (values.emplace(name, std::string(text.substr(equals + 1))).second) order.push_back(name);
  }
  for (const EnvironmentChange& change : changes) {
    if (change.value) {
      if (values.insert_or_assign(change.name, *change.value).second) order.push_back(change.name);
    } else {
      values.erase(change.name);
    }
  }
  std::vector<std::string> env;
  for (const std::string& name : order) {
    const auto found = values.find(name);
    if (found == values.end()) continue;
    env.push_back(name + "=" + found->second);
    values.erase(found);  // a name removed and set again is in `order` twice
  }
  return env;
}

struct ProcStat {
  pid_t pid = 0;
  char state = '?';
  pid_t session = 0;
  unsigned long long startTime = 0;
};

// /proc/<pid>/stat read past the command name (which may hold spaces and parentheses).
std::optional<ProcStat> ReadStat(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const std::size_t close = text.rfind(')');
  if (close == std::string::npos) return std::nullopt;
  std::istringstream fields(text.substr(close + 1));
  ProcStat stat;
  stat.pid = pid;
  long long ppid = 0, group = 0, session = 0;
  fields >> stat.state >> ppid >> group >> session;
  std::string skip;
  for (int i = 0; i < 15 && fields; ++i) fields >> skip;  // tty_nr … nice, num_threads, itrealvalue
  fields >> stat.startTime;
  if (!fields) return std::nullopt;
  stat.session = static_cast<pid_t>(session);
  return stat;
}

std::vector<ProcStat> AllProcesses() {
  std::vector<ProcStat> all;
  DIR* proc = opendir("/proc");
  if (!proc) return all;
  while (const dirent* entry = readdir(proc)) {
    char* end = nullptr;
    const long pid = std::strtol(entry->d_name, &end, 10);
    if (pid <= 0 || *end != '\0') continue;
    if (auto stat = ReadStat(static_cast<pid_t>(pid))) all.push_back(*stat);
  }
  closedir(proc);
  return all;
}

// The niceness of the tools while they compile: the editor beside them stays responsive.
constexpr int kLowered = 10;

class PosixTerminalProcess final : public TerminalProcess {
 public:
  PosixTerminalProcess(pid_t pid, int master, int slave, int input, TerminalKind kind)
      : m_pid(pid), m_master(master), m_slave(slave), m_input(input), m_kind(kind) {
    if (auto stat = ReadStat(pid)) m_startTime = stat->startTime;
  }

  ~PosixTerminalProcess() override {
    Poll();
    if (m_master >= 0) close(m_master);
    if (m_slave >= 0) close(m_slave);
    if (m_input >= 0) close(m_input);
    if (!m_exit) {
      // Reap it whenever it ends; this thread waits only for our own child.
      std::thread([pid = m_pid] {
        while (waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
        }
      }).detach();
    }
  }

  std::string Read() override {
    Flush();
    // One read, so that a program that writes without pause cannot hold the caller here.
    std::string out(kReadLimit, '\0');
    ssize_t n = 0;
    do {
      n = read(m_master, out.data(), out.size());
    } while (n < 0 && errno == EINTR);
    // EAGAIN: nothing now; EIO: the terminal was hung up; 0: every writer of the pipe is gone.
    out.resize(n > 0 ? static_cast<std::size_t>(n) : 0);
    return out;
  }

  bool Write(std::string_view bytes) override {
    m_pending.append(bytes);
    return Flush();
  }

  std::optional<int> Poll() override {
    Flush();
    if (m_exit) return m_exit;
    const std::optional<ChildEnd> end = ReapIfEnded(m_pid);
    if (!end) return std::nullopt;
    if (!end->status)
      m_exit = -1;  // reaped elsewhere (SIGCHLD ignored): ended, its code unknown
    else if (WIFEXITED(*end->status))
      m_exit = WEXITSTATUS(*end->status);
    else
      m_exit = 128 + WTERMSIG(*end->status);
    return m_exit;
  }

  void Stop(std::chrono::milliseconds grace) override {
    using Clock = std::chrono::steady_clock;
    const auto start = Clock::now();
    const auto kill = start + grace;
    // Killed processes may take a while to go on a loaded machine (lowered ones the longest).
    const auto giveUp = kill + std::chrono::seconds(5);
    while (true) {
      const std::vector<pid_t> members = SessionMembers();
      if (members.empty()) break;
      const auto now = Clock::now();
      if (now > giveUp) break;
      // Sent again every round: a process started since the last one gets it too.
      for (const pid_t pid : members) {
        if (now < kill) {
          ::kill(pid, SIGTERM);
          ::kill(pid, SIGCONT);  // a stopped process acts on SIGTERM only once it runs
        } else {
          ::kill(pid, SIGKILL);
        }
      }
      Poll();
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    Poll();
  }

  void LowerStartedPrograms(bool lower) override {
    if (!lower) return;  // a process keeps what it got; the ones started now get the normal
    for (const pid_t pid : SessionMembers()) {
      if (pid == m_pid) continue;  // cmd: what it starts next (the game) runs normally
      errno = 0;
      const int nice = ::getpriority(PRIO_PROCESS, static_cast<id_t>(pid));
      if (errno == 0 && nice < kLowered) ::setpriority(PRIO_PROCESS, static_cast<id_t>(pid), kLowered);
    }
  }
  std::int64_t ProcessId() const override { return m_pid; }
  std::intptr_t NativeHandle() const override { return m_master; }
  TerminalKind Kind() const override { return m_kind; }

 private:
  bool Flush() {
    while (!m_pending.empty()) {
      const ssize_t n = write(m_input >= 0 ? m_input : m_master, m_pending.data(), m_pending.size());
      if (n > 0) {
        m_pending.erase(0, static_cast<std::size_t>(n));
        continue;
      }
      if (n < 0 && errno == EINTR) continue;
      if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return true;
      m_pending.clear();
      return false;
    }
    return true;
  }

  // The live processes of the session our child leads (zombies are ended already). None when
  // the session's number now belongs to another process: then ours has no members left.
  std::vector<pid_t> SessionMembers() const {
    std::vector<pid_t> members;
    for (const ProcStat& stat : AllProcesses()) {
      if (stat.session != m_pid) continue;
      if (stat.pid == m_pid && stat.startTime != m_startTime) return {};
      if (stat.state != 'Z' && stat.state != 'X') members.push_back(stat.pid);
    }
    return members;
  }

  pid_t m_pid;
  int m_master;
  int m_slave;  // held open so that the output the program left is never lost to a hang-up
  int m_input;  // pipes: the program's standard input; -1 on a terminal (the master takes keys)
  TerminalKind m_kind;
  unsigned long long m_startTime = 0;
  std::string m_pending;
  std::optional<int> m_exit;
};

Message NotStarted(const std::string& program, int error) {
  return ProgramNotStarted(program, std::strerror(error));
}

}  // namespace

Result<std::unique_ptr<TerminalProcess>> TerminalProcess::Start(const TerminalCommand& command) {
  if (command.argv.empty() || command.argv.front().empty())
    return NoProgramNamed();
  const std::string& name = command.argv.front();

  std::vector<std::string> env = Environment(command.environment);
  std::string path = "/usr/local/bin:/usr/bin:/bin";
  for (const std::string& entry : env)
    if (entry.rfind("PATH=", 0) == 0) path = entry.substr(5);
  const std::string program = FindProgram(name, path);
  if (program.empty())
    return ProgramNotOnPath(name);
  std::error_code ec;
  const std::string workDir = PathToUtf8(command.workingDirectory);
  if (!command.workingDirectory.empty() &&
      !std::filesystem::is_directory(command.workingDirectory, ec))
    return NoSuchFolder(workDir, name);

  // master: where Quarzel reads; slave: the child's output (and, on a terminal, its input);
  // input: where Quarzel writes keys on pipes, childInput its other end.
  int master = -1, slave = -1, input = -1, childInput = -1;
  if (command.pipesOnly) {
    int out[2], in[2];
    if (pipe2(out, O_CLOEXEC) != 0) return NotStarted(name, errno);
    if (pipe2(in, O_CLOEXEC) != 0) {
      const int error = errno;
      close(out[0]);
      close(out[1]);
      return NotStarted(name, error);
    }
    master = out[0];
    slave = out[1];
    childInput = in[0];
    input = in[1];
    fcntl(input, F_SETFL, fcntl(input, F_GETFL) | O_NONBLOCK);
  } else {
    master = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (master < 0) return NotStarted(name, errno);
    char slaveName[128];
    if (grantpt(master) != 0 || unlockpt(master) != 0 ||
        ptsname_r(master, slaveName, sizeof slaveName) != 0) {
      const int error = errno;
      close(master);
      return NotStarted(name, error);
    }
    slave = open(slaveName, O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (slave < 0) {
      const int error = errno;
      close(master);
      return NotStarted(name, error);
    }
  }
  const auto closeAll = [&] {
    for (const int fd : {master, slave, input, childInput})
      if (fd >= 0) close(fd);
  };
  if (!command.pipesOnly) {
    winsize size{};
    size.ws_row = static_cast<unsigned short>(command.rows);
    size.ws_col = static_cast<unsigned short>(command.columns);
    ioctl(master, TIOCSWINSZ, &size);
  }

  // Everything the child needs is made before fork: after it only system calls.
  std::vector<std::string> args = command.argv;
  std::vector<char*> argv = ExecArray(args);
  std::vector<char*> envp = ExecArray(env);
  const char* dir = workDir.empty() ? nullptr : workDir.c_str();

  // The child reports a failed exec through this pipe; a successful exec closes it.
  int report[2];
  if (pipe2(report, O_CLOEXEC) != 0) {
    const int error = errno;
    closeAll();
    return NotStarted(name, error);
  }

  const pid_t child = fork();
  if (child < 0) {
    const int error = errno;
    closeAll();
    close(report[0]);
    close(report[1]);
    return NotStarted(name, error);
  }
  if (child == 0) {
    // A session of its own with the terminal as its controlling terminal: Stop finds every
    // process the program starts by this session, and no signal of Quarzel's terminal reaches it.
    setsid();
    if (childInput >= 0) {
      dup2(childInput, STDIN_FILENO);
    } else {
      ioctl(slave, TIOCSCTTY, 0);
      dup2(slave, STDIN_FILENO);
    }
    dup2(slave, STDOUT_FILENO);
    dup2(slave, STDERR_FILENO);
    // What Quarzel blocked or ignored is not the program's business.
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
    for (int sig = 1; sig < NSIG; ++sig) signal(sig, SIG_DFL);
#ifdef __linux__
    close_range(STDERR_FILENO + 1, ~0U, CLOSE_RANGE_CLOEXEC);
#endif
    int error = 0;
    if (dir && chdir(dir) != 0) error = errno;
    if (error == 0) {
      execve(program.c_str(), argv.data(), envp.data());
      error = errno;
    }
    [[maybe_unused]] const ssize_t n = write(report[1], &error, sizeof error);
    _exit(127);
  }

  close(report[1]);
  int execError = 0;
  ssize_t n = 0;
  do {
    n = read(report[0], &execError, sizeof execError);
  } while (n < 0 && errno == EINTR);
  close(report[0]);
  if (n == static_cast<ssize_t>(sizeof execError)) {
    while (waitpid(child, nullptr, 0) < 0 && errno == EINTR) {
    }
    closeAll();
    return NotStarted(name, execError);
  }
  fcntl(master, F_SETFL, fcntl(master, F_GETFL) | O_NONBLOCK);
  if (command.pipesOnly) {
    // Only the child writes the output pipe: its end is seen when the last writer is gone.
    close(slave);
    slave = -1;
    close(childInput);
  }
  return std::unique_ptr<TerminalProcess>(std::make_unique<PosixTerminalProcess>(
      child, master, slave, input,
      command.pipesOnly ? TerminalKind::PosixPipes : TerminalKind::PseudoTerminal));
}

}  // namespace quarzel::console
