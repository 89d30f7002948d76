#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "common/Message.h"

namespace quarzel::script {

// Empties (or creates) the file and writes the line's bytes followed by CR LF. Opens and closes
// the file itself. Fine, or a message naming the path and the reason. Never follows a symbolic
// link and never waits on a FIFO (the open fails instead).
Status WriteScriptLine(const std::filesystem::path& path, std::string_view bytes);

// Appends the line's bytes followed by CR LF (creating the file when missing); same contract.
Status AppendScriptLine(const std::filesystem::path& path, std::string_view bytes);

// A new, empty file of this process beside `script` ("build.bat.new-…"), for the script to be
// written into before it replaces `script`.
Result<std::filesystem::path> NewScriptBeside(const std::filesystem::path& script);

// Renames the finished `written` over `script` in one step: whatever `script` was (a file, a
// symbolic link, a FIFO) is replaced, never written through. On failure `written` is removed.
Status ReplaceScript(const std::filesystem::path& written, const std::filesystem::path& script);

}  // namespace quarzel::script
