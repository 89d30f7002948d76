#pragma once

#include "common/CheckValue.h"
#include "common/GameChoice.h"

#include <optional>
#include <string>

namespace quarzel::script {

// The three tool runs of a map compile; BSP and VIS run Q3map.exe, LIGHT runs MOHlight.exe.
enum class CompileStage { Bsp, Vis, Light };

using quarzel::Expansion;
using quarzel::GameType;

// The values of the session that one build reads.
struct BuildInputs {
  std::string toolsDir;                // Text7
  std::string gameDir;                 // Text5
  std::string mapSourceDir;            // Text4
  std::string mapItem;                 // selected item of List1 (file name with extension)
  std::string bspOptions;              // Text1
  std::string visOptions;              // Text2
  std::string lightOptions;            // Text3
  std::optional<GameType> gameType;    // none when no button of the group is selected
  std::optional<Expansion> expansion;  // none when no button of the group is selected
  CheckValue pauseAfterBsp{};          // Check1
  CheckValue pauseAfterVis{};          // Check2
  CheckValue pauseAfterLight{};        // Check3
  CheckValue pauseAfterCompile{};      // Check4
  CheckValue copyBsp{};                // Check5
  CheckValue launchGame{};             // Check6

  // The Wine block of the options dialog (POSIX builds).
  std::string wineProgram;  // setting "wine"; "" for the wine on PATH
  std::string winePrefix;   // setting "wineprefix"; "" to choose it by the game directory

  // Setting "console": run build.bat in a console window of its own, only watched, instead of
  // on Quarzel's terminal.
  bool ownConsole = false;
  // Setting "liveoutput": the tools' output through a terminal, shown as they write it, not
  // as their C runtime flushes it into a pipe; under Wine that makes them far slower.
  bool liveOutput = false;
  // Setting "lowpriority": the tools run at a lower priority, so that the editor beside a long
  // LIGHT stays responsive; the game is started at the normal one.
  bool lowPriority = true;
};

}  // namespace quarzel::script
