#pragma once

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
// does, with ReadLanguageChoice) nor composes the option strings.
void LoadSettings(const SettingsForms& forms);

// Shut-down: writes all 33 values in table order, "lang" last as the selected row of
// Form3's List1 ("-1" when none). A failed write does not stop the others; a missing control
// is skipped. All values go to the store in one save (WriteRegValues); on failure the message
// for the user.
Status SaveSettings(const SettingsForms& forms);

// The stored text of "lang" as it stands (default "0"), for the language discovery to parse.
std::string ReadLanguageChoice();

}  // namespace quarzel::settings
