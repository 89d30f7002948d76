/*
 * Maps full value names to the short names the backend uses, and std::string text to Qt strings
 * and back; a name that ValueNameOf turns into "" never reaches the store.
 */
#include "settings/Registry.h"

#include <QVariant>

#include "settings/BuildSettings.h"
#include "settings/StoreBackend.h"

namespace quarzel::settings {

using backend::ToQString;

Status CheckSettingsStore() { return backend::CheckStore(); }

std::string ReadRegValue(std::string_view fullName, std::string_view defaultText) {
  const std::string name = ValueNameOf(fullName);
  if (name.empty()) return std::string(defaultText);
  const QVariant value = backend::OpenStore()->value(ToQString(name));
  // A missing value comes back as an invalid QVariant, and an INI entry with unquoted commas as a
  // string list; both fall to the default.
  if (value.typeId() != QMetaType::QString) return std::string(defaultText);
  return value.toString().toStdString();
}

Status WriteRegValues(const std::vector<RegValue>& values) {
  std::vector<backend::StoredValue> stored;
  std::string refused;
  for (const RegValue& value : values) {
    const std::string name = ValueNameOf(value.fullName);
    if (value.type != "REG_SZ" || name.empty()) {
      refused += (refused.empty() ? "\"" : ", \"") + value.fullName + "\"";
      continue;
    }
    stored.emplace_back(ToQString(name), ToQString(value.text));
  }
  // With nothing storable the backend is not called; if it fails, its message is returned and the
  // refused names go unreported.
  if (!stored.empty())
    if (Status saved = backend::StoreValues(stored); !saved.ok()) return saved;
  if (!refused.empty())
    return Message{"settingsValuesRefused",
                   "Quarzel could not save the settings %1: they are no string values of its "
                   "key. The other settings were saved.",
                   {refused}};
  return {};
}

// With a single value, a refusal also makes the status not ok, so false covers both cases.
bool WriteRegValue(std::string_view fullName, std::string_view text, std::string_view type) {
  return WriteRegValues({{std::string(fullName), std::string(text), std::string(type)}}).ok();
}

}  // namespace quarzel::settings
