/*
 * Builds the menu's actions with their shortcuts and keeps them in step with the build run. A
 * triggered action goes either to a hook, which the window supplies, or straight to the run for
 * Stop and Continue. The run's signals all lead to Update, which works out the enabled states
 * afresh from the run and the remembered inputs. Those inputs are the only state kept here: they
 * enable Build again and decide whose log is opened.
 */
#include "app/BuildMenu.h"

#include <QAction>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>

#include <system_error>
#include <vector>

#include "app/BuildRun.h"
#include "common/Mnemonics.h"
#include "common/Text.h"
#include "script/MapsFolder.h"
#include "widgets/Controls.h"

namespace quarzel {

namespace {

// SayTexts hands these to the translator. The constructor sets the same English texts as literals,
// so a changed caption has to be changed in both places.
const Message kMenu{"buildmenu", "Build", {}};
const Message kBuildMap{"buildmap", "Build map", {}};
const Message kBuildAgain{"buildagain", "Build again", {}};
const Message kStop{"stopbuild", "Stop build", {}};
const Message kContinue{"continuebuild", "Continue", {}};
const Message kOpenLog{"openlog", "Open build log", {}};
const Message kOpenFolder{"openmapfolder", "Open the map's folder", {}};

}  // namespace

// Keeps a reference to the run, which must therefore outlive the menu's use. The shortcut context
// is set in a loop over the actions present at that point, so a new action belongs before it.
BuildMenu::BuildMenu(QMenuBar& bar, QAction* before, BuildRun& run, Hooks hooks, QObject* parent)
    : QObject(parent), m_run(run), m_hooks(std::move(hooks)) {
  build = widgets::Named(new QMenu(QStringLiteral("Build"), &bar), "build");
  bar.insertMenu(before, build);
  buildmap = widgets::Named(build->addAction(QStringLiteral("Build map")), "buildmap");
  buildmap->setShortcuts({QKeySequence(Qt::Key_F7), QKeySequence(Qt::CTRL | Qt::Key_B)});
  buildagain = widgets::Named(build->addAction(QStringLiteral("Build again")), "buildagain");
  buildagain->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_B));
  stopbuild = widgets::Named(build->addAction(QStringLiteral("Stop build")), "stopbuild");
  // Ctrl+Break: Windows sends it as Cancel, X11 as Ctrl+Pause.
  stopbuild->setShortcuts({QKeySequence(Qt::Key_Escape), QKeySequence(Qt::CTRL | Qt::Key_Pause),
                           QKeySequence(Qt::CTRL | Qt::Key_Cancel)});
  continuebuild = widgets::Named(build->addAction(QStringLiteral("Continue")), "continuebuild");
  continuebuild->setShortcuts({QKeySequence(Qt::Key_Return), QKeySequence(Qt::Key_Enter)});
  build->addSeparator();
  openlog = widgets::Named(build->addAction(QStringLiteral("Open build log")), "openlog");
  openmapfolder =
      widgets::Named(build->addAction(QStringLiteral("Open the map's folder")), "openmapfolder");
  // The keys work anywhere in the window, the menu closed.
  for (QAction* action : build->actions()) action->setShortcutContext(Qt::WindowShortcut);

  connect(buildmap, &QAction::triggered, this, [this] { m_hooks.build(); });
  // Triggering does nothing until NoteBuilt has stored inputs, so the optional is never read while
  // empty.
  connect(buildagain, &QAction::triggered, this, [this] {
    if (m_last) m_hooks.buildAgain(*m_last);
  });
  connect(stopbuild, &QAction::triggered, this, &BuildMenu::Stop);
  connect(continuebuild, &QAction::triggered, this, [this] {
    if (m_run.Running() && m_run.Waiting()) m_run.Continue();
  });
  connect(openlog, &QAction::triggered, this, &BuildMenu::OpenLog);
  connect(openmapfolder, &QAction::triggered, this, [this] { m_hooks.openMapFolder(); });
  connect(&m_run, &BuildRun::started, this, &BuildMenu::Update);
  connect(&m_run, &BuildRun::preparingChanged, this, &BuildMenu::Update);
  connect(&m_run, &BuildRun::waitingChanged, this, &BuildMenu::Update);
  connect(&m_run, &BuildRun::finished, this, &BuildMenu::Update);
  // Has to come after the actions exist, since it reads and sets them. Actions start out enabled,
  // so this first call is what greys out those that have nothing to act on yet.
  Update();
}

void BuildMenu::NoteBuilt(const script::BuildInputs& inputs) {
  m_last = inputs;
  Update();
}

// Build map and Build again are blocked only while a build is being prepared, not while one runs;
// what a new build then means for the running one is left to the hooks.
void BuildMenu::Update() {
  buildmap->setEnabled(!m_run.Preparing());
  buildagain->setEnabled(m_last.has_value() && !m_run.Preparing());
  stopbuild->setEnabled(m_run.Running() && m_run.OnTerminal());
  // A build stopped at its pause still counts as waiting until the next starts.
  const bool canContinue = m_run.Running() && m_run.Waiting();
  // Comparing with the action's present state makes the signal fire on changes only, although
  // several run signals lead here. The action is switched first, so a receiver already finds it in
  // its new state.
  if (canContinue != continuebuild->isEnabled()) {
    continuebuild->setEnabled(canContinue);
    emit continueAvailable(canContinue);
  }
}

void BuildMenu::Stop() {
  if (!m_run.Running() || !m_run.OnTerminal()) return;
  // The run may have no record, in which case the question is asked with an empty map name.
  const std::string map = m_run.Record() ? m_run.Record()->mapItem : std::string();
  // The build can end by itself while the question is open, so Running is asked again after the
  // answer and a late yes stops nothing.
  if (m_hooks.confirmStop(
          {"askStopRunning", "Stop the build of %1? What it built so far stays.", {map}}) &&
      m_run.Running())
    m_run.Stop();
}

void BuildMenu::OpenLog() {
  // Once a build was noted its folder wins, even if the map list has since moved to another one.
  const std::string folder = m_last ? m_last->mapSourceDir : m_hooks.mapSourceDir();
  const std::filesystem::path log = script::LocalFolder(folder) / "build.log";
  // With an error code the file check does not throw: a folder that is missing or cannot be read
  // counts as having no log and gives the message below.
  std::error_code ec;
  if (folder.empty() || !std::filesystem::is_regular_file(log, ec))
    return m_hooks.tell({"nobuildlog",
                         "There is no build log in \"%1\" yet: it is written when a map is "
                         "built there. Build the map first.",
                         {folder}});
  if (!m_hooks.open(log))
    m_hooks.tell({"noopen",
                  "Quarzel could not ask the file manager to open \"%1\". Open the folder "
                  "yourself, or install a file manager.",
                  {PathToUtf8(log)}});
}

void BuildMenu::SayTexts(const std::function<QString(const Message&)>& say) {
  // The position in this list ties each action to its caption: captions are collected in this
  // order, marked together in one call, and written back by index.
  const std::vector<std::pair<QAction*, Message>> actions = {
      {buildmap, kBuildMap}, {buildagain, kBuildAgain}, {stopbuild, kStop},
      {continuebuild, kContinue}, {openlog, kOpenLog}, {openmapfolder, kOpenFolder}};
  std::vector<std::string> captions;
  for (const auto& [action, message] : actions) captions.push_back(say(message).toStdString());
  const std::vector<std::string> marked = WithMnemonics(captions);
  for (std::size_t i = 0; i < actions.size(); ++i)
    actions[i].first->setText(QString::fromStdString(marked[i]));
  // The title is set as translated, since it is not among the captions given to WithMnemonics.
  build->setTitle(say(kMenu));
}

}  // namespace quarzel
