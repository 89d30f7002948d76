#include "localisation/MessageText.h"

#include <fstream>
#include <iterator>

#include "localisation/CaptionTable.h"
#include "localisation/IniFile.h"
#include "localisation/LanguageFile.h"
#include "localisation/LanguageText.h"

namespace quarzel::localisation {

namespace {

// Long enough for any message; the captions' limit of the Windows reader would cut them.
constexpr std::size_t kMaxMessageLength = 4096;

// Sure not to be a translation: a file cannot hold a NUL in a value.
constexpr std::string_view kAbsent{"\0", 1};

}  // namespace

std::string LineBreaksOf(std::string_view fileText) {
  std::string text;
  text.reserve(fileText.size());
  for (std::size_t i = 0; i < fileText.size(); ++i) {
    if (fileText[i] == '\\' && i + 1 < fileText.size() && fileText[i + 1] == 'n') {
      text += '\n';
      ++i;
    } else {
      text += fileText[i];
    }
  }
  return text;
}

std::string CaptionNamed(std::string_view caption) {
  std::string named;
  for (const char c : caption) {
    const bool blank = c == ' ' || c == '\t';
    if (blank && (named.empty() || named.back() == ' ')) continue;
    named += blank ? ' ' : c;
  }
  while (!named.empty() && (named.back() == ' ' || named.back() == ':')) named.pop_back();
  return named;
}

std::string SayMessage(const Message& message, std::string_view languageText) {
  std::string pattern = message.english;
  if (!message.key.empty()) {
    const std::string found =
        LookupIniValue(languageText, kMessagesSection, message.key, kAbsent, kMaxMessageLength);
    // An empty translation would leave the user with an empty box.
    if (found != kAbsent && !found.empty()) pattern = LineBreaksOf(found);
  }
  // The captions as this language's file gives them to the window, so a message names what the
  // user sees there.
  const auto captionOf = [languageText](std::string_view key) -> std::optional<std::string> {
    for (const CaptionRow& row : kCaptionTable)
      if (row.section == "Form1" && row.key == key)
        return CaptionNamed(LookupIniValue(languageText, row.section, row.key, row.defaultText));
    return std::nullopt;
  };
  return FillPlaceholders(FillCaptions(pattern, captionOf), message.args);
}

std::optional<std::string> ReadMessageTexts(const std::filesystem::path& languageFile) {
  try {
    std::error_code ec;
    if (languageFile.empty() || !std::filesystem::is_regular_file(languageFile, ec) ||
        std::filesystem::file_size(languageFile, ec) > kMaxLanguageFileSize || ec)
      return std::nullopt;
    std::ifstream in(languageFile, std::ios::binary);
    if (!in) return std::nullopt;
    const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (in.bad()) return std::nullopt;
    return DecodeLanguageText(bytes);
  } catch (...) {
    return std::nullopt;
  }
}

std::string SayMessageFromFile(const Message& message, const std::filesystem::path& languageFile) {
  const std::optional<std::string> text = ReadMessageTexts(languageFile);
  return text ? SayMessage(message, *text) : message.Text();
}

}  // namespace quarzel::localisation
