#pragma once

#include <QMainWindow>
#include <QPointer>

#include <array>
#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/Services.h"
#include "app/frmAbout.h"
#include "common/Captions.h"
#include "common/Message.h"
#include "options/OptionStrings.h"
#include "script/BuildInputs.h"
#include "script/BuildOutcome.h"
#include "settings/Session.h"

class QAction;
class QCheckBox;
class QComboBox;
class QCloseEvent;
class QShowEvent;
class QDragEnterEvent;
class QDropEvent;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QPushButton;
class QRadioButton;
class QScrollArea;
class QSplitter;
class QTimer;

namespace quarzel {

class BuildMenu;
class BuildPane;
class BuildQueue;
class MapFollow;
class BuildRun;
namespace localisation {
class Form3;
}
namespace options {
class Form2;
class ProfileChoice;
}
namespace settings {
class SessionSaver;
}

// The main window "Quarzel". It owns the session, shows its part of it in its controls and
// writes every change of them back; the dialogs show theirs.
class Form1 final : public QMainWindow {
  Q_OBJECT
  Q_DISABLE_COPY_MOVE(Form1)

 public:
  explicit Form1(Services& services);
  ~Form1() override;
  void setVisible(bool visible) override;
  // Its designed size, or more where the captions need it. Done once the captions are in (by the
  // start's setlang), else at the first show; before either the window has no size of its own.
  void SizeToDesign();

  // Start-up: restores every setting into this window (and the dialogs, once made), sets the
  // tool captions and option strings, lists and applies the language, fills the map list and
  // selects the map of the last run. Runs once, before the window is first shown.
  void Form_Initialize();
  // A map named on the command line or dropped on the window: its folder becomes the map source
  // directory (as a choice with Command4 would make it) and the map is selected. A file that is
  // no map, or is missing, changes nothing and is said in a message. True when opened.
  bool OpenMap(const QString& mapFile);
  // Shut-down (the window's close event): saves every setting, then ends the program at once.
  void Form_Unload();

  // The compile options dialog, made when first asked for (showing the session and the
  // captions of the language in use) and from then on only ever hidden.
  options::Form2& OptionsDialog();
  // The language chooser, made and kept the same way.
  localisation::Form3& LanguageChooser();
  // The About box while it is open, otherwise null.
  frmAbout* AboutBox() const { return m_about; }
  Services& PlatformServices() { return m_services; }
  // Everything Quarzel keeps, as this run holds it now.
  settings::Session& CurrentSession() { return m_session; }

  // The values one build reads, taken from the session.
  script::BuildInputs CurrentBuildInputs() const;
  // The composed option strings into the session and Text1, Text2, Text3.
  void SetOptionStrings(const options::OptionStrings& strings);

  // Ändern in the stage frames: open the compile options dialog.
  void Command1_Click();  // shows it, then disables this window
  void Command2_Click();  // shows it; this window stays enabled
  void Command3_Click();  // disables this window, then shows it
  // Karte erstellen: refuse what cannot work, write build.bat for the selected map, start it
  // and watch it; asks first while another build runs.
  void Command8_Click();
  // Whether the script of the last build still runs.
  bool BuildRunning() const;
  // What was noted when the running build started (its start on the files' clock), if any.
  const std::optional<script::BuildRecord>& LastBuild() const;
  // The build's run, which the window wires to its controls.
  BuildRun& Build() { return *m_run; }
  // The status line's whole text (the line itself may show it shortened).
  QString StatusText() const { return m_statusText; }
  // Kartenliste aktualisieren: refills List1 from Text4.
  void Command6_Click();
  // Ändern in the directory frame: choose the tools, game or map source directory; the map
  // source choice also shows the path in Label1 and lists its maps.
  void Command7_Click();
  void Command5_Click();
  void Command4_Click();
  // File > Close: closes the window as its close box does (saves, then ends the program).
  void closee_Click();
  // File > Open map folder / Open game maps folder: the map source directory, or the maps
  // folder the copy line copies into, in the system's file manager.
  void openmap_Click();
  void opengame_Click();
  // File > Build history: the builds kept, in a window of their own.
  void buildhistory_Click();
  // language > change language: disables this window and shows the chooser.
  void chlang_Click();
  // Applies the language selected in the chooser to all three windows' captions (a dialog made
  // later shows them when it is made).
  void setlang();
  // ? > About ...: disables this window and opens a new About box.
  void about_Click();

  // Designer controls.
  QWidget* ClientArea;  // the form's client area below the menu bar
  QMenu* file;
  QAction* openmap;
  QAction* opengame;
  QAction* buildhistory;  // not a designer control: opens the Build history window
  // Not designer controls: "notify" and "notifysound", a notice and a sound when a build of
  // over a minute ends while Quarzel is in the background.
  QAction* notifyend;
  QAction* notifysound;
  QAction* closee;
  QMenu* langee;
  QAction* chlang;
  QMenu* h;
  QAction* about;
  // Not designer controls: the Build menu and its keys.
  BuildMenu* Builds() const { return m_buildMenu; }

  QGroupBox* Frame1;  // Compilierungs Einstellungen
  QLabel* LabelProfile;       // not designer controls: the compile profile in use
  QComboBox* ComboProfile;
  QGroupBox* Frame2;  // BSP
  QGroupBox* Frame3;  // VIS
  QGroupBox* Frame4;  // LIGHT
  QLabel* Label2;
  QLabel* Label3;
  QLabel* Label4;
  // The six display fields are widgets::DisplayField: read-only, the whole value as tooltip.
  QLineEdit* Text1;  // BSP option string
  QLineEdit* Text2;  // VIS option string
  QLineEdit* Text3;  // LIGHT option string
  QPushButton* Command1;
  QPushButton* Command2;
  QPushButton* Command3;

  QGroupBox* Frame5;  // Verzeichnisse:
  QLabel* Label6;
  QLabel* Label12;
  QLabel* Label13;
  QLabel* Label14;
  QLineEdit* Text7;  // tools directory
  QLineEdit* Text5;  // game directory
  QLineEdit* Text4;  // map source directory
  QPushButton* Command7;
  QPushButton* Command5;
  QPushButton* Command4;
  std::array<QRadioButton*, 3> Option1;  // expansion: AA, SH, BT

  QGroupBox* Frame6;  // Karten
  QLabel* Label1;
  QListWidget* List1;
  QPushButton* Command6;  // Kartenliste aktualisieren
  QPushButton* Command8;  // Karte erstellen
  QCheckBox* CheckBuildOnSave;  // not a designer control: "Build when the map is saved"
  QCheckBox* CheckQueueStop;    // not a designer control: "Stop at the first map that fails"

  QGroupBox* Frame7;  // erweiterte Einstellungen
  QCheckBox* Check1;
  QCheckBox* Check2;
  QCheckBox* Check3;
  QCheckBox* Check4;
  QFrame* Line1;
  QCheckBox* Check5;
  QCheckBox* Check6;
  QGroupBox* Frame8;      // Spieltyp
  QRadioButton* Option2;  // Single Player
  QRadioButton* Option3;  // Free 4 All/Team DM/Round Based
  QRadioButton* Option4;  // Objective

 public:
  // A message box in the chosen language.
  void ShowMessage(const Message& message, MessageKind kind);
  // What langy and setlang say: their numbered errors as errors, notices as warnings.
  void ShowLanguageMessage(const Message& message);
  // A message's text in the chosen language (English before a language is chosen).
  QString Say(const Message& message) const;
  // The buttons of a message box in the chosen language.
  MessageButtons SayButtons() const;

  // Not a designer control: the line at the bottom that says how the last build went.
  QLabel* StatusLine;
  // Not a designer control: shows or hides the build output pane.
  QPushButton* ShowOutput;
  // Not designer controls: the frames' scroll area and, below it, the build's output pane,
  // which is made when the first build starts (null until then).
  QSplitter* OutputSplitter;
  QScrollArea* FrameArea;
  BuildPane* OutputPane() const { return m_pane; }
  // The compile profiles, as both windows show them.
  options::ProfileChoice& Profiles() { return *m_profiles; }
  // The map list following the disk, and the builds of saved maps.
  MapFollow& Follow() { return *m_follow; }
  // Several maps built one after another.
  BuildQueue& Queue() { return *m_queue; }

 protected:
  void closeEvent(QCloseEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dropEvent(QDropEvent* event) override;

 private:
  void langy();
  // Shows the session's values in the controls; every change of a control goes back to it.
  void ShowSession();
  void KeepInSession();
  // The captions of the language in use in this window's controls.
  void ShowCaptions(const Form1Captions& captions);
  // The language in use in a dialog: its captions, its Wine texts, its size for them.
  void ShowLanguageIn(options::Form2& dialog);
  void ShowLanguageIn(localisation::Form3& chooser);
  // The map list's selection into the session.
  void NoteSelectedMap();
  // A folder typed or pasted into a directory field, checked once the field is left: taken in
  // its form, or refused with a message and the field's former value back.
  void TakeTypedFolder(QLineEdit& field, std::string settings::Session::* place);
  std::array<QRadioButton*, 3> GameTypeButtons() const { return {Option2, Option3, Option4}; }
  QString ChooseFolder(const Message& prompt, QLineEdit& field);
  // Label2..4 from the tools directory; runs whenever Text7 changes.
  void UpdateToolCaptions();
  // Captions that are not in the caption table: the File menu's open commands.
  void SayOwnCaptions();
  void SelectMapItem(const QString& item);
  // At the first show: the selected map scrolled into the list's middle and the list focused.
  void ShowSelectedMap();
  void OpenFolder(const std::string& folder, const Message& missing);
  void CreateMenus();
  void CreateCompileFrame();
  void CreateDirectoryFrame();
  void CreateMapFrame();
  void CreateFlagFrame();
  void SetTabOrder();
  void ShowOptionsDialog();
  // What the controls need to show every caption whole, with the menu bar and status line.
  QSize NeededSize() const;
  // The build's status line in the window's status bar.
  void CreateStatusLine();
  void ShowStatus(const Message& message, const Message& more);
  // The build output below the frames, made when first shown; the window taller by it where the
  // screen has room, else the frames scroll. `byUser`: the choice is kept for the next build.
  void ShowOutputPane(bool shown, bool byUser);
  // Once shown: the window grows where the frames lack room for what they need.
  void KeepFramesWhole();
  BuildPane& Pane();
  // The Build menu's commands and the keys of the map list.
  void CreateBuildMenu();
  bool StartBuild(const script::BuildInputs& inputs);
  void CreateQueue();
  void MarkMnemonics();
  // The full path of the selected map, "" when none.
  std::string SelectedMapPath() const;

  Services& m_services;
  settings::Session m_session;
  bool m_showing = false;  // the session is being shown: nothing to write back
  bool m_sized = false;    // sized to its design and captions once
  // Made when first opened: the start does without them.
  std::unique_ptr<options::Form2> m_form2;
  std::unique_ptr<localisation::Form3> m_form3;
  // The language's captions once one has been applied; until then every window keeps the
  // designer's.
  std::optional<Captions> m_captions;
  QPointer<frmAbout> m_about;

  BuildRun* m_run;
  // Saves the session soon after a change, so a crash loses nothing.
  settings::SessionSaver* m_saver;
  BuildPane* m_pane = nullptr;
  BuildMenu* m_buildMenu = nullptr;
  options::ProfileChoice* m_profiles = nullptr;
  MapFollow* m_follow = nullptr;
  BuildQueue* m_queue = nullptr;
  bool m_shownOnce = false;
  // What showing the pane added to the window's height, and to its width for the frames'
  // scroll bar.
  int m_grownBy = 0;
  // A directory changed: its short form is asked of Wine once the typing has settled.
  QTimer* m_learnShortNames = nullptr;
  int m_widenedBy = 0;
  std::optional<Message> m_status;
  Message m_statusMore;
  QString m_statusText;
  // The language whose file Say last read, and its text (none when it could not be read): the
  // status line says something four times a second, and the file changes only when a language is
  // applied.
  mutable std::optional<std::string> m_messagesLanguage;
  mutable std::optional<std::string> m_messagesText;
};

}  // namespace quarzel
