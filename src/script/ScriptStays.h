#pragma once

#include <filesystem>
#include <string>

#include "common/Message.h"
#include "common/Text.h"

namespace quarzel::script {

// A start that failed: the message ends by saying where the written script stays, so the user
// can run it by hand.
inline Message ScriptStaysAt(const std::filesystem::path& script, Message message) {
  message.english += " The script stays at \"%" + std::to_string(message.args.size() + 1) + "\".";
  message.args.push_back(PathToUtf8(script));
  return message;
}

}  // namespace quarzel::script
