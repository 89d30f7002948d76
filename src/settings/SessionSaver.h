#pragma once

#include <QObject>
#include <QTimer>

#include <chrono>
#include <string>
#include <vector>

#include "common/Message.h"
#include "settings/Session.h"

class QEvent;

namespace quarzel::settings {

// Saves the session soon after the user changed it, so that a crash or a kill takes nothing
// with it: a second after the last input to any of the program's windows (a key, a click, a
// wheel turn, a drop, a window coming back from a dialog) or the last Changed(), and only when
// what the store would hold differs from what it holds. Idle until Loaded(); the close's save
// stays with the window (SaveNow).
class SessionSaver final : public QObject {
  Q_OBJECT
  Q_DISABLE_COPY_MOVE(SessionSaver)

 public:
  static constexpr std::chrono::milliseconds kSettleTime{1000};

  SessionSaver(const Session& session, QObject* parent);
  ~SessionSaver() override;

  // The session as it was just read from the store: what the store holds now.
  void Loaded();
  // The session changed other than through an input (a folder chosen in a native dialog, a
  // map opened from the command line): the wait starts again.
  void Changed();
  // Saves at once (the close) and ends the wait; the message of a failure.
  Status SaveNow();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // The session in the form the store holds it.
  std::vector<std::string> Stored() const;
  void SaveIfChanged();

  const Session& m_session;
  QTimer m_settle;
  std::vector<std::string> m_saved;
  bool m_loaded = false;
};

}  // namespace quarzel::settings
