#include "app/WineWarmer.h"

#include "wine/WarmServer.h"

namespace quarzel {

namespace {

wine::WineSettings WineSettingsOf(const script::BuildInputs& in) {
  return {in.wineProgram, in.winePrefix, in.gameDir};
}

}  // namespace

WineWarmer::WineWarmer(std::function<script::BuildInputs()> currentInputs)
    : m_currentInputs(std::move(currentInputs)) {
  m_timer.setInterval(kRenewalSeconds * 1000);
  connect(&m_timer, &QTimer::timeout, this, &WineWarmer::Renew);
  m_timer.start();
  // Not before the window is painted: start-up does not wait for Wine.
  QTimer::singleShot(0, this, &WineWarmer::Renew);
}

void WineWarmer::Renew() {
  if (const auto warmUp = wine::PlanWarmUp(WineSettingsOf(m_currentInputs()), kPersistSeconds))
    wine::RunDetached(*warmUp);
}

}  // namespace quarzel
