#pragma once

// The platform half of writing build.bat, private to the script library.

#include <cstdio>
#include <filesystem>
#include <string>

#include "common/Message.h"

namespace quarzel::script {

// The script file opened for writing from its start or for appending; null with errno set.
std::FILE* OpenScriptFile(const std::filesystem::path& path, bool append);

// The message for a script that could not be written, naming it and the reason.
Message ScriptWriteFailure(const std::filesystem::path& path, const std::string& reason);

}  // namespace quarzel::script
