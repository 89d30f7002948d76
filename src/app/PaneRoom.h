#pragma once

// How the build output pane and the frames above it share the window's height.
namespace quarzel {

// The height the pane asks for: the one the user gave it last (`stored`, 0 or less when never
// sized: `fallback`), never less than `least` (a few lines and its buttons) nor more than `most`
// (the screen's height; a stored value may hold anything).
int WantedPaneHeight(int stored, int fallback, int least, int most);

// The pane's share of `total` (the splitter's height less its handle): what the frames leave
// once they have what they need, as much as `wanted`; the pane gives way first, down to `least`,
// and only then the frames scroll. The frames keep at least one pixel.
int PaneShare(int total, int wanted, int least, int framesNeed);

}  // namespace quarzel
