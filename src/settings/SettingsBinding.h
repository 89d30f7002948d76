#pragma once

#include <optional>
#include <string>

#include "common/Message.h"

class QWidget;

namespace quarzel::settings {

// The three windows whose controls hold the persisted values (a null form is skipped).
struct SettingsForms {
  QWidget* form1;  // main window
  QWidget* form2;  // compile options dialog
  QWidget* form3;  // language chooser
};

// Start-up: reads the 32 numbered values in table order and assigns them to the controls
// found by object name within their form (check boxes, line edits, radio buttons). A value
// that does not parse gives the row's default. Neither reads "lang" (the language discovery
// does, with ReadLanguageChoice) nor composes the option strings. "wine" and "wineprefix" are
// read as the numbered texts are.
void LoadSettings(const SettingsForms& forms);

// Shut-down: writes all 35 values in table order, "lang" as the selected row of
// Form3's List1 ("-1" when none). A failed write does not stop the others; a missing control
// is skipped. All values go to the store in one save (WriteRegValues); on failure the message
// for the user.
// `lastMap`, when given, is saved with them as "lastmap".
Status SaveSettings(const SettingsForms& forms,
                    const std::optional<std::string>& lastMap = std::nullopt);

// The stored text of "lang" as it stands (default "0"), for the language discovery to parse.
std::string ReadLanguageChoice();
// The same, or none when no language was ever stored (a first start).
std::optional<std::string> StoredLanguageChoice();

// The map list item selected when the program last closed ("lastmap"), "" when none. Read after
// the map list is filled at start-up, written at shut-down beside the 33 values.
std::string ReadLastMap();

}  // namespace quarzel::settings
