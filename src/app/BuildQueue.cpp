/*
 * Builds maps one after another with a single BuildRun and words the results. Start pairs each map
 * with its inputs; Next passes over maps whose file is gone, starts one build and returns. The
 * run's finished or refused signal leads to Ended, which records result and time and posts Next to
 * the event loop, until no map is left and ended is emitted. m_at is the index of the map in turn
 * in both lists, and m_current tells the queue's own builds from others.
 */
#include "app/BuildQueue.h"

#include <QMetaObject>

#include <filesystem>
#include <system_error>

#include "app/BuildRun.h"
#include "common/Text.h"
#include "script/MapsFolder.h"

namespace quarzel {

namespace {

// 59 gives "59 s" and 125 gives "2 min 5 s". Minutes do not turn into hours: 3725 gives "62 min 5
// s".
std::string Seconds(std::chrono::seconds took) {
  const long long s = took.count();
  return s < 60 ? std::to_string(s) + " s"
                : std::to_string(s / 60) + " min " + std::to_string(s % 60) + " s";
}

}  // namespace

std::vector<Message> QueueSummaryLines(const std::vector<QueuedMap>& maps) {
  std::vector<Message> lines;
  for (const QueuedMap& map : maps) {
    const std::vector<std::string> args = {map.map, Seconds(map.took)};
    switch (map.result) {
      case QueuedMap::Result::Built:
        lines.push_back({"queueBuilt", "%1: built in %2", args});
        break;
      case QueuedMap::Result::Failed:
        lines.push_back({"queueFailed", "%1: failed after %2", args});
        break;
      case QueuedMap::Result::Stopped:
        lines.push_back({"queueStopped", "%1: stopped after %2", args});
        break;
      case QueuedMap::Result::Dropped:
      case QueuedMap::Result::Waiting:
        lines.push_back({"queueDropped", "%1: not built (the rest of the queue was dropped)",
                         {map.map}});
        break;
      case QueuedMap::Result::Missing:
        lines.push_back({"queueMissing",
                         "%1: not built — the map file was deleted or renamed before its turn",
                         {map.map}});
        break;
    }
  }
  return lines;
}

Message QueueStatus(const std::vector<QueuedMap>& maps) {
  int built = 0;
  int failed = 0;
  int stopped = 0;
  int left = 0;
  std::chrono::seconds took{0};
  for (const QueuedMap& map : maps) {
    took += map.took;
    switch (map.result) {
      case QueuedMap::Result::Built: ++built; break;
      case QueuedMap::Result::Failed: ++failed; break;
      case QueuedMap::Result::Stopped: ++stopped; break;
      // Waiting, dropped and missing maps together, so that the four counts add up to the number
      // of maps.
      default: ++left; break;
    }
  }
  return {"queueStatus", "%1 maps in %2: %3 built, %4 failed, %5 stopped, %6 not built",
          {std::to_string(maps.size()), Seconds(took), std::to_string(built),
           std::to_string(failed), std::to_string(stopped), std::to_string(left)}};
}

BuildQueue::BuildQueue(BuildRun& run, Hooks hooks, QObject* parent)
    : QObject(parent), m_run(run), m_hooks(std::move(hooks)) {
  connect(&m_run, &BuildRun::finished, this, [this](const script::BuildOutcome& outcome) {
    // The run also reports builds that the queue did not start; those are passed over.
    if (!m_current) return;
    using Kind = script::BuildOutcome::Kind;
    Ended(outcome.kind == Kind::Built     ? QueuedMap::Result::Built
          : outcome.kind == Kind::Stopped ? QueuedMap::Result::Stopped
                                          : QueuedMap::Result::Failed);
  });
  // Refused while it was prepared off the window's thread: that map failed.
  connect(&m_run, &BuildRun::refused, this, [this] {
    if (m_current) Ended(QueuedMap::Result::Failed);
  });
}

void BuildQueue::Start(const script::BuildInputs& current, const std::vector<std::string>& maps,
                       bool stopOnFailure) {
  if (m_active || maps.empty()) return;
  if (m_run.Running() || m_run.Preparing())
    return m_hooks.tell({"queueWhileBuilding",
                         "%1 is still being built. Wait for its end or stop it, then build the "
                         "selected maps.",
                         {m_run.Record() ? m_run.Record()->mapItem : std::string()}});
  m_inputs.clear();
  m_maps.clear();
  for (const std::string& map : maps) {
    script::BuildInputs inputs = current;
    inputs.mapItem = map;
    // Asked with the map's name already filled in; what the hook returns replaces the inputs as a
    // whole.
    if (std::optional<script::BuildInputs> own = m_hooks.ownInputs(inputs)) inputs = *own;
    m_inputs.push_back(std::move(inputs));
    m_maps.push_back({map});
  }
  m_at = 0;
  m_active = true;
  m_stopOnFailure = stopOnFailure;
  Next();
}

void BuildQueue::Next() {
  while (m_active && m_at < m_maps.size()) {
    const script::BuildInputs& inputs = m_inputs[m_at];
    std::error_code error;
    const std::filesystem::path map =
        script::LocalFolder(inputs.mapSourceDir) / PathFromUtf8(inputs.mapItem);
    // Looked at only when its turn comes, as the file can go while earlier maps build. With the
    // error code, a failed query counts as missing instead of throwing.
    if (!std::filesystem::is_regular_file(map, error)) {
      m_maps[m_at++].result = QueuedMap::Result::Missing;
      continue;
    }
    // Set before the start, because refused may be emitted while the hook still runs, and Ended is
    // called only with this set.
    m_current = true;
    m_started = std::chrono::steady_clock::now();
    // If m_current is still set, no signal has recorded the refusal, so it is recorded here.
    // Otherwise Ended has already moved m_at on and posted Next, and a second entry would hit the
    // following map.
    if (!m_hooks.start(inputs) && m_current) {
      m_current = false;
      m_maps[m_at++].result = QueuedMap::Result::Failed;
      continue;
    }
    return;  // the run's finished goes on
  }
  if (!m_active) return;
  // Cleared before the signal, so that its receivers find the queue inactive and may start
  // another.
  m_active = false;
  emit ended(QueueSummaryLines(m_maps), QueueStatus(m_maps));
}

void BuildQueue::Ended(QueuedMap::Result result) {
  m_current = false;
  QueuedMap& map = m_maps[m_at++];
  map.result = result;
  map.took = std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now() -
                                                              m_started);
  // m_at is already past the ended map: after the first of 3 maps, 2 are waiting.
  const int waiting = static_cast<int>(m_maps.size() - m_at);
  if (waiting > 0 && result == QueuedMap::Result::Stopped && m_hooks.dropRest(waiting))
    DropWaiting();
  if (waiting > 0 && result == QueuedMap::Result::Failed && m_stopOnFailure) DropWaiting();
  // After the finished signal's other receivers: the run is idle then.
  QMetaObject::invokeMethod(this, &BuildQueue::Next, Qt::QueuedConnection);
}

void BuildQueue::DropWaiting() {
  // Leaves m_at at the end, so the posted Next finds no map and emits ended.
  for (; m_at < m_maps.size(); ++m_at) m_maps[m_at].result = QueuedMap::Result::Dropped;
}

}  // namespace quarzel
