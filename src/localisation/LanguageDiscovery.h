#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/Message.h"

namespace quarzel::localisation {

// What langy puts into the chooser: the language names in listing order and the position to
// select, or the error 1 path.
struct LanguageList {
  std::vector<std::string> names;  // entries of Form3.List1, in this order
  int selected = -1;               // position to select; -1 = none
  // The error 1 path: Error1Message() to show; names then hold what was added before.
  std::optional<Message> error;
  // What to say instead of error 1 where the folder is not to blame: a file without a language
  // name (left out, the others still listed), a stored position past the list's end.
  std::vector<Message> notices;
};

// Lists programFolder/lang for "*.lang" files and turns each into a name (the file name less
// its last five characters), then makes storedChoice (registry value "lang", read with default
// "0") the selection. Error 1, with nothing selected, when storedChoice is not a whole decimal
// number, or when no language is listed and it is not -1. A listed file name shorter than five
// characters (a file named "lang") is left out with a notice, and a position outside
// -1 .. count-1 of a non-empty list selects nothing with a notice. Never throws.
// processEvents is passed on to the listing.
LanguageList DiscoverLanguages(const std::filesystem::path& programFolder,
                               std::string_view storedChoice,
                               const std::function<void()>& processEvents = {});

// The position a first start selects (no language stored yet): the language of the system's
// locale (its name as "de_DE", "de", "en_GB.UTF-8"), German for "de" and English for every
// other, found among the names without regard to case; 0 when the list lacks it.
int FirstStartLanguage(const std::vector<std::string>& names, std::string_view localeName);

// "errorcode: 1 You have an error in the function 'langy' ..." with the contact address.
Message Error1Message();

}  // namespace quarzel::localisation
