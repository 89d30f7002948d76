#pragma once

#include <filesystem>
#include <string>

#include "BuildInputs.h"

namespace quarzel::build {

// What writing the script gave: the script's path on success, otherwise a message for the user.
struct ScriptResult {
  std::filesystem::path script;  // <map source dir>/build.bat
  std::string error;             // empty on success; plain words: what went wrong, what to do
  bool ok() const { return error.empty(); }
};

// Writes build.bat beside the map sources for these inputs, with this platform's ShortPath and
// script encoding. Refuses (writes nothing) when no map is selected, the map source directory
// is empty, or a name cannot be written safely.
ScriptResult WriteBuildScript(const BuildInputs& inputs);

// What starting the script gave.
struct StartResult {
  std::string error;  // empty when started; otherwise what went wrong and what to install or do
  bool ok() const { return error.empty(); }
};

// Starts the script minimized, without waiting (cmd.exe on Windows, `wine start /min /unix`
// elsewhere).
StartResult StartScript(const std::filesystem::path& script);

}  // namespace quarzel::build
