#pragma once

#include <QWidget>

#include <functional>
#include <optional>

#include "common/Message.h"

class QComboBox;
class QLabel;
class QPushButton;

namespace quarzel::options {

class ProfileChoice;

// The profile row of the compile options dialog: the list, and Save as…, Rename, Duplicate,
// Delete (Reset for a shipped one), Export… and Import…. It asks through the hooks, so tests
// answer for the user.
class ProfileBar final : public QWidget {
  Q_OBJECT
  Q_DISABLE_COPY_MOVE(ProfileBar)

 public:
  struct Asks {
    // A name typed by the user: title, prompt, the text to start with; none when cancelled.
    std::function<std::optional<QString>(QWidget*, const QString&, const QString&, const QString&)>
        name;
    // A file to write / to read: title, start; "" when cancelled.
    std::function<QString(QWidget*, const QString&, const QString&)> saveFile;
    std::function<QString(QWidget*, const QString&)> openFile;
    // A message with an OK button; `problem`: what went wrong (else what was done).
    std::function<void(QWidget*, const QString&, bool problem)> tell;
  };

  ProfileBar(ProfileChoice& choice, QWidget* parent);
  void SetAsks(Asks asks) { m_asks = std::move(asks); }
  // Only the messages said another way (the main window's message boxes).
  void SetTell(std::function<void(QWidget*, const QString&, bool)> tell) {
    m_asks.tell = std::move(tell);
  }
  // Captions in the chosen language.
  void SayTexts();

  QLabel* LabelProfile;
  QComboBox* ComboProfile;
  QPushButton* ProfileSaveAs;
  QPushButton* ProfileRename;
  QPushButton* ProfileDuplicate;
  QPushButton* ProfileDelete;  // "Reset" for a shipped profile
  QPushButton* ProfileExport;
  QPushButton* ProfileImport;

  void SaveAs_Click();
  void Rename_Click();
  void Duplicate_Click();
  void Delete_Click();
  void Export_Click();
  void Import_Click();

 private:
  // The profile the list shows, "" for "(custom)".
  std::string Shown() const;
  void UpdateButtons();
  void Tell(const Message& message, bool problem);
  bool Told(const Status& status);

  ProfileChoice& m_choice;
  Asks m_asks;
};

}  // namespace quarzel::options
