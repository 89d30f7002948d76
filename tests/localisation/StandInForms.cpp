/*
 * Builds the hidden windows the localisation tests run on and applies a language to them, keeping
 * the resulting captions for comparison.
 */
#include "StandInForms.h"

#include "localisation/ApplyLanguage.h"
#include "localisation/CaptionTable.h"

namespace quarzel::localisation::test {

StandInForms::StandInForms()
    : form1(std::make_unique<QMainWindow>()), form3(std::make_unique<Form3>(session)) {
  form1->setObjectName(QStringLiteral("Form1"));
  for (std::size_t i = 0; i < kCaptionTable.size(); ++i)
    kCaptionTable[i].place(shown) = "designer " + std::to_string(i + 1);
}

StandInForms::~StandInForms() = default;

void StandInForms::setlang(const std::optional<std::string>& language,
                           const std::filesystem::path& programFolder,
                           const std::function<void(const Message&)>& showMessage) {
  std::optional<Captions> captions = localisation::setlang(
      language, programFolder, form1.get(), [this] { form3->show(); }, showMessage);
  // On failure the earlier captions stay, so a test can still find the designer marks there.
  if (!captions) return;
  shown = std::move(*captions);
  form3->ShowCaptions(shown.form3);
}

std::string CaptionAt(const Captions& captions, std::size_t row) {
  // The table's place gives write access to a caption, so a const set of captions has to be copied
  // first.
  Captions copy = captions;
  return kCaptionTable[row].place(copy);
}

}  // namespace quarzel::localisation::test
