#include "settings/BuildSettings.h"

#include <array>
#include <vector>

namespace quarzel::settings {

namespace {

// A row as written down; its number is its position, its name and text form follow from it.
struct RowSource {
  SettingForm form;
  std::string_view control;
  SettingKind kind;
  std::string_view defaultText;
  std::string_view name = {};  // a fixed value name instead of the numbered one
};

using enum SettingForm;
using enum SettingKind;

constexpr std::array<RowSource, 35> kRows{{
    {Form2, "Check3(0)", Switch, "0"},
    {Form2, "Check3(1)", Switch, "0"},
    {Form2, "Check3(2)", Switch, "0"},
    {Form2, "Check3(3)", Switch, "0"},
    {Form2, "Check3(4)", Switch, "0"},
    {Form2, "Check3(5)", Switch, "0"},
    {Form2, "Check2(0)", Switch, "0"},
    {Form2, "Check2(1)", Switch, "0"},
    {Form2, "Check1(0)", Switch, "0"},
    {Form2, "Check1(1)", Switch, "0"},
    {Form2, "Check1(2)", Switch, "0"},
    {Form2, "Check1(3)", Switch, "0"},
    {Form2, "Check1(4)", Switch, "0"},
    {Form2, "Check1(5)", Switch, "0"},
    {Form2, "Text1", OwnCommandLine, ""},
    {Form2, "Text2", OwnCommandLine, ""},
    {Form2, "Text3", OwnCommandLine, ""},
    {Form1, "Text7", Directory, ""},
    {Form1, "Text5", Directory, ""},
    {Form1, "Text4", Directory, ""},
    {Form1, "Check1", Flag, "0"},
    {Form1, "Check2", Flag, "0"},
    {Form1, "Check3", Flag, "0"},
    {Form1, "Check4", Flag, "0"},
    {Form1, "Check5", Flag, "0"},
    {Form1, "Check6", Flag, "0"},
    {Form1, "Option2", GameType, "False"},
    {Form1, "Option3", GameType, "True"},
    {Form1, "Option4", GameType, "False"},
    // The form marks Allied Assault, but a fresh store selects Breakthrough.
    {Form1, "Option1(0)", Expansion, "0"},
    {Form1, "Option1(1)", Expansion, "0"},
    {Form1, "Option1(2)", Expansion, "1"},
    {Form3, "List1", Language, "0"},
    // The Wine program and prefix of builds on POSIX; empty: wine on PATH, prefix chosen.
    {Form2, "TextWine", Wine, "", "wine"},
    {Form2, "TextWinePrefix", Wine, "", "wineprefix"},
}};

std::vector<SettingRow> MakeRows() {
  std::vector<SettingRow> rows;
  rows.reserve(kRows.size());
  for (int number = 0; const RowSource& source : kRows) {
    rows.push_back({source.form, source.control, source.kind, number,
                    source.name.empty() ? ValueName(source.kind, number) : std::string(source.name),
                    TextFormOf(source.kind), source.defaultText});
    ++number;
  }
  return rows;
}

// A number as the old runtime's Str() rendered it: a sign position, blank when not negative.
std::string WithSignPosition(int number) {
  const std::string digits = std::to_string(number);
  return number < 0 ? digits : " " + digits;
}

}  // namespace

std::string ValueName(SettingKind kind, int number) {
  switch (kind) {
    case Switch:
      return "stupid" + WithSignPosition(number);
    case Language:
      return "lang";
    default:
      return "stupid" + std::to_string(number);
  }
}

TextForm TextFormOf(SettingKind kind) {
  switch (kind) {
    case Switch:
    case Flag:
      return TextForm::CheckState;
    case OwnCommandLine:
    case Directory:
    case Wine:
      return TextForm::Text;
    case GameType:
    case Expansion:
      return TextForm::OptionFlag;
    case Language:
      return TextForm::LanguageIndex;
  }
  return TextForm::Text;
}

std::span<const SettingRow> BuildSettings() {
  static const std::vector<SettingRow> rows = MakeRows();
  return rows;
}

std::string FullValueName(std::string_view valueName) {
  return std::string(kKeyPrefix) + std::string(valueName);
}

std::string ValueNameOf(std::string_view fullName) {
  if (!fullName.starts_with(kKeyPrefix)) return {};
  const std::string_view name = fullName.substr(kKeyPrefix.size());
  // A further backslash means a subkey; a slash would be one in the store's own syntax.
  if (name.find_first_of("\\/") != std::string_view::npos) return {};
  return std::string(name);
}

}  // namespace quarzel::settings
