/*
 * Maps check states to stored values and back case by case, because casting Qt's numbers would
 * swap ticked and grey.
 */
#include "options/CheckValue.h"

#include <QCheckBox>

namespace quarzel::options {

int CheckValue(Qt::CheckState state) {
  switch (state) {
    case Qt::Checked:
      return 1;
    case Qt::PartiallyChecked:
      return 2;
    case Qt::Unchecked:
      break;
  }
  return 0;
}

int CheckValue(const QCheckBox& box) { return CheckValue(box.checkState()); }

Qt::CheckState CheckStateFromValue(int value) {
  switch (value) {
    case 1:
      return Qt::Checked;
    case 2:
      return Qt::PartiallyChecked;
    default:
      return Qt::Unchecked;
  }
}

// Setting grey also turns on the box's tristate mode, so later clicks can reach grey too.
void SetCheckValue(QCheckBox& box, int value) { box.setCheckState(CheckStateFromValue(value)); }

}  // namespace quarzel::options
