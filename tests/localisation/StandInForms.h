#pragma once

#include <QMainWindow>
#include <QString>

#include <memory>
#include <string_view>
#include <vector>

#include "localisation/ApplyLanguage.h"
#include "localisation/Form3.h"
#include "settings/Session.h"

namespace quarzel::localisation::test {

// The smallest main window and options dialog that carry the object names and designer
// captions of the real ones, and a real chooser. None of them is shown.
struct StandInForms {
  StandInForms();
  ~StandInForms();

  settings::Session session;  // what the chooser shows
  std::unique_ptr<QMainWindow> form1;
  std::unique_ptr<QWidget> form2;
  std::unique_ptr<Form3> form3;

  LanguageForms forms() const { return {form1.get(), form2.get(), form3.get()}; }
};

// The caption a control shows now (menu title, action or button text, frame title, label text,
// or for an empty name the window title); a null QString when there is no such control.
QString CaptionOf(const LanguageForms& forms, std::string_view form, std::string_view control);

// Captions that no language may change.
struct FixedCaption {
  const char* form;
  const char* control;
  const char* caption;
};
extern const std::vector<FixedCaption> kFixedCaptions;

}  // namespace quarzel::localisation::test
