#pragma once

#include <QObject>

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "common/Message.h"
#include "script/BuildInputs.h"
#include "script/BuildOutcome.h"

namespace quarzel {

class BuildRun;

// How one map of a queue went.
struct QueuedMap {
  enum class Result { Waiting, Built, Failed, Stopped, Dropped, Missing };
  std::string map;
  Result result = Result::Waiting;
  std::chrono::seconds took{0};
};

// The summary at the end of a queue: one line per map, then the status line's count.
std::vector<Message> QueueSummaryLines(const std::vector<QueuedMap>& maps);
Message QueueStatus(const std::vector<QueuedMap>& maps);

// Several maps built one after another, each judged by the run as a single build is: the next
// starts when the run says the last one finished. A failed map does not stop the others unless
// asked; a map stopped by the user asks whether to drop the rest.
class BuildQueue final : public QObject {
  Q_OBJECT
  Q_DISABLE_COPY_MOVE(BuildQueue)

 public:
  struct Hooks {
    // Starts one build; false when it was refused.
    std::function<bool(const script::BuildInputs&)> start;
    // After a stopped map: true drops the maps still waiting (their number).
    std::function<bool(int waiting)> dropRest;
    // A map's own inputs: the option strings of its profile (by its full path), if it has one.
    std::function<std::optional<script::BuildInputs>(const script::BuildInputs& map)> ownInputs;
    std::function<void(const Message&)> tell;
  };
  BuildQueue(BuildRun& run, Hooks hooks, QObject* parent);

  // Builds these maps of the folder in this order, each with its own profile, else `current`'s
  // switches. Refused while a build runs.
  void Start(const script::BuildInputs& current, const std::vector<std::string>& maps,
             bool stopOnFailure);
  bool Active() const { return m_active; }
  const std::vector<QueuedMap>& Maps() const { return m_maps; }

 signals:
  // The queue ended: the summary lines and the status line.
  void ended(const std::vector<quarzel::Message>& lines, const quarzel::Message& status);

 private:
  void Next();
  void Ended(QueuedMap::Result result);
  void DropWaiting();

  BuildRun& m_run;
  Hooks m_hooks;
  std::vector<script::BuildInputs> m_inputs;
  std::vector<QueuedMap> m_maps;
  std::size_t m_at = 0;
  bool m_active = false;
  bool m_current = false;  // m_maps[m_at] was started and has not ended
  bool m_stopOnFailure = false;
  std::chrono::steady_clock::time_point m_started;
};

}  // namespace quarzel
