#include "app/BuildNotifier.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QFileInfo>
#include <QStringList>
#include <QVariantMap>
#include <QWidget>

namespace quarzel {

namespace {

const QString kService = QStringLiteral("org.freedesktop.Notifications");
const QString kPath = QStringLiteral("/org/freedesktop/Notifications");
const QString kInterface = QStringLiteral("org.freedesktop.Notifications");
// The launcher entry names the program by its desktop file (resources/quarzel.desktop).
const QString kLauncherUri = QStringLiteral("application://quarzel.desktop");

class DBusNotifier final : public BuildNotifier {
  Q_OBJECT

 public:
  explicit DBusNotifier(QObject* parent) : BuildNotifier(parent) {
    QDBusConnection::sessionBus().connect(kService, kPath, kInterface,
                                          QStringLiteral("ActionInvoked"), this,
                                          SLOT(ActionInvoked(uint, QString)));
  }

  void Notify(const QString& title, const QString& text) override {
    QDBusMessage call =
        QDBusMessage::createMethodCall(kService, kPath, kInterface, QStringLiteral("Notify"));
    QVariantMap hints;
    hints.insert(QStringLiteral("desktop-entry"), QStringLiteral("quarzel"));
    // "default" is the click on the notice itself.
    call << QStringLiteral("Quarzel") << m_shown << QStringLiteral("quarzel") << title << text
         << QStringList{QStringLiteral("default"), title} << hints << -1;
    // Asked without waiting: a desktop without the service costs the window nothing.
    auto* watcher =
        new QDBusPendingCallWatcher(QDBusConnection::sessionBus().asyncCall(call), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
            [this](QDBusPendingCallWatcher* done) {
              const QDBusPendingReply<uint> reply = *done;
              if (reply.isValid()) m_shown = reply.value();
              done->deleteLater();
            });
  }

  void ShowProgress(std::optional<double> fraction) override {
    if (!fraction && !m_progressShown) return;
    m_progressShown = fraction.has_value();
    QDBusMessage signal = QDBusMessage::createSignal(
        QStringLiteral("/org/quarzel/LauncherEntry"),
        QStringLiteral("com.canonical.Unity.LauncherEntry"), QStringLiteral("Update"));
    QVariantMap properties;
    properties.insert(QStringLiteral("progress"), fraction.value_or(0.0));
    properties.insert(QStringLiteral("progress-visible"), fraction.has_value());
    signal << kLauncherUri << properties;
    QDBusConnection::sessionBus().send(signal);
  }

 private slots:
  void ActionInvoked(uint id, const QString& action) {
    if (id == m_shown && m_shown != 0 && action == QLatin1String("default")) emit activated();
  }

 private:
  uint m_shown = 0;  // the notice shown last, replaced by the next
  bool m_progressShown = false;
};

}  // namespace

namespace {

// Whether the desktop has a session bus: its address, or the one of the user's runtime folder.
// Asked first, so that no bus is started where there is none (libdbus would launch one).
bool HasSessionBus() {
  if (!qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS")) return true;
  const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
  return !runtime.isEmpty() && QFileInfo(runtime + QStringLiteral("/bus")).exists();
}

}  // namespace

std::unique_ptr<BuildNotifier> MakeDesktopNotifier(QWidget& window) {
  static_cast<void>(window);  // the desktop finds the program by its desktop file
  if (!HasSessionBus() || !QDBusConnection::sessionBus().isConnected()) return nullptr;
  return std::make_unique<DBusNotifier>(nullptr);
}

}  // namespace quarzel

#include "BuildNotifier_dbus.moc"
