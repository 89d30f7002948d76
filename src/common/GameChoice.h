#pragma once

namespace quarzel {

// Option2, Option3, Option4 of the main window; decides only the maps subfolder of the copy.
enum class GameType { SinglePlayer, FreeForAll, Objective };

// Option1(0..2); decides the data folder of the copy and the game executable.
enum class Expansion { AlliedAssault, Spearhead, Breakthrough };

}  // namespace quarzel
