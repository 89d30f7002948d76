#include "app/MapFollow.h"

#include "app/BuildRun.h"

namespace quarzel {

MapFollow::MapFollow(BuildRun& run, std::function<void()> refresh, std::function<void()> build,
                     QObject* parent)
    : QObject(parent), m_run(run), m_refresh(std::move(refresh)), m_build(std::move(build)) {
  connect(&m_watch, &paths::MapFolderWatch::folderChanged, this, [this] { m_refresh(); });
  connect(&m_watch, &paths::MapFolderWatch::mapSaved, this, &MapFollow::Saved);
  connect(&m_run, &BuildRun::finished, this, [this] {
    if (!m_waiting) return;
    m_waiting = false;
    // After the finished signal's other receivers: the run is idle then.
    QMetaObject::invokeMethod(this, [this] { Saved(); }, Qt::QueuedConnection);
  });
}

void MapFollow::Follow(const QString& folder, const QString& mapFile) {
  m_watch.SetFolder(folder);
  // A refresh of the list selects nothing for a moment, then the same map again: its saves are
  // still followed from where they were.
  m_selected = !mapFile.isEmpty();
  if (!m_selected || mapFile == m_map) return;
  m_map = mapFile;
  m_waiting = false;
  m_watch.WatchMap(mapFile);
}

void MapFollow::Saved() {
  if (!m_buildOnSave || !m_selected) return;
  // Never a second build over a running one: one more once it ends, however often it was saved.
  if (m_run.Running() || m_run.Preparing()) {
    m_waiting = true;
    return;
  }
  m_build();
}

}  // namespace quarzel
