#pragma once

#include <QString>
#include <QStringList>

#include <filesystem>
#include <functional>
#include <vector>

#include "app/Services.h"

namespace quarzel::testing {

// Records what the windows ask of the platform and answers as told. Ending the program only
// counts (and runs endProgram when set), so the test process lives on.
class FakeServices final : public Services {
 public:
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
  script::StartResult StartScript(const std::filesystem::path& script,
                                  const script::ScriptRunner& runner) override {
    startedScripts.push_back(script);
    startRunners.push_back(runner);
    return {startError};
  }
  void ShowMessage(QWidget*, const QString& text) override { messages << text; }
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
  int endProgramCalls = 0;
};

}  // namespace quarzel::testing
