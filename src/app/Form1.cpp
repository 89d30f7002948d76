#include "app/Form1.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>
#include <QTimer>

#include "app/ProgramIcon.h"
#include "app/Services.h"
#include "app/WrappingButtons.h"
#include "localisation/ApplyLanguage.h"
#include "localisation/Form3.h"
#include "options/CheckValue.h"
#include "options/DesignerLayout.h"
#include "options/Form2.h"
#include "paths/MaxDirLen.h"
#include "paths/RefreshMapList.h"
#include "script/Build.h"
#include "script/Preflight.h"
#include "script/ScriptLines.h"
#include "script/WindowsNames.h"
#include "settings/Registry.h"
#include "settings/SettingsBinding.h"

namespace quarzel {

namespace {

// Rectangles are in pixels (the designer's twips divided by 15), relative to the parent.
template <typename W>
W* Named(W* widget, const char* name, int x, int y, int w, int h) {
  widget->setObjectName(QString::fromLatin1(name));
  widget->setGeometry(x, y, w, h);
  return widget;
}

QGroupBox* MakeFrame(QWidget* parent, const char* name, const char* caption, int x, int y, int w,
                     int h) {
  auto* frame = Named(new QGroupBox(QString::fromUtf8(caption), parent), name, x, y, w, h);
  options::UseDesignerFrame(*frame);
  return frame;
}

QLabel* MakeLabel(QWidget* parent, const char* name, const char* caption, int x, int y, int w,
                  int h) {
  return Named(new QLabel(QString::fromUtf8(caption), parent), name, x, y, w, h);
}

QPushButton* MakeButton(QWidget* parent, const char* name, const char* caption, int x, int y, int w,
                        int h) {
  return Named(new QPushButton(QString::fromUtf8(caption), parent), name, x, y, w, h);
}

QCheckBox* MakeCheck(QWidget* parent, const char* name, const char* caption, int x, int y, int w,
                     int h) {
  return Named(new QCheckBox(QString::fromUtf8(caption), parent), name, x, y, w, h);
}

QRadioButton* MakeOption(QWidget* parent, const char* name, const char* caption, int x, int y,
                         int w, int h) {
  return Named(new QRadioButton(QString::fromUtf8(caption), parent), name, x, y, w, h);
}

// A display field: filled by the program only, so it takes no focus, typing or selection.
QLineEdit* MakeDisplayField(QWidget* parent, const char* name, int x, int y, int w) {
  auto* field = Named(new QLineEdit(parent), name, x, y, w, 25);
  field->setEnabled(false);
  field->setFocusPolicy(Qt::NoFocus);
  return field;
}

std::string Utf8(const QString& text) { return text.toStdString(); }

// What Command6 puts after Text4. The lister takes "\" on every platform, but on POSIX a
// directory reads naturally with "/".
#ifdef _WIN32
constexpr char kDirectorySeparator[] = "\\";
#else
constexpr char kDirectorySeparator[] = "/";
#endif

// Where a folder choice opens when its field is empty. On POSIX no such folder exists, so the
// chooser opens at its default, the home folder.
constexpr char kEmptyFieldStartFolder[] = "c:\\";

constexpr char kToolsPrompt[] = "Bitte 'MOHAA-Tools' Verzeichnis wählen";
constexpr char kGamePrompt[] =
    "Bitte MOHAA-Hauptverzeichnis wählen e.g. c:\\programme\\ea games\\MOHAA";
constexpr char kMapSourcePrompt[] =
    "Bitte Kartenverzeichnis wählen, in dem die *.map Dateien liegen";

// The tool caption of a stage frame: the tools directory shortened for the line, then the tool.
QString ToolCaption(const QString& toolsDir, const char* tool) {
  return QString::fromStdString(paths::MaxDirLen(Utf8(toolsDir), 30)) + QLatin1Char('\\') +
         QLatin1String(tool);
}

}  // namespace

Form1::Form1(Services& services)
    : QMainWindow(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                               Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                               Qt::WindowCloseButtonHint),
      m_services(services),
      m_form2(std::make_unique<options::Form2>()),
      m_form3(std::make_unique<localisation::Form3>()) {
  setObjectName(QStringLiteral("Form1"));
  setWindowTitle(QStringLiteral("Quarzel"));
  setWindowIcon(ProgramIcon());
  options::UseDesignerLook(*this);

  ClientArea = new QWidget(this);
  ClientArea->setObjectName(QStringLiteral("ClientArea"));
  ClientArea->setFixedSize(options::Twips(8640), options::Twips(7335));
  setCentralWidget(ClientArea);

  CreateMenus();
  CreateCompileFrame();
  CreateDirectoryFrame();
  CreateFlagFrame();
  CreateMapFrame();
  SetTabOrder();
  CreateStatusLine();

  // Fixed size: the client area plus the menu bar, whatever height the style gives it.
  layout()->setSizeConstraint(QLayout::SetFixedSize);
  layout()->activate();

  connect(Command1, &QPushButton::clicked, this, &Form1::Command1_Click);
  connect(Command2, &QPushButton::clicked, this, &Form1::Command2_Click);
  connect(Command3, &QPushButton::clicked, this, &Form1::Command3_Click);
  connect(Command8, &QPushButton::clicked, this, &Form1::Command8_Click);
  connect(Command4, &QPushButton::clicked, this, &Form1::Command4_Click);
  connect(Command5, &QPushButton::clicked, this, &Form1::Command5_Click);
  connect(Command6, &QPushButton::clicked, this, &Form1::Command6_Click);
  connect(Command7, &QPushButton::clicked, this, &Form1::Command7_Click);
  connect(closee, &QAction::triggered, this, &Form1::closee_Click);
  connect(chlang, &QAction::triggered, this, &Form1::chlang_Click);
  connect(about, &QAction::triggered, this, &Form1::about_Click);

  connect(m_form2.get(), &options::Form2::composeIntoMainWindow, this, &Form1::SetOptionStrings);
  connect(m_form2.get(), &options::Form2::enableMainWindow, this, [this] { setEnabled(true); });
  m_form3->setHooks({[this] { setlang(); }, [this] { setEnabled(true); }});
}

Form1::~Form1() { delete m_about; }

void Form1::CreateMenus() {
  file = menuBar()->addMenu(QStringLiteral("File"));
  file->setObjectName(QStringLiteral("file"));
  closee = file->addAction(QStringLiteral("Close"));
  closee->setObjectName(QStringLiteral("closee"));

  langee = menuBar()->addMenu(QStringLiteral("language"));
  langee->setObjectName(QStringLiteral("langee"));
  chlang = langee->addAction(QStringLiteral("change language"));
  chlang->setObjectName(QStringLiteral("chlang"));

  h = menuBar()->addMenu(QStringLiteral("?"));
  h->setObjectName(QStringLiteral("h"));
  about = h->addAction(QStringLiteral("About ..."));
  about->setObjectName(QStringLiteral("about"));
}

void Form1::CreateCompileFrame() {
  Frame1 = MakeFrame(ClientArea, "Frame1", "Compilierungs Einstellungen", 8, 8, 281, 233);

  struct Stage {
    QGroupBox*& frame;
    QLabel*& label;
    QLineEdit*& text;
    QPushButton*& button;
    const char* names[4];
    const char* caption;
    int top;
  };
  const Stage stages[] = {
      {Frame2, Label2, Text1, Command1, {"Frame2", "Label2", "Text1", "Command1"}, "BSP", 16},
      {Frame3, Label3, Text2, Command2, {"Frame3", "Label3", "Text2", "Command2"}, "VIS", 88},
      {Frame4, Label4, Text3, Command3, {"Frame4", "Label4", "Text3", "Command3"}, "LIGHT", 160},
  };
  for (const Stage& s : stages) {
    s.frame = MakeFrame(Frame1, s.names[0], s.caption, 8, s.top, 265, 65);
    s.label = MakeLabel(s.frame, s.names[1], "..", 8, 15, 249, 16);
    s.text = MakeDisplayField(s.frame, s.names[2], 8, 33, 153);
    s.button = MakeButton(s.frame, s.names[3], "Ändern", 176, 33, 81, 25);
  }
}

void Form1::CreateDirectoryFrame() {
  Frame5 = MakeFrame(ClientArea, "Frame5", "Verzeichnisse:", 296, 8, 273, 233);
  // Four evenly spaced rows: a caption line, below it the field (left) and its button (right).
  Label6 = MakeLabel(Frame5, "Label6", "MOHAA-Tools", 8, 16, 257, 16);
  Text7 = MakeDisplayField(Frame5, "Text7", 8, 34, 161);
  Command7 = MakeButton(Frame5, "Command7", "Ändern", 176, 34, 81, 25);

  Label12 = MakeLabel(Frame5, "Label12", "MOHAA Hauptverzeichnis:", 8, 69, 257, 16);
  Text5 = MakeDisplayField(Frame5, "Text5", 8, 87, 161);
  Command5 = MakeButton(Frame5, "Command5", "Ändern", 176, 87, 81, 25);

  Label13 = MakeLabel(Frame5, "Label13", "Erweiterung: AA/SH/BT", 8, 122, 257, 16);
  Option1[0] = MakeOption(Frame5, "Option1(0)", "Allied Assault", 8, 142, 90, 21);
  Option1[1] = MakeOption(Frame5, "Option1(1)", "Spearhead", 100, 142, 78, 21);
  Option1[2] = MakeOption(Frame5, "Option1(2)", "Breakthrough", 180, 142, 90, 21);
  Option1[0]->setChecked(true);

  Label14 = MakeLabel(Frame5, "Label14", "Kartenquellverzeichnis:", 8, 175, 257, 16);
  Text4 = MakeDisplayField(Frame5, "Text4", 8, 193, 161);
  Command4 = MakeButton(Frame5, "Command4", "Ändern", 176, 193, 81, 25);
}

void Form1::CreateFlagFrame() {
  Frame7 = MakeFrame(ClientArea, "Frame7", "erweiterte Einstellungen", 8, 248, 281, 233);
  Check1 = MakeCheck(Frame7, "Check1", "Pause nach BSP", 8, 14, 265, 17);
  Check2 = MakeCheck(Frame7, "Check2", "Pause nach VIS", 8, 31, 265, 17);
  Check3 = MakeCheck(Frame7, "Check3", "Pause nach LIGHT", 8, 48, 265, 17);
  Check4 = MakeCheck(Frame7, "Check4", "Pause nach der Compilierung", 8, 65, 265, 17);

  Line1 = Named(new QFrame(Frame7), "Line1", 0, 83, 280, 2);
  Line1->setFrameShape(QFrame::HLine);
  Line1->setFrameShadow(QFrame::Sunken);

  // The blanks push the part in parentheses onto the box's second line.
  Check5 = Named(new WrappingCheckBox(QStringLiteral("Kopiere BSP ins Kartenverzeichnis"
                                                     "               (sortiert nach Gametyp)"),
                                      Frame7),
                 "Check5", 8, 88, 265, 25);
  Check6 = MakeCheck(Frame7, "Check6", "Starte MOH nach der Compilierung", 8, 116, 265, 17);

  Frame8 = MakeFrame(Frame7, "Frame8", "Spieltyp", 8, 141, 209, 81);
  Option2 = MakeOption(Frame8, "Option2", "Single Player", 8, 16, 193, 19);
  Option3 = MakeOption(Frame8, "Option3", "Free 4 All/Team DM/Round Based", 8, 36, 193, 19);
  Option4 = MakeOption(Frame8, "Option4", "Objective", 8, 56, 193, 19);
  Option3->setChecked(true);
}

void Form1::CreateMapFrame() {
  Frame6 = MakeFrame(ClientArea, "Frame6", "Karten", 296, 248, 273, 233);
  Label1 = MakeLabel(Frame6, "Label1", "", 8, 16, 257, 16);
  List1 = Named(new QListWidget(Frame6), "List1", 8, 34, 257, 134);
  List1->setSortingEnabled(false);
  List1->setSelectionMode(QAbstractItemView::SingleSelection);

  Command6 = Named(new WrappingPushButton(QStringLiteral("Kartenliste aktualisieren"), Frame6),
                   "Command6", 8, 184, 97, 41);
  Command8 = Named(new WrappingPushButton(QStringLiteral("Karte erstellen"), Frame6), "Command8",
                   136, 184, 129, 41);
  Command8->setFont(options::DesignerFont(12, true));
  // A style sheet, because several platform styles ignore a palette's button colour.
  Command8->setStyleSheet(QStringLiteral(
      "QPushButton { font-size: 12pt; font-weight: bold;"
      " background-color: rgb(192, 0, 0); color: white;"
      " border: 1px solid rgb(96, 0, 0); border-radius: 2px; }"
      "QPushButton:hover { border-color: black; }"
      "QPushButton:focus { border: 2px solid black; }"
      "QPushButton:pressed { background-color: rgb(150, 0, 0); }"
      "QPushButton:disabled { background-color: rgb(160, 96, 96); color: rgb(230, 230, 230); }"));
}

void Form1::SetTabOrder() {
  QWidget* const order[] = {Command1, Command2, Command3, Option1[0], Option1[1], Option1[2],
                            Command4, Command5, Command7, List1,      Command6,   Check1,
                            Check2,   Check3,   Check6,   Check5,     Option2,    Option3,
                            Option4,  Check4,   Command8};
  for (std::size_t i = 1; i < std::size(order); ++i) {
    setTabOrder(order[i - 1], order[i]);
  }
}

script::BuildInputs Form1::CurrentBuildInputs() const {
  script::BuildInputs inputs;
  inputs.toolsDir = Utf8(Text7->text());
  inputs.gameDir = Utf8(Text5->text());
  inputs.mapSourceDir = Utf8(Text4->text());
  const QList<QListWidgetItem*> selected = List1->selectedItems();
  inputs.mapItem = selected.isEmpty() ? std::string() : Utf8(selected.front()->text());
  inputs.bspOptions = Utf8(Text1->text());
  inputs.visOptions = Utf8(Text2->text());
  inputs.lightOptions = Utf8(Text3->text());

  if (Option2->isChecked()) {
    inputs.gameType = script::GameType::SinglePlayer;
  } else if (Option3->isChecked()) {
    inputs.gameType = script::GameType::FreeForAll;
  } else if (Option4->isChecked()) {
    inputs.gameType = script::GameType::Objective;
  }
  if (Option1[0]->isChecked()) {
    inputs.expansion = script::Expansion::AlliedAssault;
  } else if (Option1[1]->isChecked()) {
    inputs.expansion = script::Expansion::Spearhead;
  } else if (Option1[2]->isChecked()) {
    inputs.expansion = script::Expansion::Breakthrough;
  }

  inputs.pauseAfterBsp = options::CheckValue(*Check1);
  inputs.pauseAfterVis = options::CheckValue(*Check2);
  inputs.pauseAfterLight = options::CheckValue(*Check3);
  inputs.pauseAfterCompile = options::CheckValue(*Check4);
  inputs.copyBsp = options::CheckValue(*Check5);
  inputs.launchGame = options::CheckValue(*Check6);
  return inputs;
}

void Form1::SetOptionStrings(const options::OptionStrings& strings) {
  Text1->setText(QString::fromStdString(strings.bsp));
  Text2->setText(QString::fromStdString(strings.vis));
  Text3->setText(QString::fromStdString(strings.light));
}

void Form1::ShowOptionsDialog() {
  m_form2->show();
  m_form2->raise();
  m_form2->activateWindow();
}

void Form1::Command1_Click() {
  ShowOptionsDialog();
  setEnabled(false);
}

void Form1::Command2_Click() { ShowOptionsDialog(); }

void Form1::Command3_Click() {
  setEnabled(false);
  ShowOptionsDialog();
}

void Form1::Command8_Click() {
  const script::BuildInputs inputs = CurrentBuildInputs();
  if (const std::string problem = script::CheckBuildInputs(inputs); !problem.empty()) {
    ShowMessage(QString::fromStdString(problem));
    return;
  }
  for (const Status& names :
       {script::CheckWindowsNames(inputs), script::CheckOwnCommandLines(inputs)})
    if (!names.ok()) {
      ShowMessage(names.error());
      return;
    }
  if (const Status ready = script::CheckBeforeScript(inputs); !ready.ok()) {
    ShowMessage(ready.error());
    return;
  }
  if (!MayStartAnotherBuild()) return;
  // Noted before the script exists, so whatever it writes is newer.
  script::BuildRecord record =
      script::RecordBuildStart(inputs, std::filesystem::file_time_type::clock::now());
  const script::ScriptResult script = script::WriteBuildScript(inputs);
  if (!script.ok()) {
    ShowMessage(script.message ? Say(*script.message) : QString::fromStdString(script.error));
    return;
  }
  // Only for a script that was written: a refused build makes no folder either.
  if (const Status folder = script::PrepareMapsFolder(inputs); !folder.ok()) {
    ShowMessage(folder.error());
    return;
  }
  Result<std::unique_ptr<script::ScriptProcess>> started = m_services.StartScript(script.script);
  if (!started.ok()) {
    ShowMessage(started.error());
    return;
  }
  WatchBuild(std::move(started).value(), std::move(record));
}

void Form1::CreateStatusLine() {
  StatusLine = new QLabel;
  StatusLine->setObjectName(QStringLiteral("StatusLine"));
  StatusLine->setContentsMargins(options::Twips(90), 0, 0, 0);  // in line with the frames
  statusBar()->setObjectName(QStringLiteral("StatusBar"));
  statusBar()->setSizeGripEnabled(false);  // the window keeps its size
  statusBar()->addWidget(StatusLine, 1);
  m_buildTimer = new QTimer(this);
  m_buildTimer->setInterval(250);
  connect(m_buildTimer, &QTimer::timeout, this, &Form1::BuildTick);
}

void Form1::ShowStatus(const Message& message) {
  m_statusText = Say(message);
  // One line: a text longer than the window is cut with "…" and shown whole as the tip.
  const int room = ClientArea->width() - options::Twips(90) - 16;
  StatusLine->setText(StatusLine->fontMetrics().elidedText(m_statusText, Qt::ElideRight, room));
  StatusLine->setToolTip(m_statusText);
}

bool Form1::MayStartAnotherBuild() {
  if (!m_build) return true;
  const auto elapsed = std::chrono::duration_cast<std::chrono::seconds>(
      std::chrono::steady_clock::now() - m_buildClock);
  return m_services.Ask(
      this, Say({"askBuildRunning",
                 "%1 is still being built (%2 so far). Start another build anyway? The new "
                 "build.bat replaces the one the running build is reading.",
                 {m_buildRecord->mapItem, script::Duration(elapsed)}}));
}

void Form1::WatchBuild(std::unique_ptr<script::ScriptProcess> process, script::BuildRecord record) {
  if (m_build) m_earlierBuilds.push_back(std::move(m_build));
  m_build = std::move(process);
  m_buildRecord = std::move(record);
  m_buildClock = std::chrono::steady_clock::now();
  ShowStatus(script::BuildingMessage(*m_buildRecord, std::chrono::seconds(0)));
  m_buildTimer->start();
}

void Form1::BuildTick() {
  std::erase_if(m_earlierBuilds, [](const auto& earlier) { return earlier->Poll().has_value(); });
  if (m_build) {
    if (const std::optional<script::ScriptEnd> end = m_build->Poll()) {
      const script::BuildOutcome outcome = script::JudgeBuild(*m_buildRecord, *end);
      m_build.reset();
      m_buildRecord.reset();
      ShowStatus(outcome.message);
      if (!isActiveWindow()) QApplication::alert(this);
    } else {
      ShowStatus(script::BuildingMessage(*m_buildRecord,
                                         std::chrono::duration_cast<std::chrono::seconds>(
                                             std::chrono::steady_clock::now() - m_buildClock)));
    }
  }
  if (!m_build && m_earlierBuilds.empty()) m_buildTimer->stop();
}

void Form1::Form_Initialize() {
  // A settings file that cannot be read would otherwise give the defaults without a word, and
  // the next save would write over what the user had.
  if (const Status store = settings::CheckSettingsStore(); !store.ok()) ShowMessage(store.error());
  // The switches, own texts, directories, flags, game type and expansion, in table order.
  settings::LoadSettings({this, m_form2.get(), m_form3.get()});
  // Set here only: a later tools directory choice leaves them showing this run's start.
  Label2->setText(ToolCaption(Text7->text(), "q3map.exe"));
  Label3->setText(ToolCaption(Text7->text(), "q3map.exe"));
  Label4->setText(ToolCaption(Text7->text(), "MOHlight.exe"));
  // The same rule as the dialog's OK, so a start shows what OK would compose.
  SetOptionStrings(options::ComposeOptionStrings(m_form2->Switches(), m_form2->OwnCommandTexts()));
  langy();
  setlang();
  Command6_Click();
}

void Form1::closeEvent(QCloseEvent* event) {
  event->accept();
  Form_Unload();
}

void Form1::Form_Unload() {
  // Every value is still tried; the user learns that this session's changes did not last.
  if (const Status saved = settings::SaveSettings({this, m_form2.get(), m_form3.get()});
      !saved.ok())
    ShowMessage(saved.error());
  m_services.EndProgram();
}

void Form1::ShowMessage(const QString& text) { m_services.ShowMessage(this, text); }

void Form1::ShowMessage(const Message& message) { ShowMessage(Say(message)); }

QString Form1::Say(const Message& message) const { return QString::fromStdString(message.Text()); }

void Form1::langy() {
  localisation::langy(
      *m_form3, this, m_services.ProgramFolder(),
      QString::fromStdString(settings::ReadLanguageChoice()),
      [this](const QString& text) { ShowMessage(text); },
      [this](const Message& message) { ShowMessage(message); });
}

void Form1::setlang() {
  localisation::setlang({this, m_form2.get(), m_form3.get()}, m_form3->SelectedLanguage(),
                        m_services.ProgramFolder(),
                        [this](const QString& text) { ShowMessage(text); });
}

void Form1::chlang_Click() {
  setEnabled(false);
  m_form3->show();
  m_form3->raise();
  m_form3->activateWindow();
}

void Form1::Command6_Click() {
  paths::RefreshMapList(*List1, *this, Text4->text() + QLatin1String(kDirectorySeparator));
}

QString Form1::ChooseFolder(const char* prompt, QLineEdit& field) {
  const QString start =
      field.text().isEmpty() ? QString::fromLatin1(kEmptyFieldStartFolder) : field.text();
  const QString chosen = m_services.BrowseForFolder(QString::fromUtf8(prompt), start, this);
  if (!chosen.isEmpty()) field.setText(chosen);
  return chosen;
}

void Form1::Command7_Click() { ChooseFolder(kToolsPrompt, *Text7); }

void Form1::Command5_Click() { ChooseFolder(kGamePrompt, *Text5); }

void Form1::Command4_Click() {
  const QString chosen = ChooseFolder(kMapSourcePrompt, *Text4);
  if (chosen.isEmpty()) return;
  paths::RefreshMapList(*List1, *this, chosen, [this, &chosen] { Label1->setText(chosen); });
}

void Form1::closee_Click() { m_services.EndProgram(); }

void Form1::about_Click() {
  setEnabled(false);
  auto* box = new frmAbout;
  connect(box, &QDialog::finished, this, [this] { setEnabled(true); });
  m_about = box;
  box->show();
}

}  // namespace quarzel
