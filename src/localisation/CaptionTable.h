#pragma once

#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "common/Captions.h"
#include "common/Message.h"

namespace quarzel::localisation {

// One caption that setlang sets: where its text comes from in a language file, and its place in
// the captions the windows show.
struct CaptionRow {
  std::string_view section;      // INI section, which names the window too
  std::string_view key;          // INI key
  std::string_view defaultText;  // English text used when the file lacks the key
  std::string& (*place)(Captions&);
};

// The captions in the order of the language files' design.
extern const std::span<const CaptionRow> kCaptionTable;

// Every caption of the table from a language file's text (UTF-8, as ReadMessageTexts gives
// it), or its default where the text lacks the key; no text gives every default.
Captions CaptionsOf(const std::optional<std::string>& fileText);

// The captions of programFolder/lang/<language>.lang, or the defaults when there is no such
// file or no language (nothing selected). A file larger than kMaxLanguageFileSize gives no
// captions and a message that says so. *textRead (when given) gets the decoded text, for the
// messages in the same language without a second read. Never throws.
Result<Captions> ReadCaptions(const std::optional<std::string>& language,
                              const std::filesystem::path& programFolder,
                              std::optional<std::string>* textRead = nullptr);

}  // namespace quarzel::localisation
