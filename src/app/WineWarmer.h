#pragma once

#include <QObject>
#include <QTimer>

#include <functional>

#include "script/BuildInputs.h"

namespace quarzel {

// Keeps the Wine prefix of the next build warm while the program runs: a renewal once the
// event loop runs (the window is on screen by then) and every minute after, each for the
// prefix and Wine the main window's values give at that moment. A renewal only starts
// background processes (and learns the build's short forms, off the window's thread); the
// servers end by themselves a few minutes after the last one.
class WineWarmer final : public QObject {
  Q_OBJECT
  Q_DISABLE_COPY_MOVE(WineWarmer)

 public:
  static constexpr int kRenewalSeconds = 60;
  static constexpr int kPersistSeconds = 180;

  explicit WineWarmer(std::function<script::BuildInputs()> currentInputs);

  // One renewal now.
  void Renew();

 private:
  std::function<script::BuildInputs()> m_currentInputs;
  QTimer m_timer;
};

}  // namespace quarzel
