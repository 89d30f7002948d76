#pragma once

#include <string>

namespace quarzel {

// The captions a language gives the windows, one field per caption, grouped per window. The
// language files fill them (localisation/CaptionTable.h); each window shows its group. Here,
// below every window's folder, so that the options dialog can take its group without standing
// above the language files.

// The main window's: its menus, frames, buttons, check boxes, option buttons and labels.
struct Form1Captions {
  std::string fileMenu;
  std::string languageMenu;
  std::string changeLanguage;
  std::string close;
  std::string compileFrame;
  std::string changeBsp;  // the change buttons of the three stages
  std::string changeVis;
  std::string changeLight;
  std::string changeTools;  // the change buttons of the three directories
  std::string changeGame;
  std::string changeMapSource;
  std::string moreSettingsFrame;
  std::string pauseAfterBsp;
  std::string pauseAfterVis;
  std::string pauseAfterLight;
  std::string pauseAfterCompile;
  std::string copyBsp;
  std::string launchGame;
  std::string gameTypeFrame;
  std::string singlePlayer;
  std::string freeForAll;
  std::string objective;
  std::string directoryFrame;
  std::string toolsLabel;
  std::string gameLabel;
  std::string expansionLabel;
  std::string mapSourceLabel;
  std::string alliedAssault;
  std::string spearhead;
  std::string breakthrough;
  std::string mapFrame;
  std::string refreshMaps;
  std::string buildMap;

  friend bool operator==(const Form1Captions&, const Form1Captions&) = default;
};

// The compile options dialog's: its title, the labels of the own command lines, two buttons.
struct Form2Captions {
  std::string title;
  std::string ownBspText;
  std::string ownVisText;
  std::string ownLightText;
  std::string clear;
  std::string cancel;

  friend bool operator==(const Form2Captions&, const Form2Captions&) = default;
};

// The language chooser's title.
struct Form3Captions {
  std::string title;

  friend bool operator==(const Form3Captions&, const Form3Captions&) = default;
};

struct Captions {
  Form1Captions form1;
  Form2Captions form2;
  Form3Captions form3;

  friend bool operator==(const Captions&, const Captions&) = default;
};

}  // namespace quarzel
