/*
 * Keeps a Wine prefix warm from a timer. Each renewal reads the current inputs and plans a
 * warm-up; when there is one, it is started detached and the short names are learned on a thread
 * of their own.
 */
#include "app/WineWarmer.h"

#include "WinePlatform.h"

#include "script/Build.h"
#include "wine/WarmServer.h"

#include <thread>

namespace quarzel {

namespace {

wine::WineSettings WineSettingsOf(const script::BuildInputs& in) {
  return {in.wineProgram, in.winePrefix, in.gameDir};
}

}  // namespace

void LearnShortNamesOffWindow(const script::BuildInputs& inputs) {
  // The lambda holds its own copy of the inputs, because the detached thread can outlive the
  // caller's object.
  std::thread([inputs] {
    if (const Result<script::ScriptRunner> runner = script::PrepareRunner(inputs); runner.ok())
      script::LearnShortNames(inputs, runner.value());
  }).detach();
}

WineWarmer::WineWarmer(std::function<script::BuildInputs()> currentInputs)
    : m_currentInputs(std::move(currentInputs)) {
  m_timer.setInterval(kRenewalSeconds * 1000);
  connect(&m_timer, &QTimer::timeout, this, &WineWarmer::Renew);
  m_timer.start();
  // Not before the window is painted: start-up does not wait for Wine.
  QTimer::singleShot(0, this, &WineWarmer::Renew);
}

void WineWarmer::Renew() {
  // Read once, so that the warm-up and the short names work from the same values.
  const script::BuildInputs inputs = m_currentInputs();
  if (const auto warmUp = wine::PlanWarmUp(WineSettingsOf(inputs), kPersistSeconds)) {
    wine::RunDetached(*warmUp);
    LearnShortNamesOffWindow(inputs);
  }
}

std::unique_ptr<QObject> KeepPrefixWarm(std::function<script::BuildInputs()> currentInputs) {
  return std::make_unique<WineWarmer>(std::move(currentInputs));
}

}  // namespace quarzel
