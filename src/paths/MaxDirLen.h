#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace quarzel::paths {

// Shortens a path for display: unchanged when it has at most MaxSize characters (0 stands for
// 20); otherwise its first 3 characters, "...", and the tail from the first separator found at
// or after character length − MaxSize + 6 (counted from 1), nothing after "..." when there is
// none. The result has at most MaxSize + 1 characters. Characters are code points; the
// separator is "\" (on POSIX "/" as well).
std::string MaxDirLen(std::string Pfad, std::int16_t MaxSize);

// The caption of a stage frame: the tools directory shortened by MaxDirLen to 30, a separator
// and the tool ("q3map.exe", "MOHlight.exe"). The separator is the one the directory itself
// uses last, so that a path reads in one form; the platform's own ("\\" on Windows, "/"
// elsewhere) when it has none.
std::string ToolCaption(const std::string& toolsDir, std::string_view tool);

}  // namespace quarzel::paths
