#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "common/CheckValue.h"
#include "common/GameChoice.h"

namespace quarzel::settings {

// Everything Quarzel keeps while it runs: what the store holds between runs, and what the
// windows show of it. The store loads and saves it (settings/SessionStore.h); the windows show
// it and write every change back, so a window made later shows the same.
struct Session {
  // The compile options dialog.
  std::array<CheckValue, 6> bspSwitches{};    // Check3(0..5)
  std::array<CheckValue, 2> visSwitches{};    // Check2(0..1)
  std::array<CheckValue, 6> lightSwitches{};  // Check1(0..5)
  std::string bspOwnText;                     // Text1, "Eigene Kommandobefehle"
  std::string visOwnText;                     // Text2
  std::string lightOwnText;                   // Text3
  std::string wineProgram;  // "wine": the Wine program of builds; "" for wine on PATH
  std::string winePrefix;   // "wineprefix": "" to choose it by the game directory
  // "profile": the name of the compile profile last chosen, "" for none ("(custom)"). The
  // switches above stay the ones in use; the name counts only while they are its switches.
  std::string activeProfile;
  // "buildonsave": build the selected map when the editor saves it (CheckBuildOnSave).
  CheckValue buildOnSave{};
  // "queuestop": several maps built in a row stop at the first that fails (CheckQueueStop).
  CheckValue queueStop{};
  // "console": run builds in a console window of their own, only watched (CheckConsole).
  CheckValue ownConsole{};
  // "liveoutput": the tools' output through a terminal, as they write it (CheckLiveOutput):
  // under Wine far slower than through pipes, where it shows as their runtime flushes it.
  CheckValue liveOutput{};
  // "lowpriority": the tools at a lower priority while they compile (CheckLowPriority).
  CheckValue lowPriority = CheckValue::Ticked;

  // The main window.
  std::string toolsDir;      // Text7
  std::string gameDir;       // Text5
  std::string mapSourceDir;  // Text4
  CheckValue pauseAfterBsp{};
  CheckValue pauseAfterVis{};
  CheckValue pauseAfterLight{};
  CheckValue pauseAfterCompile{};
  CheckValue copyBsp{};
  CheckValue launchGame{};
  // None when no button of the group is selected; the designer's own selection to start with.
  std::optional<GameType> gameType = GameType::FreeForAll;
  std::optional<Expansion> expansion = Expansion::AlliedAssault;
  // The selected item of the map list, "" when none ("lastmap", saved only when one is).
  std::string selectedMap;
  // The build output pane: "output", whether it opens when a build starts (hiding it unticks
  // it, showing it ticks it); "outputheight", its height in pixels at 100 %, 0 before the user
  // sized it.
  CheckValue outputShown = CheckValue::Ticked;
  int outputHeight = 0;
  // The main window's place when it was last closed: "windowx", "windowy" (its frame's corner,
  // negative on a screen left of or above the first), "windoww", "windowh" (its inner size; 0
  // before it was ever kept).
  int windowX = 0;
  int windowY = 0;
  int windowWidth = 0;
  int windowHeight = 0;
  // When a build that ran over a minute ends, fails or waits at a pause while Quarzel is in the
  // background: "notify", a desktop notice; "notifysound", a sound.
  CheckValue notifyAtEnd = CheckValue::Ticked;
  CheckValue soundAtEnd = CheckValue::Ticked;
  // The option strings of the compile frame, composed at the dialog's OK (not stored).
  std::string bspOptions;
  std::string visOptions;
  std::string lightOptions;

  // The language chooser: "lang" as stored (none before a language was ever stored), and the
  // languages found in the language folder at start (not stored).
  std::optional<std::string> language;
  std::vector<std::string> languageNames;
};

// The position of the chosen language in languageNames, -1 when the stored choice is none of
// them (not a number, -1, past the list's end).
int SelectedLanguagePosition(const Session& session);
// The name of the chosen language, none when SelectedLanguagePosition is -1.
std::optional<std::string> SelectedLanguageName(const Session& session);
// The choice of a position (-1 for none) in the stored form.
void ChooseLanguage(Session& session, int position);

}  // namespace quarzel::settings
