/*
 * Saves a borrowed session once input has paused, by comparing snapshots of its stored texts.
 * Loaded() takes the first snapshot and starts watching the application's events; from then on an
 * input event or Changed() restarts one single-shot timer, whose timeout saves if the snapshot
 * differs. SaveNow() saves without comparing.
 */
#include "settings/SessionSaver.h"

#include <QCoreApplication>
#include <QEvent>

#include "settings/BuildSettings.h"
#include "settings/SessionStore.h"

namespace quarzel::settings {

SessionSaver::SessionSaver(const Session& session, QObject* parent)
    : QObject(parent), m_session(session) {
  m_settle.setSingleShot(true);
  m_settle.setInterval(kSettleTime);
  connect(&m_settle, &QTimer::timeout, this, &SessionSaver::SaveIfChanged);
}

SessionSaver::~SessionSaver() {
  if (m_loaded && QCoreApplication::instance() != nullptr)
    QCoreApplication::instance()->removeEventFilter(this);
}

void SessionSaver::Loaded() {
  m_saved = Stored();
  // A second Loaded() only renews the snapshot.
  if (!m_loaded && QCoreApplication::instance() != nullptr)
    QCoreApplication::instance()->installEventFilter(this);
  m_loaded = true;
}

void SessionSaver::Changed() {
  if (m_loaded) m_settle.start();
}

Status SessionSaver::SaveNow() {
  m_settle.stop();
  Status saved = SaveSession(m_session);
  // The snapshot moves on only after a successful save, so after a failure the next timeout still
  // finds a difference and tries again.
  if (saved.ok()) m_saved = Stored();
  return saved;
}

// Sees the events of the whole application, so it does no more than restart the wait.
bool SessionSaver::eventFilter(QObject* watched, QEvent* event) {
  switch (event->type()) {
    case QEvent::KeyRelease:
    case QEvent::MouseButtonRelease:
    case QEvent::Wheel:
    case QEvent::Drop:
    case QEvent::InputMethod:
    case QEvent::WindowActivate:
      m_settle.start();
      break;
    default:
      break;
  }
  return QObject::eventFilter(watched, event);
}

std::vector<std::string> SessionSaver::Stored() const {
  std::vector<std::string> texts;
  for (const SettingRow& row : BuildSettings()) texts.push_back(StoredText(m_session, row));
  texts.push_back(m_session.selectedMap);
  return texts;
}

void SessionSaver::SaveIfChanged() {
  if (Stored() == m_saved) return;
  // A failure here is not said: the close's save tries again and says it, and a message box
  // a second after every click would stand in the user's way.
  if (SaveSession(m_session).ok()) m_saved = Stored();
}

}  // namespace quarzel::settings
