/*
 * Compares each stamp with the last saved and the last seen one; a save counts once a differing
 * stamp has held for the quiet time.
 */
#include "paths/SaveSettle.h"

namespace quarzel::paths {

void SaveSettle::Start(std::optional<FileStamp> stamp) {
  m_saved = stamp;
  m_last = stamp;
  m_changing = false;
}

bool SaveSettle::Look(std::optional<FileStamp> stamp, Clock::time_point now) {
  if (stamp != m_last) {
    m_last = stamp;
    m_since = now;
  }
  m_changing = stamp != m_saved;
  if (!m_changing || !stamp || now - m_since < m_quiet) return false;
  m_saved = stamp;
  m_changing = false;
  return true;
}

}  // namespace quarzel::paths
