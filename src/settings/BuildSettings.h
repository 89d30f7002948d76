#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>

#include "settings/OptionGroup.h"
#include "settings/Session.h"

namespace quarzel::settings {

// What a row of the table holds; decides its value name and its text form.
enum class SettingKind {
  Switch,          // compile switch of the options dialog
  OwnCommandLine,  // free text of a stage in the options dialog
  Directory,       // tools, game and map source directory
  Flag,            // pause, copy and launch
  GameType,        // one button of the game type group
  Expansion,       // one button of the expansion group
  Language,        // the chosen language
  Wine,            // the Wine program and prefix (POSIX builds)
  Size,            // a size in pixels at 100 % (the build output pane's height)
  Position,        // a place on the desktop in pixels (the main window's corner)
  Profile,         // the name of the compile profile in use
};

// How a value is written as text.
enum class TextForm {
  CheckState,     // "0", "1", "2"
  Text,           // the text as it stands
  OptionFlag,     // "True" / "False"
  LanguageIndex,  // decimal row, "-1" for none
  Pixels,         // decimal whole number, not negative
  Coordinate,     // decimal whole number, negative too
};

// Where in the session a row's value lives, one kind of place per text form.
using CheckPlace = CheckValue& (*)(Session&);
using TextPlace = std::string& (*)(Session&);
using LanguagePlace = std::optional<std::string>& (*)(Session&);
using NumberPlace = int& (*)(Session&);
// A number that may be negative, one text form of its own.
struct CoordinatePlace {
  int& (*place)(Session&);
};
// One button of an option group: the group's selection, and the button's position in it.
struct OptionPlace {
  GroupSelection (*selected)(const Session&);
  void (*select)(Session&, GroupSelection);
  int button;
};
using SettingPlace =
    std::variant<CheckPlace, TextPlace, OptionPlace, LanguagePlace, NumberPlace, CoordinatePlace>;

// One persisted value: where it lives in the session, how it is named in the store, how it is
// written.
struct SettingRow {
  SettingPlace place;
  SettingKind kind;
  int number;             // position in the store's numbering
  std::string valueName;  // name under the product key
  TextForm textForm;
  std::string_view defaultText;  // applies when the value is missing or does not parse
};

// The row's value taken into the session from its stored text (none: not stored, the default
// applies; a stored language choice stays none).
void AssignStoredText(Session& session, const SettingRow& row,
                      const std::optional<std::string>& stored);
// The row's value in the session as the store writes it.
std::string StoredText(const Session& session, const SettingRow& row);

// The value beside the table, read and written by the store with the session's selected map.
inline constexpr std::string_view kLastMapValueName = "lastmap";  // last selected map item

// The store's product key; a value's full name is this prefix followed by its value name.
inline constexpr std::string_view kKeyPrefix = "HKCU\\SOFTWARE\\Quarzel\\";

// The name of value `number` of this kind: the switches carry the number with one position
// reserved for its sign ("stupid 0", as the names were always formed), the other numbered
// values the plain number ("stupid14"), the language choice "lang".
std::string ValueName(SettingKind kind, int number);

// The text form every row of this kind uses.
TextForm TextFormOf(SettingKind kind);

// Every persisted value in store order: the switches, the own command lines, the directories,
// the flags, the game types, the expansions, "lang", then "wine", "wineprefix", "console",
// "output", "outputheight", "liveoutput", "lowpriority", "profile", "buildonsave" and
// "queuestop", the main window's place "windowx", "windowy", "windoww", "windowh", and the word
// when a build ends "notify", "notifysound" (named, not numbered). Start-up and shut-down both
// walk this table.
std::span<const SettingRow> BuildSettings();

// kKeyPrefix + valueName.
std::string FullValueName(std::string_view valueName);

// The value name of a full name under the product key; "" when the name lies under any other
// key or names no value.
std::string ValueNameOf(std::string_view fullName);

}  // namespace quarzel::settings
