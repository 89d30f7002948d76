/*
 * Moves a session to and from the store by walking the BuildSettings table, so loading and saving
 * cover the same rows in the same order. The selected map is handled apart from the table in both
 * directions. Loading passes a missing value on as none and leaves the default to
 * AssignStoredText; saving collects everything first and hands it to WriteRegValues in one call.
 */
#include "settings/SessionStore.h"

#include <vector>

#include "settings/BuildSettings.h"
#include "settings/Registry.h"

namespace quarzel::settings {

namespace {

// No stored text can hold a NUL, so this default tells a missing value apart.
const std::string kAbsent(1, '\0');

std::optional<std::string> ReadStored(std::string_view valueName) {
  std::string stored = ReadRegValue(FullValueName(valueName), kAbsent);
  if (stored == kAbsent) return std::nullopt;
  return stored;
}

}  // namespace

Session LoadSession() {
  Session session;
  for (const SettingRow& row : BuildSettings())
    AssignStoredText(session, row, ReadStored(row.valueName));
  session.selectedMap = ReadLastMap();
  return session;
}

Status SaveSession(const Session& session) {
  std::vector<RegValue> values;
  for (const SettingRow& row : BuildSettings())
    values.push_back({FullValueName(row.valueName), StoredText(session, row), "REG_SZ"});
  if (!session.selectedMap.empty())
    values.push_back({FullValueName(kLastMapValueName), session.selectedMap, "REG_SZ"});
  return WriteRegValues(values);
}

std::optional<std::string> StoredLanguageChoice() {
  for (const SettingRow& row : BuildSettings())
    if (row.kind == SettingKind::Language) return ReadStored(row.valueName);
  return std::nullopt;
}

std::string ReadLanguageChoice() {
  // The row's default stands in for a value never stored; the "0" below is reached only when the
  // table has no language row.
  for (const SettingRow& row : BuildSettings())
    if (row.kind == SettingKind::Language)
      return StoredLanguageChoice().value_or(std::string(row.defaultText));
  return "0";
}

std::string ReadLastMap() { return ReadRegValue(FullValueName(kLastMapValueName), ""); }

}  // namespace quarzel::settings
