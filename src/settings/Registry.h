#pragma once

#include <string>
#include <string_view>

#include "common/Message.h"

// Module `registry`: the per-user settings store. On Windows the registry key
// HKEY_CURRENT_USER\SOFTWARE\Quarzel (string values), elsewhere the INI file
// $XDG_CONFIG_HOME/Quarzel/Quarzel.ini (~/.config when XDG_CONFIG_HOME is unset or empty),
// located anew at every call. Full names are "HKCU\SOFTWARE\Quarzel\" + value name
// (FullValueName in settings/BuildSettings.h).
namespace quarzel::settings {

// The stored text of the value, or defaultText when the name lies under another key, the
// store or the value is missing, or the value is not text. Never fails otherwise.
std::string ReadRegValue(std::string_view fullName, std::string_view defaultText);

// Stores the text as a string value; type must be "REG_SZ". True when the store holds the
// value afterwards. A failed write leaves the settings file as it was.
bool WriteRegValue(std::string_view fullName, std::string_view text, std::string_view type);

// Whether the store can be read, checked once before the settings are loaded: fine when it is
// missing (a first start) or readable; otherwise a message for the user saying what is wrong,
// that the program starts with the defaults, and what to do. A settings file that holds no
// value Quarzel can read (damaged, binary, another encoding) is copied beside itself first,
// so that the next save, which writes it anew, loses nothing. Always fine for the registry.
Status CheckSettingsStore();

// The message when saving at shut-down failed: where the settings were to go, that this
// session's changes are lost, and what to do.
Message SaveFailedMessage();

}  // namespace quarzel::settings
