#pragma once

#include <optional>
#include <string>

#include "common/Message.h"
#include "settings/Session.h"

namespace quarzel::settings {

// Start-up: every value of the table read from the store into a session, in table order, and
// the selected map ("lastmap"). A value that is missing or does not parse gives the row's
// default; the option groups start from the designer's selection. Writes nothing.
Session LoadSession();

// Shut-down: every value of the table written in table order, "lastmap" only when a map is
// selected (an empty list keeps the last). All values go to the store in one save
// (WriteRegValues): all of them reach it or none; on failure the message for the user.
Status SaveSession(const Session& session);

// The stored text of "lang" as it stands (default "0"), for the language discovery to parse.
std::string ReadLanguageChoice();
// The same, or none when no language was ever stored (a first start).
std::optional<std::string> StoredLanguageChoice();

// The map list item selected when the program last closed ("lastmap"), "" when none.
std::string ReadLastMap();

}  // namespace quarzel::settings
