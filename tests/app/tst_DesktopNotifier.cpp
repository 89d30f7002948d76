// The desktop's notices and the launcher's progress over D-Bus, against a session bus of the
// test's own (a private dbus-daemon) and a notification service the test itself registers.
#include "app/BuildNotifier.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QProcess>
#include <QSignalSpy>
#include <QTest>
#include <QVariantMap>
#include <QWidget>

#include <memory>

namespace {

// What a desktop's notification service is asked; every notice gets the number 7.
class FakeNotifications final : public QObject {
  Q_OBJECT
  Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")

 public:
  QStringList summaries;
  QStringList bodies;
  QList<QStringList> actions;

 public slots:
  uint Notify(const QString& app, uint replaces, const QString& icon, const QString& summary,
              const QString& body, const QStringList& actionList, const QVariantMap& hints,
              int timeout) {
    static_cast<void>(app);
    static_cast<void>(replaces);
    static_cast<void>(icon);
    static_cast<void>(hints);
    static_cast<void>(timeout);
    summaries << summary;
    bodies << body;
    actions << actionList;
    return 7;
  }
};

// The launcher entry's updates as a dock receives them.
class LauncherListener final : public QObject {
  Q_OBJECT

 public:
  QStringList uris;
  QList<QVariantMap> properties;

 public slots:
  void Update(const QString& uri, const QVariantMap& values) {
    uris << uri;
    properties << values;
  }
};

}  // namespace

class DesktopNotifierTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() {
    m_daemon.start(QStringLiteral("dbus-daemon"),
                   {QStringLiteral("--session"), QStringLiteral("--print-address"),
                    QStringLiteral("--nofork")});
    QVERIFY2(m_daemon.waitForStarted(),
             "dbus-daemon could not be started: install dbus-daemon (./quarzel.sh test does)");
    QTRY_VERIFY(m_daemon.canReadLine());
    m_address = QString::fromUtf8(m_daemon.readLine()).trimmed();
    QVERIFY(!m_address.isEmpty());
    // Before anything asks for the session bus, so the notifier's is this one.
    qputenv("DBUS_SESSION_BUS_ADDRESS", m_address.toUtf8());
    m_service = std::make_unique<QDBusConnection>(
        QDBusConnection::connectToBus(m_address, QStringLiteral("fake-desktop")));
    QVERIFY(m_service->isConnected());
    QVERIFY(m_service->registerService(QStringLiteral("org.freedesktop.Notifications")));
    QVERIFY(m_service->registerObject(QStringLiteral("/org/freedesktop/Notifications"),
                                      &m_notifications, QDBusConnection::ExportAllSlots));
    QVERIFY(m_service->connect(QString(), QStringLiteral("/org/quarzel/LauncherEntry"),
                               QStringLiteral("com.canonical.Unity.LauncherEntry"),
                               QStringLiteral("Update"), &m_launcher,
                               SLOT(Update(QString, QVariantMap))));
  }
  void cleanupTestCase() {
    m_service.reset();
    QDBusConnection::disconnectFromBus(QStringLiteral("fake-desktop"));
    m_daemon.terminate();
    m_daemon.waitForFinished();
  }

  // The notice arrives with its words and a default action; a click on it asks for Quarzel.
  void noticeArrivesAndItsClickBringsQuarzelForward() {
    QWidget window;
    const std::unique_ptr<quarzel::BuildNotifier> notifier = quarzel::MakeDesktopNotifier(window);
    QVERIFY(notifier != nullptr);
    QSignalSpy activated(notifier.get(), &quarzel::BuildNotifier::activated);
    notifier->Notify(QStringLiteral("Quarzel"), QStringLiteral("test.map was built"));
    QTRY_COMPARE(m_notifications.summaries, QStringList{QStringLiteral("Quarzel")});
    QCOMPARE(m_notifications.bodies, QStringList{QStringLiteral("test.map was built")});
    QVERIFY(m_notifications.actions.front().contains(QStringLiteral("default")));

    // Another notice's click, then this one's; sent after the service's answer, which gave
    // the notice its number, so they arrive after it.
    for (uint id : {3u, 7u}) {
      QDBusMessage click = QDBusMessage::createSignal(
          QStringLiteral("/org/freedesktop/Notifications"),
          QStringLiteral("org.freedesktop.Notifications"), QStringLiteral("ActionInvoked"));
      click << id << QStringLiteral("default");
      QVERIFY(m_service->send(click));
    }
    QTRY_COMPARE(activated.count(), 1);
  }

  // The launcher entry shows the progress, and hides it at the end.
  void launcherShowsTheProgress() {
    QWidget window;
    const std::unique_ptr<quarzel::BuildNotifier> notifier = quarzel::MakeDesktopNotifier(window);
    QVERIFY(notifier != nullptr);
    m_launcher.properties.clear();
    notifier->ShowProgress(0.4);
    notifier->ShowProgress(std::nullopt);
    QTRY_COMPARE(m_launcher.properties.size(), 2);
    QCOMPARE(m_launcher.uris.front(), QStringLiteral("application://quarzel.desktop"));
    QCOMPARE(m_launcher.properties[0].value(QStringLiteral("progress")).toDouble(), 0.4);
    QCOMPARE(m_launcher.properties[0].value(QStringLiteral("progress-visible")).toBool(), true);
    QCOMPARE(m_launcher.properties[1].value(QStringLiteral("progress-visible")).toBool(), false);
  }

 private:
  QProcess m_daemon;
  QString m_address;
  std::unique_ptr<QDBusConnection> m_service;
  FakeNotifications m_notifications;
  LauncherListener m_launcher;
};

QTEST_MAIN(DesktopNotifierTest)
#include "tst_DesktopNotifier.moc"
