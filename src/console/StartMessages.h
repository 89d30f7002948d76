/*
 * Builds the messages for failed starts, so that the wording is the same on each platform. Each
 * function returns an identifier, an English text with numbered places and the list of values for
 * them; the functions keep no state and are inline because several sources include them.
 */
#pragma once

// What both platforms' terminals say when a program cannot be started, private to the library.

#include <string>

#include "common/Message.h"

namespace quarzel::console {

inline Message NoProgramNamed() {
  return {"terminalNoProgram", "No program was named to start.", {}};
}

inline Message ProgramNotOnPath(const std::string& program) {
  return {"terminalProgramMissing",
          "\"%1\" was not found on the PATH, so it cannot be started. Install it, or name it "
          "with its folder.",
          {program}};
}

inline Message NoSuchFolder(const std::string& folder, const std::string& program) {
  return {"terminalNoFolder",
          "The folder \"%1\" was not found, so \"%2\" cannot be started in it. Check that the "
          "folder exists.",
          {folder, program}};
}

inline Message FolderNotEntered(const std::string& folder, const std::string& program,
                                const std::string& reason) {
  // The numbers follow the value list, not the order in the sentence: %1 is the folder although
  // the program, %2, is named first. Reordering the list would swap them in the text.
  return {"terminalFolderNotEntered",
          "\"%2\" cannot be started in the folder \"%1\": %3. Check that you may open that "
          "folder, then build again.",
          {folder, program, reason}};
}

inline Message ProgramNotStarted(const std::string& program, const std::string& reason) {
  return {"terminalNotStarted",
          "\"%1\" could not be started: %2. Close some programs and try again.",
          {program, reason}};
}

}  // namespace quarzel::console
