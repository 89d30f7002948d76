#pragma once

#include <string>
#include <string_view>
#include <vector>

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

// One value of a save: full name, text and registry type (always "REG_SZ").
struct RegValue {
  std::string fullName;
  std::string text;
  std::string type = "REG_SZ";
};

// Stores all values in one save. For the INI file the whole file is written once to a new file
// beside it and renamed over it, under a lock that every Quarzel takes: the file holds either
// the old values or all of these, never a mix, and of two saves at the same moment the later
// one wins whole. A value that cannot be stored (a name under another key, a type other than
// REG_SZ) is left out and the others are still stored. On failure a message for the user:
// what went wrong, that this session's changes are lost, and what to do.
Status WriteRegValues(const std::vector<RegValue>& values);

// Whether the store can be read, checked once before the settings are loaded; ok when it is
// missing (a first start) or readable, otherwise a message saying what is wrong, that the
// program starts with the defaults, and what to do. A settings file that holds no value Quarzel
// can read (damaged, binary, another encoding) is copied beside itself first (one copy, kept
// while the file stays the same), so that the next save, which writes it anew, loses nothing.
// Also removes what a save cut short (a killed Quarzel) left beside the file. Always ok for
// the registry.
Status CheckSettingsStore();

}  // namespace quarzel::settings
