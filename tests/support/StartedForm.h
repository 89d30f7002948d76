#pragma once

#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QLineEdit>
#include <QRadioButton>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <array>
#include <filesystem>
#include <memory>

#include "FakeServices.h"
#include "StoreFixture.h"
#include "app/Form1.h"
#include "localisation/Form3.h"
#include "widgets/Controls.h"
#include "options/Form2.h"

namespace quarzel::testing {

// The folder of the test programs, where the build copies the shipped language files too.
inline std::filesystem::path ShippedProgramFolder() {
  return QDir(QCoreApplication::applicationDirPath()).filesystemAbsolutePath();
}

// A folder with files (and folders, for names ending in "/") made by the test.
class Fixture {
 public:
  explicit Fixture(const QStringList& entries = {}) {
    for (const QString& entry : entries) Add(entry);
  }
  void Add(const QString& entry) const {
    if (entry.endsWith(QLatin1Char('/'))) {
      QDir().mkpath(Path(entry));
      return;
    }
    QDir().mkpath(QFileInfo(Path(entry)).absolutePath());
    QFile file(Path(entry));
    if (file.open(QIODevice::WriteOnly)) file.write("x");
  }
  QString Path(const QString& relative = {}) const {
    return relative.isEmpty() ? m_dir.path() : m_dir.filePath(relative);
  }
  std::filesystem::path FsPath() const { return QDir(m_dir.path()).filesystemAbsolutePath(); }

 private:
  QTemporaryDir m_dir;
};

// A tools folder with Q3map.exe and MOHlight.exe and a game folder with the three games'
// executables below `root`, set into Text7 and Text5: what a build checks for before it writes
// the script.
inline void ProvideToolsAndGame(Form1& form, const Fixture& root) {
  for (const char* file : {"tools/Q3map.exe", "tools/MOHlight.exe", "game/MOHAA.exe",
                           "game/moh_spearhead.exe", "game/moh_Breakthrough.exe"})
    root.Add(QString::fromLatin1(file));
  form.Text7->setText(root.Path(QStringLiteral("tools")));
  form.Text5->setText(root.Path(QStringLiteral("game")));
}

// Every persisted value as the controls of the three windows show it.
struct Shown {
  std::array<int, 14> switches{};   // check values 0/1/2: Check3(0..5), Check2(0..1), Check1(0..5)
  std::array<QString, 3> ownTexts;  // Form2 Text1..3
  std::array<QString, 3> dirs;      // Text7, Text5, Text4
  std::array<int, 6> flags{};       // Check1..6
  int gameType = -1;                // Option2..4 as 0..2, -1 none selected
  int expansion = -1;               // Option1(0..2), -1 none selected
  int language = -1;                // selected row of the chooser

  friend bool operator==(const Shown&, const Shown&) = default;

  QString Describe() const {
    QStringList parts;
    QString values;
    for (int v : switches) values += QString::number(v);
    parts << QStringLiteral("switches=") + values;
    parts << QStringLiteral("own=[%1|%2|%3]").arg(ownTexts[0], ownTexts[1], ownTexts[2]);
    parts << QStringLiteral("dirs=[%1|%2|%3]").arg(dirs[0], dirs[1], dirs[2]);
    values.clear();
    for (int v : flags) values += QString::number(v);
    parts << QStringLiteral("flags=") + values;
    parts << QStringLiteral("game=%1 expansion=%2 language=%3")
                 .arg(gameType)
                 .arg(expansion)
                 .arg(language);
    return parts.join(QLatin1Char(' '));
  }
};

inline std::array<QCheckBox*, 14> SwitchBoxes(options::Form2& dialog) {
  std::array<QCheckBox*, 14> boxes{};
  for (int i = 0; i < 6; ++i) boxes[i] = dialog.Check3[i];
  for (int i = 0; i < 2; ++i) boxes[6 + i] = dialog.Check2[i];
  for (int i = 0; i < 6; ++i) boxes[8 + i] = dialog.Check1[i];
  return boxes;
}

inline std::array<QCheckBox*, 6> FlagBoxes(Form1& form) {
  return {form.Check1, form.Check2, form.Check3, form.Check4, form.Check5, form.Check6};
}

inline std::array<QRadioButton*, 3> GameTypes(Form1& form) {
  return {form.Option2, form.Option3, form.Option4};
}

inline int SelectedOf(const std::array<QRadioButton*, 3>& group) {
  for (int i = 0; i < 3; ++i)
    if (group[i]->isChecked()) return i;
  return -1;
}

inline void Select(const std::array<QRadioButton*, 3>& group, int index) {
  for (int i = 0; i < 3; ++i) {
    // An auto-exclusive button does not clear itself; a group may end with none.
    group[i]->setAutoExclusive(false);
    group[i]->setChecked(i == index);
    group[i]->setAutoExclusive(true);
  }
}

inline Shown ShownBy(Form1& form) {
  Shown shown;
  const auto switches = SwitchBoxes(form.OptionsDialog());
  for (int i = 0; i < 14; ++i) shown.switches[i] = widgets::CheckNumber(*switches[i]);
  options::Form2& dialog = form.OptionsDialog();
  shown.ownTexts = {dialog.Text1->text(), dialog.Text2->text(), dialog.Text3->text()};
  shown.dirs = {form.Text7->text(), form.Text5->text(), form.Text4->text()};
  const auto flags = FlagBoxes(form);
  for (int i = 0; i < 6; ++i) shown.flags[i] = widgets::CheckNumber(*flags[i]);
  shown.gameType = SelectedOf(GameTypes(form));
  shown.expansion = SelectedOf(form.Option1);
  shown.language = form.LanguageChooser().SelectedPosition();
  return shown;
}

inline void Show(Form1& form, const Shown& values) {
  const auto switches = SwitchBoxes(form.OptionsDialog());
  for (int i = 0; i < 14; ++i) widgets::SetCheckNumber(*switches[i], values.switches[i]);
  options::Form2& dialog = form.OptionsDialog();
  dialog.Text1->setText(values.ownTexts[0]);
  dialog.Text2->setText(values.ownTexts[1]);
  dialog.Text3->setText(values.ownTexts[2]);
  form.Text7->setText(values.dirs[0]);
  form.Text5->setText(values.dirs[1]);
  form.Text4->setText(values.dirs[2]);
  const auto flags = FlagBoxes(form);
  for (int i = 0; i < 6; ++i) widgets::SetCheckNumber(*flags[i], values.flags[i]);
  Select(GameTypes(form), values.gameType);
  Select(form.Option1, values.expansion);
  form.LanguageChooser().SetSelectedPosition(values.language);
}

// One program run: its own services and a main window that has been through start-up.
struct Run {
  FakeServices services;
  std::unique_ptr<Form1> form;

  // A first start speaks the desktop's language (German unless told otherwise).
  explicit Run(const std::filesystem::path& programFolder,
               const QString& localeName = QStringLiteral("de_DE")) {
    services.programFolder = programFolder;
    services.localeName = localeName;
    form = std::make_unique<Form1>(services);
    form->Form_Initialize();
  }
  ~Run() {
    form.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
  Run(const Run&) = delete;
  Run& operator=(const Run&) = delete;

  // The close box of the window frame.
  void CloseWindow() const { form->close(); }
};

}  // namespace quarzel::testing
