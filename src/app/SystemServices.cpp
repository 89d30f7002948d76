/*
 * Ties the Services interface to the real platform. SystemServices forwards much of its work to
 * free functions for scripts, folders, history and Wine, and builds the message boxes itself.
 * Where it overrides nothing, as for the choice boxes, the terminal start and the system locale,
 * it inherits the Services defaults defined further down, which other implementations share. The
 * boxes run a nested event loop in exec(), so timers and finished workers can call back while a
 * caller still waits for its answer.
 */
#include "app/Services.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QLocale>
#include <QMessageBox>
#include <QPushButton>
#include <QThread>
#include <QUrl>
#include <QWidget>

#include "app/BuildNotifier.h"
#include "app/BuildTerminal.h"
#include "app/EndSignals.h"
#include "paths/BrowseForFolder.h"
#include "history/BuildHistory.h"
#include "widgets/DesignerLayout.h"
#include "WinePlatform.h"

namespace quarzel {

namespace {

// A dialog's title bar; the box keeps its size, as a message box does.
constexpr Qt::WindowFlags kBoxFlags = widgets::kDialogFlags | Qt::MSWindowsFixedSizeDialogHint;

class SystemServices final : public Services {
 public:
  QString BrowseForFolder(const QString& prompt, const QString& startFolder, QWidget* owner,
                          const paths::FolderChooserTexts& texts) override {
    return paths::BrowseForFolder(prompt, startFolder, owner, texts);
  }

  Result<script::ScriptRunner> PrepareRunner(const script::BuildInputs& inputs) override {
    return script::PrepareRunner(inputs);
  }

  Result<std::unique_ptr<script::ScriptProcess>> StartScript(
      const std::filesystem::path& script, const script::ScriptRunner& runner) override {
    // The parameter `script` does not get in the way of the namespace: a name before :: is looked
    // up among namespaces and types only.
    return script::StartScript(script, runner);
  }

  void RunOffWindow(QObject* context, std::function<void()> work,
                    std::function<void()> done) override {
    RunOnWorker(context, std::move(work), std::move(done));
  }

  void ShowMessage(QWidget* parent, const QString& text, const MessageButtons& buttons,
                   MessageKind kind) override {
    // A kind that is neither Error nor Warning falls through to the information icon.
    const QMessageBox::Icon icon = kind == MessageKind::Error     ? QMessageBox::Critical
                                   : kind == MessageKind::Warning ? QMessageBox::Warning
                                                                  : QMessageBox::Information;
    QMessageBox box(icon, QStringLiteral("Quarzel"), text, QMessageBox::Ok, parent, kBoxFlags);
    // A message names folders and maps as they are: "<b>x<b>.map" is no markup.
    box.setTextFormat(Qt::PlainText);
    box.button(QMessageBox::Ok)->setText(buttons.ok);
    box.exec();
  }

  bool Ask(QWidget* parent, const QString& question, const MessageButtons& buttons) override {
    QMessageBox box(QMessageBox::Question, QStringLiteral("Quarzel"), question,
                    QMessageBox::Yes | QMessageBox::No, parent, kBoxFlags);
    box.setTextFormat(Qt::PlainText);
    // Only the captions change. The buttons stay the standard Yes and No, so their roles and the
    // result of exec() do not depend on the language.
    box.button(QMessageBox::Yes)->setText(buttons.yes);
    box.button(QMessageBox::No)->setText(buttons.no);
    box.setDefaultButton(QMessageBox::No);
    // Escape and the close box count as No, because No is the only button with a rejecting role;
    // both therefore give false.
    return box.exec() == QMessageBox::Yes;
  }

  void EndProgram() override {
    // exit(), not quit(): quit() would first try to close every window and so run their close
    // handling (the main window's saves the settings).
    QCoreApplication::exit(0);
  }

  void EndProcess() override { EndProcessNow(); }

  std::filesystem::path ProgramFolder() override {
    return QDir(QCoreApplication::applicationDirPath()).filesystemAbsolutePath();
  }

  std::filesystem::path HistoryFolder() override { return history::DataFolder(); }
  std::unique_ptr<BuildNotifier> MakeNotifier(QWidget& window) override {
    return MakeDesktopNotifier(window);
  }
  // The callback may be called for as long as m_warmer lives and events run, so what it captures
  // must stay valid for that time. A second call replaces the first warmer.
  void KeepWineWarm(std::function<script::BuildInputs()> currentInputs) override {
    m_warmer = KeepPrefixWarm(std::move(currentInputs));
  }
  void LearnShortNames(const script::BuildInputs& inputs) override {
    LearnShortNamesOffWindow(inputs);
  }

 private:
  std::unique_ptr<QObject> m_warmer;
};

}  // namespace

Result<std::unique_ptr<BuildTerminal>> Services::StartOnTerminal(
    const script::WrittenScript& script, const script::ScriptRunner& runner) {
  return StartBuildTerminal(script, runner);
}

// `work` runs on the new thread and must not touch widgets. The caller gets no handle to wait on
// or to cancel with.
void RunOnWorker(QObject* context, std::function<void()> work, std::function<void()> done) {
  QThread* thread = QThread::create(std::move(work));
  QObject::connect(thread, &QThread::finished, thread, &QObject::deleteLater);
  // With `context` as the receiver, `done` is queued to that object's thread, and the connection
  // goes away with the object. Both connections are made before start(), so even very short work
  // cannot finish unnoticed.
  QObject::connect(thread, &QThread::finished, context, std::move(done));
  thread->start();
}

// The result is a position in `answers`, whatever order the platform's style gives the buttons on
// screen.
int Services::Choose(QWidget* parent, const QString& question, const QStringList& answers) {
  QMessageBox box(QMessageBox::Question, QStringLiteral("Quarzel"), question, QMessageBox::NoButton,
                  parent, kBoxFlags);
  box.setTextFormat(Qt::PlainText);  // the map's name as it is
  QList<QAbstractButton*> buttons;
  // The last answer gets the reject role: of three answers, 0 and 1 accept and 2 rejects. A single
  // answer is the rejecting one.
  for (qsizetype i = 0; i < answers.size(); ++i)
    buttons << box.addButton(answers[i], i + 1 == answers.size() ? QMessageBox::RejectRole
                                                                 : QMessageBox::AcceptRole);
  // Without answers there is nothing to show and back() would be invalid, so -1 tells the caller
  // that no position exists.
  if (buttons.isEmpty()) return -1;
  box.setDefaultButton(static_cast<QPushButton*>(buttons.back()));
  box.setEscapeButton(buttons.back());
  box.exec();
  // Compared by pointer, so two answers with the same caption stay distinct. No clicked button
  // gives -1, which becomes the last position.
  const qsizetype chosen = buttons.indexOf(box.clickedButton());
  return chosen < 0 ? static_cast<int>(answers.size()) - 1 : static_cast<int>(chosen);
}

// Mirrors Choose with the rejecting answer at position 0, which is also the result when no button
// was clicked. An empty list gives -1 here too.
int Services::ChooseCancelFirst(QWidget* parent, const QString& question,
                                const QStringList& answers) {
  QMessageBox box(QMessageBox::Question, QStringLiteral("Quarzel"), question, QMessageBox::NoButton,
                  parent, kBoxFlags);
  box.setTextFormat(Qt::PlainText);
  QList<QAbstractButton*> buttons;
  for (qsizetype i = 0; i < answers.size(); ++i)
    buttons << box.addButton(answers[i], i == 0 ? QMessageBox::RejectRole : QMessageBox::AcceptRole);
  if (buttons.isEmpty()) return -1;
  box.setDefaultButton(static_cast<QPushButton*>(buttons.front()));
  box.setEscapeButton(buttons.front());
  box.exec();
  const qsizetype chosen = buttons.indexOf(box.clickedButton());
  return chosen < 0 ? 0 : static_cast<int>(chosen);
}

// Made absolute first, since a file URL has no current folder to resolve a relative path against.
bool Services::OpenFolder(const std::filesystem::path& folder) {
  return QDesktopServices::openUrl(QUrl::fromLocalFile(QDir(folder).absolutePath()));
}

QString Services::SystemLocaleName() { return QLocale::system().name(); }

// Callers must be ready for null, which stands for no notifier.
std::unique_ptr<BuildNotifier> Services::MakeNotifier(QWidget& window) {
  static_cast<void>(window);
  return nullptr;
}

std::unique_ptr<Services> MakeSystemServices() { return std::make_unique<SystemServices>(); }

}  // namespace quarzel
