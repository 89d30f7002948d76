/*
 * Finds one value in INI text by a single forward scan that keeps nothing between calls.
 * ReadIniValue loads the bytes, has DecodeLanguageText turn them into UTF-8 and passes the text to
 * LookupIniValue, which goes line by line, waits for the wanted section and returns at the first
 * matching key. A failed read and a key that is not found both end in the caller's default.
 */
#include "localisation/IniFile.h"

#include <fstream>
#include <iterator>

#include "common/TextCase.h"
#include "localisation/LanguageText.h"

namespace quarzel::localisation {

namespace {

std::string_view Trim(std::string_view s) {
  const auto blank = [](char c) { return c == ' ' || c == '\t'; };
  while (!s.empty() && blank(s.front())) s.remove_prefix(1);
  while (!s.empty() && blank(s.back())) s.remove_suffix(1);
  return s;
}

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  const auto lower = [](char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
  };
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

std::string_view Unquote(std::string_view v) {
  // The size check keeps a lone quote from counting as both ends of a pair. One pair at most is
  // removed.
  if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front()) {
    return v.substr(1, v.size() - 2);
  }
  return v;
}

bool ReadWholeFile(const std::filesystem::path& path, std::string& bytes) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path, ec)) return false;
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return !in.bad();
}

}  // namespace

std::string LookupIniValue(std::string_view text, std::string_view section, std::string_view key,
                           std::string_view defaultValue, std::size_t maxCodePoints) {
  bool inSection = false;
  std::size_t pos = 0;
  while (pos < text.size()) {
    std::size_t end = text.find_first_of("\r\n", pos);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(pos, end - pos);
    pos = end;
    if (pos < text.size()) {
      // CR LF is stepped over as one break: in "a\r\nb" pos goes from 1 to 3.
      pos += text[pos] == '\r' && pos + 1 < text.size() && text[pos + 1] == '\n' ? 2 : 1;
    }

    // Cut before trimming, so that blanks in front of the NUL are dropped too.
    if (const auto nul = line.find('\0'); nul != std::string_view::npos) line = line.substr(0, nul);
    line = Trim(line);
    if (line.empty() || line.front() == ';') continue;

    if (line.front() == '[') {
      const auto close = line.find(']');
      if (close == std::string_view::npos) continue;
      // The first section of this name ended without the key: later ones are not consulted.
      if (inSection) return std::string(defaultValue);
      // The count close - 1 leaves out both brackets: in "[Form1]" close is 6, so five characters
      // from index 1 remain. Text after the bracket is ignored.
      inSection = EqualsIgnoringCase(Trim(line.substr(1, close - 1)), section);
      continue;
    }
    if (!inSection) continue;
    const auto eq = line.find('=');
    if (eq == std::string_view::npos) continue;
    if (!EqualsIgnoringCase(Trim(line.substr(0, eq)), key)) continue;
    // Only the first '=' separates, so later ones belong to the value. Trimming comes before
    // unquoting, which keeps blanks inside quotes: k = " a=b " gives " a=b " with its blanks. The
    // cut comes last, so the quotes do not use up the limit.
    return std::string(FirstCharacters(Unquote(Trim(line.substr(eq + 1))), maxCodePoints));
  }
  return std::string(defaultValue);
}

std::string ReadIniValue(std::string_view section, std::string_view key,
                         std::string_view defaultValue, const std::filesystem::path& path) {
  try {
    std::string bytes;
    if (!ReadWholeFile(path, bytes)) return std::string(defaultValue);
    return LookupIniValue(DecodeLanguageText(bytes), section, key, defaultValue);
  } catch (...) {
    // Out of memory on a huge file, or an I/O error: the caption keeps its default.
    return std::string(defaultValue);
  }
}

}  // namespace quarzel::localisation
