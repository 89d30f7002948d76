#pragma once

#include <QWidget>

#include <array>
#include <functional>
#include <string>

#include "common/Captions.h"
#include "common/Message.h"

#include "options/OptionStrings.h"
#include "settings/Session.h"

class QBoxLayout;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace quarzel::options {

class ProfileBar;
class ProfileChoice;

// The option strings of the session's switches and own texts, as the dialog's OK composes them.
OptionStrings ComposeOptionStrings(const settings::Session& session);

// The compile options dialog "Compilier Einstellungen": the stage switches, the own command
// texts and the Wine block of the session, which it shows and keeps up to date with every
// change. It knows nothing of the main window: it reaches it through two signals.
class Form2 final : public QWidget {
  Q_OBJECT
  Q_DISABLE_COPY_MOVE(Form2)

 public:
  // Parentless on purpose: a disabled parent would disable the dialog too. The main window
  // makes it transient for itself when it shows it.
  explicit Form2(settings::Session& session);
  ~Form2() override;

  // Shows the session's values (again, after the session was loaded).
  void ShowSession();
  // Shows the captions of the language in use; the others keep the designer's.
  void ShowCaptions(const Form2Captions& captions);

  // OK: compose into the main window, enable it, hide.
  void Command1_Click();
  // Abbrechen: enable the main window, hide; nothing is reset or recomposed.
  void Command2_Click();
  // Säubern: untick every switch; the dialog stays, the own texts stay.
  void Command4_Click();
  // Takes its designed size, or more where the captions of the language need it; never more
  // than the screen has (the frames scroll then).
  void FitToCaptions();
  // What it needs to show every control whole, without scrolling.
  QSize NeededSize() const;

  // A modal choice of a file or folder: owner, title, start; "" when cancelled.
  using Chooser = std::function<QString(QWidget*, const QString&, const QString&)>;
  // The profile row above the stage frames, showing and changing the choice; a change of a switch
  // or an own text by hand tells the choice.
  void ShowProfiles(ProfileChoice& choice);
  ProfileBar* Profiles = nullptr;

  // Replaces the file chooser of the Wine program and the folder chooser of the prefix.
  void SetWineChoosers(Chooser program, Chooser prefix);
  // Captions of the Wine block in the chosen language.
  void SayWineTexts(const std::function<QString(const quarzel::Message&)>& say);
  // The hover text of each switch (and of CheckLiveOutput, CheckConsole): one line on what it
  // does, in the chosen language.
  void SaySwitchTips(const std::function<QString(const quarzel::Message&)>& say);

  // Designer controls.
  QGroupBox* Frame2;                 // BSP
  QGroupBox* Frame3;                 // VIS
  QGroupBox* Frame4;                 // LIGHT
  std::array<QCheckBox*, 6> Check3;  // BSP switches
  std::array<QCheckBox*, 2> Check2;  // VIS switches
  std::array<QCheckBox*, 6> Check1;  // LIGHT switches
  QLabel* Label1;                    // "(verbose)" beside Check3(0)
  QLabel* Label2;
  QLabel* Label3;
  QLabel* Label4;
  QLineEdit* Text1;       // own BSP text
  QLineEdit* Text2;       // own VIS text
  QLineEdit* Text3;       // own LIGHT text
  QPushButton* Command1;  // OK
  QPushButton* Command2;  // Abbrechen
  QPushButton* Command4;  // Säubern

  // Not a designer control: "Run the build in a console window of its own".
  QCheckBox* CheckConsole = nullptr;  // setting "console"
  QCheckBox* CheckLiveOutput = nullptr;  // setting "liveoutput"
  QCheckBox* CheckLowPriority = nullptr;  // setting "lowpriority"

  // The Wine block (null on Windows).
  QGroupBox* FrameWine = nullptr;
  QLabel* LabelWine = nullptr;
  QLineEdit* TextWine = nullptr;
  QPushButton* CommandWine = nullptr;
  QLabel* LabelWinePrefix = nullptr;
  QLineEdit* TextWinePrefix = nullptr;
  QPushButton* CommandWinePrefix = nullptr;

 signals:
  // The option strings for the main window's Text1, Text2, Text3.
  void composeIntoMainWindow(const quarzel::options::OptionStrings& strings);
  void enableMainWindow();

 private:
  // The Wine block, a frame below the stage frames.
  void CreateWineFrame(QBoxLayout& layout);
  void CommandWine_Click();
  void CommandWinePrefix_Click();
  // Every change of a control written to the session.
  void KeepInSession();

  class FramesArea;
  FramesArea* m_frames = nullptr;
  settings::Session& m_session;
  bool m_showing = false;  // the session is being shown: nothing to write back
  Chooser m_chooseWineProgram;
  Chooser m_chooseWinePrefix;
  std::function<QString(const quarzel::Message&)> m_say;
};

}  // namespace quarzel::options
