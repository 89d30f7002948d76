#include "script/Build.h"

// cmd.exe runs the script on Windows: nothing to choose, nothing to refuse.
namespace quarzel::script {

Result<ScriptRunner> PrepareRunner(const BuildInputs&) { return ScriptRunner{}; }

std::vector<Message> DescribeRunner(const BuildInputs&) { return {}; }

ScriptPlatform PlatformFor(const ScriptRunner&) { return {&ShortPaths, &EncodeForScript}; }

Result<std::unique_ptr<ScriptProcess>> StartScript(const std::filesystem::path& script,
                                                   const ScriptRunner&) {
  return StartScript(script);
}

}  // namespace quarzel::script
