#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quarzel {

// The program's one UTF-8 decoder. The length of the well-formed sequence at text[pos] (no
// overlong forms, no surrogates, at most U+10FFFF), its code point in *code; 0 when there is
// none there, or pos is at the end.
std::size_t DecodeUtf8(std::string_view text, std::size_t pos, char32_t* code = nullptr);

// Appends the UTF-8 form of a code point (at most U+10FFFF).
void AppendUtf8(std::string& out, char32_t code);

// True when the bytes are well-formed UTF-8.
bool IsValidUtf8(std::string_view text);

// Byte offsets of the characters (code points) of a UTF-8 text. A byte that does not start a
// valid sequence counts as one character of its own, so any file name can be measured.
std::vector<std::size_t> CharacterStarts(std::string_view text);

// The first `count` characters of a text, the whole text when it has fewer.
std::string_view FirstCharacters(std::string_view text, std::size_t count);

// The last `count` characters of a text, the whole text when it has fewer.
std::string_view LastCharacters(std::string_view text, std::size_t count);

// The text without its last `count` characters; nullopt when it has fewer than that.
std::optional<std::string> DropLastCharacters(std::string_view text, std::size_t count);

// Two case rules, each copying one Windows behaviour; keep them apart.
//
// ToUpper: the upper-casing of the map list's suffix test (VB's UCase, that is Windows'
// LCMapString upper case): one character for one, with the simple mappings of the Latin-1,
// Latin Extended-A, Greek and Cyrillic letters (µ to Μ, ÿ to Ÿ, ı to I, ς to Σ; ß stays).
// Every other character, and every invalid byte, stays as it is.
std::string ToUpper(std::string_view text);

// FoldCase: how a Windows file system matches a language file's name without regard to case,
// for the names people give them: ASCII and the Latin-1 letters with a Latin-1 partner (à..þ
// to À..Þ, not ÷); every other byte stays, so ÿ and µ match only themselves.
std::string FoldCase(std::string_view text);

}  // namespace quarzel
