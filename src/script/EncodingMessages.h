#pragma once

#include <string>
#include <string_view>

#include "common/Message.h"

namespace quarzel::script {

// The message for a character (one UTF-8 sequence) the script's code page cannot hold.
Message UnrepresentableMessage(std::string_view character, unsigned codePage);

// The message for text that is not valid UTF-8.
Message InvalidTextMessage();

}  // namespace quarzel::script
