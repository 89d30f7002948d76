#pragma once

#include <filesystem>
#include <optional>

#include "common/Message.h"
#include "script/BuildOutcome.h"

namespace quarzel::script {

// The game's copy of the map as a build found it, kept aside beside it while the build runs, so
// that a failed build never leaves the game a broken map: a map that took hours to light.
struct KeptCopy {
  std::filesystem::path copy;                // the game's copy
  std::optional<std::filesystem::path> kept;  // where it was kept; none when there was none
  std::optional<FileStamp> before;
};

// Keeps the game's copy of this build's map (when the build copies it); none when the build
// copies nothing. The message says why the copy could not be kept: the build goes on, but a
// failed build cannot put it back then.
Result<std::optional<KeptCopy>> KeepGameCopy(const BuildRecord& record);
// After a failed build: the copy as it was before, if the build changed it (a copy the build
// made where there was none goes). True when it had to be put back.
bool PutBackGameCopy(const KeptCopy& kept);
// After a good build: the kept copy goes.
void DropKeptCopy(const KeptCopy& kept);

}  // namespace quarzel::script
