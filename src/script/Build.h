#pragma once

#include "common/Message.h"
#include "script/BuildInputs.h"
#include "script/BuildOutcome.h"
#include "script/BuildStages.h"
#include "script/Platform.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quarzel::script {

// Writes build.bat beside the map sources for these inputs, with this platform's ShortPath and
// script encoding, and gives its path (<map source dir>/build.bat); otherwise a message for the
// user that says what went wrong and what to do. Refuses (writes nothing) when no map is selected,
// the map source directory is empty, a name cannot be written safely or would mean another file to
// Windows, a path is too long for the tools or a line too long for cmd. The script is written to a
// new file and renamed over build.bat, so a link or FIFO of that name is replaced, never written
// through.
Result<std::filesystem::path> WriteBuildScript(const BuildInputs& inputs);

// What WriteBuildScript refuses from the inputs alone, before it asks the platform anything:
// no map or map source directory, a name the script cannot carry or Windows would read as
// another, a control character in an option string. The window asks first, so that these come
// before the checks of the file system.
Status CheckScriptInputs(const BuildInputs& inputs);

// The platform pieces a build uses, replaceable in tests.
struct ScriptPlatform {
  // Short forms of all paths of one build, asked for in one call (see ShortPaths).
  std::function<std::vector<std::string>(const std::vector<std::string>&)> shortPaths;
  // One line in the script's code page (see EncodeForScript).
  std::function<EncodedText(std::string_view)> encode;
};

// The same with the given platform pieces. Nothing is written when a line cannot be encoded.
Result<std::filesystem::path> WriteBuildScript(const BuildInputs& inputs,
                                               const ScriptPlatform& platform);

// How the script of one build is run. On POSIX: the Wine program and prefix chosen for it, and
// what the user is told once it has started; empty on Windows, where cmd.exe runs it.
struct ScriptRunner {
  std::string program;                // the Wine program; "" for the wine on PATH
  std::vector<std::string> winepath;  // the winepath command; empty for the one on PATH
  std::filesystem::path prefix;       // WINEPREFIX of the script; "" keeps the environment's
  std::vector<Message> notices;       // to say after the start (a prefix Wine sets up first)
  // On a terminal (live, but slow under Wine) instead of pipes (setting "liveoutput").
  bool liveOutput = false;
  // The tools at a lower priority while they compile (setting "lowpriority").
  bool lowPriority = false;
};

// Decides how this build's script is run and refuses what cannot work, before any script is
// written: no Wine or one that does not work, a tool or game that Wine cannot run (32-bit
// programs without Wine's 32-bit part), a chosen prefix that is no prefix, or a directory
// that no drive of the prefix reaches. Inputs that WriteBuildScript refuses are left to it.
Result<ScriptRunner> PrepareRunner(const BuildInputs& inputs);

// Which Wine prefix a build with these inputs would use and why, one message per line, for the
// main window (POSIX); empty on Windows.
std::vector<Message> DescribeRunner(const BuildInputs& inputs);

// The platform pieces of a build with this runner (short paths through its prefix and Wine).
// Short forms learned before (LearnShortNames) for the same Wine, prefix and DOS path serve
// without asking Wine again.
ScriptPlatform PlatformFor(const ScriptRunner& runner);

// The directories whose short forms the script's lines hold: tools, game, map source.
std::vector<std::string> ScriptDirectories(const BuildInputs& inputs);

// Asks Wine now for the short forms a build with these inputs and this runner will need, and
// keeps them for the click (POSIX; nothing on Windows, where GetShortPathNameW is quick). Takes
// as long as a winepath run: for a worker thread, when a directory changes. Safe to call from
// several threads and while the program ends.
void LearnShortNames(const BuildInputs& inputs, const ScriptRunner& runner);

// What a written build.bat holds, to run it on Quarzel's terminal and follow its lines.
struct WrittenScript {
  std::filesystem::path path;     // build.bat beside the maps
  std::string commandPath;        // as cmd is given it: the short map source directory's form
  std::vector<ScriptStep> steps;  // its lines, each with what it does
};

// WriteBuildScript that also tells what it wrote.
Result<WrittenScript> WriteScript(const BuildInputs& inputs, const ScriptPlatform& platform);
Result<WrittenScript> WriteScript(const BuildInputs& inputs, const ScriptRunner& runner);

// WriteBuildScript with the runner's platform pieces.
Result<std::filesystem::path> WriteBuildScript(const BuildInputs& inputs,
                                               const ScriptRunner& runner);

// How the interpreter is handed build.bat: started in the script's folder and given the
// script's name alone, so that no "%" or "!" of a folder's name reaches cmd's command line,
// where cmd would expand it and open another file or none. The script's lines name every path
// whole, so the folder it starts in changes nothing they do.
struct ScriptCall {
  std::filesystem::path directory;  // the interpreter's working directory
  std::string command;              // what follows "cmd /c": ".\build.bat"
};
ScriptCall CallFor(const std::filesystem::path& script);
// cmd cannot work in a network folder (\\server\share: it falls back to the Windows folder), so
// there the script is given by its whole path; a % or ! in it is refused (the message).
bool IsNetworkFolder(const std::filesystem::path& directory);
std::optional<Message> NetworkFolderRefusal(const std::filesystem::path& script);

// The started script, watched without waiting. Dropping it ends nothing: the script runs on.
class ScriptProcess {
 public:
  virtual ~ScriptProcess() = default;
  // How the script ended, or nothing while it runs. Never waits.
  virtual std::optional<ScriptEnd> Poll() = 0;
};

// Starts the script minimized in its own folder (see CallFor) and returns at once with its
// process to watch: cmd.exe's on Windows; elsewhere a `wine start /wait /min cmd /c` that ends
// when the script ends. Nothing Quarzel does later (not even quitting) stops it.
Result<std::unique_ptr<ScriptProcess>> StartScript(const std::filesystem::path& script);
// The same with the runner's Wine program and prefix (POSIX; on Windows as above).
Result<std::unique_ptr<ScriptProcess>> StartScript(const std::filesystem::path& script,
                                                   const ScriptRunner& runner);

}  // namespace quarzel::script
