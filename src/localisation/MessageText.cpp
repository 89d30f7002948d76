#include "localisation/MessageText.h"

#include <fstream>
#include <iterator>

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

std::string SayMessage(const Message& message, std::string_view languageText) {
  if (message.key.empty()) return message.Text();
  const std::string found =
      LookupIniValue(languageText, kMessagesSection, message.key, kAbsent, kMaxMessageLength);
  // An empty translation would leave the user with an empty box.
  if (found == kAbsent || found.empty()) return message.Text();
  return FillPlaceholders(LineBreaksOf(found), message.args);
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
