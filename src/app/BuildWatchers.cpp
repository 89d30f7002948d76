#include "app/BuildWatchers.h"

#include <QApplication>
#include <QDateTime>
#include <QLabel>
#include <QMainWindow>
#include <QProgressBar>
#include <QStatusBar>
#include <QTimer>

#include "app/BuildNotifier.h"
#include "app/BuildRun.h"
#include "app/Services.h"
#include "common/CheckValue.h"
#include "console/OutputLines.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <limits>

namespace quarzel {

using std::chrono::milliseconds;

BuildWatchers::BuildWatchers(BuildRun& run, QMainWindow& window, const settings::Session& session,
                             Services& services, Say say)
    : QObject(&window),
      m_run(run),
      m_window(window),
      m_session(session),
      m_services(services),
      m_say(std::move(say)) {
  ProgressText = new QLabel;
  ProgressText->setObjectName(QStringLiteral("BuildProgress"));
  ProgressText->setTextFormat(Qt::PlainText);
  ProgressBar = new QProgressBar;
  ProgressBar->setObjectName(QStringLiteral("BuildProgressBar"));
  ProgressBar->setRange(0, 100);
  ProgressBar->setTextVisible(false);
  ProgressBar->setMaximumWidth(ProgressBar->fontMetrics().averageCharWidth() * 12);
  ProgressBar->setMaximumHeight(ProgressBar->fontMetrics().height());
  // Before the status bar's own buttons, after the status line.
  window.statusBar()->insertPermanentWidget(1, ProgressText);
  window.statusBar()->insertPermanentWidget(2, ProgressBar);
  ProgressText->hide();
  ProgressBar->hide();

  connect(&run, &BuildRun::started, this, &BuildWatchers::Started);
  connect(&run, &BuildRun::outputChanged, this, &BuildWatchers::OutputChanged);
  connect(&run, &BuildRun::finished, this, &BuildWatchers::Finished);
  connect(&run, &BuildRun::waitingChanged, this, &BuildWatchers::WaitingChanged);
  // The run's own tick (four times a second) moves the stage's clock on.
  connect(&run, &BuildRun::statusMessage, this, [this] {
    if (m_record) ShowProgress();
  });

  // At start the last build's verdict, once the window is up: the history costs the start
  // nothing, and a start without one makes none.
  QTimer::singleShot(0, this, [this] {
    std::error_code missing;
    if (m_record || HistoryFolder().empty() ||
        !std::filesystem::exists(history::BuildHistory::FileIn(HistoryFolder()), missing))
      return;
    // One that cannot be used is said with the first build, in its pane.
    auto opened = history::BuildHistory::Open(HistoryFolder());
    if (!opened.ok()) return;
    m_history = std::move(opened.value());
    const auto last = m_history->Last();
    if (!last.ok() || !last.value()) return;
    ProgressText->setText(
        m_say({"lastBuild", "Last build: %1, %2", {last.value()->map, last.value()->verdict}}));
    ProgressText->show();
  });
}

BuildWatchers::~BuildWatchers() = default;

std::filesystem::path BuildWatchers::HistoryFolder() const { return m_services.HistoryFolder(); }

history::BuildHistory* BuildWatchers::History() {
  if (m_history || m_historyTried) return m_history.get();
  m_historyTried = true;
  const std::filesystem::path folder = HistoryFolder();
  if (folder.empty()) return nullptr;
  auto opened = history::BuildHistory::Open(folder);
  if (!opened.ok()) {
    // The build runs on either way; the note goes where the build's other notes go.
    emit m_run.paneNote(opened.error());
    return nullptr;
  }
  m_history = std::move(opened.value());
  return m_history.get();
}

milliseconds BuildWatchers::Elapsed() const {
  return std::chrono::duration_cast<milliseconds>(std::chrono::steady_clock::now() - m_clock);
}

void BuildWatchers::Started() {
  // Made with the first build: the desktop's bus costs the start nothing.
  if (!m_notifierMade) {
    m_notifierMade = true;
    m_notifier = m_services.MakeNotifier(m_window);
    if (m_notifier)
      connect(m_notifier.get(), &BuildNotifier::activated, this, &BuildWatchers::BringForward);
  }
  m_record = m_run.Record();
  m_clock = std::chrono::steady_clock::now();
  m_startedAt = QDateTime::currentSecsSinceEpoch();
  m_switches =
      history::SwitchesText(m_session.bspOptions, m_session.visOptions, m_session.lightOptions);
  m_feed.Reset();
  m_progress.Reset();
  m_marksSeen = 0;
  m_estimate = {};
  if (m_record && History() != nullptr) {
    const auto same = m_history->SameBuilds(m_record->mapItem, m_switches, 3);
    if (same.ok()) m_estimate = history::EstimateStages(same.value());
  }
  ShowProgress();
}

void BuildWatchers::OutputChanged() {
  if (!m_record) return;
  const script::BuildReport& report = m_run.Report();
  const console::OutputLines* output = m_run.Output();
  if (output == nullptr) return;
  const auto feed = [&](std::uint64_t before) {
    m_progress.Feed(m_feed.Take(
        output->FirstKept(), output->Total(),
        [output](std::uint64_t line) -> const std::string& { return output->Line(line); },
        output->Open(), before));
  };
  // A new step starts its phases and ticks anew; what came before its echo was the last one's.
  if (report.marks.size() != m_marksSeen) {
    m_marksSeen = report.marks.size();
    if (!report.marks.empty()) feed(report.marks.back().line);
    m_progress.Reset();
  }
  feed(std::numeric_limits<std::uint64_t>::max());
  ShowProgress();
}

void BuildWatchers::ShowProgress() {
  std::optional<history::RunningStage> found;
  if (m_record) found = history::CurrentStage(m_run.Report());
  const bool inStage = found.has_value();
  const history::RunningStage running = found.value_or(history::RunningStage{});
  const std::optional<double> fraction = inStage ? m_progress.Fraction() : std::nullopt;
  const QString title = QString::fromStdString(
      history::WindowTitle(m_record ? m_record->mapItem : std::string(),
                           inStage ? std::optional(running.stage) : std::nullopt, fraction));
  if (title != m_title) {
    m_title = title;
    m_window.setWindowTitle(title);
  }
  if (!inStage) {
    if (m_record) ProgressText->hide();
    ProgressBar->hide();
    if (m_notifier) m_notifier->ShowProgress(std::nullopt);
    return;
  }
  const milliseconds elapsed = std::max(milliseconds(0), Elapsed() - running.since);
  QString text =
      m_say(history::ProgressMessage(running.stage, m_progress.Phase(), fraction, elapsed,
                                     m_estimate[static_cast<std::size_t>(running.stage)]));
  if (const auto whole = history::BuildTimeMessage(m_run.Report(), Elapsed(), m_estimate))
    text += QString::fromUtf8(" \xC2\xB7 ") + m_say(*whole);
  ProgressText->setText(text);
  ProgressText->show();
  // Never a made-up bar: a stage whose tool prints no ticks shows its time only.
  ProgressBar->setVisible(fraction.has_value());
  if (fraction) ProgressBar->setValue(static_cast<int>(*fraction * 100));
  if (m_notifier) m_notifier->ShowProgress(fraction);
}

void BuildWatchers::Finished(const script::BuildOutcome& outcome) {
  if (!m_record) return;  // a build in a console window of its own: no report to keep
  const script::BuildReport& report = m_run.Report();
  const script::BuildRecord record = *m_record;
  m_record.reset();
  ShowProgress();
  ProgressText->hide();

  std::string said = outcome.message.Text();
  if (outcome.note) said.append(" ").append(outcome.note->Text());
  if (History() != nullptr) {
    history::BuildEntry entry;
    entry.map = record.mapItem;
    entry.switches = m_switches;
    entry.started = m_startedAt;
    entry.stages = history::StageDurations(report, report.endedAt);
    entry.verdictKind = history::OutcomeKindName(outcome.kind);
    entry.verdict = said;
    // The build's own log, as the run wrote it beside build.bat: its first and last 4 MB when
    // it is longer, so that a flood of output is neither held in memory nor kept twenty times.
    std::string log;
    if (const std::filesystem::path path = m_run.LogPath(); !path.empty()) {
      constexpr std::streamoff kPart = std::streamoff{4} << 20;
      std::ifstream in(path, std::ios::binary);
      in.seekg(0, std::ios::end);
      const std::streamoff size = in.tellg();
      in.seekg(0);
      const auto read = [&in](std::streamoff count) {
        std::string part(static_cast<std::size_t>(std::max<std::streamoff>(count, 0)), '\0');
        in.read(part.data(), static_cast<std::streamsize>(part.size()));
        part.resize(static_cast<std::size_t>(std::max<std::streamsize>(in.gcount(), 0)));
        return part;
      };
      if (size <= 2 * kPart) {
        log = read(size);
      } else {
        log = read(kPart);
        log += "\n(" + std::to_string(size - 2 * kPart) + " bytes of this log are left out here.)\n";
        in.seekg(size - kPart);
        log += read(kPart);
      }
    }
    const auto added = m_history->Add(std::move(entry), log);
    if (!added.ok()) emit m_run.paneNote(added.error());
  }
  NoticeIfAway(outcome.message);
}

void BuildWatchers::WaitingChanged(bool waiting) {
  if (!waiting || !m_record) return;
  NoticeIfAway({"noticeWaiting", "%1 waits at a pause for you to go on.", {m_record->mapItem}});
}

void BuildWatchers::NoticeIfAway(const Message& text) {
  if (m_window.isActiveWindow() || Elapsed() < m_noticeAfter) return;
  if (IsSet(m_session.notifyAtEnd) && m_notifier)
    m_notifier->Notify(QStringLiteral("Quarzel"), m_say(text));
  if (IsSet(m_session.soundAtEnd)) QApplication::beep();
}

void BuildWatchers::BringForward() {
  m_window.setWindowState((m_window.windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
  m_window.show();
  m_window.raise();
  m_window.activateWindow();
}

}  // namespace quarzel
