#pragma once

namespace quarzel {

// A check box's value as the program stores, reads and builds with it. The numbers are those
// of the stored settings ("0", "1", "2") and of the build's flags, where only Ticked counts.
enum class CheckValue : int { Unticked = 0, Ticked = 1, Grey = 2 };

constexpr int Number(CheckValue value) { return static_cast<int>(value); }

// A stored number as a value; anything but 1 or 2 is unticked.
constexpr CheckValue CheckValueFromNumber(int number) {
  return number == 1 ? CheckValue::Ticked : number == 2 ? CheckValue::Grey : CheckValue::Unticked;
}

// Only a ticked box counts as set; grey (2) does not.
constexpr bool IsSet(CheckValue value) { return value == CheckValue::Ticked; }

}  // namespace quarzel
