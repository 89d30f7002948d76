#include "app/Services.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QLocale>
#include <QMessageBox>
#include <QUrl>
#include <QWidget>

#include "paths/BrowseForFolder.h"

namespace quarzel {

namespace {

class SystemServices final : public Services {
 public:
  QString BrowseForFolder(const QString& prompt, const QString& startFolder, QWidget* owner,
                          const paths::FolderChooserTexts& texts) override {
    return paths::BrowseForFolder(prompt, startFolder, owner, texts);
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

bool Services::OpenFolder(const std::filesystem::path& folder) {
  return QDesktopServices::openUrl(QUrl::fromLocalFile(QDir(folder).absolutePath()));
}

QString Services::SystemLocaleName() { return QLocale::system().name(); }

std::unique_ptr<Services> MakeSystemServices() { return std::make_unique<SystemServices>(); }

}  // namespace quarzel
