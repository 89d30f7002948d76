#pragma once

#include <QString>
#include <QStringList>

#include <filesystem>
#include <memory>

#include "app/Services.h"
#include "script/Build.h"

namespace quarzel::testing {

// The real script start and, by the services' own default, the real terminal; messages are
// noted instead of shown and every question is answered No, so a refusal fails a test instead
// of waiting for a click.
class RealServices : public Services {
 public:
  QString BrowseForFolder(const QString&, const QString&, QWidget*,
                          const paths::FolderChooserTexts&) override {
    return {};
  }
  Result<script::ScriptRunner> PrepareRunner(const script::BuildInputs& inputs) override {
    return script::PrepareRunner(inputs);
  }
  Result<std::unique_ptr<script::ScriptProcess>> StartScript(
      const std::filesystem::path& script, const script::ScriptRunner& runner) override {
    return script::StartScript(script, runner);
  }
  void ShowMessage(QWidget*, const QString& text, const MessageButtons&, MessageKind) override {
    messages << text;
  }
  bool Ask(QWidget*, const QString&, const MessageButtons&) override { return false; }
  void EndProgram() override {}
  std::filesystem::path ProgramFolder() override { return {}; }

  QStringList messages;
};

}  // namespace quarzel::testing
