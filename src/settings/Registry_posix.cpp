#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QLockFile>
#include <QStringList>
#include <QVariant>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>
#include <thread>

#include "settings/BuildSettings.h"
#include "settings/StoreBackend.h"

// The INI file $XDG_CONFIG_HOME/Quarzel/Quarzel.ini (~/.config when unset or empty). A save
// writes the whole file once to a new file beside it ("Quarzel.ini.saving-…"), syncs it and
// renames it over the old one, under a lock on the folder that every Quarzel takes: a save is
// all or nothing, and of two saves at the same moment the later one wins whole.
namespace quarzel::settings::backend {

namespace fs = std::filesystem;

namespace {

constexpr int kMostLinks = 40;  // as many as the kernel follows
constexpr int kLockWaitSeconds = 5;
constexpr const char* kSavingInfix = ".saving-";

QString IniFilePath() {
  // A relative path is to be ignored: the settings would move with the start folder.
  QString base = qEnvironmentVariable("XDG_CONFIG_HOME");
  if (base.isEmpty() || QDir::isRelativePath(base)) base = QDir::homePath() + QStringLiteral("/.config");
  return base + QStringLiteral("/Quarzel/Quarzel.ini");
}

std::string Shown(const fs::path& path) { return QFile::decodeName(path.c_str()).toStdString(); }

// The settings file itself: the end of the chain of links at IniFilePath, so that a link into
// a folder of the user's own keeps pointing there. Empty when the links lead in a circle.
fs::path SettingsFile() {
  fs::path path = QFile::encodeName(IniFilePath()).toStdString();
  for (int hop = 0; hop <= kMostLinks; ++hop) {
    std::error_code error;
    if (!fs::is_symlink(fs::symlink_status(path, error))) return path;
    const fs::path target = fs::read_symlink(path, error);
    if (error) return {};
    path = target.is_absolute() ? target : path.parent_path() / target;
  }
  return {};
}

// The nearest folder above `folder` (or itself) that is something other than a folder: what
// stands in the way of making it (XDG_CONFIG_HOME pointing at a file). Empty when none does.
fs::path BlockerOf(const fs::path& folder) {
  for (fs::path at = folder; !at.empty(); at = at.parent_path()) {
    struct stat info {};
    if (::stat(at.c_str(), &info) == 0) return S_ISDIR(info.st_mode) ? fs::path() : at;
    if (errno != ENOENT && errno != ENOTDIR) return {};
    if (at == at.parent_path()) break;
  }
  return {};
}

bool ReadFile(const fs::path& path, QByteArray& bytes, int& error) {
  QFile file(QFile::decodeName(path.c_str()));
  errno = 0;
  if (!file.open(QIODevice::ReadOnly)) {
    error = errno ? errno : EIO;
    return false;
  }
  bytes = file.readAll();
  error = file.error() == QFileDevice::NoError ? 0 : EIO;
  return error == 0;
}

bool HoldsOurValues(const QStringList& keys) {
  for (const SettingRow& row : BuildSettings())
    if (keys.contains(ToQString(row.valueName))) return true;
  return false;
}

// One lock for all saves into a folder: flock on the folder itself, so no lock file is left
// behind when a Quarzel is killed (the kernel drops the lock with the process).
class FolderLock {
 public:
  FolderLock() = default;
  FolderLock(const FolderLock&) = delete;
  FolderLock& operator=(const FolderLock&) = delete;
  ~FolderLock() {
    if (m_fd >= 0) ::close(m_fd);
  }
  // 0 when locked, EWOULDBLOCK when another holder kept it past the wait, else the error.
  int Take(const fs::path& folder, std::chrono::milliseconds wait) {
    m_fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (m_fd < 0) return errno;
    const auto until = std::chrono::steady_clock::now() + wait;
    while (::flock(m_fd, LOCK_EX | LOCK_NB) != 0) {
      if (errno != EWOULDBLOCK && errno != EINTR) return errno;
      if (std::chrono::steady_clock::now() >= until) return EWOULDBLOCK;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return 0;
  }
  int Sync() const { return ::fsync(m_fd) == 0 ? 0 : errno; }

 private:
  int m_fd = -1;
};

// What a save leaves while it runs: its new file, Qt's lock and save files for it, the copy it
// is checked through. All begin with the settings file's name and hold the infix.
bool IsSaveLeftover(const fs::path& entry, const fs::path& settingsFile) {
  // Also the new copy of a damaged file ("Quarzel.ini.unreadable.saving-…").
  const std::string name = entry.filename().string();
  return name.starts_with(settingsFile.filename().string() + ".") &&
         name.find(kSavingInfix) != std::string::npos;
}

void RemoveSaveLeftovers(const fs::path& scratch) {
  std::error_code ignored;
  const fs::path folder = scratch.parent_path();
  const std::string name = scratch.filename().string();
  for (const fs::directory_entry& entry : fs::directory_iterator(folder, ignored))
    if (entry.path().filename().string().starts_with(name)) fs::remove(entry.path(), ignored);
}

int SyncFile(const fs::path& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return errno;
  const int error = ::fsync(fd) == 0 ? 0 : errno;
  ::close(fd);
  return error;
}

Message NotSaved(const fs::path& file, int error, const fs::path& where) {
  const std::string reason = std::strerror(error);
  const std::vector<std::string> args = {Shown(file), reason, Shown(where)};
  switch (error) {
    case EACCES:
    case EPERM:
    case EROFS:
      return {"settingsNotSavedNoPermission",
              "Quarzel could not save its settings to the settings file \"%1\": %2. The changes "
              "of this session are lost; the file keeps the settings of the last save. Give "
              "yourself permission to write to \"%3\", then start Quarzel again and set them "
              "anew.",
              args};
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
      return {"settingsNotSavedNoSpace",
              "Quarzel could not save its settings to the settings file \"%1\": %2. The changes "
              "of this session are lost; the file keeps the settings of the last save. Free some "
              "space on that disk, then start Quarzel again and set them anew.",
              args};
    case EISDIR:
    case ENOTDIR:
    case EEXIST:
      return {"settingsNotSavedInTheWay",
              "Quarzel could not save its settings to the settings file \"%1\": \"%3\" stands in "
              "the way (a folder where the file belongs, or a file where a folder belongs). The "
              "changes of this session are lost. Remove or rename \"%3\", then start Quarzel "
              "again and set them anew.",
              args};
    case ELOOP:
      return {"settingsNotSavedLinkLoop",
              "Quarzel could not save its settings to the settings file \"%1\": it is a symbolic "
              "link that leads in a circle. The changes of this session are lost. Remove the "
              "link or point it at a file, then start Quarzel again and set them anew.",
              args};
    default:
      return {"settingsNotSaved",
              "Quarzel could not save its settings to the settings file \"%1\": %2. The changes "
              "of this session are lost; the file keeps the settings of the last save. Check "
              "that \"%3\" exists and that you may write there, then start Quarzel again and set "
              "them anew.",
              args};
  }
}

Message NotWrittenWhole(const fs::path& file) {
  return {"settingsNotSavedIncomplete",
          "Quarzel could not save its settings to the settings file \"%1\": the new file could not "
          "be written whole (a full disk or a limit on file sizes does that). The changes of this "
          "session are lost; the file keeps the settings of the last save. Free some space on "
          "that disk, then start Quarzel again and set them anew.",
          {Shown(file)}};
}

Message Busy(const fs::path& file) {
  return {"settingsNotSavedBusy",
          "Quarzel could not save its settings to the settings file \"%1\": another Quarzel was "
          "saving its own and did not finish within %2 seconds. The changes of this session are "
          "lost. Close the other Quarzel, then start Quarzel again and set them anew.",
          {Shown(file), std::to_string(kLockWaitSeconds)}};
}

// Keeps one copy of a damaged file beside it; an identical copy made earlier is kept as it is.
bool KeepCopy(const fs::path& file, const QByteArray& bytes, fs::path& copy) {
  copy = file;
  copy += ".unreadable";
  QByteArray kept;
  int error = 0;
  if (fs::is_regular_file(copy) && ReadFile(copy, kept, error) && kept == bytes) return true;
  std::string pattern = copy.string() + kSavingInfix + "XXXXXX";
  const int fd = ::mkstemp(pattern.data());
  if (fd < 0) return false;
  bool written = true;
  for (qsizetype at = 0; written && at < bytes.size();) {
    const ssize_t n = ::write(fd, bytes.constData() + at, static_cast<size_t>(bytes.size() - at));
    written = n > 0;
    at += n > 0 ? n : 0;
  }
  written = ::close(fd) == 0 && written;
  if (written && ::rename(pattern.c_str(), copy.c_str()) == 0) return true;
  ::unlink(pattern.c_str());
  return false;
}

}  // namespace

std::unique_ptr<QSettings> OpenStore() {
  // Only a regular file is read: opening a FIFO of that name would wait for good.
  const fs::path file = SettingsFile();
  struct stat info {};
  if (!file.empty() && ::stat(file.c_str(), &info) == 0 && !S_ISREG(info.st_mode))
    return std::make_unique<QSettings>(QString(), QSettings::IniFormat);
  return std::make_unique<QSettings>(IniFilePath(), QSettings::IniFormat);
}

Status StoreValues(const std::vector<StoredValue>& values) {
  const fs::path shown = QFile::encodeName(IniFilePath()).toStdString();
  const fs::path file = SettingsFile();
  if (file.empty()) return NotSaved(shown, ELOOP, shown);
  const fs::path folder = file.parent_path();
  std::error_code made;
  fs::create_directories(folder, made);
  if (made) {
    const fs::path blocker = BlockerOf(folder);
    return blocker.empty() ? NotSaved(shown, made.value(), folder)
                           : NotSaved(shown, ENOTDIR, blocker);
  }

  FolderLock lock;
  if (const int error = lock.Take(folder, std::chrono::seconds(kLockWaitSeconds)))
    return error == EWOULDBLOCK ? Busy(shown) : NotSaved(shown, error, folder);

  // Under the lock: what the last save of any Quarzel left, so values of others stay.
  QByteArray old;
  struct stat info {};
  if (::lstat(file.c_str(), &info) == 0) {
    if (!S_ISREG(info.st_mode)) return NotSaved(shown, EISDIR, file);
    // The rename would replace a file the user made read-only.
    if (::access(file.c_str(), W_OK) != 0) return NotSaved(shown, errno, file);
    int error = 0;
    if (!ReadFile(file, old, error)) return NotSaved(shown, error, file);
    // A damaged file (nothing of ours in it) whose copy the start kept is written anew. Its
    // parse at start is reused when the file is unchanged.
    if (!HoldsOurValues(
            QSettings(QFile::decodeName(file.c_str()), QSettings::IniFormat).allKeys())) {
      fs::path copy = file;
      copy += ".unreadable";
      QByteArray kept;
      if (ReadFile(copy, kept, error) && kept == old) old.clear();
    }
  } else if (errno != ENOENT) {
    return NotSaved(shown, errno, folder);
  }

  std::string pattern = file.string() + kSavingInfix + "XXXXXX";
  const int fd = ::mkstemp(pattern.data());
  if (fd < 0) return NotSaved(shown, errno, folder);
  const fs::path scratch = pattern;
  struct Cleanup {
    const fs::path& scratch;
    bool done = false;
    ~Cleanup() {
      if (!done) RemoveSaveLeftovers(scratch);
    }
  } cleanup{scratch};
  bool copied = true;
  for (qsizetype at = 0; copied && at < old.size();) {
    const ssize_t n = ::write(fd, old.constData() + at, static_cast<size_t>(old.size() - at));
    copied = n > 0;
    at += n > 0 ? n : 0;
  }
  const int copyError = copied ? 0 : errno;
  if (::close(fd) != 0 && copied) return NotSaved(shown, errno, folder);
  if (!copied) return NotSaved(shown, copyError, folder);
  const QString scratchName = QFile::decodeName(scratch.c_str());
  {
    QSettings store(scratchName, QSettings::IniFormat);
    for (const auto& [key, value] : values) store.setValue(key, value);
    store.sync();
    // A status from reading a malformed old file sticks even when the write succeeds.
    if (store.status() == QSettings::AccessError) return NotWrittenWhole(shown);
  }
  // Qt may cut a file short on a full disk without a word: read it back under a name it has
  // not parsed yet (a second link to the same file) and compare.
  fs::path check = scratch;
  check += ".check";
  std::error_code linked;
  fs::create_hard_link(scratch, check, linked);
  if (linked && !QFile::copy(scratchName, QFile::decodeName(check.c_str())))
    return NotWrittenWhole(shown);
  {
    const QSettings written(QFile::decodeName(check.c_str()), QSettings::IniFormat);
    for (const auto& [key, value] : values)
      if (written.value(key) != QVariant(value)) return NotWrittenWhole(shown);
  }
  std::error_code ignored;
  fs::remove(check, ignored);

  // The old file's own permissions (a new one as QSettings would give them), not mkstemp's
  // 0600; set after the writes, so a read-only old file cannot pass as a full disk.
  ::chmod(scratch.c_str(), (info.st_mode & 07777) ? (info.st_mode & 07777) : 0644);
  if (const int error = SyncFile(scratch)) return NotSaved(shown, error, folder);
  if (::rename(scratch.c_str(), file.c_str()) != 0) return NotSaved(shown, errno, file);
  cleanup.done = true;
  lock.Sync();  // the rename itself reaches the disk
  return {};
}

Status CheckStore() {
  const std::string shown = IniFilePath().toStdString();
  const fs::path file = SettingsFile();
  if (file.empty())
    return Message{"settingsLinkLoop",
                   "Quarzel could not read its settings file \"%1\": it is a symbolic link that "
                   "leads in a circle. Quarzel starts with the default settings and cannot save "
                   "them. Remove the link or point it at a file, then start Quarzel again.",
                   {shown}};
  const fs::path folder = file.parent_path();

  // Leftovers of a save that was cut short; a save running now holds the lock, so its files
  // are left alone.
  {
    FolderLock lock;
    if (lock.Take(folder, std::chrono::milliseconds(0)) == 0) {
      std::error_code ignored;
      for (const fs::directory_entry& entry : fs::directory_iterator(folder, ignored))
        if (IsSaveLeftover(entry.path(), file)) fs::remove(entry.path(), ignored);
      // Qt's lock file of earlier versions, when its process is gone.
      const QString qtLock = QFile::decodeName(file.c_str()) + QStringLiteral(".lock");
      if (QFile::exists(qtLock)) {
        QLockFile stale(qtLock);
        if (stale.tryLock(0)) stale.unlock();
      }
    }
  }

  struct stat info {};
  if (::stat(file.c_str(), &info) != 0) {
    const int error = errno;
    if (error == ENOENT) return {};  // a first start, or a link to a file not made yet
    if (const fs::path blocker = BlockerOf(folder); !blocker.empty())
      return Message{"settingsFolderBlocked",
                     "Quarzel could not read its settings file \"%1\": \"%2\" is a file where a "
                     "folder belongs. Quarzel starts with the default settings and cannot save "
                     "them. Remove or rename \"%2\" (or set XDG_CONFIG_HOME to a folder), then "
                     "start Quarzel again.",
                     {shown, Shown(blocker)}};
    return Message{"settingsNotReachable",
                   "Quarzel could not read its settings file \"%1\": %2. Quarzel starts with the "
                   "default settings and cannot save them. Give yourself permission to read and "
                   "write the folder \"%3\", then start Quarzel again.",
                   {shown, std::strerror(error), Shown(folder)}};
  }
  if (!S_ISREG(info.st_mode))
    return Message{"settingsPathNotAFile",
                   "Quarzel could not read its settings file \"%1\": a folder or other non-file "
                   "has that name. Quarzel starts with the default settings and cannot save them. "
                   "Remove or rename \"%1\", then start Quarzel again.",
                   {shown}};
  QByteArray bytes;
  int error = 0;
  if (!ReadFile(file, bytes, error))
    return Message{"settingsFileNotReadable",
                   "Quarzel could not read its settings file \"%1\": %2. Quarzel starts with the "
                   "default settings and cannot save them. Give yourself permission to read and "
                   "write the file, then start Quarzel again.",
                   {shown, std::strerror(error)}};
  if (bytes.isEmpty()) return {};
  if (HoldsOurValues(QSettings(IniFilePath(), QSettings::IniFormat).allKeys())) return {};

  // Nothing of ours in it: keep it before closing the program writes it anew.
  fs::path copy;
  if (KeepCopy(file, bytes, copy))
    return Message{"settingsDamagedCopyKept",
                   "Quarzel could not read its settings file \"%1\": it holds no setting Quarzel "
                   "can read (it is damaged or not a settings file). Quarzel starts with the "
                   "default settings and writes the file anew when you close it; the old file is "
                   "kept as \"%2\".",
                   {shown, Shown(copy)}};
  return Message{"settingsDamaged",
                 "Quarzel could not read its settings file \"%1\": it holds no setting Quarzel can "
                 "read (it is damaged or not a settings file). Quarzel starts with the default "
                 "settings and writes the file anew when you close it. Copy the file elsewhere "
                 "first if you need its content.",
                 {shown}};
}

QString StorePlace() { return IniFilePath(); }

}  // namespace quarzel::settings::backend
