#pragma once

#include <optional>
#include <span>

namespace quarzel::settings {

// The selected button of an option group (its position in the group), or none.
using GroupSelection = std::optional<int>;

// Assigning a stored flag to one button: true selects it and clears the others of its group,
// false clears only that button.
GroupSelection AssignOption(GroupSelection selected, int button, bool value);

// The group after assigning every button's flag in order, starting from the form's own
// selection: the last true wins; with none true nothing stays selected.
GroupSelection AssignOptions(GroupSelection initial, std::span<const bool> flags);

}  // namespace quarzel::settings
