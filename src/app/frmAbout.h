#pragma once

#include <QDialog>
#include <QString>

#include <functional>

#include "common/Message.h"

class QLabel;
class QPushButton;

namespace quarzel {

// The About box: icon, name, version, author and a short description, and one button "OK"
// that is both default and cancel button. Parentless (the main window makes it transient for
// itself when it shows it) and deleted when it closes. It tells its owner through a signal.
class frmAbout final : public QDialog {
  Q_OBJECT
  Q_DISABLE_COPY_MOVE(frmAbout)

 public:
  frmAbout();
  ~frmAbout() override;

  // Sets the caption and the version line; runs once for each new box.
  void Form_Load();
  // The texts in the chosen language: the title, the author, the description, OK.
  void SayTexts(const std::function<QString(const Message&)>& say);
  // OK: closes (and so deletes) the box.
  void cmdOK_Click();

  // Designer controls.
  QLabel* Picture1;
  QLabel* lblTitle;
  QLabel* lblVersion;
  QLabel* Label1;  // author
  QLabel* lblDescription;
  QPushButton* cmdOK;

 signals:
  // The box has closed, whichever way: give the main window its input back.
  void enableMainWindow();

 protected:
  // Esc presses OK, as the cancel button does.
  void reject() override;
};

}  // namespace quarzel
