/*
 * Runs the row of profile controls: each button handler takes the profile the list shows, asks the
 * user through the hooks in m_asks and hands the work to ProfileChoice. Failures come back as a
 * Status or Result and are told in a message box. The row keeps no copy of the profiles: after a
 * successful change the choice emits changed, which refills the list and then sets captions and
 * buttons again. The constructor installs real Qt dialogs as hooks, and SetAsks or SetTell can
 * replace them afterwards.
 */
#include "options/ProfileBar.h"

#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>

#include "common/Text.h"
#include "options/ProfileChoice.h"
#include "settings/Profiles.h"
#include "widgets/Controls.h"

namespace quarzel::options {

namespace {

const Message kLabel{"profileLabel", "&Profile:", {}};
const Message kSaveAs{"profileSaveAs", "Save &as…", {}};
const Message kRename{"profileRename", "Re&name…", {}};
const Message kDuplicate{"profileDuplicate", "D&uplicate", {}};
const Message kDelete{"profileDelete", "&Delete", {}};
const Message kReset{"profileReset", "R&eset", {}};
const Message kExport{"profileExport", "E&xport…", {}};
const Message kImport{"profileImport", "&Import…", {}};
const Message kNameTitle{"profileNameTitle", "Profile", {}};
const Message kNamePrompt{"profileNamePrompt", "Name of the profile:", {}};
const Message kExportTitle{"profileExportTitle", "Export the profile", {}};
const Message kImportTitle{"profileImportTitle", "Import profiles", {}};
const Message kFilter{"profileFilter", "Quarzel profiles (*.qprofile);;All files (*)", {}};

// Names are quoted and joined by commas, so Alpha and Beta are told as "Alpha", "Beta". An empty
// list is still a success, with a text of its own.
Message Imported(const std::vector<std::string>& names) {
  if (names.empty())
    return {"profileImportedNone", "The file holds no profile that is not here already.", {}};
  std::string list;
  for (const std::string& name : names) list += (list.empty() ? "\"" : ", \"") + name + "\"";
  return {"profileImported", "Imported: %1.", {list}};
}

}  // namespace

ProfileBar::ProfileBar(ProfileChoice& choice, QWidget* parent)
    : QWidget(parent), m_choice(choice) {
  setObjectName(QStringLiteral("ProfileBar"));
  LabelProfile = widgets::MakeLabel(this, "LabelProfile", "");
  // QLabel offers the mnemonic marked by & only for plain text with a buddy; the buddy is the
  // list, set below.
  LabelProfile->setTextFormat(Qt::PlainText);
  ComboProfile = widgets::Named(new QComboBox(this), "ComboProfile");
  // The width follows a fixed 16 characters and not the longest entry, so a long profile name does
  // not widen the dialog.
  ComboProfile->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
  ComboProfile->setMinimumContentsLength(16);
  LabelProfile->setBuddy(ComboProfile);
  ProfileSaveAs = widgets::MakeButton(this, "ProfileSaveAs", "");
  ProfileRename = widgets::MakeButton(this, "ProfileRename", "");
  ProfileDuplicate = widgets::MakeButton(this, "ProfileDuplicate", "");
  ProfileDelete = widgets::MakeButton(this, "ProfileDelete", "");
  ProfileExport = widgets::MakeButton(this, "ProfileExport", "");
  ProfileImport = widgets::MakeButton(this, "ProfileImport", "");

  // The list on the first line, the six buttons below it.
  auto* grid = new QGridLayout(this);
  grid->setContentsMargins(0, 0, 0, 0);
  grid->setHorizontalSpacing(8);
  grid->setVerticalSpacing(6);
  auto* top = new QHBoxLayout;
  top->addWidget(LabelProfile);
  top->addWidget(ComboProfile, 1);
  grid->addLayout(top, 0, 0, 1, 6);
  int column = 0;
  for (QPushButton* button : {ProfileSaveAs, ProfileRename, ProfileDuplicate, ProfileDelete,
                              ProfileExport, ProfileImport})
    grid->addWidget(button, 1, column++);

  // Bound before the connection below, because Qt calls slots in the order they were connected: on
  // changed the list is refilled first, and SayTexts then reads the new entry. The refill blocks
  // the combo's signals, so currentIndexChanged would not update the buttons after it.
  BindProfileCombo(*ComboProfile, m_choice);
  connect(&m_choice, &ProfileChoice::changed, this, [this] {
    SayTexts();
  });
  connect(ComboProfile, &QComboBox::currentIndexChanged, this, &ProfileBar::UpdateButtons);
  connect(ProfileSaveAs, &QPushButton::clicked, this, &ProfileBar::SaveAs_Click);
  connect(ProfileRename, &QPushButton::clicked, this, &ProfileBar::Rename_Click);
  connect(ProfileDuplicate, &QPushButton::clicked, this, &ProfileBar::Duplicate_Click);
  connect(ProfileDelete, &QPushButton::clicked, this, &ProfileBar::Delete_Click);
  connect(ProfileExport, &QPushButton::clicked, this, &ProfileBar::Export_Click);
  connect(ProfileImport, &QPushButton::clicked, this, &ProfileBar::Import_Click);

  // None means cancelled. A confirmed empty text is returned as it is and left to the name check
  // of the choice.
  m_asks.name = [](QWidget* owner, const QString& title, const QString& prompt,
                   const QString& text) -> std::optional<QString> {
    bool ok = false;
    const QString name =
        QInputDialog::getText(owner, title, prompt, QLineEdit::Normal, text, &ok);
    if (!ok) return std::nullopt;
    return name;
  };
  // The filter text is fetched at each call, so it follows a language chosen after construction.
  m_asks.saveFile = [this](QWidget* owner, const QString& title, const QString& start) {
    return QFileDialog::getSaveFileName(owner, title, start, m_choice.Say(kFilter));
  };
  m_asks.openFile = [this](QWidget* owner, const QString& title) {
    return QFileDialog::getOpenFileName(owner, title, QDir::homePath(), m_choice.Say(kFilter));
  };
  m_asks.tell = [](QWidget* owner, const QString& text, bool problem) {
    QMessageBox box(problem ? QMessageBox::Warning : QMessageBox::Information,
                    QStringLiteral("Quarzel"), text, QMessageBox::Ok, owner);
    // Messages can carry profile names and paths; as plain text, characters such as < in them are
    // shown and not read as markup.
    box.setTextFormat(Qt::PlainText);
    box.exec();
  };
  SayTexts();
}

// The caption of ProfileDelete is left to UpdateButtons, since it depends on the profile shown as
// well as on the language.
void ProfileBar::SayTexts() {
  LabelProfile->setText(m_choice.Say(kLabel));
  ProfileSaveAs->setText(m_choice.Say(kSaveAs));
  ProfileRename->setText(m_choice.Say(kRename));
  ProfileDuplicate->setText(m_choice.Say(kDuplicate));
  ProfileExport->setText(m_choice.Say(kExport));
  ProfileImport->setText(m_choice.Say(kImport));
  UpdateButtons();
}

std::string ProfileBar::Shown() const {
  return ComboProfile->currentData().toString().toStdString();
}

// With "(custom)" shown, only Save as and Import stay usable, as they need no profile from the
// list. A shipped profile cannot be renamed, and its Delete button reads Reset.
void ProfileBar::UpdateButtons() {
  const std::string shown = Shown();
  const bool shipped = settings::IsShipped(shown);
  ProfileDelete->setText(m_choice.Say(shipped ? kReset : kDelete));
  ProfileRename->setEnabled(!shown.empty() && !shipped);
  ProfileDuplicate->setEnabled(!shown.empty());
  ProfileDelete->setEnabled(!shown.empty());
  ProfileExport->setEnabled(!shown.empty());
}

void ProfileBar::Tell(const Message& message, bool problem) {
  m_asks.tell(window(), m_choice.Say(message), problem);
}

// Passes the outcome on, so the loops below can end on success and ask again after the problem was
// told.
bool ProfileBar::Told(const Status& status) {
  if (!status.ok()) Tell(status.error(), true);
  return status.ok();
}

void ProfileBar::SaveAs_Click() {
  // Asked again until the name can be taken or the user gives up.
  QString name;
  for (;;) {
    const std::optional<QString> typed =
        m_asks.name(window(), m_choice.Say(kNameTitle), m_choice.Say(kNamePrompt), name);
    if (!typed) return;
    // Kept so that the next round starts with what was typed, not with an empty box.
    name = *typed;
    if (Told(m_choice.SaveAs(name))) return;
  }
}

void ProfileBar::Rename_Click() {
  const std::string shown = Shown();
  if (shown.empty()) return;
  QString name = QString::fromStdString(shown);
  for (;;) {
    const std::optional<QString> typed =
        m_asks.name(window(), m_choice.Say(kNameTitle), m_choice.Say(kNamePrompt), name);
    // An unchanged name counts as cancelling, also with blanks around it, so nothing is written to
    // the storage.
    if (!typed || typed->trimmed() == QString::fromStdString(shown)) return;
    name = *typed;
    if (Told(m_choice.Rename(shown, name))) return;
  }
}

void ProfileBar::Duplicate_Click() {
  // Shown() returns a string of its own that lives until the statement ends, so the name stays
  // valid while the list is refilled during the call.
  if (!Shown().empty()) Told(m_choice.Duplicate(Shown()));
}

void ProfileBar::Delete_Click() {
  if (!Shown().empty()) Told(m_choice.DeleteOrReset(Shown()));
}

void ProfileBar::Export_Click() {
  const std::string shown = Shown();
  if (shown.empty()) return;
  // The name as a file name: what a file system cannot take becomes "_".
  QString fileName = m_choice.DisplayName(shown);
  // For example, a profile named "Test: a/b" is offered as "Test_ a_b.qprofile". Only the
  // suggested file name changes, not the name inside the file.
  for (QChar& c : fileName)
    if (QStringLiteral("/\\:*?\"<>|").contains(c) || c.unicode() < 0x20) c = QLatin1Char('_');
  const QString start = QDir::home().filePath(fileName + QStringLiteral(".qprofile"));
  const QString file = m_asks.saveFile(window(), m_choice.Say(kExportTitle), start);
  if (file.isEmpty()) return;
  // Goes through QDir to get a std::filesystem::path straight from the QString, without a detour
  // over a narrow string.
  Told(m_choice.Export(shown, QDir(file).filesystemAbsolutePath()));
}

void ProfileBar::Import_Click() {
  const QString file = m_asks.openFile(window(), m_choice.Say(kImportTitle));
  if (file.isEmpty()) return;
  const Result<std::vector<std::string>> added =
      m_choice.Import(QDir(file).filesystemAbsolutePath());
  // Success is told too, unlike in the other handlers: when the file brings nothing new, the list
  // alone would not show that the import ran.
  Tell(added.ok() ? Imported(added.value()) : added.error(), !added.ok());
}

}  // namespace quarzel::options
