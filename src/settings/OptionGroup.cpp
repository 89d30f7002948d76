/*
 * Folds the True/False flags of a group's buttons into one optional position, so two buttons can
 * never be selected together.
 */
#include "settings/OptionGroup.h"

namespace quarzel::settings {

GroupSelection AssignOption(GroupSelection selected, int button, bool value) {
  if (value) return button;
  return selected == button ? std::nullopt : selected;
}

GroupSelection AssignOptions(GroupSelection initial, std::span<const bool> flags) {
  GroupSelection selected = initial;
  // Flags true, false, true give 0, 0, 2: the false for button 1 leaves 0 selected.
  for (int button = 0; button < static_cast<int>(flags.size()); ++button)
    selected = AssignOption(selected, button, flags[button]);
  return selected;
}

}  // namespace quarzel::settings
