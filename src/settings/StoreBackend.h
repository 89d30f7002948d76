#pragma once

#include <QSettings>
#include <QString>

#include <memory>
#include <string>
#include <string_view>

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
// Where the settings live, in words for a message ("the registry key …", "the settings file …").
std::string StoreDescription();
// "" or what is wrong with the store before it is read (see CheckSettingsStore).
std::string CheckStore();

}  // namespace quarzel::settings::backend
