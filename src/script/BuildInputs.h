#pragma once

#include "common/CheckValue.h"

#include <optional>
#include <string>

namespace quarzel::script {

// The three tool runs of a map compile; BSP and VIS run Q3map.exe, LIGHT runs MOHlight.exe.
enum class CompileStage { Bsp, Vis, Light };

// Option2, Option3, Option4 of the main window; decides only the maps subfolder of the copy.
enum class GameType { SinglePlayer, FreeForAll, Objective };

// Option1(0..2); decides the data folder of the copy and the game executable.
enum class Expansion { AlliedAssault, Spearhead, Breakthrough };

// The values of the main window that one build reads, taken verbatim from the controls.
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
  int pauseAfterBsp = 0;               // Check1
  int pauseAfterVis = 0;               // Check2
  int pauseAfterLight = 0;             // Check3
  int pauseAfterCompile = 0;           // Check4
  int copyBsp = 0;                     // Check5
  int launchGame = 0;                  // Check6

  // The Wine block of the options dialog (POSIX builds).
  std::string wineProgram;  // setting "wine"; "" for the wine on PATH
  std::string winePrefix;   // setting "wineprefix"; "" to choose it by the game directory

  // Setting "console": run build.bat in a console window of its own, only watched, instead of
  // on Quarzel's terminal.
  bool ownConsole = false;
};

}  // namespace quarzel::script
