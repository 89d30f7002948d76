#include "settings/StoreBackend.h"

// The registry key and the string values existing installations already hold.
namespace quarzel::settings::backend {

std::unique_ptr<QSettings> OpenStore() {
  return std::make_unique<QSettings>(QStringLiteral("HKEY_CURRENT_USER\\SOFTWARE\\Quarzel"),
                                     QSettings::NativeFormat);
}

// Each value is its own registry write; a failed one does not stop the rest.
Status StoreValues(const std::vector<StoredValue>& values) {
  const std::unique_ptr<QSettings> store = OpenStore();
  for (const auto& [key, value] : values) store->setValue(key, value);
  store->sync();
  if (store->status() == QSettings::NoError) return {};
  return Message{"settingsNotSavedRegistry",
                 "Quarzel could not save its settings to the registry key "
                 "HKEY_CURRENT_USER\\SOFTWARE\\Quarzel, so the changes of this session are lost. "
                 "Check that you may write there, then start Quarzel again and set them anew.",
                 {}};
}

Status CheckStore() { return {}; }

}  // namespace quarzel::settings::backend
