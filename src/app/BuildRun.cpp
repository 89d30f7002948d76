#include "app/BuildRun.h"

#include "OutputWatch.h"

#include <QDateTime>
#include <QTimer>

#include <algorithm>
#include <filesystem>
#include <initializer_list>

#include "app/BuildTerminal.h"
#include "app/FolderLock.h"
#include "console/OutputLines.h"
#include "app/Services.h"
#include "app/Version.h"
#include "common/Text.h"
#include "script/Build.h"
#include "script/MapsFolder.h"
#include "script/Preflight.h"

namespace quarzel {

namespace {

// The terminal is read as its output arrives, and this often besides (its end, the time).
constexpr int kTerminalTickMs = 100;
// Output that arrives within this time after the first byte is read together.
constexpr int kGatherOutputMs = 20;
// The most the window's thread reads output in one go.
constexpr int kReadBudgetMs = 25;
constexpr int kConsoleTickMs = 250;

std::string VersionText() {
  return std::to_string(kVersionMajor) + "." + std::to_string(kVersionMinor) + "." +
         std::to_string(kVersionRevision);
}

}  // namespace

BuildRun::BuildRun(Services& services, QObject* parent)
    : QObject(parent), m_services(services), m_timer(new QTimer(this)) {
  m_timer->setInterval(kConsoleTickMs);
  connect(m_timer, &QTimer::timeout, this, &BuildRun::Tick);
}

BuildRun::~BuildRun() = default;

bool BuildRun::Start(const script::BuildInputs& inputs, const Question& mayStartAnother) {
  // A click while the last click's checks still run: that build is on its way.
  if (m_preparing) return false;
  m_startedLast = false;
  // What the script itself refuses and what would make it fail once started, an empty
  // directory first.
  if (const Status check = script::CheckBuild(inputs); !check.ok()) {
    emit refused(check.error());
    return false;
  }
  // Which Wine and prefix run the script, and what they cannot run: Wine is asked off the
  // window's thread, since it may take seconds.
  SetPreparing(true);
  auto runner = std::make_shared<std::optional<Result<script::ScriptRunner>>>();
  Services* services = &m_services;
  m_services.RunOffWindow(
      this, [services, inputs, runner] { runner->emplace(services->PrepareRunner(inputs)); },
      [this, inputs, mayStartAnother, runner] {
        WithRunner(inputs, mayStartAnother, std::move(**runner));
      });
  return m_preparing || m_startedLast;
}

void BuildRun::SetPreparing(bool preparing) {
  m_preparing = preparing;
  emit preparingChanged(preparing);
}

void BuildRun::WithRunner(const script::BuildInputs& inputs, const Question& mayStartAnother,
                          Result<script::ScriptRunner> runner) {
  if (!runner.ok()) {
    SetPreparing(false);
    emit refused(runner.error());
    return;
  }
  if (OnTerminal()) {
    // One build at a time on the terminal: the running one is stopped first. It may end while
    // the question is open.
    if (!mayStartAnother({"askStopBuild",
                          "%1 is still being built (%2 so far). Stop it and build anew?",
                          {m_record->mapItem, script::Duration(Elapsed())}})) {
      SetPreparing(false);
      return;
    }
    if (OnTerminal()) {
      Stop();
      TerminalTick();
    }
  } else if (m_process &&
             !mayStartAnother({"askBuildRunning",
                               "%1 is still being built (%2 so far). Start another build anyway? "
                               "The new build.bat replaces the one the running build is reading.",
                               {m_record->mapItem, script::Duration(Elapsed())}})) {
    SetPreparing(false);
    return;
  }
  // build.bat and build.log of a folder are one build's at a time, across Quarzel windows too.
  if (!inputs.ownConsole) {
    m_folderLock.reset();
    m_folderLock = FolderLock::TryTake(PathFromUtf8(inputs.mapSourceDir));
    if (!m_folderLock) {
      SetPreparing(false);
      emit refused({"buildBusyElsewhere",
                    "Another Quarzel window is building a map of %1 now. Wait until that build "
                    "ends, or stop it in that window, then build again.",
                    {inputs.mapSourceDir}});
      return;
    }
  }
  runner.value().liveOutput = inputs.liveOutput;
  runner.value().lowPriority = inputs.lowPriority;
  // Noted before the script exists, so whatever it writes is newer.
  script::BuildRecord record =
      script::RecordBuildStart(inputs, std::filesystem::file_time_type::clock::now());
  // Written off the window's thread too: the short forms come from Wine's winepath.
  auto written = std::make_shared<std::optional<Result<script::WrittenScript>>>();
  m_services.RunOffWindow(
      this,
      [inputs, runner = runner.value(), written] {
        written->emplace(script::WriteScript(inputs, runner));
      },
      [this, inputs, runner = runner.value(), record = std::move(record), written]() mutable {
        SetPreparing(false);
        WithScript(inputs, runner, std::move(record), std::move(**written));
      });
}

void BuildRun::WithScript(const script::BuildInputs& inputs, const script::ScriptRunner& runner,
                          script::BuildRecord record, Result<script::WrittenScript> script) {
  if (!script.ok()) {
    emit refused(script.error());
    return;
  }
  // Only for a script that was written: a refused build makes no folder either.
  if (const Status folder = script::PrepareMapsFolder(inputs); !folder.ok()) {
    emit refused(folder.error());
    return;
  }
  if (inputs.ownConsole) {
    Result<std::unique_ptr<script::ScriptProcess>> started =
        m_services.StartScript(script.value().path, runner);
    if (!started.ok()) {
      emit refused(started.error());
      return;
    }
    Watch(std::move(started).value(), std::move(record));
    // Its log says where its output is, so that no former build's log passes for this one's.
    m_script = script.value().path;
    m_report.steps = script.value().steps;
    StartLog(inputs);
    if (m_log)
      m_log->Line("(This build runs in a console window of its own: its output shows there, "
                  "not here.)");
  } else {
    Result<std::unique_ptr<BuildTerminal>> started =
        m_services.StartOnTerminal(script.value(), runner);
    if (!started.ok()) {
      emit refused(started.error());
      return;
    }
    Result<std::optional<script::KeptCopy>> kept = script::KeepGameCopy(record);
    m_keptCopy = kept.ok() ? kept.value() : std::nullopt;
    m_lowPriority = runner.lowPriority;
    WatchTerminal(std::move(started).value(), std::move(script).value(), std::move(record));
    if (!kept.ok()) emit paneNote(kept.error());
    StartLog(inputs);
  }
  m_startedLast = true;
  for (const Message& told : runner.notices) emit notice(told);
}

void BuildRun::Tell(const Message& message, std::optional<Message> more) {
  emit statusMessage(message, more.value_or(Message{}));
}

void BuildRun::Watch(std::unique_ptr<script::ScriptProcess> process, script::BuildRecord record) {
  if (m_process) m_earlier.push_back(std::move(m_process));
  m_process = std::move(process);
  m_record = std::move(record);
  m_clock = std::chrono::steady_clock::now();
  // The pane and the log never show a former build as this one.
  m_terminal.reset();
  m_report = {};
  emit started();
  Tell(script::BuildingMessage(*m_record, std::chrono::seconds(0)));
  m_timer->setInterval(kConsoleTickMs);
  m_timer->start();
}

void BuildRun::WatchTerminal(std::unique_ptr<BuildTerminal> terminal, script::WrittenScript script,
                             script::BuildRecord record) {
  m_terminal = std::move(terminal);
  m_ended = false;
  m_record = std::move(record);
  m_script = script.path;
  m_clock = std::chrono::steady_clock::now();
  m_report = {};
  m_report.steps = script.steps;
  m_tracker.emplace(std::move(script.steps));
  m_looked = 0;
  m_failedStage.reset();
  m_waiting = m_answered = m_stopping = false;
  // Read as soon as output arrives, so a line shows at once; the tick reads too, and sees
  // the end.
  delete m_outputReady;
  m_outputReady = nullptr;
  if (const std::intptr_t handle = m_terminal->NativeHandle(); handle != -1) {
    m_outputReady = WatchOutput(handle, kGatherOutputMs, this, [this] { return TerminalOutput(); });
  }
  emit started();
  Tell(script::BuildingMessage(*m_record, std::chrono::seconds(0)));
  m_timer->setInterval(kTerminalTickMs);
  m_timer->start();
}

const console::OutputLines* BuildRun::Output() const {
  return m_terminal ? &m_terminal->Output() : nullptr;
}

void BuildRun::StartLog(const script::BuildInputs& inputs) {
  m_log.reset();
  m_logSaid = false;
  m_logPath = m_script.parent_path() / "build.log";
  // Beside it the log of this map, "<map>.build.log", which another map's build leaves alone.
  std::filesystem::path mapLog = m_script.parent_path() / PathFromUtf8(inputs.mapItem);
  mapLog.replace_extension(".build.log");
  Result<std::unique_ptr<script::BuildLog>> log =
      script::BuildLog::Create(m_logPath, script::BuildLog::kLimit, mapLog);
  if (!log.ok()) {
    m_logSaid = true;
    emit paneNote(log.error());
    return;
  }
  m_log = std::move(log).value();
  m_log->Append(script::BuildLogHead(*m_record, m_report.steps, VersionText(),
                                     QDateTime::currentDateTime().toString(Qt::ISODate).toStdString()));
  m_log->Flush();
}

std::chrono::milliseconds BuildRun::BuildTime() const {
  const std::chrono::milliseconds now = ElapsedMs();
  return now - script::PausedUpTo(m_report, now);
}

std::chrono::seconds BuildRun::Elapsed() const {
  if (m_terminal && !m_ended)
    return std::chrono::duration_cast<std::chrono::seconds>(BuildTime());
  return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now() -
                                                          m_clock);
}

std::chrono::milliseconds BuildRun::ElapsedMs() const {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() -
                                                               m_clock);
}

void BuildRun::Continue() {
  if (!OnTerminal() || !m_waiting) return;
  // One key: a Pause reads one, and a second would answer the next Pause.
  m_terminal->Write("\r");
  m_answered = true;
  m_waiting = false;
  emit waitingChanged(false);
  Tell(script::BuildingMessage(*m_record, Elapsed()));
}

void BuildRun::Stop() {
  if (!OnTerminal() || m_stopping) return;
  m_stopping = true;
  m_terminal->Stop();
}

void BuildRun::StopAndFinish() {
  if (!OnTerminal()) return;
  Stop();
  TerminalTick();
}

void BuildRun::Tick() {
  if (OnTerminal()) TerminalTick();
  std::erase_if(m_earlier, [](const auto& earlier) { return earlier->Poll().has_value(); });
  if (m_process) {
    if (const std::optional<script::ScriptEnd> end = m_process->Poll()) {
      const script::BuildOutcome outcome = script::JudgeBuild(*m_record, *end);
      m_process.reset();
      EndLog(outcome);
      m_record.reset();
      Finish(outcome);
    } else {
      Tell(script::BuildingMessage(*m_record, Elapsed()));
    }
  }
  if (!m_process && !OnTerminal() && m_earlier.empty()) m_timer->stop();
}

void BuildRun::LookAtNewLines() {
  const console::OutputLines& output = m_terminal->Output();
  const std::chrono::milliseconds now = ElapsedMs();
  // Lines dropped from the output's window before they were looked at cannot be: the window
  // is far larger than one read.
  m_looked = std::max(m_looked, output.FirstKept());
  for (; m_looked < output.Total(); ++m_looked) {
    const std::string& line = output.Line(m_looked);
    if (m_tracker->Look(m_looked, line, now)) {
      script::StepMark& mark = m_tracker->MarkAt(m_tracker->Marks().size() - 1);
      // The .bsp as this step begins: read at once, with the echo still fresh.
      mark.bsp = script::BspNow(*m_record);
      m_answered = false;
      m_report.marks = m_tracker->Marks();
      if (m_log) m_log->Append(script::BuildLogMark(m_report, mark));
      // A compile stage that failed stops the build before the next one works on its .bsp.
      if (!m_failedStage && !m_stopping) {
        if (std::optional<script::BuildOutcome> failed =
                script::JudgeEndedStages(*m_record, m_report)) {
          m_failedStage = std::move(failed);
          m_stopping = true;
          m_terminal->Stop();
        }
      }
    }
    if (m_log) m_log->Line(line);
  }
  m_report.marks = m_tracker->Marks();
  m_report.lastSaid = m_tracker->LastSaid();
}

bool BuildRun::TerminalOutput() {
  if (!OnTerminal()) return true;
  // Read as fast as the tools write, a bounded piece at a time, for at most a few
  // milliseconds of the window's thread in one go.
  const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(kReadBudgetMs);
  bool any = false, drained = true;
  while (m_terminal->Pump()) {
    any = true;
    LookAtNewLines();
    if (std::chrono::steady_clock::now() >= until) {
      drained = false;
      break;
    }
  }
  if (!any) return true;
  emit outputChanged();
  const bool waiting = !m_answered && !m_stopping && m_tracker->Current() == script::Step::Pause;
  if (waiting != m_waiting) {
    emit waitingChanged(m_waiting = waiting);
    if (m_waiting) TellWaiting();
  }
  return drained;
}

void BuildRun::TellWaiting() {
  const std::optional<script::Step> last = script::LastStage(m_report);
  Tell(script::WaitingMessage(*m_record, last ? script::StepName(*last) : "BSP"));
}

void BuildRun::TerminalTick() {
  // Its end first, then what it wrote up to it: nothing written before the end is lost.
  const std::optional<script::ScriptEnd> end = m_terminal->Poll();
  if (end) {
    // Read to its end, a bounded piece at a time, then what is still open.
    while (m_terminal->Pump()) LookAtNewLines();
    m_terminal->Close();
    LookAtNewLines();
    emit outputChanged();
    const std::chrono::milliseconds now = ElapsedMs();
    m_report.endedAt = now;
    m_report.bspAtEnd = script::BspNow(*m_record);
    m_report.stoppedByUser = m_stopping && !m_failedStage;
    script::BuildOutcome outcome = m_failedStage ? *m_failedStage
                                                 : script::JudgeStages(*m_record, m_report, *end);
    const bool failed = outcome.kind != script::BuildOutcome::Kind::Built;
    if (m_keptCopy) {
      if (failed && script::PutBackGameCopy(*m_keptCopy))
        outcome.note = Message{"statusGameCopyKept",
                               "The game keeps its previous %1: Quarzel put it back.",
                               {m_record->bspName}};
      else if (!failed)
        script::DropKeptCopy(*m_keptCopy);
      m_keptCopy.reset();
    }
    if (m_failedStage && !outcome.note)
      outcome.note = Message{"statusStoppedOnFailure",
                             "Quarzel stopped the build there; the game was not started.",
                             {}};
    if (m_waiting) emit waitingChanged(m_waiting = false);
    EndLog(outcome);
    delete m_outputReady;
    m_outputReady = nullptr;
    m_ended = true;
    m_tracker.reset();
    m_record.reset();
    m_folderLock.reset();
    Finish(outcome);
    return;
  }
  TerminalOutput();
  // The tools of a compile stage at a lower priority; the copy and the game at the normal one.
  if (m_lowPriority) {
    const std::optional<script::Step> now = m_tracker->Current();
    m_terminal->LowerStartedPrograms(now == script::Step::Bsp || now == script::Step::Vis ||
                                     now == script::Step::Light);
  }
  if (m_log) m_log->Flush();
  SayLogProblem();
  if (m_waiting) {
    TellWaiting();
  } else if (m_report.marks.empty() && Elapsed() >= m_nothingRanAfter) {
    Tell(script::NothingRanYetMessage(m_report, Elapsed()));
  } else if (const std::optional<script::Step> stage = script::LastStage(m_report)) {
    Tell({"statusBuildingStage", "Building %1 \xE2\x80\x94 %2, %3",
          {m_record->mapItem, std::string(script::StepName(*stage)), script::Duration(Elapsed())}});
  } else {
    Tell(script::BuildingMessage(*m_record, Elapsed()));
  }
}

void BuildRun::Finish(const script::BuildOutcome& outcome) {
  Tell(outcome.message, outcome.note);
  emit finished(outcome);
}

void BuildRun::EndLog(const script::BuildOutcome& outcome) {
  if (!m_log) return;
  std::string said = outcome.message.Text();
  if (outcome.note) said.append(" ").append(outcome.note->Text());
  m_log->Finish(script::BuildLogEnd(m_report, said));
  SayLogProblem();
  m_log.reset();
}

void BuildRun::SayLogProblem() {
  if (!m_log || !m_log->Problem() || m_logSaid) return;
  m_logSaid = true;
  emit paneNote(*m_log->Problem());
}

}  // namespace quarzel
