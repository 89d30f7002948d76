#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "common/Message.h"

namespace quarzel::script {

// Empties (or creates) the file and writes the line's bytes followed by CR LF. Opens and closes
// the file itself. Fine, or a message naming the path and the reason.
Status WriteScriptLine(const std::filesystem::path& path, std::string_view bytes);

// Appends the line's bytes followed by CR LF (creating the file when missing); same contract.
Status AppendScriptLine(const std::filesystem::path& path, std::string_view bytes);

}  // namespace quarzel::script
