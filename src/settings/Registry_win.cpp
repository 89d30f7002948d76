#include "settings/StoreBackend.h"

#include <QtGlobal>

#include <string>

#include <windows.h>

// The registry key and the string values existing installations already hold.
namespace quarzel::settings::backend {

namespace {

// Tests give each case a key of its own beside the real one (QUARZEL_SETTINGS_KEY names a key
// under HKEY_CURRENT_USER\SOFTWARE); a name that would reach another place is not taken.
QString KeyName() {
  const QString name = qEnvironmentVariable("QUARZEL_SETTINGS_KEY");
  if (name.isEmpty() || name.contains(QLatin1Char('\\')) || name.contains(QLatin1Char('/')) ||
      name == QStringLiteral(".") || name == QStringLiteral(".."))
    return QStringLiteral("Quarzel");
  return name;
}

QString KeyPath() { return QStringLiteral("HKEY_CURRENT_USER\\SOFTWARE\\") + KeyName(); }

}  // namespace

// Reading must not create the key (QSettings' registry form creates it when it is flushed), so
// a key that is not there yet is read as an empty store that never writes.
std::unique_ptr<QSettings> OpenStore() {
  HKEY key = nullptr;
  const std::wstring subkey = (QStringLiteral("SOFTWARE\\") + KeyName()).toStdWString();
  if (RegOpenKeyExW(HKEY_CURRENT_USER, subkey.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS)
    return std::make_unique<QSettings>(QString(), QSettings::IniFormat);
  RegCloseKey(key);
  return std::make_unique<QSettings>(KeyPath(), QSettings::NativeFormat);
}

// Each value is its own registry write; a failed one does not stop the rest. Written through
// the key itself, which this creates when it is not there yet.
Status StoreValues(const std::vector<StoredValue>& values) {
  const auto store = std::make_unique<QSettings>(KeyPath(), QSettings::NativeFormat);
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

QString StorePlace() { return KeyPath(); }

}  // namespace quarzel::settings::backend
