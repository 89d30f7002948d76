/*
 * Swaps the one Qt translator of the process. The old one goes first and a new one is kept only
 * once it is both loaded and installed, so a failure on the way leaves none.
 */
#include "app/QtTranslation.h"

#include <QCoreApplication>
#include <QString>
#include <QTranslator>

#include <algorithm>
#include <memory>

namespace quarzel {

namespace {

// Only letters and "_": the locale comes from a language file and names a file of the folder.
bool PlainLocale(const std::string& locale) {
  return !locale.empty() && locale.size() <= 16 &&
         std::all_of(locale.begin(), locale.end(), [](char c) {
           return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
         });
}

// Owns the translator between calls, since installTranslator takes no ownership.
std::unique_ptr<QTranslator>& Installed() {
  static std::unique_ptr<QTranslator> translator;
  return translator;
}

}  // namespace

bool UseQtTranslation(const std::filesystem::path& languageFolder, const std::string& locale) {
  std::unique_ptr<QTranslator>& installed = Installed();
  if (installed) {
    QCoreApplication::removeTranslator(installed.get());
    installed.reset();
  }
  // Checked after the removal, so an empty or refused locale such as "../de" still switches the
  // old translation off.
  if (!PlainLocale(locale)) return false;
  auto translator = std::make_unique<QTranslator>();
  const QString file = QString::fromStdString("qtbase_" + locale + ".qm");
  if (!translator->load(file, QString::fromStdWString(languageFolder.wstring()))) return false;
  if (!QCoreApplication::installTranslator(translator.get())) return false;
  installed = std::move(translator);
  return true;
}

}  // namespace quarzel
