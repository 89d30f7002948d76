#include "settings/StoreBackend.h"

// The registry key and the string values existing installations already hold.
namespace quarzel::settings::backend {

std::unique_ptr<QSettings> OpenStore() {
  return std::make_unique<QSettings>(QStringLiteral("HKEY_CURRENT_USER\\SOFTWARE\\Quarzel"),
                                     QSettings::NativeFormat);
}

bool StoreValue(const QString& key, const QString& value) {
  const std::unique_ptr<QSettings> store = OpenStore();
  store->setValue(key, value);
  store->sync();
  return store->status() == QSettings::NoError;
}

std::string StoreDescription() { return "the registry key HKEY_CURRENT_USER\\SOFTWARE\\Quarzel"; }

std::string CheckStore() { return {}; }

}  // namespace quarzel::settings::backend
