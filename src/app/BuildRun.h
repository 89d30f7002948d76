#pragma once

#include <QObject>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "common/Message.h"
#include "script/BuildInputs.h"
#include "script/BuildOutcome.h"
#include "script/Build.h"
#include "script/BuildLog.h"
#include "script/BuildStages.h"
#include "script/GameCopy.h"

class QTimer;

namespace quarzel {

class BuildTerminal;
class FolderLock;
class Services;
namespace console {
class OutputLines;
}
namespace script {
class ScriptProcess;
}

// One build from the click to its outcome: checks what would fail, writes build.bat, makes the
// maps folder, starts the script through the services, watches it and judges how it went. The
// main window wires its controls to it and shows what it says; it holds no control itself.
//
// The script runs on a terminal Quarzel owns (its output read live, each line's start seen
// from cmd's echo, a Pause answered, a Stop that ends it), or, when the inputs ask for it, in
// a console window of its own that is only watched.
class BuildRun final : public QObject {
  Q_OBJECT
  Q_DISABLE_COPY_MOVE(BuildRun)

 public:
  explicit BuildRun(Services& services, QObject* parent = nullptr);
  ~BuildRun() override;

  // Asked when a build runs already: true lets the new one start.
  using Question = std::function<bool(const Message& question)>;

  // Refuses what cannot work (refused), asks `mayStartAnother` while a build runs, then writes,
  // starts and watches. Wine is asked and the script written off the window's thread (the
  // services' RunOffWindow), the rest on it; preparingChanged tells when that runs. True when
  // the build went ahead: started, or still being prepared. A Start while one is being
  // prepared does nothing.
  bool Start(const script::BuildInputs& inputs, const Question& mayStartAnother);
  // Whether a build's checks and script are being made off the window's thread.
  bool Preparing() const { return m_preparing; }

  // Whether the script of the last build still runs.
  bool Running() const { return m_process != nullptr || (m_terminal != nullptr && !m_ended); }
  // Whether it runs on Quarzel's terminal (so it can be stopped and answered).
  bool OnTerminal() const { return m_terminal != nullptr && !m_ended; }
  // Whether it waits at a Pause for a key.
  bool Waiting() const { return m_waiting; }
  // Answers the Pause the script waits at.
  void Continue();
  // Ends the script on Quarzel's terminal and everything it started; judged as stopped.
  void Stop();
  // After how long a build on the terminal that printed nothing and ran no stage is said in the
  // status line (30 s; shorter in tests).
  void SetNothingRanAfter(std::chrono::seconds after) { m_nothingRanAfter = after; }

  // What the build on the terminal showed so far (also after its end, until the next one):
  // the script's steps and where each began.
  const script::BuildReport& Report() const { return m_report; }
  // Its output (also after its end, until the next build); none before the first.
  const console::OutputLines* Output() const;
  // Where its log is written; empty when it is not.
  std::filesystem::path LogPath() const { return m_logPath; }
  // Ends a build on the terminal at once and says how it ended (the program is quitting).
  void StopAndFinish();
  // What was noted when the running build started; nothing once it ended.
  const std::optional<script::BuildRecord>& Record() const { return m_record; }

 signals:
  // The status line's text: the running build's time, then its outcome (with, after a failed
  // build that started the game, which map it runs: `more`, an empty key when none).
  void statusMessage(const quarzel::Message& message, const quarzel::Message& more);
  // Why a build was not started (or could not be), for a message box.
  void refused(const quarzel::Message& message);
  // What the user should know once the build has started (a prefix that Wine sets up first).
  void notice(const quarzel::Message& message);
  // The script ended; `outcome` is how the build went.
  void finished(const quarzel::script::BuildOutcome& outcome);
  // A build on the terminal started: its output begins anew.
  void started();
  // New output (Output()) came, or marks (Report()) were added.
  void outputChanged();
  // The script waits at a Pause for a key, or goes on.
  void waitingChanged(bool waiting);
  // A build is being prepared off the window's thread (the button waits), or no longer.
  void preparingChanged(bool preparing);
  // Something for the output pane only (the log could not be written).
  void paneNote(const quarzel::Message& message);

 private:
  void SetPreparing(bool preparing);
  // The steps of Start once Wine has answered, and once the script is written.
  void WithRunner(const script::BuildInputs& inputs, const Question& mayStartAnother,
                  Result<script::ScriptRunner> runner);
  void WithScript(const script::BuildInputs& inputs, const script::ScriptRunner& runner,
                  script::BuildRecord record, Result<script::WrittenScript> script);
  void Watch(std::unique_ptr<script::ScriptProcess> process, script::BuildRecord record);
  void WatchTerminal(std::unique_ptr<BuildTerminal> terminal, script::WrittenScript script,
                     script::BuildRecord record);
  void Tick();
  void TerminalTick();
  // Reads what came; false when it stopped at its budget with more to read.
  bool TerminalOutput();
  void TellWaiting();
  void Finish(const script::BuildOutcome& outcome);
  void StartLog(const script::BuildInputs& inputs);
  void EndLog(const script::BuildOutcome& outcome);
  // A problem of the log, said in the pane once a build.
  void SayLogProblem();
  void LookAtNewLines();
  std::chrono::milliseconds BuildTime() const;
  // Since the start, the waits at pauses left out.
  std::chrono::seconds Elapsed() const;
  std::chrono::milliseconds ElapsedMs() const;
  void Tell(const Message& message, std::optional<Message> more = std::nullopt);

  Services& m_services;
  // The build under way, what was noted at its start, and when it started.
  std::unique_ptr<script::ScriptProcess> m_process;
  std::optional<script::BuildRecord> m_record;
  std::chrono::steady_clock::time_point m_clock;
  // Builds the user started another one over: only reaped when they end.
  std::vector<std::unique_ptr<script::ScriptProcess>> m_earlier;
  QTimer* m_timer = nullptr;

  // The build on the terminal, its script and what it showed.
  std::unique_ptr<BuildTerminal> m_terminal;
  std::optional<script::StepTracker> m_tracker;
  std::filesystem::path m_script;
  script::BuildReport m_report;
  bool m_waiting = false;
  bool m_answered = false;  // Continue was pressed; waiting ends with the next step's echo
  bool m_stopping = false;
  bool m_ended = false;     // the terminal's script ended; its output stays until the next
  std::uint64_t m_looked = 0;  // output lines the tracker and the log have had
  std::unique_ptr<script::BuildLog> m_log;
  std::filesystem::path m_logPath;
  bool m_logSaid = false;  // a log problem said once
  std::optional<script::KeptCopy> m_keptCopy;
  std::optional<script::BuildOutcome> m_failedStage;  // judged while it ran: stopped there
  std::unique_ptr<FolderLock> m_folderLock;
  bool m_lowPriority = false;
  std::chrono::seconds m_nothingRanAfter{30};
  QObject* m_outputReady = nullptr;  // says when the terminal has output to read
  bool m_preparing = false;
  bool m_startedLast = false;  // the last Start's script was started
};

}  // namespace quarzel
