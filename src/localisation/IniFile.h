#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace quarzel::localisation {

// The longest value a lookup returns, in code points (the Windows reader's 255-character buffer
// less its terminating zero).
inline constexpr std::size_t kMaxIniValueLength = 254;

// Looks up key in section of the INI file at path, reading the file anew on every call, and
// returns the value as UTF-8, or defaultValue when the file, the section or the key is absent.
// A key that is present with an empty value gives "". Never throws.
//
// The rules, those of the Windows profile reader:
// - section and key names match without regard to (ASCII) letter case;
// - blanks and tabs around section names, keys and values are dropped;
// - a value enclosed in a matching pair of '"' or '\'' is returned without them;
// - values are cut to their first kMaxIniValueLength code points;
// - a line whose first non-blank character is ';' is a comment; a line without '=' (and not a
//   section header) is ignored;
// - only the first section of a name counts, and in it only the first line of a key;
// - lines end in CR LF, LF or a lone CR; a NUL byte ends the text of its line;
// - the text is decoded by DecodeLanguageText (UTF-16 after its mark, a UTF-8 mark skipped).
std::string ReadIniValue(std::string_view section, std::string_view key,
                         std::string_view defaultValue, const std::filesystem::path& path);

// The same lookup over text already in memory (UTF-8).
// maxCodePoints: the cut, kMaxIniValueLength for captions (the messages take longer texts).
std::string LookupIniValue(std::string_view text, std::string_view section, std::string_view key,
                           std::string_view defaultValue,
                           std::size_t maxCodePoints = kMaxIniValueLength);

}  // namespace quarzel::localisation
