/*
 * Copies what a build reads out of the session, field by field, into a value of its own. A field
 * added to BuildInputs keeps its default in builds started from the window until it is copied here
 * too.
 */
#include "app/BuildInputsOf.h"

namespace quarzel {

script::BuildInputs BuildInputsOf(const settings::Session& session) {
  script::BuildInputs inputs;
  inputs.toolsDir = session.toolsDir;
  inputs.gameDir = session.gameDir;
  inputs.mapSourceDir = session.mapSourceDir;
  inputs.mapItem = session.selectedMap;
  inputs.bspOptions = session.bspOptions;
  inputs.visOptions = session.visOptions;
  inputs.lightOptions = session.lightOptions;
  inputs.wineProgram = session.wineProgram;
  inputs.winePrefix = session.winePrefix;
  inputs.gameType = session.gameType;
  inputs.expansion = session.expansion;
  inputs.pauseAfterBsp = session.pauseAfterBsp;
  inputs.pauseAfterVis = session.pauseAfterVis;
  inputs.pauseAfterLight = session.pauseAfterLight;
  inputs.pauseAfterCompile = session.pauseAfterCompile;
  inputs.copyBsp = session.copyBsp;
  inputs.launchGame = session.launchGame;
  // The pause, copy and launch choices above are passed on as they are stored, while these three
  // are reduced to a plain yes or no by IsSet.
  inputs.ownConsole = IsSet(session.ownConsole);
  inputs.liveOutput = IsSet(session.liveOutput);
  inputs.lowPriority = IsSet(session.lowPriority);
  return inputs;
}

}  // namespace quarzel
