#include "common/Text.h"
#include "script/Build.h"
#include "script/ScriptFile.h"
#include "script/ScriptLines.h"

namespace quarzel::script {

ScriptResult WriteBuildScript(const BuildInputs& inputs, const ScriptPlatform& platform) {
  ScriptResult result;
  result.error = CheckBuildInputs(inputs);
  if (!result.error.empty()) return result;
  result.script = PathFromUtf8(inputs.mapSourceDir) / "build.bat";

  // One question to the platform per build; nothing is kept for the next one.
  std::vector<std::string> shorts =
      platform.shortPaths({inputs.toolsDir, inputs.gameDir, inputs.mapSourceDir});
  shorts.resize(3);
  const ShortDirs dirs{shorts[0], shorts[1], shorts[2]};

  // Encode every line before the first is written, so a refusal leaves the old script alone.
  std::vector<std::string> encoded;
  for (const std::string& line : ScriptLines(inputs, dirs)) {
    EncodedText bytes = platform.encode(line);
    if (!bytes.ok()) {
      result.error = bytes.error;
      return result;
    }
    encoded.push_back(std::move(bytes.bytes));
  }

  for (std::size_t i = 0; i < encoded.size(); ++i) {
    result.error = i == 0 ? WriteScriptLine(result.script, encoded[i])
                          : AppendScriptLine(result.script, encoded[i]);
    if (!result.error.empty()) return result;
  }
  return result;
}

ScriptResult WriteBuildScript(const BuildInputs& inputs) {
  return WriteBuildScript(inputs, ScriptPlatform{&ShortPaths, &EncodeForScript});
}

}  // namespace quarzel::script
