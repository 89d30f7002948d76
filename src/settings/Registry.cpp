#include "settings/Registry.h"

#include <QVariant>

#include "settings/BuildSettings.h"
#include "settings/StoreBackend.h"

namespace quarzel::settings {

using backend::ToQString;

Status CheckSettingsStore() { return backend::CheckStore(); }

Message SaveFailedMessage() { return backend::SaveFailed(); }

std::string ReadRegValue(std::string_view fullName, std::string_view defaultText) {
  const std::string name = ValueNameOf(fullName);
  if (name.empty()) return std::string(defaultText);
  const QVariant value = backend::OpenStore()->value(ToQString(name));
  if (value.typeId() != QMetaType::QString) return std::string(defaultText);
  return value.toString().toStdString();
}

bool WriteRegValue(std::string_view fullName, std::string_view text, std::string_view type) {
  if (type != "REG_SZ") return false;
  const std::string name = ValueNameOf(fullName);
  if (name.empty()) return false;
  return backend::StoreValue(ToQString(name), ToQString(text));
}

}  // namespace quarzel::settings
