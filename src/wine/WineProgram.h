#pragma once

// Which Wine runs a build (POSIX only): the program of the setting "wine" or the wine on PATH,
// whether it works, whether it runs 32-bit programs, and how it is started.

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "common/Message.h"

namespace quarzel::wine {

// The Wine programs one build uses, all of one installation.
struct WineProgram {
  std::string wine;                   // runs `start`; a path, or "wine" looked up on PATH
  std::vector<std::string> winepath;  // the command of winepath, its arguments follow
  std::string wineserver;             // "" when this installation's server is not known
};

// From the setting "wine": empty takes "wine", "winepath" and "wineserver" from PATH (winepath
// as `wine winepath` when PATH has none); a name without "/" is looked up on PATH; a path must
// be an executable file, and winepath and wineserver are taken from beside it. `pathEnv` is a
// PATH value.
Result<WineProgram> FindWineProgram(std::string_view setting, std::string_view pathEnv);
// The same with this process's PATH.
Result<WineProgram> FindWineProgram(std::string_view setting);

// Runs `<wine> --version` (a few milliseconds, no prefix touched): Wine answers "wine-...".
Status CheckWineAnswers(const WineProgram& program);

// Whether an installation runs 32-bit Windows programs: a 32-bit loader beside its 64-bit one
// (Debian's wine32, older builds) or WoW64 (32-bit ntdll.dll beside wow64.dll). Unknown when
// the installation's layout is not recognised: then nothing is refused on a guess.
enum class Support { Yes, No, Unknown };
Support Runs32BitPrograms(const std::string& wine);

// Whether starting Wine in this prefix runs Wine's prefix update first: false when
// .update-timestamp says "disable" or matches the installation's wine.inf, true otherwise
// (also when that cannot be told).
bool PrefixNeedsUpdate(const std::filesystem::path& prefix, const std::string& wine);

// Wine's command interpreter by its full path: a bare "cmd" would first be looked for in the
// working directory, which is the map source folder.
inline constexpr const char* kInterpreter = "C:\\windows\\system32\\cmd.exe";

// What follows the Wine program on the script's command line, run in the script's folder:
// start [/wait] /min <interpreter> /c <command>, the command being the script's name (".\build.bat").
std::vector<std::string> StartArguments(const std::string& command, bool watched);

// The environment of a Wine child: this process's, WINEPREFIX set to the prefix (kept when
// the prefix is empty), and Wine's own debug output and Mono/Gecko prompts off unless the user
// set them.
std::vector<std::string> WineEnvironment(const std::filesystem::path& prefix);

// What a finished child gave.
struct ChildOutput {
  int spawnError = 0;       // errno of a failed start, else 0
  bool timedOut = false;    // killed after the time limit
  bool overflowed = false;  // killed when its output passed the size limit
  int exitCode = -1;        // when it ended normally
  std::string out;          // its standard output, at most the size limit
};

// The most RunAndRead keeps of an answer unless told otherwise.
inline constexpr std::size_t kMostAnswerBytes = 1024 * 1024;

// Runs argv (argv[0] looked up on PATH when it has no "/") with this environment, stdin and
// stderr on /dev/null, in a process group of its own, and reads its output until it ends
// (what it started may keep the output open: that is not waited for). Killed with its group
// after timeoutMs, or as soon as it writes more than maxBytes. Blocks the calling thread for
// at most about timeoutMs; safe to call from a worker thread.
ChildOutput RunAndRead(const std::vector<std::string>& argv, const std::vector<std::string>& env,
                       int timeoutMs, std::size_t maxBytes = kMostAnswerBytes);

}  // namespace quarzel::wine
