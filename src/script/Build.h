#pragma once

#include "common/Message.h"
#include "script/BuildInputs.h"
#include "script/BuildOutcome.h"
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

// The started script, watched without waiting. Dropping it ends nothing: the script runs on.
class ScriptProcess {
 public:
  virtual ~ScriptProcess() = default;
  // How the script ended, or nothing while it runs. Never waits.
  virtual std::optional<ScriptEnd> Poll() = 0;
};

// Starts the script minimized and returns at once with its process to watch: cmd.exe's on
// Windows; elsewhere a `wine start /wait /min /unix` that ends when the script ends. Nothing
// Quarzel does later (not even quitting) stops it.
Result<std::unique_ptr<ScriptProcess>> StartScript(const std::filesystem::path& script);

}  // namespace quarzel::script
