#pragma once

#include <filesystem>
#include <string>

namespace quarzel {

// Qt's own texts (a text field's context menu with Copy and Select All, the standard buttons of
// Qt's dialogs) in the language in use: Qt's translation qtbase_<locale>.qm from the language
// folder, installed for the whole program in place of the one before. English, Qt's own, has
// no file; a locale that is not a plain name ("de", "pt_BR") or has no file leaves Qt English.
// True when a translation is in use.
bool UseQtTranslation(const std::filesystem::path& languageFolder, const std::string& locale);

}  // namespace quarzel
