#pragma once

#include <QObject>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "common/Message.h"
#include "history/BuildHistory.h"
#include "history/BuildWatch.h"
#include "script/BuildOutcome.h"
#include "script/StageProgress.h"
#include "settings/Session.h"

class QLabel;
class QMainWindow;
class QProgressBar;

namespace quarzel {

class BuildNotifier;
class BuildRun;
class Services;

// What watches a build besides the pane: the running stage's progress read from the output
// (script/StageProgress.h) in the status bar, the window title and the task bar; the estimate
// from the build history and the build kept in it when it ends (history/BuildHistory.h); a
// desktop notice when it ends or waits while Quarzel is in the background. The one place these
// meet the build's run: it connects to BuildRun's signals and reads its report.
class BuildWatchers final : public QObject {
  Q_OBJECT
  Q_DISABLE_COPY_MOVE(BuildWatchers)

 public:
  using Say = std::function<QString(const Message&)>;
  // Watches `run` for `window` (its title and status bar) with the switches and settings of
  // `session`; `say` gives a message in the chosen language.
  BuildWatchers(BuildRun& run, QMainWindow& window, const settings::Session& session,
                Services& services, Say say);
  ~BuildWatchers() override;

  // The history, opened when first asked for; null when none is kept or it cannot be used (said
  // once in the pane).
  history::BuildHistory* History();
  // Where the history is kept (empty when none is).
  std::filesystem::path HistoryFolder() const;

  // Not designer controls: the running stage's progress at the end of the status bar.
  QLabel* ProgressText;
  QProgressBar* ProgressBar;

  // How long a build must have run before its end is said on the desktop (a minute; shorter
  // in tests).
  void SetNoticeAfter(std::chrono::milliseconds after) { m_noticeAfter = after; }

 private:
  void Started();
  void OutputChanged();
  void Finished(const script::BuildOutcome& outcome);
  void WaitingChanged(bool waiting);
  // The title, the status bar's progress and the task bar's, from what is known now.
  void ShowProgress();
  // A notice on the desktop when the window is in the background and the build ran long enough.
  void NoticeIfAway(const Message& text);
  void BringForward();
  std::chrono::milliseconds Elapsed() const;

  BuildRun& m_run;
  QMainWindow& m_window;
  const settings::Session& m_session;
  Services& m_services;
  Say m_say;
  std::unique_ptr<BuildNotifier> m_notifier;
  bool m_notifierMade = false;

  std::unique_ptr<history::BuildHistory> m_history;
  bool m_historyTried = false;
  // The build under way: what was noted at its start, its switches and the estimate for them.
  std::optional<script::BuildRecord> m_record;
  std::string m_switches;
  history::StageTimes m_estimate{};
  std::chrono::steady_clock::time_point m_clock;
  std::int64_t m_startedAt = 0;
  // The output read so far and the stage it belongs to.
  history::LineFeed m_feed;
  script::StageProgress m_progress;
  std::size_t m_marksSeen = 0;
  QString m_title;
  std::chrono::milliseconds m_noticeAfter{std::chrono::minutes(1)};
};

}  // namespace quarzel
