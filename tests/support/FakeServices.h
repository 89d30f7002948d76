#pragma once

#include <QString>
#include <QStringList>

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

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

  QString BrowseForFolder(const QString& prompt, const QString& startFolder, QWidget* owner,
                          const paths::FolderChooserTexts& texts) override {
    browseTexts.push_back(texts);
    browsePrompts << prompt;
    browseStartFolders << startFolder;
    browseOwners.push_back(owner);
    return browseAnswer;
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
  void ShowMessage(QWidget*, const QString& text, const MessageButtons& buttons) override {
    messages << text;
    messageButtons.push_back(buttons);
  }
  bool Ask(QWidget*, const QString& question, const MessageButtons& buttons) override {
    questions << question;
    messageButtons.push_back(buttons);
    return askAnswer;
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

  QString browseAnswer;
  Result<script::ScriptRunner> prepareAnswer = script::ScriptRunner{};
  std::string startError;
  bool askAnswer = true;  // "Yes": a test of its own says No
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
  QStringList messages;
  QStringList questions;
  std::vector<MessageButtons> messageButtons;  // of the messages and questions, in turn
  std::vector<std::shared_ptr<FakeProcess>> processes;
  int endProgramCalls = 0;
};

}  // namespace quarzel::testing
