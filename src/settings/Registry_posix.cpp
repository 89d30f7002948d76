#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QStringList>
#include <QTemporaryFile>
#include <QVariant>

#include "settings/BuildSettings.h"
#include "settings/StoreBackend.h"

// The INI file $XDG_CONFIG_HOME/Quarzel/Quarzel.ini (~/.config when unset or empty).
namespace quarzel::settings::backend {

namespace {

QString IniFilePath() {
  QString base = qEnvironmentVariable("XDG_CONFIG_HOME");
  if (base.isEmpty()) base = QDir::homePath() + QStringLiteral("/.config");
  return base + QStringLiteral("/Quarzel/Quarzel.ini");
}

bool ReadFile(const QString& path, QByteArray& bytes) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return false;
  bytes = file.readAll();
  return file.error() == QFileDevice::NoError;
}

// A file of its own beside the settings file, removed when it goes out of scope.
class ScratchFile {
 public:
  explicit ScratchFile(const QString& besidePath)
      : m_file(besidePath + QStringLiteral(".XXXXXX")) {}
  bool Write(const QByteArray& bytes) {
    if (!m_file.open()) return false;
    m_path = m_file.fileName();
    const bool written = m_file.write(bytes) == bytes.size() && m_file.flush();
    m_file.close();
    return written && m_file.error() == QFileDevice::NoError;
  }
  const QString& Path() const { return m_path; }

 private:
  QTemporaryFile m_file;
  QString m_path;
};

// Keys read from a malformed file ("", "/x") cannot be written back as they were; they are
// left out of the comparison, which then only asks whether anything was lost.
bool IsSettableKey(const QString& key) {
  return !key.isEmpty() && !key.startsWith('/') && !key.endsWith('/') && !key.contains("//");
}

QMap<QString, QVariant> SettableValues(const QSettings& store) {
  QMap<QString, QVariant> values;
  for (const QString& key : store.allKeys())
    if (IsSettableKey(key)) values.insert(key, store.value(key));
  return values;
}

bool HoldsAll(const QSettings& store, const QMap<QString, QVariant>& expected) {
  for (auto it = expected.begin(); it != expected.end(); ++it)
    if (!store.contains(it.key()) || store.value(it.key()) != it.value()) return false;
  return true;
}

}  // namespace

// QSettings commits its INI file through a temporary file, but a write that fails part-way
// (disk full, size limit) still replaces the old file with the truncated one and reports no
// error. So the write is rehearsed on a copy first and read back, under a name QSettings has
// never seen (it reuses a parsed file whose size and time look unchanged). Only when the
// copy holds everything is the real file written, and then it must match the copy byte for
// byte. Its status cannot be trusted alone either: an error met while reading a malformed
// old file sticks to it even when the write succeeds.
bool StoreValue(const QString& key, const QString& value) {
  const QString path = IniFilePath();
  const QFileInfo target(path);
  if (!QDir().mkpath(target.absolutePath())) return false;

  QByteArray old;
  if (target.exists() && !ReadFile(path, old)) return false;
  ScratchFile rehearsal(path);
  if (!rehearsal.Write(old)) return false;
  QMap<QString, QVariant> expected;
  {
    QSettings store(rehearsal.Path(), QSettings::IniFormat);
    store.setValue(key, value);
    store.sync();
    expected = SettableValues(store);
  }
  QByteArray rehearsed;
  if (!ReadFile(rehearsal.Path(), rehearsed)) return false;
  ScratchFile check(path);
  if (!check.Write(rehearsed)) return false;
  if (!HoldsAll(QSettings(check.Path(), QSettings::IniFormat), expected)) return false;

  {
    QSettings store(path, QSettings::IniFormat);
    store.setValue(key, value);
    store.sync();
    if (store.status() == QSettings::AccessError) return false;
  }
  QByteArray written;
  return ReadFile(path, written) && written == rehearsed;
}

// Fine, or what is wrong with a settings file that exists; a damaged one is copied aside.
Status CheckStore() {
  const QString path = IniFilePath();
  const QFileInfo info(path);
  if (!info.exists() && !info.isSymLink()) return {};
  const std::string shown = path.toStdString();
  if (!info.isFile())
    return Message{"settingsnotfile",
                   "Quarzel could not read its settings file \"%1\": a folder or other non-file "
                   "has that name. Quarzel starts with the default settings and cannot save "
                   "them. Remove or rename \"%1\", then start Quarzel again.",
                   {shown}};
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly))
    return Message{"settingsunreadable",
                   "Quarzel could not read its settings file \"%1\": %2. Quarzel starts with "
                   "the default settings and cannot save them. Give yourself permission to "
                   "read and write the file, then start Quarzel again.",
                   {shown, file.errorString().toStdString()}};
  if (file.size() == 0) return {};
  file.close();
  const QStringList keys = QSettings(path, QSettings::IniFormat).allKeys();
  for (const SettingRow& row : BuildSettings())
    if (keys.contains(ToQString(row.valueName))) return {};

  // Nothing of ours in it: keep it as it is before closing the program writes it anew.
  QString copy = path + QStringLiteral(".unreadable");
  for (int n = 2; QFileInfo::exists(copy); ++n)
    copy = path + QStringLiteral(".unreadable-%1").arg(n);
  if (QFile::copy(path, copy))
    return Message{"settingsdamagedkept",
                   "Quarzel could not read its settings file \"%1\": it holds no setting "
                   "Quarzel can read (it is damaged or not a settings file). Quarzel starts "
                   "with the default settings and writes the file anew when you close it; the "
                   "old file is kept as \"%2\".",
                   {shown, copy.toStdString()}};
  return Message{"settingsdamaged",
                 "Quarzel could not read its settings file \"%1\": it holds no setting Quarzel "
                 "can read (it is damaged or not a settings file). Quarzel starts with the "
                 "default settings and writes the file anew when you close it. Copy the file "
                 "elsewhere first if you need its content.",
                 {shown}};
}

std::unique_ptr<QSettings> OpenStore() {
  return std::make_unique<QSettings>(IniFilePath(), QSettings::IniFormat);
}

Message SaveFailed() {
  return {"savefailedfile",
          "Quarzel could not save its settings to the settings file \"%1\", so the changes of "
          "this session are lost. Check that you may write there (and that its folder exists "
          "and no folder has its name), then start Quarzel again and set them anew.",
          {IniFilePath().toStdString()}};
}

}  // namespace quarzel::settings::backend
