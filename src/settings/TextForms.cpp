/*
 * Turns stored texts into numbers and flags, and back. The number parsers share ParseInt and
 * narrow its range where they need to; flags need only the digit check. The functions ending in Or
 * try the stored text, then the default, then zero or false, so callers get a value whatever the
 * store holds.
 */
#include "settings/TextForms.h"

#include <algorithm>
#include <charconv>

namespace quarzel::settings {

namespace {

// An optional sign and digits only, nothing around them.
bool IsDecimal(std::string_view text) {
  if (text.starts_with('-') || text.starts_with('+')) text.remove_prefix(1);
  return !text.empty() &&
         std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

std::optional<int> ParseInt(std::string_view text) {
  // Checked before the plus sign is dropped: "+-5" fails here, where it would otherwise be read as
  // -5.
  if (!IsDecimal(text)) return std::nullopt;
  if (text.starts_with('+')) text.remove_prefix(1);  // from_chars takes no plus sign
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // A number too large for int is reported as an error, so it gives none and not a wrapped value.
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

bool EqualsIgnoringCase(std::string_view text, std::string_view word) {
  // Folds A to Z only, so the result does not depend on the locale.
  const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
  return text.size() == word.size() &&
         std::equal(text.begin(), text.end(), word.begin(),
                    [&](char a, char b) { return lower(a) == lower(b); });
}

}  // namespace

std::optional<int> ParseCheckState(std::string_view text) {
  const std::optional<int> state = ParseInt(text);
  if (!state || *state < 0 || *state > 2) return std::nullopt;
  return state;
}

std::optional<bool> ParseOptionFlag(std::string_view text) {
  if (EqualsIgnoringCase(text, "true")) return true;
  if (EqualsIgnoringCase(text, "false")) return false;
  // Digits only decide zero or not, so numbers beyond int still count.
  if (!IsDecimal(text)) return std::nullopt;
  // True once a character other than a sign or zero turns up: "-00" gives false, "007" true.
  return text.find_first_not_of("+-0") != std::string_view::npos;
}

std::optional<int> ParseLanguageIndex(std::string_view text) { return ParseInt(text); }

std::optional<int> ParsePixels(std::string_view text) {
  const std::optional<int> pixels = ParseInt(text);
  if (!pixels || *pixels < 0) return std::nullopt;
  return pixels;
}

std::optional<int> ParseCoordinate(std::string_view text) { return ParseInt(text); }

int CheckStateOr(std::string_view text, std::string_view defaultText) {
  // With the default "1", the text "3" is out of range and gives 1; with the default "" it gives
  // 0.
  return ParseCheckState(text).value_or(ParseCheckState(defaultText).value_or(0));
}

bool OptionFlagOr(std::string_view text, std::string_view defaultText) {
  return ParseOptionFlag(text).value_or(ParseOptionFlag(defaultText).value_or(false));
}

int PixelsOr(std::string_view text, std::string_view defaultText) {
  return ParsePixels(text).value_or(ParsePixels(defaultText).value_or(0));
}

int CoordinateOr(std::string_view text, std::string_view defaultText) {
  return ParseCoordinate(text).value_or(ParseCoordinate(defaultText).value_or(0));
}

std::string CheckStateText(int state) { return std::to_string(state); }

std::string OptionFlagText(bool value) { return value ? "True" : "False"; }

std::string LanguageIndexText(int row) { return std::to_string(row); }

// ParsePixels refuses negative numbers, so one is written as 0 to stay readable.
std::string PixelsText(int pixels) { return std::to_string(std::max(pixels, 0)); }

std::string CoordinateText(int coordinate) { return std::to_string(coordinate); }

}  // namespace quarzel::settings
