#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>
#include <QtGlobal>

#include <memory>

// A settings store of its own for one test: XDG_CONFIG_HOME points into a fresh folder.
class StoreFixture {
 public:
  StoreFixture() { Use(); }
  void Use() const { qputenv("XDG_CONFIG_HOME", m_dir.path().toUtf8()); }
  QString Folder() const { return m_dir.path() + QStringLiteral("/Quarzel"); }
  QString IniPath() const { return Folder() + QStringLiteral("/Quarzel.ini"); }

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
