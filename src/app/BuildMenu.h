#pragma once

#include <QObject>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "common/Message.h"
#include "script/BuildInputs.h"

class QAction;
class QMenu;
class QMenuBar;

namespace quarzel {

class BuildRun;

// The Build menu and its keys: Build map (F7, Ctrl+B), Build again (Ctrl+Shift+B), Stop build
// (Esc, Ctrl+Break), Continue (Enter, at a pause), Open build log, Open the map's folder. It
// follows the run's state and reaches the window only through the hooks.
class BuildMenu final : public QObject {
  Q_OBJECT
  Q_DISABLE_COPY_MOVE(BuildMenu)

 public:
  struct Hooks {
    std::function<void()> build;                                 // the selected map(s)
    std::function<void(const script::BuildInputs&)> buildAgain;  // the last build's inputs
    // Asks with Cancel as the default and the answer of Escape; true to stop.
    std::function<bool(const Message& question)> confirmStop;
    std::function<std::string()> mapSourceDir;  // where the log is before any build
    std::function<bool(const std::filesystem::path&)> open;  // in the system's viewer
    std::function<void(const Message&)> tell;
    std::function<void()> openMapFolder;
  };

  // The menu goes into the bar before `before` (the language menu).
  BuildMenu(QMenuBar& bar, QAction* before, BuildRun& run, Hooks hooks, QObject* parent);

  // A build of these inputs went ahead: Build again repeats it.
  void NoteBuilt(const script::BuildInputs& inputs);
  const std::optional<script::BuildInputs>& Last() const { return m_last; }
  // Captions in the chosen language (with their Alt+letter marks).
  void SayTexts(const std::function<QString(const Message&)>& say);
  // Enabled as the run allows: Stop while it runs on the terminal, Continue at a pause.
  void Update();

 signals:
  // Continue (and its Enter) can be used now, or no longer.
  void continueAvailable(bool available);

 public:
  QMenu* build;
  QAction* buildmap;
  QAction* buildagain;
  QAction* stopbuild;
  QAction* continuebuild;
  QAction* openlog;
  QAction* openmapfolder;

 private:
  void Stop();
  // The build log beside build.bat: of the last build's folder, else of the map list's.
  void OpenLog();

  BuildRun& m_run;
  Hooks m_hooks;
  std::optional<script::BuildInputs> m_last;
};

}  // namespace quarzel
