/*
 * Tells the user of builds through the Windows shell: a tray icon goes up to carry a message, and
 * the window's task bar button shows the progress. A click on the message or on the icon hides the
 * icon and emits activated(). The task bar object is made through COM when progress is first shown
 * and then kept for the notifier's life.
 */
#include "app/BuildNotifier.h"

#include <QSystemTrayIcon>
#include <QWidget>

#include <shobjidl.h>
#include <windows.h>

namespace quarzel {

namespace {

// The notice from the notification area, and the progress on the task bar button.
class TrayNotifier final : public BuildNotifier {
 public:
  explicit TrayNotifier(QWidget& window) : BuildNotifier(nullptr), m_window(window) {
    m_tray.setIcon(window.windowIcon());
    m_tray.setToolTip(QStringLiteral("Quarzel"));
    connect(&m_tray, &QSystemTrayIcon::messageClicked, this, [this] {
      m_tray.hide();
      emit activated();
    });
    connect(&m_tray, &QSystemTrayIcon::activated, this, [this] {
      m_tray.hide();
      emit activated();
    });
  }
  // Gives back the one COM reference that MakeTaskbar took.
  ~TrayNotifier() override {
    if (m_taskbar) m_taskbar->Release();
  }

  void Notify(const QString& title, const QString& text) override {
    if (!QSystemTrayIcon::isSystemTrayAvailable()) return;
    m_tray.show();
    m_tray.showMessage(title, text, QSystemTrayIcon::Information);
  }

  void ShowProgress(std::optional<double> fraction) override {
    // Clearing progress that was never shown ends here, before any COM object is made.
    if (!fraction && !m_progressShown) return;
    if (!m_taskbar && !MakeTaskbar()) return;
    const HWND button = reinterpret_cast<HWND>(m_window.winId());
    m_progressShown = fraction.has_value();
    if (!fraction) {
      m_taskbar->SetProgressState(button, TBPF_NOPROGRESS);
      return;
    }
    m_taskbar->SetProgressState(button, TBPF_NORMAL);
    // In thousandths, cut off: 0.4567 becomes 456 of 1000.
    m_taskbar->SetProgressValue(button, static_cast<ULONGLONG>(*fraction * 1000), 1000);
  }

 private:
  bool MakeTaskbar() {
    // The window's thread has COM set up by Qt; a shell without the task bar list gives none.
    ITaskbarList3* taskbar = nullptr;
    if (FAILED(CoCreateInstance(CLSID_TaskbarList, nullptr, CLSCTX_INPROC_SERVER, IID_ITaskbarList3,
                                reinterpret_cast<void**>(&taskbar))))
      return false;
    if (FAILED(taskbar->HrInit())) {
      taskbar->Release();
      return false;
    }
    // Kept only once HrInit succeeded, so a non-null m_taskbar is ready for use; after a failure
    // the next fraction tries again.
    m_taskbar = taskbar;
    return true;
  }

  QWidget& m_window;
  QSystemTrayIcon m_tray;
  ITaskbarList3* m_taskbar = nullptr;
  bool m_progressShown = false;
};

}  // namespace

std::unique_ptr<BuildNotifier> MakeDesktopNotifier(QWidget& window) {
  return std::make_unique<TrayNotifier>(window);
}

}  // namespace quarzel
