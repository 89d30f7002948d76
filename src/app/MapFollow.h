#pragma once

#include <QObject>
#include <QString>

#include <functional>

#include "paths/MapFolderWatch.h"

namespace quarzel {

class BuildRun;

// The map list that follows the disk, and "Build when the map is saved": a save of the watched
// map builds it once the file stopped changing; while a build runs, one more waits for its end.
class MapFollow final : public QObject {
  Q_OBJECT
  Q_DISABLE_COPY_MOVE(MapFollow)

 public:
  // `refresh` refills the list (keeping the selection), `build` builds the selected map.
  MapFollow(BuildRun& run, std::function<void()> refresh, std::function<void()> build,
            QObject* parent);

  // The folder of the list and the selected map's file ("" for none).
  void Follow(const QString& folder, const QString& mapFile);
  void SetBuildOnSave(bool on) { m_buildOnSave = on; }
  bool BuildOnSave() const { return m_buildOnSave; }
  // Whether a save waits for the running build to end.
  bool Waiting() const { return m_waiting; }
  paths::MapFolderWatch& Watch() { return m_watch; }

 private:
  void Saved();

  BuildRun& m_run;
  std::function<void()> m_refresh;
  std::function<void()> m_build;
  paths::MapFolderWatch m_watch;
  QString m_map;  // the map followed, also while the list selects none for a moment
  bool m_selected = false;
  bool m_buildOnSave = false;
  bool m_waiting = false;
};

}  // namespace quarzel
