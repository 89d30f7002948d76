#pragma once

#include <QSettings>
#include <QString>

#include <memory>
#include <string>
#include <string_view>

#include "common/Message.h"

// The platform half of the settings store: where it lives and how one value is written there.
// Registry_win.cpp holds the registry, Registry_posix.cpp the INI file.
namespace quarzel::settings::backend {

inline QString ToQString(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// The store, opened anew for each access.
std::unique_ptr<QSettings> OpenStore();
// Writes one string value; true when the store holds it afterwards.
bool StoreValue(const QString& key, const QString& value);
// The message when a save failed, naming where the settings were to go.
Message SaveFailed();
// Fine, or what is wrong with the store before it is read (see CheckSettingsStore).
Status CheckStore();

}  // namespace quarzel::settings::backend
