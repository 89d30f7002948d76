/*
 * Fits a remembered window rectangle onto the screens present now. It picks the screen with the
 * largest overlap, shrinks the size to that screen, and only then shifts or centres the position,
 * as both need the final size.
 */
#include "settings/WindowPlace.h"

#include <algorithm>

namespace quarzel::settings {

namespace {

// The shared area in square pixels, 0 when the rectangles merely touch. The product is taken in
// long long, as it can exceed int.
long long Overlap(const Area& a, const Area& b) {
  const long long width = std::min<long long>(a.x + a.width, b.x + b.width) - std::max(a.x, b.x);
  const long long height = std::min<long long>(a.y + a.height, b.y + b.height) - std::max(a.y, b.y);
  return width > 0 && height > 0 ? width * height : 0;
}

// `start` moved so that [start, start + length) lies in [low, low + room); length <= room.
int Within(int start, int length, int low, int room) {
  return std::clamp(start, low, low + room - length);
}

}  // namespace

std::optional<Area> PlaceKeptWindow(const Area& kept, const std::vector<Area>& screens,
                                    std::size_t primary) {
  if (kept.width <= 0 || kept.height <= 0 || screens.empty()) return std::nullopt;
  std::size_t best = primary < screens.size() ? primary : 0;
  long long bestOverlap = 0;
  for (std::size_t i = 0; i < screens.size(); ++i) {
    const long long overlap = Overlap(kept, screens[i]);
    // On a tie the earlier screen stays.
    if (overlap > bestOverlap) {
      best = i;
      bestOverlap = overlap;
    }
  }
  const Area& screen = screens[best];
  Area placed = kept;
  placed.width = std::min(kept.width, std::max(screen.width, 1));
  placed.height = std::min(kept.height, std::max(screen.height, 1));
  if (bestOverlap == 0) {
    placed.x = screen.x + (screen.width - placed.width) / 2;
    placed.y = screen.y + (screen.height - placed.height) / 2;
  } else {
    // A window 400 wide kept at 1800 on a screen from 0 to 1920 moves to 1520.
    placed.x = Within(kept.x, placed.width, screen.x, screen.width);
    placed.y = Within(kept.y, placed.height, screen.y, screen.height);
  }
  return placed;
}

}  // namespace quarzel::settings
