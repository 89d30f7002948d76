#pragma once

#include <QWidget>

#include <optional>
#include <string>

#include "common/Captions.h"
#include "settings/Session.h"

class QListWidget;
class QPushButton;

namespace quarzel::localisation {

// The language chooser: a list of the languages and "ok". Shows the session's languages and
// choice, and writes the user's choice back to it. Made without a parent and only ever hidden.
// It reaches its owner through two signals.
class Form3 final : public QWidget {
  Q_OBJECT
  Q_DISABLE_COPY_MOVE(Form3)

 public:
  explicit Form3(settings::Session& session);

  // Shows the session's languages and choice (again, after start-up found them).
  void ShowSession();
  // Shows the title of the language in use.
  void ShowCaptions(const Form3Captions& captions);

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

 signals:
  // ok: apply the chosen language.
  void applyLanguage();
  // ok, the close box or Esc: give the main window its input back.
  void enableMainWindow();

 private:
  void Form_Load();
  void Command1_Click();

  settings::Session& m_session;
  bool m_showing = false;  // the session is being shown: nothing to write back
};

}  // namespace quarzel::localisation
