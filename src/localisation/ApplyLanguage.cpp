#include "localisation/ApplyLanguage.h"

#include <QAbstractButton>
#include <QAction>
#include <QCoreApplication>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QWidget>

#include "localisation/CaptionTable.h"
#include "localisation/IniFile.h"
#include "localisation/LanguageDiscovery.h"
#include "localisation/LanguageFile.h"
#include "localisation/MessageText.h"

namespace quarzel::localisation {

namespace {

QWidget* FormOf(const LanguageForms& forms, std::string_view name) {
  if (name == "Form1") return forms.form1;
  if (name == "Form2") return forms.form2;
  if (name == "Form3") return forms.form3;
  return nullptr;
}

// Sets the caption of one control by its kind; false when the form has no such control or the
// control has no caption of a kind we know.
bool SetCaption(QWidget* form, std::string_view control, const QString& text) {
  if (control.empty()) {
    form->setWindowTitle(text);
    return true;
  }
  const auto name = QString::fromUtf8(control.data(), static_cast<qsizetype>(control.size()));
  QObject* object = form->findChild<QObject*>(name);
  if (auto* menu = qobject_cast<QMenu*>(object)) {
    menu->setTitle(text);
  } else if (auto* action = qobject_cast<QAction*>(object)) {
    action->setText(text);
  } else if (auto* frame = qobject_cast<QGroupBox*>(object)) {
    frame->setTitle(text);
  } else if (auto* button = qobject_cast<QAbstractButton*>(object)) {
    button->setText(text);
  } else if (auto* label = qobject_cast<QLabel*>(object)) {
    label->setText(text);
  } else {
    return false;
  }
  return true;
}

}  // namespace

Result<int> ApplyCaptions(const LanguageForms& forms, const std::optional<std::string>& language,
                          const std::filesystem::path& programFolder) {
  return ApplyCaptions(forms, language, programFolder, nullptr);
}

Result<int> ApplyCaptions(const LanguageForms& forms, const std::optional<std::string>& language,
                          const std::filesystem::path& programFolder,
                          std::optional<std::string>* textRead) {
  int applied = 0;
  try {
    // With no language every lookup of an empty path gives its row's default.
    const std::filesystem::path file =
        language ? LanguageFilePath(programFolder, *language) : std::filesystem::path();
    std::error_code sizeError;
    if (const auto size = std::filesystem::file_size(file, sizeError);
        !sizeError && size > kMaxLanguageFileSize) {
      return Message{"languageFileTooLarge",
                     "The language file \"%1\" is too large to be one.",
                     {file.string()}};
    }
    // Read once for all rows (and handed on for the messages): a read per row was a quarter
    // of the start-up's instructions.
    const std::optional<std::string> fileText = ReadMessageTexts(file);
    if (textRead != nullptr) *textRead = fileText;
    for (const CaptionRow& row : kCaptionTable) {
      QWidget* form = FormOf(forms, row.form);
      const std::string text =
          fileText ? LookupIniValue(*fileText, row.section, row.key, row.defaultText)
                   : std::string(row.defaultText);
      if (form == nullptr || !SetCaption(form, row.control, QString::fromStdString(text))) {
        return Message{"captionWithoutControl",
                       "%1 has no control \"%2\" for the caption \"%3\".",
                       {std::string(row.form), std::string(row.control), std::string(row.key)}};
      }
      ++applied;
    }
  } catch (const std::exception& e) {
    return Message{"captionsNotApplied", "The captions could not be set: %1", {e.what()}};
  } catch (...) {
    return Message{"captionsNotApplied", "The captions could not be set: %1", {"unknown failure"}};
  }
  return applied;
}

Message SetlangErrorMessage() { return {"setlang", kSetlangErrorMessage, {}}; }

void setlang(const LanguageForms& forms, const std::optional<std::string>& language,
             const std::filesystem::path& programFolder,
             const std::function<void(const Message&)>& showMessage,
             std::optional<std::string>* textRead) {
  if (ApplyCaptions(forms, language, programFolder, textRead).ok()) return;
  if (showMessage) showMessage(SetlangErrorMessage());
  if (forms.form1 != nullptr) {
    forms.form1->setEnabled(false);
    forms.form1->show();
  }
  if (forms.form3 != nullptr) forms.form3->show();
}

void langy(settings::Session& session, QWidget* form1, const std::filesystem::path& programFolder,
           const std::function<void(const Message&)>& showMessage) {
  const std::string storedChoice = session.language.value_or("0");
  if (form1 != nullptr) form1->setCursor(Qt::WaitCursor);
  QCoreApplication::processEvents();
  LanguageList list = DiscoverLanguages(programFolder, storedChoice);
  if (form1 != nullptr) form1->unsetCursor();
  QCoreApplication::processEvents();
  session.languageNames = std::move(list.names);
  for (const Message& notice : list.notices)
    if (showMessage) showMessage(notice);
  if (list.error && showMessage) showMessage(*list.error);
  // A stored choice that selects nothing stays stored until the user picks a language, so a
  // language file missing for one run does not lose it; only "-1" itself means none.
  const bool none = QString::fromStdString(storedChoice).trimmed() == QStringLiteral("-1");
  if (list.error ? none : list.selected >= 0 || none)
    settings::ChooseLanguage(session, list.error ? -1 : list.selected);
}

}  // namespace quarzel::localisation
