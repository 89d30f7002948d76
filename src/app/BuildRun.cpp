#include "app/BuildRun.h"

#include "OutputWatch.h"

#include <QDateTime>
#include <QTimer>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <initializer_list>

#include "app/BuildTerminal.h"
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
  if (m_terminal) {
    // One build at a time on the terminal: the running one is stopped first.
    if (!mayStartAnother({"askStopBuild",
                          "%1 is still being built (%2 so far). Stop it and build anew?",
                          {m_record->mapItem, script::Duration(Elapsed())}})) {
      SetPreparing(false);
      return;
    }
    Stop();
    TerminalTick();
  } else if (m_process &&
             !mayStartAnother({"askBuildRunning",
                               "%1 is still being built (%2 so far). Start another build anyway? "
                               "The new build.bat replaces the one the running build is reading.",
                               {m_record->mapItem, script::Duration(Elapsed())}})) {
    SetPreparing(false);
    return;
  }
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
  } else {
    Result<std::unique_ptr<BuildTerminal>> started =
        m_services.StartOnTerminal(script.value(), runner);
    if (!started.ok()) {
      emit refused(started.error());
      return;
    }
    WatchTerminal(std::move(started).value(), std::move(script).value(), std::move(record));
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
  Tell(script::BuildingMessage(*m_record, std::chrono::seconds(0)));
  m_timer->setInterval(kConsoleTickMs);
  m_timer->start();
}

void BuildRun::WatchTerminal(std::unique_ptr<BuildTerminal> terminal, script::WrittenScript script,
                             script::BuildRecord record) {
  m_terminal = std::move(terminal);
  m_record = std::move(record);
  m_script = script.path;
  m_clock = std::chrono::steady_clock::now();
  m_report = {};
  m_report.steps = script.steps;
  m_tracker.emplace(std::move(script.steps), m_terminal->Columns());
  m_waiting = m_answered = m_stopping = m_toldNothingYet = m_logFailed = false;
  // Read as soon as output arrives, so a line shows at once; the tick reads too, and sees
  // the end.
  delete m_outputReady;
  m_outputReady = nullptr;
  if (const std::intptr_t handle = m_terminal->NativeHandle(); handle != -1) {
    m_outputReady = WatchOutput(handle, kGatherOutputMs, this, [this] { TerminalOutput(); });
  }
  emit started();
  // Said at once when the log cannot be written; the build goes on.
  WriteLog({script::BuildOutcome::Kind::Built, {"", "(the build runs)", {}}});
  Tell(script::BuildingMessage(*m_record, std::chrono::seconds(0)));
  m_timer->setInterval(kTerminalTickMs);
  m_timer->start();
}

std::chrono::seconds BuildRun::Elapsed() const {
  return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now() -
                                                          m_clock);
}

std::chrono::milliseconds BuildRun::ElapsedMs() const {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() -
                                                               m_clock);
}

void BuildRun::Continue() {
  if (!m_terminal || !m_waiting) return;
  m_terminal->Write("\r");
  m_answered = true;
  m_waiting = false;
  emit waitingChanged(false);
  Tell(script::BuildingMessage(*m_record, Elapsed()));
}

void BuildRun::Stop() {
  if (!m_terminal || m_stopping) return;
  m_stopping = true;
  m_terminal->Stop();
}

void BuildRun::Tick() {
  if (m_terminal) TerminalTick();
  std::erase_if(m_earlier, [](const auto& earlier) { return earlier->Poll().has_value(); });
  if (m_process) {
    if (const std::optional<script::ScriptEnd> end = m_process->Poll()) {
      const script::BuildOutcome outcome = script::JudgeBuild(*m_record, *end);
      m_process.reset();
      m_record.reset();
      Finish(outcome);
    } else {
      Tell(script::BuildingMessage(*m_record, Elapsed()));
    }
  }
  if (!m_process && !m_terminal && m_earlier.empty()) m_timer->stop();
}

void BuildRun::TerminalOutput() {
  if (!m_terminal) return;
  // The .bsp as it was before this output was read: a tool whose echo comes with this output
  // cannot have written it yet, even when it is read late.
  const std::optional<script::FileStamp> bsp = script::BspNow(*m_record);
  const std::chrono::milliseconds now = ElapsedMs();
  const std::optional<std::size_t> changed = m_terminal->Pump();
  if (!changed) return;
  // Only the lines that changed are copied: a long build has many.
  const std::vector<std::string>& lines = m_terminal->Lines();
  m_report.lines.resize(lines.size());
  std::copy(lines.begin() + static_cast<std::ptrdiff_t>(*changed), lines.end(),
            m_report.lines.begin() + static_cast<std::ptrdiff_t>(*changed));
  for (const std::size_t index : m_tracker->Update(m_report.lines, *changed, now)) {
    m_tracker->MarkAt(index).bsp = bsp;
    m_answered = false;
  }
  m_report.marks = m_tracker->Marks();
  emit outputChanged(*changed);
  const bool waiting = !m_answered && m_tracker->Current() == script::Step::Pause;
  if (waiting != m_waiting) {
    emit waitingChanged(m_waiting = waiting);
    if (m_waiting) TellWaiting();
  }
}

void BuildRun::TellWaiting() {
  std::string after = "BSP";
  for (const script::StepMark& mark : m_report.marks)
    if (script::IsStage(m_report.steps[mark.step].step))
      after = std::string(script::StepName(m_report.steps[mark.step].step));
  Tell(script::WaitingMessage(*m_record, after));
}

void BuildRun::TerminalTick() {
  // Its end first, then what it wrote up to it: nothing written before the end is lost.
  const std::optional<script::ScriptEnd> end = m_terminal->Poll();
  TerminalOutput();
  const std::chrono::milliseconds now = ElapsedMs();
  if (end) {
    m_report.endedAt = now;
    m_report.bspAtEnd = script::BspNow(*m_record);
    m_report.stoppedByUser = m_stopping;
    const script::BuildOutcome outcome = script::JudgeStages(*m_record, m_report, *end);
    if (m_waiting) emit waitingChanged(m_waiting = false);
    WriteLog(outcome);
    delete m_outputReady;
    m_outputReady = nullptr;
    m_terminal.reset();
    m_tracker.reset();
    m_record.reset();
    Finish(outcome);
    return;
  }
  if (m_waiting) {
    TellWaiting();
  } else if (m_report.marks.empty() && Elapsed() >= m_nothingRanAfter) {
    Tell(script::NothingRanYetMessage(m_report, Elapsed()));
  } else {
    Tell(script::BuildingMessage(*m_record, Elapsed()));
  }
}

void BuildRun::Finish(const script::BuildOutcome& outcome) {
  Tell(outcome.message, outcome.note);
  emit finished(outcome);
}

void BuildRun::WriteLog(const script::BuildOutcome& outcome) {
  if (m_logFailed) return;
  std::string said = outcome.message.Text();
  if (outcome.note) said.append(" ").append(outcome.note->Text());
  const std::string text = script::BuildLogText(
      *m_record, m_report, VersionText(),
      QDateTime::currentDateTime().toString(Qt::ISODate).toStdString(), said);
  // Written beside it and renamed over it, as build.bat is: a link of that name is replaced,
  // never written through.
  const std::filesystem::path log = m_script.parent_path() / "build.log";
  std::filesystem::path scratch = log;
  scratch += ".writing";
  std::ofstream out(scratch, std::ios::binary | std::ios::trunc);
  out << text;
  out.close();
  std::error_code ec;
  if (out) std::filesystem::rename(scratch, log, ec);
  if (!out || ec) {
    std::filesystem::remove(scratch, ec);
    m_logFailed = true;
  }
  if (!out)
    emit paneNote({"buildLogNotWritten",
                   "The build log could not be written to \"%1\": check that the map source "
                   "directory may be written to.",
                   {PathToUtf8(log)}});
}

}  // namespace quarzel
