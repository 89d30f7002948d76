#pragma once

// Keeping the build's Wine prefix warm (POSIX only): with the prefix's server and services
// already running, the click on "Build Map" reaches the first tool in a fraction of the time a
// cold Wine takes.

#include <optional>
#include <string>
#include <vector>


namespace quarzel::wine {

// The settings that decide which Wine and prefix run a build: the options dialog's "wine" and
// "wineprefix" (empty: the wine on PATH, the prefix chosen by the game directory) and the game
// directory.
struct WineSettings {
  std::string wineProgram;
  std::string winePrefix;
  std::string gameDir;
};

// What one renewal runs, in order, in the background.
struct WarmUp {
  std::vector<std::vector<std::string>> commands;  // program path first
  std::vector<std::string> env;
  // Ends the server the first command started when the second could not be run at all, since
  // a server's time only starts when one of its programs has ended.
  std::vector<std::string> undo;
};

// For the Wine and prefix a build with these settings uses: `wineserver -p<seconds>` (a server that ends
// by itself that long after its last program; a running server is left as it is), then
// `wine cmd /c exit`, which starts the prefix's services and the server's time. nullopt when
// there is nothing to warm: no usable Wine, no known server, a prefix that Wine has not set up
// (that is left to the first build) or one that Wine would update first (with a window).
std::optional<WarmUp> PlanWarmUp(const WineSettings& settings, int seconds);

// Runs the commands one after the other in a detached process; returns at once. Never waits
// for Wine, never ends a server.
void RunDetached(const WarmUp& warmUp);

}  // namespace quarzel::wine
