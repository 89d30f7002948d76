/*
 * Builds the path of a language's file, trying the exact name first and scanning the folder only
 * when that fails. The scan compares case-folded names and keeps the smallest match.
 */
#include "localisation/LanguageFile.h"

#include <optional>
#include <string>

#include "common/Text.h"
#include "common/TextCase.h"

namespace quarzel::localisation {

std::filesystem::path LanguageFilePath(const std::filesystem::path& programFolder,
                                       std::string_view languageName) {
  const std::filesystem::path folder = programFolder / "lang";
  const std::string fileName = std::string(languageName) + ".lang";
  const std::filesystem::path exact = folder / PathFromUtf8(fileName);

  std::error_code ec;
  if (std::filesystem::is_regular_file(exact, ec)) return exact;

  const std::string wanted = FoldCase(fileName);
  std::optional<std::filesystem::path> best;
  std::string bestName;
  // The error_code forms keep a missing folder or a failed step from throwing. Either one ends the
  // loop, and a match found before it still counts.
  std::filesystem::directory_iterator it(folder, ec);
  for (; !ec && it != std::filesystem::directory_iterator(); it.increment(ec)) {
    std::error_code typeError;
    if (!it->is_regular_file(typeError)) continue;
    const std::string name = PathToUtf8(it->path().filename());
    if (FoldCase(name) != wanted) continue;
    // Several spellings of one name: take the same one on every run.
    if (!best || name < bestName) best = it->path(), bestName = name;
  }
  return best ? *best : exact;
}

}  // namespace quarzel::localisation
