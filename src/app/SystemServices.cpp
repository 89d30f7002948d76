#include "app/Services.h"

#include <QCoreApplication>
#include <QDir>
#include <QMessageBox>
#include <QWidget>

#include "paths/BrowseForFolder.h"

namespace quarzel {

namespace {

class SystemServices final : public Services {
 public:
  QString BrowseForFolder(const QString& prompt, const QString& startFolder,
                          QWidget* owner) override {
    return paths::BrowseForFolder(prompt, startFolder, owner);
  }

  Result<std::unique_ptr<script::ScriptProcess>> StartScript(
      const std::filesystem::path& script) override {
    return script::StartScript(script);
  }

  void ShowMessage(QWidget* parent, const QString& text) override {
    QMessageBox box(QMessageBox::NoIcon, QStringLiteral("Quarzel"), text, QMessageBox::Ok, parent);
    box.exec();
  }

  bool Ask(QWidget* parent, const QString& question) override {
    QMessageBox box(QMessageBox::Question, QStringLiteral("Quarzel"), question,
                    QMessageBox::Yes | QMessageBox::No, parent);
    box.setDefaultButton(QMessageBox::No);
    return box.exec() == QMessageBox::Yes;
  }

  void EndProgram() override {
    // exit(), not quit(): quit() would first try to close every window and so run their close
    // handling (the main window's saves the settings).
    QCoreApplication::exit(0);
  }

  std::filesystem::path ProgramFolder() override {
    return QDir(QCoreApplication::applicationDirPath()).filesystemAbsolutePath();
  }
};

}  // namespace

std::unique_ptr<Services> MakeSystemServices() { return std::make_unique<SystemServices>(); }

}  // namespace quarzel
