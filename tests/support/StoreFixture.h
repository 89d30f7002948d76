#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>
#include <QtGlobal>

#include <memory>
#include <string>
#include <string_view>

#include "settings/BuildSettings.h"
#include "settings/Registry.h"

#ifdef _WIN32
#include <QCoreApplication>
#include <QSettings>
#include <QStringList>

#include <windows.h>

// A settings store of its own for one test: a registry key of its own under
// HKEY_CURRENT_USER\SOFTWARE (QUARZEL_SETTINGS_KEY), removed when the test ends.
class StoreFixture {
 public:
  StoreFixture() : m_name(NewName()) { Use(); }
  ~StoreFixture() { RegDeleteTreeW(HKEY_CURRENT_USER, Subkey().toStdWString().c_str()); }
  StoreFixture(const StoreFixture&) = delete;
  StoreFixture& operator=(const StoreFixture&) = delete;

  void Use() const { qputenv("QUARZEL_SETTINGS_KEY", m_name.toUtf8()); }
  QString Subkey() const { return QStringLiteral("SOFTWARE\\") + m_name; }
  bool Exists() const {
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, Subkey().toStdWString().c_str(), 0, KEY_READ, &key) !=
        ERROR_SUCCESS)
      return false;
    RegCloseKey(key);
    return true;
  }

  // The key's string values as "name=value" lines in name order: what the tests compare.
  QByteArray Bytes() const {
    if (!Exists()) return {};
    QSettings key(Path(), QSettings::NativeFormat);
    QByteArray bytes;
    QStringList names = key.childKeys();
    names.sort();
    for (const QString& name : names)
      bytes += (name + QLatin1Char('=') + key.value(name).toString() + QLatin1Char('\n')).toUtf8();
    return bytes;
  }
  void WriteFile(const QByteArray& bytes) const {
    QSettings key(Path(), QSettings::NativeFormat);
    for (const QByteArray& line : bytes.split('\n')) {
      const qsizetype equals = line.indexOf('=');
      if (equals > 0)
        key.setValue(QString::fromUtf8(line.left(equals)), QString::fromUtf8(line.mid(equals + 1)));
    }
  }
  // The next program start: a new key holding this key's values, so only what reached the
  // registry counts.
  std::unique_ptr<StoreFixture> NextStart() const {
    auto next = std::make_unique<StoreFixture>();
    if (Exists()) {
      const QSettings from(Path(), QSettings::NativeFormat);
      QSettings to(next->Path(), QSettings::NativeFormat);
      for (const QString& name : from.childKeys()) to.setValue(name, from.value(name));
    }
    return next;
  }

 private:
  static QString NewName() {
    static int count = 0;
    return QStringLiteral("Quarzel-test-%1-%2")
        .arg(QCoreApplication::applicationPid())
        .arg(++count);
  }
  QString Path() const { return QStringLiteral("HKEY_CURRENT_USER\\") + Subkey(); }

  QString m_name;
};

#else

// A settings store of its own for one test: XDG_CONFIG_HOME points into a fresh folder.
class StoreFixture {
 public:
  StoreFixture() { Use(); }
  void Use() const { qputenv("XDG_CONFIG_HOME", m_dir.path().toUtf8()); }
  QString Folder() const { return m_dir.path() + QStringLiteral("/Quarzel"); }
  QString IniPath() const { return Folder() + QStringLiteral("/Quarzel.ini"); }
  bool Exists() const { return QFile::exists(IniPath()); }

  QByteArray Bytes() const {
    QFile file(IniPath());
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
  }
  void WriteFile(const QByteArray& bytes) const {
    QDir().mkpath(Folder());
    QFile file(IniPath());
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate)) file.write(bytes);
  }
  // The next program start: a new store holding this store's file, at a path this process
  // has not read before, so only what reached the file counts.
  std::unique_ptr<StoreFixture> NextStart() const {
    auto next = std::make_unique<StoreFixture>();
    if (QFile::exists(IniPath())) next->WriteFile(Bytes());
    return next;
  }

 private:
  QTemporaryDir m_dir;
};

#endif

namespace quarzel::test {

// A value of the store by the name the program gives it ("stupid17", "lang"), as the program
// reads it, or defaultText when it is missing.
inline std::string ReadStored(std::string_view valueName,
                              std::string_view defaultText = "default") {
  return settings::ReadRegValue(settings::FullValueName(valueName), defaultText);
}

// Writes a value as the program does (a string value); false when the store refused it.
inline bool WriteStored(std::string_view valueName, std::string_view text) {
  return settings::WriteRegValue(settings::FullValueName(valueName), text, "REG_SZ");
}

}  // namespace quarzel::test
