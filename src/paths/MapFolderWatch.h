#pragma once

#include <QFileSystemWatcher>
#include <QObject>
#include <QStringList>
#include <QString>
#include <QTimer>

#include <chrono>

#include "paths/SaveSettle.h"

namespace quarzel::paths {

// Follows the map source directory on disk: says when its listing may have changed (a map saved,
// added, removed or renamed), a short while after the last change, and when the watched map has
// been saved and the file stopped changing.
class MapFolderWatch final : public QObject {
  Q_OBJECT
  Q_DISABLE_COPY_MOVE(MapFolderWatch)

 public:
  explicit MapFolderWatch(QObject* parent = nullptr);

  // The folder to follow ("" for none).
  void SetFolder(const QString& folder);
  // The map whose saves are told ("" for none); its state now is what a save must differ from.
  void WatchMap(const QString& mapFile);
  // How long the list waits after the last change, how often the map is looked at, and how long
  // it must stay unchanged (shorter in tests).
  void SetTimes(std::chrono::milliseconds settle, std::chrono::milliseconds look,
                std::chrono::milliseconds quiet);
  // Whether a change of the map is being looked at until it settles.
  bool Settling() const { return m_look.isActive(); }

 signals:
  void folderChanged();
  void mapSaved(const QString& mapFile);

 private:
  // The maps of the folder, by name.
  QStringList MapNames() const;
  QStringList m_names;
  void Changed();
  void LookAtMap();

  QFileSystemWatcher m_watcher;
  QTimer m_settle;  // the list: once the changes paused
  QTimer m_look;    // the map: while it changes
  QString m_folder;
  QString m_map;
  SaveSettle m_save;
};

// The file's size and last write time, none when it is missing.
std::optional<FileStamp> StampOf(const QString& file);

}  // namespace quarzel::paths
