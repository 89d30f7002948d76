#pragma once

#include <QObject>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "common/Message.h"
#include "script/BuildInputs.h"
#include "script/BuildOutcome.h"

class QTimer;

namespace quarzel {

class Services;
namespace script {
class ScriptProcess;
}

// One build from the click to its outcome: checks what would fail, writes build.bat, makes the
// maps folder, starts the script through the services, watches it and judges how it went. The
// main window wires its controls to it and shows what it says; it holds no control itself.
class BuildRun final : public QObject {
  Q_OBJECT
  Q_DISABLE_COPY_MOVE(BuildRun)

 public:
  explicit BuildRun(Services& services, QObject* parent = nullptr);
  ~BuildRun() override;

  // Asked when a build runs already: true lets the new one start.
  using Question = std::function<bool(const Message& question)>;

  // Refuses what cannot work (refused), asks `mayStartAnother` while a build runs, then writes,
  // starts and watches. True when a script was started.
  bool Start(const script::BuildInputs& inputs, const Question& mayStartAnother);

  // Whether the script of the last build still runs.
  bool Running() const { return m_process != nullptr; }
  // What was noted when the running build started; nothing once it ended.
  const std::optional<script::BuildRecord>& Record() const { return m_record; }

 signals:
  // The status line's text: the running build's time, then its outcome.
  void statusMessage(const quarzel::Message& message);
  // Why a build was not started (or could not be), for a message box.
  void refused(const quarzel::Message& message);
  // What the user should know once the build has started (a prefix that Wine sets up first).
  void notice(const quarzel::Message& message);
  // The script ended; `outcome` is how the build went.
  void finished(const quarzel::script::BuildOutcome& outcome);

 private:
  void Watch(std::unique_ptr<script::ScriptProcess> process, script::BuildRecord record);
  void Tick();
  std::chrono::seconds Elapsed() const;

  Services& m_services;
  // The build under way, what was noted at its start, and when it started.
  std::unique_ptr<script::ScriptProcess> m_process;
  std::optional<script::BuildRecord> m_record;
  std::chrono::steady_clock::time_point m_clock;
  // Builds the user started another one over: only reaped when they end.
  std::vector<std::unique_ptr<script::ScriptProcess>> m_earlier;
  QTimer* m_timer = nullptr;
};

}  // namespace quarzel
