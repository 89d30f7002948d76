#pragma once

#include <QString>
#include <QStringList>

#include <filesystem>
#include <functional>
#include <memory>

#include "paths/BrowseForFolder.h"
#include "script/Build.h"

class QObject;
class QWidget;

namespace quarzel {

class BuildNotifier;
class BuildTerminal;

// The standard buttons of a message box, in the chosen language.
struct MessageButtons {
  QString ok = QStringLiteral("OK");
  QString yes = QStringLiteral("Yes");
  QString no = QStringLiteral("No");
};

// What a message box tells: its icon (and on Windows its sound). A question has its own.
enum class MessageKind {
  Information,  // said so the user knows (a prefix is set up first)
  Warning,      // something the user must change first (a build refused, a folder missing)
  Error,        // something that failed (settings not saved, a language not read)
};

// The platform services the windows use, injected so tests can replace them without global
// state: the folder chooser, the script start, message boxes and the program's end.
class Services {
 public:
  virtual ~Services() = default;

  // Modal folder choice; "" when cancelled. The texts are the chooser's own, in the chosen
  // language.
  virtual QString BrowseForFolder(const QString& prompt, const QString& startFolder, QWidget* owner,
                                  const paths::FolderChooserTexts& texts) = 0;
  // How build.bat of a build with these inputs is run (the Wine program and prefix on POSIX),
  // or why it cannot run; asked before anything is written.
  virtual Result<script::ScriptRunner> PrepareRunner(const script::BuildInputs& inputs) = 0;
  // Starts build.bat without waiting, with the Wine program and prefix of the runner (POSIX);
  // its process is watched, never stopped.
  virtual Result<std::unique_ptr<script::ScriptProcess>> StartScript(
      const std::filesystem::path& script, const script::ScriptRunner& runner) = 0;
  // Starts build.bat on a terminal Quarzel owns, without a console window: `wine cmd /c` on a
  // pseudo-terminal in a session of its own with the runner's Wine and prefix (POSIX), `cmd /c`
  // on a pseudo console or pipes in a job object (Windows).
  virtual Result<std::unique_ptr<BuildTerminal>> StartOnTerminal(
      const script::WrittenScript& script, const script::ScriptRunner& runner);
  // Runs `work` off the window's thread, then `done` on it unless `context` is gone by then; by
  // default both at once, in order (tests). The real services use a worker thread, so the
  // window never waits for Wine.
  virtual void RunOffWindow(QObject* context, std::function<void()> work,
                            std::function<void()> done) {
    static_cast<void>(context);
    work();
    done();
  }
  // A message box with only an OK button and the icon of its kind.
  virtual void ShowMessage(QWidget* parent, const QString& text, const MessageButtons& buttons,
                           MessageKind kind) = 0;
  // A question with Yes and No, No the default; true for Yes.
  virtual bool Ask(QWidget* parent, const QString& question, const MessageButtons& buttons) = 0;
  // A question with answers of its own (captions in the chosen language); the last one, which
  // changes nothing (Cancel), is the default and the answer of Enter, Escape and the close box,
  // so no stray key ends a build. The position chosen.
  virtual int Choose(QWidget* parent, const QString& question, const QStringList& answers);
  // The same with the first answer (the safe one) the default and the answer of Escape too.
  virtual int ChooseCancelFirst(QWidget* parent, const QString& question,
                                const QStringList& answers);
  // Ends the program at once, without any window's own close handling.
  virtual void EndProgram() = 0;
  // Ends the process itself at once where the platform's own end would keep it waiting (Windows
  // under Wine: see EndProcessNow); called once everything is saved and nothing runs that must
  // be ended first. Returns where it does not, and EndProgram follows.
  virtual void EndProcess() {}
  // The folder that holds the executable (its "lang" folder holds the language files).
  virtual std::filesystem::path ProgramFolder() = 0;
  // Opens a folder in the system's file manager; false when it could not be asked to.
  virtual bool OpenFolder(const std::filesystem::path& folder);
  // The system's locale name ("de_DE"), which picks the language of a first start.
  virtual QString SystemLocaleName();
  // Once the main window is shown: keeps the Wine prefix that a build with these inputs would
  // use warm while the program runs (POSIX). Nothing by default, so tests start no Wine.
  virtual void KeepWineWarm(std::function<script::BuildInputs()> currentInputs) {
    static_cast<void>(currentInputs);
  }
  // A directory changed: the short forms a build with these inputs needs are asked of Wine
  // off the window's thread, so the click finds them known (POSIX). Nothing by default.
  virtual void LearnShortNames(const script::BuildInputs& inputs) { static_cast<void>(inputs); }
  // Where the build history is kept (history/BuildHistory.h); empty keeps none, the default,
  // so tests keep a history only where they ask for one.
  virtual std::filesystem::path HistoryFolder() { return {}; }
  // The desktop's notices and task bar progress for this window; none by default.
  virtual std::unique_ptr<BuildNotifier> MakeNotifier(QWidget& window);
};

// The terminal start of the real services.
Result<std::unique_ptr<BuildTerminal>> StartBuildTerminal(const script::WrittenScript& script,
                                                         const script::ScriptRunner& runner);

// RunOffWindow of the real services: `work` on a thread of its own, `done` on `context`'s thread.
void RunOnWorker(QObject* context, std::function<void()> work, std::function<void()> done);

// The real services of this platform.
std::unique_ptr<Services> MakeSystemServices();

}  // namespace quarzel
