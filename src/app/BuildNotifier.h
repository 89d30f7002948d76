#pragma once

#include <QObject>
#include <QString>

#include <memory>
#include <optional>

class QWidget;

namespace quarzel {

// A word to the desktop when a build ends or waits while Quarzel is in the background, and the
// running build's progress on the task bar or launcher. Linux: org.freedesktop.Notifications
// and the com.canonical.Unity.LauncherEntry signal over D-Bus; Windows: the notification area.
class BuildNotifier : public QObject {
  Q_OBJECT

 public:
  using QObject::QObject;
  // Shows `text` under `title`; a click on it emits activated.
  virtual void Notify(const QString& title, const QString& text) = 0;
  // The build's progress, 0..1; none hides it.
  virtual void ShowProgress(std::optional<double> fraction) = 0;

 signals:
  // The user clicked the notice: Quarzel should come forward.
  void activated();
};

// The desktop's own for this window (null where the platform offers none).
std::unique_ptr<BuildNotifier> MakeDesktopNotifier(QWidget& window);

}  // namespace quarzel
