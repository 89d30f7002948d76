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

Message SaveFailed() {
  return {"savefailedkey",
          "Quarzel could not save its settings to the registry key %1, so the changes of this "
          "session are lost. Check that you may write there, then start Quarzel again and set "
          "them anew.",
          {"HKEY_CURRENT_USER\\SOFTWARE\\Quarzel"}};
}

Status CheckStore() { return {}; }

}  // namespace quarzel::settings::backend
