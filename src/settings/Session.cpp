/*
 * Reads the stored language text as a position in the list of found names, and writes a position
 * back as text. With three names, "2" gives position 2, while "3" gives -1 and so no name.
 */
#include "settings/Session.h"

#include "settings/TextForms.h"

namespace quarzel::settings {

int SelectedLanguagePosition(const Session& session) {
  if (!session.language) return -1;
  const std::optional<int> position = ParseLanguageIndex(*session.language);
  if (!position || *position < 0 || *position >= static_cast<int>(session.languageNames.size()))
    return -1;
  return *position;
}

std::optional<std::string> SelectedLanguageName(const Session& session) {
  const int position = SelectedLanguagePosition(session);
  if (position < 0) return std::nullopt;
  return session.languageNames[static_cast<std::size_t>(position)];
}

void ChooseLanguage(Session& session, int position) {
  session.language = LanguageIndexText(position);
}

}  // namespace quarzel::settings
