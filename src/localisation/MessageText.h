#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "common/Message.h"

namespace quarzel::localisation {

// The section of a language file that holds the texts of Quarzel's messages, one key each.
inline constexpr std::string_view kMessagesSection = "Messages";

// A message text in a language file may span lines: the two characters \n stand for a line
// break (an INI value has to fit on one line).
std::string LineBreaksOf(std::string_view fileText);

// A caption as a message names it: blanks run together, without the colon at its end.
std::string CaptionNamed(std::string_view caption);

// The message said in the language whose file text (UTF-8) is given: the value of its key in
// [Messages], or the English text when the file has no such key or leaves it empty, with its
// caption references filled by the captions this file gives the main window (CaptionNamed) and
// its placeholders filled. The values of the placeholders are never translated.
std::string SayMessage(const Message& message, std::string_view languageText);

// The text of the language file at `languageFile`, decoded as setlang decodes it, for
// SayMessage; none for an empty path or a file that is missing, too large or unreadable.
std::optional<std::string> ReadMessageTexts(const std::filesystem::path& languageFile);

// The same, reading the language file at `languageFile` (decoded as setlang decodes it); an
// empty path, or a file that is missing or unreadable, gives the English text. Never throws.
std::string SayMessageFromFile(const Message& message, const std::filesystem::path& languageFile);

}  // namespace quarzel::localisation
