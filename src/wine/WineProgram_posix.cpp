/*
 * Finds the Wine programs for a build, examines the installation through its files and runs Wine
 * child processes with a time and size limit. FindWineProgram yields the WineProgram that
 * CheckWineAnswers then tries out through RunAndRead. Runs32BitPrograms and PrefixNeedsUpdate
 * start nothing: they follow the wine path to its real loaders with Loaders and look at the files
 * around them. WineEnvironment and StartArguments build what a child is given. Problems come back
 * as messages or result fields rather than exceptions of this code's own.
 */
#include "wine/WineProgram.h"

#include "common/ChildProcess_posix.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <optional>
#include <system_error>
#include <thread>

#include "common/Text.h"

extern char** environ;

namespace quarzel::wine {

namespace fs = std::filesystem;

namespace {

// winepath and wineserver of the installation whose wine is `wine`: beside it.
WineProgram BesideWine(const std::string& wine) {
  WineProgram program{wine, {}, {}};
  const fs::path dir = fs::path(wine).parent_path();
  const std::string winepath = (dir / "winepath").string();
  // Without a winepath file of its own the installation's wine runs it as a built-in program, so
  // the command has two words; callers append their arguments to either form.
  program.winepath = IsExecutableFile(winepath) ? std::vector<std::string>{winepath}
                                                : std::vector<std::string>{wine, "winepath"};
  if (const std::string server = (dir / "wineserver").string(); IsExecutableFile(server))
    program.wineserver = server;
  return program;
}

// The machine an ELF file is made for, from its header.
enum class Elf { None, X86, X64, Other };

// Twenty bytes are enough: the magic, the class in byte 4, the byte order in byte 5 and the
// machine in bytes 18 and 19. A file that is missing, shorter or not ELF gives None, so callers
// also use this as an existence test.
Elf ElfKind(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::array<unsigned char, 20> head{};
  if (!in.read(reinterpret_cast<char*>(head.data()), head.size())) return Elf::None;
  if (head[0] != 0x7F || head[1] != 'E' || head[2] != 'L' || head[3] != 'F') return Elf::None;
  // Byte 5 is 2 for big-endian files. A little-endian file with 62, 0 in the two machine bytes
  // gives 62 | (0 << 8) = 62.
  const unsigned machine = head[5] == 2 ? (head[18] << 8) | head[19] : head[18] | (head[19] << 8);
  if (head[4] == 1 && machine == 3) return Elf::X86;   // ELFCLASS32, EM_386
  if (head[4] == 2 && machine == 62) return Elf::X64;  // ELFCLASS64, EM_X86_64
  return Elf::Other;
}

// The loaders of an installation: the program itself when it is one, the loaders a launcher
// script names (Debian's wine names /usr/lib/wine/wine and wine64), and their siblings.
std::vector<fs::path> Loaders(const std::string& wine) {
  std::error_code ec;
  const fs::path program = fs::canonical(wine, ec);
  if (ec) return {};
  std::vector<fs::path> named;
  if (ElfKind(program) != Elf::None) {
    named.push_back(program);
  } else {
    std::ifstream in(program, std::ios::binary);
    // A launcher script is looked at only in its first 64 KiB. A shorter file ends the read early,
    // and gcount() then gives the real length.
    std::string text(64 * 1024, '\0');
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    text.resize(static_cast<std::size_t>(in.gcount()));
    if (!text.starts_with("#!")) return {};
    std::size_t at = 0;
    // Takes each run of characters from a "/" up to a blank, quote or shell sign as a possible
    // path. From exec "/usr/lib/wine/wine" it gets /usr/lib/wine/wine. The script is not
    // interpreted, so a path put together from variables is not found; the ELF test drops words
    // that merely look like paths.
    while ((at = text.find('/', at)) != std::string::npos) {
      const std::size_t end = text.find_first_of(" \t\r\n\"'`;:=(){}$|&<>", at);
      const fs::path candidate = text.substr(at, end - at);
      at = end;
      if (candidate.filename().string().starts_with("wine") && ElfKind(candidate) != Elf::None)
        named.push_back(fs::canonical(candidate, ec));
      if (end == std::string::npos) break;
    }
  }
  std::vector<fs::path> loaders;
  // A named loader may be just one of a pair, so wine and wine64 beside it are tried as well.
  // Comparing canonical paths keeps a loader reached through several links from being listed
  // twice.
  for (const fs::path& loader : named) {
    for (const fs::path& candidate :
         {loader, loader.parent_path() / "wine", loader.parent_path() / "wine64"}) {
      if (ElfKind(candidate) == Elf::None) continue;
      const fs::path canonical = fs::canonical(candidate, ec);
      if (!ec && std::find(loaders.begin(), loaders.end(), canonical) == loaders.end())
        loaders.push_back(canonical);
    }
  }
  return loaders;
}

// The folders of Windows and Unix libraries that a loader's installation uses.
std::vector<fs::path> LibraryDirs(const fs::path& loader) {
  // Two levels up covers both layouts: /usr/bin/wine gives /usr, where lib/wine is tried, and
  // /usr/lib/wine/wine gives /usr/lib, where x86_64-linux-gnu/wine is tried.
  const fs::path up = loader.parent_path().parent_path();
  std::vector<fs::path> dirs;
  std::error_code ec;
  for (const char* below : {"lib/wine", "lib64/wine", "lib/x86_64-linux-gnu/wine",
                            "x86_64-linux-gnu/wine", "lib32/wine", "lib/i386-linux-gnu/wine"}) {
    const fs::path dir = up / below;
    if (fs::is_directory(dir / "x86_64-unix", ec) || fs::is_directory(dir / "x86_64-windows", ec) ||
        fs::is_directory(dir / "i386-windows", ec))
      dirs.push_back(dir);
  }
  return dirs;
}

// The array points into the strings and ends with the null pointer that exec-style calls expect.
// The strings must stay alive and unchanged for as long as it is used.
std::vector<char*> Pointers(std::vector<std::string>& texts) {
  std::vector<char*> pointers;
  for (std::string& text : texts) pointers.push_back(text.data());
  pointers.push_back(nullptr);
  return pointers;
}

}  // namespace

Result<WineProgram> FindWineProgram(std::string_view setting, std::string_view pathEnv) {
  if (setting.empty()) {
    const std::string wine = FindOnPath("wine", pathEnv);
    if (wine.empty())
      return Message{"wine_missing",
                     "There is no Wine (no \"wine\" on the PATH), so build.bat cannot run. "
                     "Install it (Debian: sudo apt-get install wine; the game's 32-bit tools "
                     "also need wine32: sudo dpkg --add-architecture i386 && sudo apt-get "
                     "update && sudo apt-get install wine32:i386) or choose the Wine program in "
                     "the compile options, then build again.",
                     {}};
    // Here the three programs are looked up on PATH separately, unlike the branches below, which
    // take the other two from beside the chosen wine.
    WineProgram program{wine, {}, FindOnPath("wineserver", pathEnv)};
    const std::string winepath = FindOnPath("winepath", pathEnv);
    program.winepath = winepath.empty() ? std::vector<std::string>{wine, "winepath"}
                                        : std::vector<std::string>{winepath};
    return program;
  }
  const std::string chosen(setting);
  if (chosen.find('/') == std::string::npos) {
    const std::string found = FindOnPath(chosen, pathEnv);
    if (found.empty())
      return Message{"wine_chosen_not_on_path",
                     "The Wine program \"%1\" chosen in the compile options is not on the PATH. "
                     "Choose the program file itself there, or clear the field to use the wine "
                     "on the PATH, then build again.",
                     {chosen}};
    return BesideWine(found);
  }
  // The checks go from missing to folder to not executable, so the user reads the most exact
  // reason. The error code keeps status() from throwing, for instance when a parent folder may not
  // be read.
  std::error_code ec;
  const fs::file_status status = fs::status(PathFromUtf8(chosen), ec);
  if (!fs::exists(status))
    return Message{"wine_chosen_missing",
                   "The Wine program \"%1\" chosen in the compile options does not exist. Choose "
                   "the wine program of a Wine installation there, or clear the field to use the "
                   "wine on the PATH, then build again.",
                   {chosen}};
  if (fs::is_directory(status))
    return Message{"wine_chosen_folder",
                   "\"%1\", chosen in the compile options as the Wine program, is a folder. "
                   "Choose the program file \"wine\" in it (often in its bin folder), then build "
                   "again.",
                   {chosen}};
  if (!IsExecutableFile(chosen))
    return Message{"wine_chosen_not_executable",
                   "The Wine program \"%1\" chosen in the compile options may not be run: it is "
                   "not an executable file. Allow it with chmod +x, or choose another one, then "
                   "build again.",
                   {chosen}};
  return BesideWine(chosen);
}

Result<WineProgram> FindWineProgram(std::string_view setting) {
  return FindWineProgram(setting, PathEnv());
}

// The tests run from the outside in: the start, the time limit, the amount of output, and last the
// answer itself. An answer that was cut off is thus not judged by its first line.
Status CheckWineAnswers(const WineProgram& program) {
  // A version is one short line.
  const ChildOutput answer =
      RunAndRead({program.wine, "--version"}, WineEnvironment({}), 10000, 4096);
  if (answer.spawnError != 0)
    return Message{"wine_not_started",
                   "The Wine program \"%1\" could not be started: %2. Choose the wine program of "
                   "a working Wine installation in the compile options, or reinstall Wine, then "
                   "build again.",
                   {program.wine, std::strerror(answer.spawnError)}};
  if (answer.timedOut)
    return Message{"wine_no_answer",
                   "The Wine program \"%1\" did not answer within 10 seconds. Choose the wine "
                   "program of a working Wine installation in the compile options, then build "
                   "again.",
                   {program.wine}};
  // When there is no newline, find gives npos and substr takes the whole output.
  std::string first = answer.out.substr(0, answer.out.find('\n'));
  if (answer.overflowed)
    return Message{"wine_flood",
                   "The program \"%1\" does not work as Wine: asked for its version it printed "
                   "without end. Choose the wine program of a working Wine installation in the "
                   "compile options, then build again.",
                   {program.wine}};
  if (first.empty())
    return Message{"wine_silent",
                   "The program \"%1\" does not work as Wine: asked for its version it gave no "
                   "answer (exit code %2). Choose the wine program of a working Wine "
                   "installation in the compile options, then build again.",
                   {program.wine, std::to_string(answer.exitCode)}};
  // Both are needed: a different program may end with 0, and a broken Wine may print its version
  // and still fail. A long first line is cut to 80 bytes so the message stays readable.
  if (answer.exitCode != 0 || !first.starts_with("wine-")) {
    if (first.size() > 80) first = first.substr(0, 80) + "...";
    return Message{"wine_not_wine",
                   "The program \"%1\" does not work as Wine: asked for its version it answered "
                   "\"%2\". Choose the wine program of a working Wine installation in the "
                   "compile options, then build again.",
                   {program.wine, first}};
  }
  return {};
}

Support Runs32BitPrograms(const std::string& wine) {
  const std::vector<fs::path> loaders = Loaders(wine);
  bool has64 = false;
  std::error_code ec;
  for (const fs::path& loader : loaders) {
    const Elf kind = ElfKind(loader);
    // One 32-bit loader settles it, whatever the other loaders are.
    if (kind == Elf::X86) return Support::Yes;
    has64 = has64 || kind == Elf::X64;
    for (const fs::path& dir : LibraryDirs(loader))
      if (fs::is_regular_file(dir / "i386-windows" / "ntdll.dll", ec) &&
          fs::is_regular_file(dir / "x86_64-windows" / "wow64.dll", ec))
        return Support::Yes;
  }
  // No is given only when a 64-bit loader was recognised and nothing 32-bit was found near any
  // loader. An empty loader list ends as Unknown.
  return has64 ? Support::No : Support::Unknown;
}

bool PrefixNeedsUpdate(const fs::path& prefix, const std::string& wine) {
  std::ifstream in(prefix / ".update-timestamp");
  std::string stamp;
  // A missing, unreadable or empty stamp file counts as needing the update.
  if (!(in >> stamp)) return true;
  if (stamp == "disable") return false;
  std::vector<fs::path> dirs;
  std::error_code ec;
  // The folder of the program itself comes first, then those of the loaders, since a launcher
  // script may lie elsewhere than the installation.
  if (const fs::path program = fs::canonical(wine, ec); !ec) dirs.push_back(program.parent_path());
  for (const fs::path& loader : Loaders(wine)) dirs.push_back(loader.parent_path());
  for (const fs::path& dir : dirs) {
    // From /usr/bin the first form gives /usr/share/wine/wine.inf; from /usr/lib/wine it takes the
    // second to get there.
    for (const fs::path& inf : {dir.parent_path() / "share/wine/wine.inf",
                                dir.parent_path().parent_path() / "share/wine/wine.inf"}) {
      // The first wine.inf found decides, and later folders are not looked at. Its modification
      // time in whole seconds is compared as text with the first word of the stamp.
      struct stat info {};
      if (stat(inf.c_str(), &info) == 0) return std::to_string(info.st_mtime) != stamp;
    }
  }
  return true;
}

// For ".\build.bat" with watched set, this gives: start /wait /min C:\windows\system32\cmd.exe /c
// .\build.bat. Without /wait, `start` returns while the script is still running.
std::vector<std::string> StartArguments(const std::string& command, bool watched) {
  std::vector<std::string> args{"start"};
  if (watched) args.emplace_back("/wait");
  // The interpreter, not the script: `start` hands a script to `cmd /c "<its whole path>"`,
  // where a folder's %NAME% would be expanded.
  for (const char* arg : {"/min", kInterpreter, "/c"}) args.emplace_back(arg);
  args.push_back(command);
  return args;
}

std::vector<std::string> WineEnvironment(const fs::path& prefix) {
  std::vector<std::string> env;
  bool debug = false;
  bool overrides = false;
  for (char** e = environ; e && *e; ++e) {
    const std::string_view entry(*e);
    // The inherited entry is dropped before the new one is added, as with two entries of one name
    // it would be unclear which the child obeys.
    if (!prefix.empty() && entry.starts_with("WINEPREFIX=")) continue;
    debug = debug || entry.starts_with("WINEDEBUG=");
    overrides = overrides || entry.starts_with("WINEDLLOVERRIDES=");
    env.emplace_back(entry);
  }
  if (!prefix.empty()) env.push_back("WINEPREFIX=" + prefix.string());
  // Defaults are added only when the variable is absent. One the user set, even to nothing, was
  // copied above and stays.
  if (!debug) env.emplace_back("WINEDEBUG=-all");
  if (!overrides) env.emplace_back("WINEDLLOVERRIDES=mscoree,mshtml=");
  return env;
}

ChildOutput RunAndRead(const std::vector<std::string>& argv, const std::vector<std::string>& env,
                       int timeoutMs, std::size_t maxBytes) {
  ChildOutput result;
  // Copies, because posix_spawnp takes pointers to non-const text. argp and envp point into them,
  // so they must outlive the call.
  std::vector<std::string> args = argv;
  std::vector<std::string> vars = env;
  std::vector<char*> argp = Pointers(args);
  std::vector<char*> envp = Pointers(vars);

  int out[2];
  // Close-on-exec keeps both pipe ends out of the child except for the copy that dup2 makes as its
  // stdout. Non-blocking reads let the loop below turn to the child's state and the clock when no
  // output is waiting.
  if (pipe2(out, O_CLOEXEC | O_NONBLOCK) != 0) {
    result.spawnError = errno;
    return result;
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  // A group of its own, so that what it started goes with it when it overstays.
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
  // Group 0 means a new group whose number is the child's own pid; kill(-pid) below relies on
  // that.
  posix_spawnattr_setpgroup(&attributes, 0);
  pid_t pid = 0;
  result.spawnError =
      posix_spawnp(&pid, args[0].c_str(), &actions, &attributes, argp.data(), envp.data());
  posix_spawnattr_destroy(&attributes);
  posix_spawn_file_actions_destroy(&actions);
  // Our copy of the write end must go, or the read end would not report the end of output even
  // after all writers are gone.
  close(out[1]);
  if (result.spawnError != 0) {
    close(out[0]);
    return result;
  }

  // Read until the program ends, not until its output closes: a child it left behind may hold
  // the pipe open for good. Only the first maxBytes are kept.
  const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  // Reads what is there now. True means there is nothing more to read for good, either at the end
  // of output or past the limit; false means try again later.
  const auto drain = [&] {
    char buffer[4096];
    while (true) {
      const ssize_t n = read(out[0], buffer, sizeof buffer);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) return n == 0;  // end of output, or nothing more for now
      // With maxBytes 4096 and 4000 bytes held, room is 96. A read of 200 bytes then keeps 96 and
      // counts as overflow, while a read of exactly 96 fills the limit without passing it.
      const std::size_t room = maxBytes - std::min(maxBytes, result.out.size());
      result.out.append(buffer, std::min(room, static_cast<std::size_t>(n)));
      if (static_cast<std::size_t>(n) > room) {
        result.overflowed = true;
        return true;
      }
    }
  };
  int status = 0;
  bool ended = false;
  bool outputClosed = false;
  // Each round empties the pipe, asks whether the child has ended, checks the time and then waits
  // a little. Emptying first keeps a talkative child from stalling on a full pipe. As the end is
  // checked before the time, a child that finishes right at the limit still counts as ended.
  while (true) {
    if (!outputClosed) outputClosed = drain();
    if (result.overflowed) break;
    const pid_t waited = waitpid(pid, &status, WNOHANG);
    if (waited == pid || (waited < 0 && errno == ECHILD)) {  // ECHILD: reaped by another
      ended = true;
      // The real status is lost in this case, so -1 marks it as unknown and exitCode keeps its
      // default.
      if (waited != pid) status = -1;
      // The child may have written between the drain above and its end, so without this second
      // read the last output could be missing.
      if (!outputClosed) drain();  // what it wrote just before it ended
      break;
    }
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        until - std::chrono::steady_clock::now());
    if (left.count() <= 0) {
      result.timedOut = true;
      break;
    }
    // Woken by output; the end of the program itself is looked for a few times a second.
    pollfd wait{out[0], POLLIN, 0};
    // Capped by the time left, so the wait does not run past the limit. After the output has
    // closed, poll would return at once with a hang-up and the loop would spin, so it sleeps
    // instead.
    const int step = static_cast<int>(std::min<long long>(left.count(), outputClosed ? 20 : 50));
    if (outputClosed)
      std::this_thread::sleep_for(std::chrono::milliseconds(step));
    else
      poll(&wait, 1, step);
  }
  close(out[0]);
  // Reached after a timeout or an overflow. SIGKILL cannot be caught, and the waitpid that follows
  // reaps the child so that no zombie is left.
  if (!ended) {
    // Our own child and its group, nobody else's.
    kill(-pid, SIGKILL);
    kill(pid, SIGKILL);
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
  }
  // A child that was killed here, died of a signal or was reaped elsewhere leaves exitCode at -1.
  if (ended && status != -1 && WIFEXITED(status)) result.exitCode = WEXITSTATUS(status);
  return result;
}

}  // namespace quarzel::wine
