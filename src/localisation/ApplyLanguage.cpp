#include "localisation/ApplyLanguage.h"

#include <QCoreApplication>
#include <QWidget>

#include "localisation/CaptionTable.h"
#include "localisation/LanguageDiscovery.h"

namespace quarzel::localisation {

Message SetlangErrorMessage() { return {"setlang", kSetlangErrorMessage, {}}; }

std::optional<Captions> setlang(const std::optional<std::string>& language,
                                const std::filesystem::path& programFolder, QWidget* form1,
                                const std::function<void()>& showChooser,
                                const std::function<void(const Message&)>& showMessage,
                                std::optional<std::string>* textRead) {
  Result<Captions> captions = ReadCaptions(language, programFolder, textRead);
  if (captions.ok()) return std::move(captions).value();
  if (showMessage) showMessage(SetlangErrorMessage());
  if (form1 != nullptr) {
    form1->setEnabled(false);
    form1->show();
  }
  if (showChooser) showChooser();
  return std::nullopt;
}

void langy(settings::Session& session, QWidget* form1, const std::filesystem::path& programFolder,
           const std::function<void(const Message&)>& showMessage) {
  const std::string storedChoice = session.language.value_or("0");
  // The hourglass only on a window on screen: on one not shown yet it would load the cursor
  // theme for nothing.
  const bool hourglass = form1 != nullptr && form1->isVisible();
  if (hourglass) form1->setCursor(Qt::WaitCursor);
  QCoreApplication::processEvents();
  LanguageList list = DiscoverLanguages(programFolder, storedChoice);
  if (hourglass) form1->unsetCursor();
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
