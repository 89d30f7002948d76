#pragma once

#include <optional>
#include <vector>

namespace quarzel::settings {

// A rectangle on the desktop, in the window system's pixels.
struct Area {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;

  bool operator==(const Area&) const = default;
};

// Where a window kept at `kept` opens again, given the screens' usable areas as they are now
// (`primary` indexes the one new windows go to): on the screen that holds the most of it, moved
// and shrunk to lie wholly on that screen; centred on the primary screen, and shrunk to fit it,
// when no screen holds any of it (its screen is gone). None when nothing was kept (no size) or
// there is no screen.
std::optional<Area> PlaceKeptWindow(const Area& kept, const std::vector<Area>& screens,
                                    std::size_t primary);

}  // namespace quarzel::settings
