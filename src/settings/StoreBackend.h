#pragma once

#include <QSettings>
#include <QString>

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "common/Message.h"

// The platform half of the settings store: where it lives and how values are written there.
// Registry_win.cpp holds the registry, Registry_posix.cpp the INI file.
namespace quarzel::settings::backend {

inline QString ToQString(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// Value name and text of one value to store.
using StoredValue = std::pair<QString, QString>;

// Where the store lives now: the registry key's path ("HKEY_CURRENT_USER\\SOFTWARE\\Quarzel")
// on Windows, the INI file's path elsewhere.
QString StorePlace();
// The store, opened anew for each access.
std::unique_ptr<QSettings> OpenStore();
// Writes all these string values in one save; the store's other values stay. On failure the
// message says what went wrong and what to do.
Status StoreValues(const std::vector<StoredValue>& values);
// "" or what is wrong with the store before it is read (see CheckSettingsStore).
Status CheckStore();

}  // namespace quarzel::settings::backend
