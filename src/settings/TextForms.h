#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace quarzel::settings {

// Parsers for the stored texts: nullopt when the text does not parse. Only whole decimal
// numbers count as numbers (no blanks, no fraction); "-" is the only sign.

// "0" unticked, "1" ticked, "2" grey; any other number or text does not parse.
std::optional<int> ParseCheckState(std::string_view text);
// "True" / "False" in any letter case, or a decimal number: zero false, any other true.
std::optional<bool> ParseOptionFlag(std::string_view text);
// A decimal whole number within int, "-1" meaning no row.
std::optional<int> ParseLanguageIndex(std::string_view text);
// A decimal whole number within int, not negative.
std::optional<int> ParsePixels(std::string_view text);
// A decimal whole number within int, negative too (a screen left of or above the first).
std::optional<int> ParseCoordinate(std::string_view text);

// The stored text parsed, or the row's default parsed when the stored text does not parse.
// A default that does not parse either gives unticked / false.
int CheckStateOr(std::string_view text, std::string_view defaultText);
bool OptionFlagOr(std::string_view text, std::string_view defaultText);
int PixelsOr(std::string_view text, std::string_view defaultText);
int CoordinateOr(std::string_view text, std::string_view defaultText);

// Text forms as written: the decimal state, "True"/"False", the decimal row.
std::string CheckStateText(int state);
std::string OptionFlagText(bool value);
std::string LanguageIndexText(int row);
std::string PixelsText(int pixels);
std::string CoordinateText(int coordinate);

}  // namespace quarzel::settings
