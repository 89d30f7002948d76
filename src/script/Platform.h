#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/Message.h"

namespace quarzel::script {

// The short forms of these paths, in their order, found in one go: every component with a short
// (8.3) alias replaced by it; "" for a path that does not exist. On Windows
// GetShortPathNameW; elsewhere the DOS path Wine sees, Wine's own short form for a name with a
// blank, a non-ASCII letter or a character cmd would need quoted.
std::vector<std::string> ShortPaths(const std::vector<std::string>& paths);

// One path; prefer ShortPaths for several.
std::string ShortPath(const std::string& path);

// A line of the script as bytes in the code page the command interpreter reads batch files in.
struct EncodedText {
  std::string bytes;
  std::optional<Message> error;  // none on success; otherwise which character cannot be written
  bool ok() const { return !error; }
};

// UTF-8 text in the command interpreter's OEM code page; a character it cannot hold refuses
// (a silent '?' would reach cmd as a wildcard).
EncodedText EncodeForScript(std::string_view utf8);

// That code page's number (437, 850, ...).
unsigned ScriptCodePage();

}  // namespace quarzel::script
