/*
 * Plain integer clamping without state, in which the lower bound `least` wins over the upper one.
 */
#include "app/PaneRoom.h"

#include <algorithm>

namespace quarzel {

int WantedPaneHeight(int stored, int fallback, int least, int most) {
  const int wanted = stored > 0 ? stored : fallback;
  return std::max(least, std::min(wanted, std::max(most, least)));
}

int PaneShare(int total, int wanted, int least, int framesNeed) {
  if (total <= 1) return 0;
  const int left = std::max(total - std::max(framesNeed, 1), 0);
  // Total 500, wanted 200, least 80, framesNeed 450: 50 are left, so the pane takes 80.
  const int share = std::max(least, std::min(wanted, left));
  return std::min(share, total - 1);
}

}  // namespace quarzel
