#pragma once

#include <QString>
#include <QStringList>

#include <filesystem>
#include <vector>

#include "app/Services.h"

namespace quarzel::testing {

// Records what the windows ask of the platform and answers as told.
class FakeServices final : public Services {
 public:
  QString BrowseForFolder(const QString& prompt, const QString&, QWidget*) override {
    browsePrompts << prompt;
    return browseAnswer;
  }
  build::StartResult StartScript(const std::filesystem::path& script) override {
    startedScripts.push_back(script);
    return {startError};
  }
  void ShowMessage(QWidget*, const QString& text) override { messages << text; }
  void EndProgram() override { ++endProgramCalls; }
  std::filesystem::path ProgramFolder() override { return programFolder; }

  QString browseAnswer;
  std::string startError;
  std::filesystem::path programFolder;

  QStringList browsePrompts;
  std::vector<std::filesystem::path> startedScripts;
  QStringList messages;
  int endProgramCalls = 0;
};

}  // namespace quarzel::testing
