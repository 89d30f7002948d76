#pragma once

#include <QString>

#include <functional>

class QListWidget;
class QWidget;

namespace quarzel::paths {

// Refills List1 with the map source files of `directory`: clears the list, shows the hourglass
// on `form` (when it is on screen) while the directory is listed, runs afterListing (the main window sets Label1 there)
// before the pointer comes back, then adds the items in listing order. The map selected before
// stays selected when it is still listed (also in another letter case), else the first is. A
// missing or unreadable directory leaves the list empty and unselected.
void RefreshMapList(QListWidget& List1, QWidget& form, const QString& directory,
                    const std::function<void()>& afterListing = {});

}  // namespace quarzel::paths
