#pragma once

#include <span>
#include <string>
#include <string_view>

namespace quarzel::settings {

// The window a persisted control lives in.
enum class SettingForm { Form1, Form2, Form3 };

// What a row of the table holds; decides its value name and its text form.
enum class SettingKind {
  Switch,          // compile switch of the options dialog (Check3, Check2, Check1 arrays)
  OwnCommandLine,  // free text of a stage in the options dialog
  Directory,       // tools, game and map source directory of the main window
  Flag,            // pause, copy and launch check boxes of the main window
  GameType,        // Option2, Option3, Option4
  Expansion,       // Option1(0..2)
  Language,        // selected row of the language chooser
  Wine,            // the Wine program and prefix of the options dialog (POSIX builds)
};

// How a value is written as text.
enum class TextForm {
  CheckState,     // "0", "1", "2"
  Text,           // the text as it stands
  OptionFlag,     // "True" / "False"
  LanguageIndex,  // decimal row, "-1" for none
};

// One persisted value: where it is shown, how it is named in the store, how it is written.
struct SettingRow {
  SettingForm form;
  std::string_view control;  // object name of the control within its form
  SettingKind kind;
  int number;             // position in the store's numbering (the language row: 32)
  std::string valueName;  // name under the product key
  TextForm textForm;
  std::string_view defaultText;  // applies when the value is missing or does not parse
};

// Values stored beside the 33 of the table, each read and written by the part that uses it.
inline constexpr std::string_view kLastMapValueName = "lastmap";  // last selected map item

// The store's product key; a value's full name is this prefix followed by its value name.
inline constexpr std::string_view kKeyPrefix = "HKCU\\SOFTWARE\\Quarzel\\";

// The name of value `number` of this kind: the switches carry the number with one position
// reserved for its sign ("stupid 0", as the names were always formed), the other numbered
// values the plain number ("stupid14"), the language choice "lang".
std::string ValueName(SettingKind kind, int number);

// The text form every row of this kind uses.
TextForm TextFormOf(SettingKind kind);

// All 35 persisted values in store order: the 14 switches, the 3 own command lines, the 3
// directories, the 6 flags, the 3 game types, the 3 expansions, "lang", then "wine" and
// "wineprefix" (named, not numbered). Start-up and shut-down both walk this table.
std::span<const SettingRow> BuildSettings();

// kKeyPrefix + valueName.
std::string FullValueName(std::string_view valueName);

// The value name of a full name under the product key; "" when the name lies under any other
// key or names no value.
std::string ValueNameOf(std::string_view fullName);

}  // namespace quarzel::settings
