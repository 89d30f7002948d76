#include "app/BuildRun.h"

#include <QTimer>

#include <filesystem>
#include <initializer_list>

#include "app/Services.h"
#include "script/Build.h"
#include "script/MapsFolder.h"
#include "script/Preflight.h"

namespace quarzel {

BuildRun::BuildRun(Services& services, QObject* parent)
    : QObject(parent), m_services(services), m_timer(new QTimer(this)) {
  m_timer->setInterval(250);
  connect(m_timer, &QTimer::timeout, this, &BuildRun::Tick);
}

BuildRun::~BuildRun() = default;

bool BuildRun::Start(const script::BuildInputs& inputs, const Question& mayStartAnother) {
  // What the script itself refuses and what would make it fail once started, an empty
  // directory first.
  if (const Status check = script::CheckBuild(inputs); !check.ok()) {
    emit refused(check.error());
    return false;
  }
  // Which Wine and prefix run the script, and what they cannot run.
  const Result<script::ScriptRunner> runner = m_services.PrepareRunner(inputs);
  if (!runner.ok()) {
    emit refused(runner.error());
    return false;
  }
  if (m_process &&
      !mayStartAnother({"askBuildRunning",
                        "%1 is still being built (%2 so far). Start another build anyway? The new "
                        "build.bat replaces the one the running build is reading.",
                        {m_record->mapItem, script::Duration(Elapsed())}}))
    return false;
  // Noted before the script exists, so whatever it writes is newer.
  script::BuildRecord record =
      script::RecordBuildStart(inputs, std::filesystem::file_time_type::clock::now());
  const Result<std::filesystem::path> script = script::WriteBuildScript(inputs, runner.value());
  if (!script.ok()) {
    emit refused(script.error());
    return false;
  }
  // Only for a script that was written: a refused build makes no folder either.
  if (const Status folder = script::PrepareMapsFolder(inputs); !folder.ok()) {
    emit refused(folder.error());
    return false;
  }
  Result<std::unique_ptr<script::ScriptProcess>> started =
      m_services.StartScript(script.value(), runner.value());
  if (!started.ok()) {
    emit refused(started.error());
    return false;
  }
  Watch(std::move(started).value(), std::move(record));
  for (const Message& told : runner.value().notices) emit notice(told);
  return true;
}

void BuildRun::Watch(std::unique_ptr<script::ScriptProcess> process, script::BuildRecord record) {
  if (m_process) m_earlier.push_back(std::move(m_process));
  m_process = std::move(process);
  m_record = std::move(record);
  m_clock = std::chrono::steady_clock::now();
  emit statusMessage(script::BuildingMessage(*m_record, std::chrono::seconds(0)));
  m_timer->start();
}

std::chrono::seconds BuildRun::Elapsed() const {
  return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now() -
                                                          m_clock);
}

void BuildRun::Tick() {
  std::erase_if(m_earlier, [](const auto& earlier) { return earlier->Poll().has_value(); });
  if (m_process) {
    if (const std::optional<script::ScriptEnd> end = m_process->Poll()) {
      const script::BuildOutcome outcome = script::JudgeBuild(*m_record, *end);
      m_process.reset();
      m_record.reset();
      emit statusMessage(outcome.message);
      emit finished(outcome);
    } else {
      emit statusMessage(script::BuildingMessage(*m_record, Elapsed()));
    }
  }
  if (!m_process && m_earlier.empty()) m_timer->stop();
}

}  // namespace quarzel
