#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace quarzel::script {

// Empties (or creates) the file and writes the line's bytes followed by CR LF. Opens and closes
// the file itself. Returns "" on success, otherwise a message naming the path and the reason.
std::string WriteScriptLine(const std::filesystem::path& path, std::string_view bytes);

// Appends the line's bytes followed by CR LF (creating the file when missing); same contract.
std::string AppendScriptLine(const std::filesystem::path& path, std::string_view bytes);

}  // namespace quarzel::script
