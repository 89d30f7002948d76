#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace quarzel {

// Byte offsets of the characters (code points) of a UTF-8 text. A byte that does not start a
// valid sequence counts as one character of its own, so any file name can be measured.
std::vector<std::size_t> CharacterStarts(std::string_view text);

// The text upper-cased letter by letter (simple mappings of the Latin, Greek and Cyrillic
// letters; everything else, invalid bytes too, stays as it is).
std::string ToUpper(std::string_view text);

// True when the bytes are well-formed UTF-8 (no overlong forms, no surrogates, at most
// U+10FFFF).
bool IsValidUtf8(std::string_view text);

// The last `count` characters of a text, the whole text when it has fewer.
std::string_view LastCharacters(std::string_view text, std::size_t count);

}  // namespace quarzel
