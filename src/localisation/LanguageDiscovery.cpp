#include "localisation/LanguageDiscovery.h"

#include <optional>

#include "common/Text.h"
#include "common/TextCase.h"
#include "paths/FindFiles.h"
#include "settings/TextForms.h"

namespace quarzel::localisation {

namespace {

// The file name part of a listed entry: what follows the folder path and its separator.
std::string_view NameOfEntry(std::string_view entry, std::string_view folder) {
  if (entry.size() > folder.size() && entry.starts_with(folder)) {
    return entry.substr(folder.size() + 1);
  }
  const auto slash = entry.find_last_of("/\\");
  return slash == std::string_view::npos ? entry : entry.substr(slash + 1);
}

// A name for a message: invalid bytes as U+FFFD, so the message stays valid text.
std::string ShownName(std::string_view name) {
  std::string shown;
  for (std::size_t at = 0; at < name.size();) {
    const std::size_t length = DecodeUtf8(name, at);
    if (length == 0) {
      shown += "\xEF\xBF\xBD";
      ++at;
    } else {
      shown.append(name.substr(at, length));
      at += length;
    }
  }
  return shown;
}

// A whole decimal number, with or without a sign, however large.
bool IsWholeNumber(std::string_view text) {
  if (text.starts_with('-') || text.starts_with('+')) text.remove_prefix(1);
  return !text.empty() && text.find_first_not_of("0123456789") == std::string_view::npos;
}

}  // namespace

LanguageList DiscoverLanguages(const std::filesystem::path& programFolder,
                               std::string_view storedChoice,
                               const std::function<void()>& processEvents) {
  LanguageList result;
  try {
    // The folder keeps its real letter case: lower-cased, it would miss a program folder with
    // capitals on a file system that tells case apart.
    const std::string folder = PathToUtf8(programFolder / "lang");
    std::vector<paths::DirectoryEntry> entries;
    const std::int32_t count =
        paths::FindFiles(folder, paths::SuffixFromPattern("*.lang"), entries, processEvents);
    for (std::int32_t i = 0; i < count && static_cast<std::size_t>(i) < entries.size(); ++i) {
      const std::string_view entry = entries[static_cast<std::size_t>(i)];
      if (entry.starts_with(">>")) continue;
      auto name = DropLastCharacters(NameOfEntry(entry, folder), 5);
      if (!name) {
        // Only a file named "lang" can be this short: no language, so it is left out rather
        // than ending the list before the languages after it.
        result.notices.push_back({"languageFileWithoutName",
                                  "The file \"%1\" in the language folder \"%2\" has no "
                                  "language name before \"lang\", so it is not a language "
                                  "file and is left out of the language list. Rename or remove "
                                  "it.",
                                  {std::string(NameOfEntry(entry, folder)), folder}});
        continue;
      }
      if (!IsValidUtf8(*name)) {
        // Shown and chosen as text, the name would no longer lead back to its file.
        result.notices.push_back({"languageFileNameNotText",
                                  "The name of the file \"%1\" in the language folder \"%2\" "
                                  "is not valid UTF-8 text, so it cannot be shown or chosen and "
                                  "is left out of the language list. Rename the file.",
                                  {ShownName(NameOfEntry(entry, folder)), folder}});
        continue;
      }
      result.names.push_back(std::move(*name));
    }
    const auto position = settings::ParseLanguageIndex(storedChoice);
    const int last = static_cast<int>(result.names.size()) - 1;
    // A whole number past the int range is a position past the list's end, not a fault.
    const bool beyondRange = !position && IsWholeNumber(storedChoice);
    if ((!position && !beyondRange) || (last < 0 && (beyondRange || *position != -1))) {
      result.error = Error1Message();
      return result;
    }
    if (beyondRange || *position < -1 || *position > last) {
      // The folder is fine: the language chosen last has gone (a file removed or renamed).
      result.notices.push_back(
          {"languageChoiceNotListed",
           "The language chosen last (position %1 of the language list) is not in the list any "
           "more, which holds %2 languages now: its file was removed or renamed. The windows "
           "keep their captions until you choose a language with \"%{chlang:change language}\"; until "
           "then the choice stays stored for the next start.",
           {beyondRange ? std::string(storedChoice) : std::to_string(*position),
            std::to_string(result.names.size())}});
      return result;
    }
    result.selected = *position;
  } catch (...) {
    result.error = Error1Message();
    result.selected = -1;
  }
  return result;
}

int FirstStartLanguage(const std::vector<std::string>& names, std::string_view localeName) {
  const std::string_view language = localeName.substr(0, localeName.find_first_of("_-.@"));
  const std::string wanted = FoldCase(FoldCase(language) == "DE" ? "Deutsch" : "English");
  for (std::size_t i = 0; i < names.size(); ++i)
    if (FoldCase(names[i]) == wanted) return static_cast<int>(i);
  return 0;
}

Message Error1Message() {
  return {"langy",
          "errorcode: 1 You have an error in the function 'langy' pls check if ur Folder 'lang' "
          "is in the same directory as Quarzel.exe and that there are min. 2 files in it. pls "
          "send errcode to the Quarzel developers: the file %1 that came with Quarzel says how.",
          {QUARZEL_REPORT_FILE}};
}

}  // namespace quarzel::localisation
