#pragma once

#include "common/Text.h"
#include "common/TextCase.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace quarzel::localisation {

using quarzel::IsValidUtf8;

// The first maxCodePoints code points of valid UTF-8 text.
std::string_view FirstCodePoints(std::string_view text, std::size_t maxCodePoints);

// The text without its last count code points; nullopt when it has fewer than that.
std::optional<std::string> DropLastCodePoints(std::string_view text, std::size_t count);

// Upper-cases ASCII and the Latin-1 letters, leaving every other byte as it is, so that file
// names can be compared the way a case-blind file system does for the names people use.
std::string FoldCase(std::string_view text);

}  // namespace quarzel::localisation
