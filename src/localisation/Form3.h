#pragma once

#include <QWidget>

#include <functional>
#include <optional>
#include <string>

class QListWidget;
class QPushButton;

namespace quarzel::localisation {

// The language chooser: a list of the languages and "ok". Created once by its owner, without a
// parent, and only ever hidden, so the list and its selection live as long as the program.
class Form3 final : public QWidget {
  Q_OBJECT
  Q_DISABLE_COPY_MOVE(Form3)

 public:
  // What the owner (the main window) does for the chooser.
  struct Hooks {
    std::function<void()> runSetlang;        // apply the selected language
    std::function<void()> enableMainWindow;  // give the main window its input back
  };

  explicit Form3(Hooks hooks = {});
  void setHooks(Hooks hooks);

  // Selected position in List1, -1 when nothing is selected.
  int SelectedPosition() const;
  // Selects that entry; -1 or a position outside the list clears the selection.
  void SetSelectedPosition(int position);
  // Text of the selected entry (the language name), none when nothing is selected.
  std::optional<std::string> SelectedLanguage() const;
  // Takes its designed size, or more where its title or captions need it.
  void FitToCaptions();

  QListWidget* List1 = nullptr;
  QPushButton* Command1 = nullptr;

 private:
  void Form_Load();
  void Command1_Click();

  Hooks m_hooks;
};

}  // namespace quarzel::localisation
