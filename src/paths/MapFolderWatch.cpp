/*
 * Turns raw file system notifications into two signals: the folder's list of maps changed, and the
 * watched map was saved. A notification restarts one timer, after which the map names are compared
 * with the last known ones. With a map watched, it also starts a repeating timer that hands the
 * map's stamp to SaveSettle until the change has settled. SetFolder and WatchMap take a fresh
 * baseline, so choosing a folder or map is not itself reported.
 */
#include "paths/MapFolderWatch.h"

#include <QDir>
#include <QFileInfo>

#include <filesystem>
#include <system_error>

namespace quarzel::paths {

// Empty also when the file vanishes or becomes unreadable between the calls: each query reports
// through the error code instead of throwing.
std::optional<FileStamp> StampOf(const QString& file) {
  const std::filesystem::path path = QDir(file).filesystemAbsolutePath();
  std::error_code error;
  if (!std::filesystem::is_regular_file(path, error)) return std::nullopt;
  const std::uintmax_t size = std::filesystem::file_size(path, error);
  if (error) return std::nullopt;
  const auto written = std::filesystem::last_write_time(path, error);
  if (error) return std::nullopt;
  return FileStamp{size, static_cast<std::int64_t>(written.time_since_epoch().count())};
}

MapFolderWatch::MapFolderWatch(QObject* parent) : QObject(parent), m_save() {
  m_settle.setSingleShot(true);
  m_settle.setInterval(250);
  m_look.setInterval(200);
  connect(&m_watcher, &QFileSystemWatcher::directoryChanged, this, &MapFolderWatch::Changed);
  connect(&m_watcher, &QFileSystemWatcher::fileChanged, this, &MapFolderWatch::Changed);
  // Only a change of the maps counts: a build writes build.bat and build.log there too.
  connect(&m_settle, &QTimer::timeout, this, [this] {
    const QStringList names = MapNames();
    if (names == m_names) return;
    m_names = names;
    emit folderChanged();
  });
  connect(&m_look, &QTimer::timeout, this, &MapFolderWatch::LookAtMap);
}

void MapFolderWatch::SetTimes(std::chrono::milliseconds settle, std::chrono::milliseconds look,
                              std::chrono::milliseconds quiet) {
  m_settle.setInterval(settle);
  m_look.setInterval(look);
  // The new SaveSettle has no stamps, so it must be started again; a save still settling becomes
  // the baseline and is not reported.
  m_save = SaveSettle(quiet);
  m_save.Start(m_map.isEmpty() ? std::nullopt : StampOf(m_map));
}

void MapFolderWatch::SetFolder(const QString& folder) {
  const QString absolute = folder.isEmpty() ? QString() : QFileInfo(folder).absoluteFilePath();
  if (absolute == m_folder) return;
  if (!m_folder.isEmpty()) m_watcher.removePath(m_folder);
  m_folder = absolute;
  if (!m_folder.isEmpty() && QFileInfo(m_folder).isDir()) m_watcher.addPath(m_folder);
  m_names = MapNames();
}

void MapFolderWatch::WatchMap(const QString& mapFile) {
  if (!m_map.isEmpty()) m_watcher.removePath(m_map);
  m_map = mapFile;
  m_look.stop();
  m_save.Start(m_map.isEmpty() ? std::nullopt : StampOf(m_map));
  // In-place writes change the file, not the folder.
  if (!m_map.isEmpty() && QFileInfo::exists(m_map)) m_watcher.addPath(m_map);
}

QStringList MapFolderWatch::MapNames() const {
  if (m_folder.isEmpty()) return {};
  QDir dir(m_folder);
  dir.setNameFilters({QStringLiteral("*.map")});
  dir.setFilter(QDir::Files | QDir::Hidden | QDir::System);
  QStringList names;
  for (const QFileInfo& file : dir.entryInfoList(QDir::NoFilter, QDir::Name | QDir::IgnoreCase))
    names << file.fileName();
  return names;
}

void MapFolderWatch::Changed() {
  // Qt may drop the folder itself once it was removed and made again: follow it anew.
  if (!m_folder.isEmpty() && !m_watcher.directories().contains(m_folder) &&
      QFileInfo(m_folder).isDir())
    m_watcher.addPath(m_folder);
  // Restarts a running timer, so the delay counts from the last change of a burst.
  m_settle.start();
  if (m_map.isEmpty()) return;
  // A file renamed over the map is a new file: follow that one.
  if (!m_watcher.files().contains(m_map) && QFileInfo::exists(m_map)) m_watcher.addPath(m_map);
  // Left alone while running: restarting it on each change would put off the next timed look.
  if (!m_look.isActive()) m_look.start();
  LookAtMap();
}

// With the default times, a save seen at 0 ms and unchanged since is looked at every 200 ms and
// reported at about 1000 ms. A map that existed and is now missing keeps the timer running.
void MapFolderWatch::LookAtMap() {
  if (m_map.isEmpty()) return m_look.stop();
  const bool saved = m_save.Look(StampOf(m_map), SaveSettle::Clock::now());
  if (!m_save.Changing()) m_look.stop();
  if (saved) emit mapSaved(m_map);
}

}  // namespace quarzel::paths
