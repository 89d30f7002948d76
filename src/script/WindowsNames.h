#pragma once

#include "common/Message.h"
#include "script/BuildInputs.h"
#include "script/ScriptLines.h"

#include <cstddef>
#include <string_view>

namespace quarzel::script {

// The longest path the tools can open (MAX_PATH, its terminating NUL left out).
inline constexpr std::size_t kMaxToolPath = 259;
// The longest line the command interpreter reads.
inline constexpr std::size_t kMaxScriptLine = 8191;

// True for a Windows device name (CON, PRN, AUX, NUL, COM1-COM9, LPT1-LPT9, CONIN$, CONOUT$) in
// any case, alone or before an extension ("con.map", "Lpt1.x.map").
bool IsDosDeviceName(std::string_view fileName);

// Names that Windows reads as another file: a folder of the three directories or the map
// whose name ends in a blank or a dot (Windows drops them, so the tools would take a sibling),
// and a map named like a device (the tools would wait on the device for good).
Status CheckWindowsNames(const BuildInputs& inputs);

// A control character in an option string (they carry the user's own command lines) would end
// the script's line and start a command of its own.
Status CheckOwnCommandLines(const BuildInputs& inputs);

// What the short forms give: an existing directory without one (no Wine drive leads to it),
// and a path of the script longer than the tools can open. `exists` tells whether a directory
// of the inputs exists.
Status CheckScriptPaths(const BuildInputs& inputs, const ShortDirs& dirs,
                        bool (*exists)(std::string_view directory));

}  // namespace quarzel::script
