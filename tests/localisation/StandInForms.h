#pragma once

#include <QMainWindow>

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "common/Captions.h"
#include "common/Message.h"
#include "localisation/Form3.h"
#include "settings/Session.h"

namespace quarzel::localisation::test {

// The smallest main window and a real chooser, wired to setlang as the main window wires them,
// with the captions the windows show. None of them is shown.
struct StandInForms {
  StandInForms();
  ~StandInForms();

  settings::Session session;  // what the chooser shows
  std::unique_ptr<QMainWindow> form1;
  std::unique_ptr<Form3> form3;
  // What the windows show: marked "designer <n>" for the nth caption of the table until a
  // language is applied.
  Captions shown;

  // setlang as the main window runs it: the captions it gives become those shown.
  void setlang(const std::optional<std::string>& language,
               const std::filesystem::path& programFolder,
               const std::function<void(const Message&)>& showMessage);
};

// A caption as the windows show it: the captions' place of that row of the table.
std::string CaptionAt(const Captions& captions, std::size_t row);

}  // namespace quarzel::localisation::test
