#pragma once

#include <Qt>

class QCheckBox;

namespace quarzel::options {

// A check box's value as the program stores and reads it: 0 unticked, 1 ticked, 2 grey.
// (Qt numbers its states differently: Checked is 2, PartiallyChecked 1.)
int CheckValue(Qt::CheckState state);
int CheckValue(const QCheckBox& box);

// Sets a check box to a stored value; anything but 1 or 2 leaves it unticked.
Qt::CheckState CheckStateFromValue(int value);
void SetCheckValue(QCheckBox& box, int value);

}  // namespace quarzel::options
