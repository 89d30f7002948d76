#pragma once

#include <QIcon>
#include <QPixmap>

namespace quarzel {

// The program's own window icon, 16 to 64 pixels, decoded on the first call only (a
// QApplication must exist by then).
QIcon ProgramIcon();
// The icon at 32 x 32 pixels, as the About box shows it.
QPixmap ProgramIcon32();

}  // namespace quarzel
