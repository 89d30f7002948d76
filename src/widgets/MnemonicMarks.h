#pragma once

#include <vector>

class QGroupBox;
class QLabel;
class QMenu;

namespace quarzel::widgets {

// Alt+letter marks for what one window shows at once: the titles of its menus, its frames and
// labels in one group (a letter is taken once), and each menu's commands in a group of their
// own. What a caption marks itself keeps its letter (see WithMnemonics).
void MarkMnemonics(const std::vector<QMenu*>& menus, const std::vector<QGroupBox*>& frames,
                   const std::vector<QLabel*>& labels);

}  // namespace quarzel::widgets
