// Where the main window opens again: where it was, kept on a screen that is there.
#include "settings/WindowPlace.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <vector>

namespace quarzel::settings {

// For gtest's messages, found beside Area.
void PrintTo(const Area& area, std::ostream* out) {
  *out << area.x << "," << area.y << " " << area.width << "x" << area.height;
}

namespace {

// A window across two screens goes to the one holding more of it: at x -500 and 900 wide, 500
// columns lie left and 400 on main, so it moves to -900, where its right edge meets 0. At -300
// main holds 600 and x becomes 0. Past the bottom right it is pushed back to 2560 - 900 = 1660 and
// 1400 - 700 = 700. Touching no screen, it is centred: (2560 - 900) / 2 = 830.
TEST(PlaceKeptWindow, KeepsTheWindowWhollyOnAScreenThatIsThere) {
  const Area left{-1920, 0, 1920, 1040};  // a screen left of the primary one
  const Area main{0, 0, 2560, 1400};
  const Area small{0, 0, 1366, 728};
  const struct {
    const char* name;
    Area kept;
    std::vector<Area> screens;
    // Index into screens; one past the end falls back to the first screen.
    std::size_t primary;
    // Empty when the kept width or height is 0 or there are no screens.
    std::optional<Area> placed;
  } rows[] = {
      {"where it was", {100, 80, 900, 700}, {main}, 0, Area{100, 80, 900, 700}},
      {"on the left screen, negative x",
       {-1500, 40, 900, 700},
       {left, main},
       1,
       Area{-1500, 40, 900, 700}},
      {"mostly on the left screen: moved onto it",
       {-500, 40, 900, 700},
       {left, main},
       1,
       Area{-900, 40, 900, 700}},
      {"mostly on the main screen: moved onto it",
       {-300, 40, 900, 700},
       {left, main},
       1,
       Area{0, 40, 900, 700}},
      {"off the bottom right", {2000, 1000, 900, 700}, {main}, 0, Area{1660, 700, 900, 700}},
      {"its screen gone: centred on the primary",
       {-1500, 40, 900, 700},
       {main},
       0,
       Area{830, 350, 900, 700}},
      {"larger than the screen left: shrunk to it",
       {0, 0, 2400, 1300},
       {small},
       0,
       Area{0, 0, 1366, 728}},
      {"gone and too large", {5000, 0, 2400, 1300}, {small}, 0, Area{0, 0, 1366, 728}},
      {"a primary past the list: the first",
       {5000, 0, 200, 100},
       {main},
       4,
       Area{1180, 650, 200, 100}},
      {"nothing kept", {0, 0, 0, 0}, {main}, 0, std::nullopt},
      {"no height kept", {10, 10, 900, 0}, {main}, 0, std::nullopt},
      {"no screen", {10, 10, 900, 700}, {}, 0, std::nullopt},
  };
  // The name tells which row failed, as all share this one assertion.
  for (const auto& row : rows)
    EXPECT_EQ(PlaceKeptWindow(row.kept, row.screens, row.primary), row.placed) << row.name;
}

}  // namespace
}  // namespace quarzel::settings
