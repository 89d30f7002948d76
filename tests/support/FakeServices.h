#pragma once

#include <QString>

#include <algorithm>
#include <string>
#include <string_view>
#include <QStringList>

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "app/BuildNotifier.h"
#include "app/BuildTerminal.h"
#include "app/Services.h"

namespace quarzel::testing {

// Records what the windows ask of the platform and answers as told. Ending the program only
// counts (and runs endProgram when set), so the test process lives on.
class FakeServices final : public Services {
 public:
  // A started script: it runs until the test sets its end.
  struct FakeProcess {
    std::optional<script::ScriptEnd> end;
    bool dropped = false;  // the window let go of it
  };
  class Watched final : public script::ScriptProcess {
   public:
    explicit Watched(std::shared_ptr<FakeProcess> process) : m_process(std::move(process)) {}
    ~Watched() override { m_process->dropped = true; }
    std::optional<script::ScriptEnd> Poll() override { return m_process->end; }

   private:
    std::shared_ptr<FakeProcess> m_process;
  };

  // A build on the terminal: the test writes its output lines and sets its end.
  struct FakeScreen {
    std::vector<std::string> lines;
    std::size_t firstChanged = 0;
    bool changed = false;
    std::string keys;      // what the build was sent
    bool stopped = false;  // Stop was asked
    // Sets the lines from `first` on.
    void Show(std::vector<std::string> shown, std::size_t first) {
      lines = std::move(shown);
      firstChanged = changed ? std::min(firstChanged, first) : first;
      changed = true;
    }
    void Add(const std::string& line) {
      std::vector<std::string> shown = lines;
      shown.push_back(line);
      Show(std::move(shown), lines.size());
    }
    // The rows after the finished lines that may still change (a line being written).
    std::vector<std::string> openRows;
    void SetOpen(std::vector<std::string> rows) {
      openRows = std::move(rows);
      changed = true;
    }
  };
  class Terminal final : public BuildTerminal {
   public:
    Terminal(std::shared_ptr<FakeProcess> process, std::shared_ptr<FakeScreen> screen)
        : m_process(std::move(process)), m_screen(std::move(screen)) {}
    ~Terminal() override { m_process->dropped = true; }
    // The lines the test added are finished lines; the last one stays open until the end.
    bool Pump() override {
      if (!m_screen->changed) return false;
      m_screen->changed = false;
      for (; m_fed < m_screen->lines.size(); ++m_fed) m_output.AddLine(m_screen->lines[m_fed]);
      m_output.SetOpenRows(m_screen->openRows);
      return true;
    }
    const console::OutputLines& Output() const override { return m_output; }
    bool Write(std::string_view keys) override {
      m_screen->keys += keys;
      return true;
    }
    std::optional<script::ScriptEnd> Poll() override { return m_process->end; }
    void Stop() override {
      m_screen->stopped = true;
      if (!m_process->end) m_process->end = script::ScriptEnd{script::ScriptEnd::Kind::Exited, 1};
    }
    void Close() override { m_output.Close(); }

   private:
    std::shared_ptr<FakeProcess> m_process;
    std::shared_ptr<FakeScreen> m_screen;
    console::OutputLines m_output;
    std::size_t m_fed = 0;
  };

  QString BrowseForFolder(const QString& prompt, const QString& startFolder, QWidget* owner,
                          const paths::FolderChooserTexts& texts) override {
    browseTexts.push_back(texts);
    browsePrompts << prompt;
    browseStartFolders << startFolder;
    browseOwners.push_back(owner);
    return browseAnswer;
  }
  void RunOffWindow(QObject* context, std::function<void()> work,
                    std::function<void()> done) override {
    if (offWindow)
      RunOnWorker(context, std::move(work), std::move(done));
    else
      Services::RunOffWindow(context, std::move(work), std::move(done));
  }
  Result<script::ScriptRunner> PrepareRunner(const script::BuildInputs& inputs) override {
    preparedInputs.push_back(inputs);
    return prepareAnswer;
  }
  Result<std::unique_ptr<script::ScriptProcess>> StartScript(
      const std::filesystem::path& script, const script::ScriptRunner& runner) override {
    startedScripts.push_back(script);
    startRunners.push_back(runner);
    if (!startError.empty()) return Message{"test", startError, {}};
    if (onStart) onStart(script);
    auto process = std::make_shared<FakeProcess>();
    processes.push_back(process);
    return std::unique_ptr<script::ScriptProcess>(std::make_unique<Watched>(process));
  }
  Result<std::unique_ptr<BuildTerminal>> StartOnTerminal(
      const script::WrittenScript& script, const script::ScriptRunner& runner) override {
    startedScripts.push_back(script.path);
    startRunners.push_back(runner);
    terminalScripts.push_back(script);
    if (!startError.empty()) return Message{"test", startError, {}};
    if (onStart) onStart(script.path);
    auto process = std::make_shared<FakeProcess>();
    processes.push_back(process);
    auto screen = std::make_shared<FakeScreen>();
    screens.push_back(screen);
    return std::unique_ptr<BuildTerminal>(std::make_unique<Terminal>(process, screen));
  }
  void ShowMessage(QWidget*, const QString& text, const MessageButtons& buttons,
                   MessageKind kind) override {
    messages << text;
    messageKinds.push_back(kind);
    messageButtons.push_back(buttons);
  }
  bool Ask(QWidget*, const QString& question, const MessageButtons& buttons) override {
    questions << question;
    messageButtons.push_back(buttons);
    return askAnswer;
  }
  int Choose(QWidget*, const QString& question, const QStringList& answers) override {
    questions << question;
    choiceAnswers.push_back(answers);
    return chooseAnswer;
  }
  int ChooseCancelFirst(QWidget*, const QString& question, const QStringList& answers) override {
    questions << question;
    choiceAnswers.push_back(answers);
    return chooseCancelFirstAnswer;
  }
  void EndProgram() override {
    ++endProgramCalls;
    if (endProgram) endProgram();
  }
  std::filesystem::path ProgramFolder() override {
    if (onProgramFolder) onProgramFolder();
    return programFolder;
  }
  bool OpenFolder(const std::filesystem::path& folder) override {
    openedFolders.push_back(folder);
    return true;
  }
  QString SystemLocaleName() override { return localeName; }
  void LearnShortNames(const script::BuildInputs& inputs) override {
    learnedInputs.push_back(inputs);
  }
  std::filesystem::path HistoryFolder() override { return historyFolder; }
  // Notices and progress, recorded.
  class Notifier final : public BuildNotifier {
   public:
    void Notify(const QString& title, const QString& text) override { notices << title + ": " + text; }
    void ShowProgress(std::optional<double> fraction) override { progress.push_back(fraction); }
    QStringList notices;
    std::vector<std::optional<double>> progress;
  };
  std::unique_ptr<BuildNotifier> MakeNotifier(QWidget& window) override {
    static_cast<void>(window);
    auto made = std::make_unique<Notifier>();
    notifier = made.get();
    return made;
  }

  // As the real services: work off the window's thread, so a test must wait for its end.
  bool offWindow = false;
  QString browseAnswer;
  Result<script::ScriptRunner> prepareAnswer = script::ScriptRunner{};
  std::string startError;
  bool askAnswer = true;  // "Yes": a test of its own says No
  int chooseAnswer = 0;   // the first answer: a test of its own takes another
  std::vector<QStringList> choiceAnswers;
  // Runs when a script "starts", before it is watched (a test writes the tools' files here).
  std::function<void(const std::filesystem::path&)> onStart;
  std::filesystem::path programFolder;
  std::function<void()> endProgram;
  std::function<void()> onProgramFolder;
  // The tests were written against a German desktop, where a first start speaks German.
  QString localeName = QStringLiteral("de_DE");

  QStringList browsePrompts;
  QStringList browseStartFolders;
  std::vector<QWidget*> browseOwners;
  std::vector<paths::FolderChooserTexts> browseTexts;
  std::vector<std::filesystem::path> openedFolders;
  std::vector<script::BuildInputs> preparedInputs;
  std::vector<std::filesystem::path> startedScripts;
  std::vector<script::ScriptRunner> startRunners;
  int chooseCancelFirstAnswer = 0;  // Cancel
  QStringList messages;
  std::vector<MessageKind> messageKinds;  // of the messages, in turn
  QStringList questions;
  std::vector<MessageButtons> messageButtons;  // of the messages and questions, in turn
  std::vector<std::shared_ptr<FakeProcess>> processes;
  // Of the builds started on the terminal, in their order.
  std::vector<std::shared_ptr<FakeScreen>> screens;
  std::vector<script::WrittenScript> terminalScripts;
  // What the window asked to learn the short forms of, in its order.
  std::vector<script::BuildInputs> learnedInputs;
  int endProgramCalls = 0;
  // Where the history is kept: none unless a test gives a folder.
  std::filesystem::path historyFolder;
  // The window's notifier, once made.
  Notifier* notifier = nullptr;
};

}  // namespace quarzel::testing
