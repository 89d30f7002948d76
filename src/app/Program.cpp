#include "app/Program.h"

#include <QApplication>
#include <QPalette>
#include <QToolTip>

#include "app/EndSignals.h"
#include "app/Form1.h"
#include "app/ProgramIcon.h"
#include "app/Services.h"
#include "app/Version.h"
#include "app/WindowMemory.h"
#include "app/WindowPlace.h"
#include "widgets/DesignerLayout.h"

namespace quarzel {

void PrepareApplication() {
  QApplication::setApplicationName(QString::fromLatin1(kApplicationTitle));
  QApplication::setApplicationVersion(
      QStringLiteral("%1.%2.%3").arg(kVersionMajor).arg(kVersionMinor).arg(kVersionRevision));
  QApplication::setWindowIcon(ProgramIcon());
  // Closing the main window runs Form_Unload, which ends the program itself; a dialog that is
  // left on screen (the options dialog opened from VIS) must not keep it alive, and a message
  // box closed during start-up must not end it.
  QApplication::setQuitOnLastWindowClosed(false);
  // The designer font is the application's too: a line edit lays its text out once in the
  // application's font before it takes its own, which loaded a face (DejaVu Sans) that nothing
  // draws with. QGuiApplication's, so that the style's fonts of single classes (menus, message
  // boxes, title bars) stay as they are.
  QGuiApplication::setFont(widgets::DesignerFont());
  // Tooltips are windows of their own: on Windows they take neither the window's font nor its
  // colours (Wine gave a serif face, light grey). The designer font, black on the pale yellow
  // of Windows' own tooltips, in every state.
  QToolTip::setFont(widgets::DesignerFont());
  QPalette tips = QToolTip::palette();
  for (const auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
    tips.setColor(group, QPalette::ToolTipBase, QColor(0xff, 0xff, 0xe1));
    tips.setColor(group, QPalette::ToolTipText, Qt::black);
  }
  QToolTip::setPalette(tips);
}

QString MapArgument(const QStringList& arguments) {
  // Qt has taken its own options (-platform and the like) out already.
  for (qsizetype i = 1; i < arguments.size(); ++i)
    if (!arguments[i].isEmpty()) return arguments[i];
  return {};
}

int RunProgram(Services& services, const QStringList& arguments) {
  Form1 form(services);
  // Taken before the start-up, so that a signal during it is not the end without a save.
  EndSignals endSignals([&form] { form.close(); });
  form.Form_Initialize();
  if (const QString map = MapArgument(arguments); !map.isEmpty()) form.OpenMap(map);
  // Shown only now, with every setting, caption and the map list in place; a second Quarzel
  // beside the first, not on top of it; the first where it was closed, when it was.
  const WindowSlot slot;
  if (slot.Number() > 0 || !HasKeptPlace(form.CurrentSession())) PlaceOnScreen(form, slot.Number());
  form.show();
  services.KeepWineWarm([&form] { return form.CurrentBuildInputs(); });
  endSignals.Listen();
  return QApplication::exec();
}

}  // namespace quarzel
