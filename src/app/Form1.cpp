#include "app/Form1.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QShortcut>
#include <QSplitter>
#include <QStringList>
#include <QStyle>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>

#include <QScreen>
#include <QStatusBar>
#include <algorithm>
#include <initializer_list>
#include <span>

#include "app/BuildInputsOf.h"
#include "app/BuildMenu.h"
#include "app/BuildPane.h"
#include "app/BuildQueue.h"
#include "app/MapFollow.h"
#include "app/BuildRun.h"
#include "app/BuildWatchers.h"
#include "app/PaneRoom.h"
#include "app/ProgramIcon.h"
#include "app/QtTranslation.h"
#include "app/Services.h"
#include "app/WindowMemory.h"
#include "common/Mnemonics.h"
#include "common/PathSeparator.h"
#include "common/Text.h"
#include "history/HistoryWindow.h"
#include "localisation/ApplyLanguage.h"
#include "localisation/Form3.h"
#include "localisation/LanguageDiscovery.h"
#include "localisation/LanguageFile.h"
#include "localisation/MessageText.h"
#include "options/Form2.h"
#include "options/ProfileBar.h"
#include "options/ProfileChoice.h"
#include "paths/MapFile.h"
#include "paths/MaxDirLen.h"
#include "paths/RefreshMapList.h"
#include "script/Build.h"
#include "script/MapsFolder.h"
#include "settings/Registry.h"
#include "settings/SessionSaver.h"
#include "settings/SessionStore.h"
#include "widgets/Controls.h"
#include "widgets/DesignerLayout.h"
#include "widgets/HoverText.h"
#include "widgets/MnemonicMarks.h"
#include "widgets/WrappingButtons.h"

namespace quarzel {

namespace {

using widgets::MakeButton;
using widgets::MakeCheck;
using widgets::MakeDisplayField;
using widgets::MakeFrame;
using widgets::MakeLabel;
using widgets::MakeOption;
using widgets::Named;
using widgets::Twips;

std::string Utf8(const QString& text) { return text.toStdString(); }

// Where a folder choice opens when its field is empty. On POSIX no such folder exists, so the
// chooser opens at its default, the home folder.
constexpr char kEmptyFieldStartFolder[] = "c:\\";

// The prompts of the three folder choices; German in the designer, English when the language
// file lacks them.
const Message kToolsPrompt{
    "toolsprompt", "Please choose the '%{MOHAATOOL:MOHAA-Tools}' directory", {}};
// The example is where the game lies on this platform: in a Wine prefix on Linux.
const Message kGamePrompt{"gameprompt",
                          "Please choose the MOHAA main directory, e.g. %1",
                          {QUARZEL_TOOLS_UNDER_WINE
                               ? "~/.wine/drive_c/Program Files/EA Games/MOHAA"
                               : "C:\\Program Files\\EA Games\\MOHAA"}};
const Message kMapSourcePrompt{
    "mapprompt", "Please choose the map directory that holds the *.map files", {}};

// The designer's spacing in the window: 8 pixels around the frames, 7 between them.
constexpr int kMargin = 8;
constexpr int kSpacing = 7;

// Inside a frame, whose style keeps the border line and the caption above the contents already.
void Margins(QLayout* layout, int top) {
  layout->setContentsMargins(kMargin - 1, top, kMargin - 1, kMargin - 1);
}

// A field and its "Ändern" button side by side, the button as wide as designed.
QHBoxLayout* FieldRow(QWidget* field, QPushButton* button) {
  auto* row = new QHBoxLayout;
  row->setSpacing(kSpacing);
  row->addWidget(field, 1);
  button->setMinimumWidth(Twips(1215));
  row->addWidget(button);
  return row;
}

// A directory field: a folder may be typed or pasted into it.
widgets::DisplayField* TypingField(QWidget* parent, const char* name) {
  widgets::DisplayField* field = MakeDisplayField(parent, name);
  field->AllowTyping();
  return field;
}

// A check box or option button as high as designed (17 pixels), or as its caption and
// indicator need when that is more.
void CompactHeight(QAbstractButton& button) {
  const int indicator = button.style()->pixelMetric(QStyle::PM_IndicatorHeight, nullptr, &button);
  button.setFixedHeight(std::max({Twips(255), button.fontMetrics().height() + 2, indicator + 2}));
}

// The client area in its scroll area asks for the height its controls need at least, not the
// height they would like: the scroll bars show only where the screen is too small.
class ClientWidget final : public QWidget {
 public:
  // The window is never narrower than the captions need, so their least height serves.
  int heightForWidth(int) const override { return minimumSizeHint().height(); }
};

}  // namespace

Form1::Form1(Services& services)
    : QMainWindow(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                               Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                               Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint),
      m_services(services),
      m_run(new BuildRun(services, this)),
      m_saver(new settings::SessionSaver(m_session, this)),
      m_profiles(new options::ProfileChoice(m_session, options::SettingsStoreProfiles(), this)) {
  setObjectName(QStringLiteral("Form1"));
  setWindowTitle(QStringLiteral("Quarzel"));
  setWindowIcon(ProgramIcon());
  setAcceptDrops(true);
  widgets::UseDesignerLook(*this);

  ClientArea = Named(new ClientWidget, "ClientArea");
  // Where the screen is smaller than the window needs (150 % on 1366x768, or the output pane
  // open below), the window keeps to the screen and the frames scroll; elsewhere this shows
  // nothing of itself.
  FrameArea = Named(new QScrollArea, "FrameArea");
  FrameArea->setFrameShape(QFrame::NoFrame);
  FrameArea->setFocusPolicy(Qt::NoFocus);  // no stop of its own in the tab order
  FrameArea->setWidgetResizable(true);
  FrameArea->setWidget(ClientArea);
  // The build output goes below the frames when a build first shows it.
  OutputSplitter = Named(new QSplitter(Qt::Vertical, this), "OutputSplitter");
  OutputSplitter->setChildrenCollapsible(false);
  OutputSplitter->addWidget(FrameArea);
  OutputSplitter->setStretchFactor(0, 1);
  setCentralWidget(OutputSplitter);

  m_follow = new MapFollow(
      *m_run, [this] { Command6_Click(); }, [this] { Command8_Click(); }, this);
  CreateMenus();
  CreateBuildMenu();
  CreateQueue();
  CreateCompileFrame();
  CreateDirectoryFrame();
  CreateFlagFrame();
  CreateMapFrame();
  SetTabOrder();
  CreateStatusLine();
  MarkMnemonics();

  // Two by two, as designed; the map list's column and row take what the window grows by.
  auto* grid = new QGridLayout(ClientArea);
  grid->setContentsMargins(kMargin, kMargin, kMargin, kMargin);
  grid->setSpacing(kSpacing);
  grid->addWidget(Frame1, 0, 0);
  grid->addWidget(Frame5, 0, 1);
  grid->addWidget(Frame7, 1, 0);
  grid->addWidget(Frame6, 1, 1);
  grid->setColumnStretch(1, 1);
  grid->setRowStretch(1, 1);
  // Sized once its captions are in: by setlang at the start, else when first shown (a layout
  // of the designer's captions first cost as much again).

  connect(Command1, &QPushButton::clicked, this, &Form1::Command1_Click);
  connect(Command2, &QPushButton::clicked, this, &Form1::Command2_Click);
  connect(Command3, &QPushButton::clicked, this, &Form1::Command3_Click);
  connect(Command8, &QPushButton::clicked, this, &Form1::Command8_Click);
  connect(Command4, &QPushButton::clicked, this, &Form1::Command4_Click);
  connect(Command5, &QPushButton::clicked, this, &Form1::Command5_Click);
  connect(Command6, &QPushButton::clicked, this, &Form1::Command6_Click);
  connect(Command7, &QPushButton::clicked, this, &Form1::Command7_Click);
  connect(closee, &QAction::triggered, this, &Form1::closee_Click);
  connect(openmap, &QAction::triggered, this, &Form1::openmap_Click);
  connect(opengame, &QAction::triggered, this, &Form1::opengame_Click);
  connect(buildhistory, &QAction::triggered, this, &Form1::buildhistory_Click);
  connect(chlang, &QAction::triggered, this, &Form1::chlang_Click);
  connect(about, &QAction::triggered, this, &Form1::about_Click);
  ShowSession();
  KeepInSession();
  // The build says how it goes in the status line and the pane; what stops it in a message box.
  connect(m_run, &BuildRun::statusMessage, this, &Form1::ShowStatus);
  connect(m_run, &BuildRun::refused, this, [this](const Message& message) {
    // A refusal replaces what the status line said of the build before.
    ShowStatus(message, {});
    ShowMessage(message, MessageKind::Warning);
  });
  connect(m_run, &BuildRun::notice, this,
          [this](const Message& message) { ShowMessage(message, MessageKind::Information); });
  // While Wine is asked and the script written, the window goes on; only the button waits.
  connect(m_run, &BuildRun::preparingChanged, this,
          [this](bool preparing) { Command8->setEnabled(!preparing); });
  connect(m_run, &BuildRun::started, this, [this] {
    Pane();
    // Shown unless the user hid it; the toggle in the status bar brings it back.
    if (IsSet(m_session.outputShown)) ShowOutputPane(true, false);
  });
  connect(m_run, &BuildRun::waitingChanged, this, [this](bool waiting) {
    // A pause needs its answer: the pane shows even where the user hid it.
    if (waiting) ShowOutputPane(true, false);
    if (waiting && !isActiveWindow()) QApplication::alert(this);
  });
  connect(m_run, &BuildRun::finished, this, [this](const script::BuildOutcome& outcome) {
    // A failure is seen: the pane opens on it even where the user hid it.
    if (outcome.kind != script::BuildOutcome::Kind::Built &&
        outcome.kind != script::BuildOutcome::Kind::Stopped && m_pane)
      ShowOutputPane(true, false);
    if (!isActiveWindow()) QApplication::alert(this);
  });
  connect(ShowOutput, &QPushButton::clicked, this,
          [this](bool shown) { ShowOutputPane(shown, true); });
  // Progress, history and the word at the end watch the build beside the pane.
  new BuildWatchers(*m_run, *this, m_session, services, [this](const Message& m) { return Say(m); });
  // The pane's height is kept as the user drags the splitter.
  connect(OutputSplitter, &QSplitter::splitterMoved, this, [this] {
    if (m_pane && m_pane->isVisible()) m_session.outputHeight = m_pane->height();
  });
  // The stage captions follow the tools directory at once.
  connect(Text7, &QLineEdit::textChanged, this, &Form1::UpdateToolCaptions);
  // The short forms of the directories known before the click; the start does without them
  // (the warm-up learns them once the window is shown).
  m_learnShortNames = new QTimer(this);
  m_learnShortNames->setSingleShot(true);
  m_learnShortNames->setInterval(300);
  connect(m_learnShortNames, &QTimer::timeout, this, [this] {
    if (isVisible()) m_services.LearnShortNames(CurrentBuildInputs());
  });
  for (QLineEdit* directory : {Text7, Text5, Text4})
    connect(directory, &QLineEdit::textChanged, m_learnShortNames,
            qOverload<>(&QTimer::start));

  // The game directory whole, as every display field shows it, and below it which Wine prefix a
  // build will use (on Windows nothing is said below it).
  widgets::ShowOnHover(*Text5, [this] {
    QStringList lines;
    if (!Text5->text().isEmpty()) lines << Text5->text();
    for (const Message& line : script::DescribeRunner(CurrentBuildInputs())) lines << Say(line);
    return lines.join(QLatin1Char('\n'));
  });
}

Form1::~Form1() {
  // A field that has the focus loses it while the window goes, which would check its text.
  for (QLineEdit* field : {Text7, Text5, Text4}) field->disconnect(this);
  delete m_about;
}

options::Form2& Form1::OptionsDialog() {
  if (m_form2) return *m_form2;
  m_form2 = std::make_unique<options::Form2>(m_session);
  m_form2->ShowProfiles(*m_profiles);
  m_form2->Profiles->SetTell([this](QWidget* owner, const QString& text, bool problem) {
    m_services.ShowMessage(owner, text, SayButtons(),
                           problem ? MessageKind::Warning : MessageKind::Information);
  });
  ShowLanguageIn(*m_form2);
  connect(m_form2.get(), &options::Form2::composeIntoMainWindow, this, &Form1::SetOptionStrings);
  connect(m_form2.get(), &options::Form2::enableMainWindow, this, [this] { setEnabled(true); });
  return *m_form2;
}

localisation::Form3& Form1::LanguageChooser() {
  if (m_form3) return *m_form3;
  m_form3 = std::make_unique<localisation::Form3>(m_session);
  ShowLanguageIn(*m_form3);
  connect(m_form3.get(), &localisation::Form3::applyLanguage, this, &Form1::setlang);
  connect(m_form3.get(), &localisation::Form3::enableMainWindow, this,
          [this] { setEnabled(true); });
  return *m_form3;
}

void Form1::ShowLanguageIn(options::Form2& dialog) {
  if (m_captions) dialog.ShowCaptions(m_captions->form2);
  dialog.SayWineTexts([this](const Message& message) { return Say(message); });
  dialog.SaySwitchTips([this](const Message& message) { return Say(message); });
  if (dialog.CheckConsole != nullptr)
    dialog.CheckConsole->setText(
        Say({"form2_own_console", "Run the build in a console window of its own", {}}));
  if (dialog.CheckLiveOutput != nullptr)
    dialog.CheckLiveOutput->setText(Say(
        {"form2_live_output", "Show output as it is written (slow under Wine)", {}}));
  if (dialog.CheckLowPriority != nullptr)
    dialog.CheckLowPriority->setText(
        Say({"form2_low_priority", "Run the tools at a lower priority", {}}));
  // The dialog's frames get their Alt+letter beside the profile row's own.
  std::vector<QGroupBox*> frames = {dialog.Frame2, dialog.Frame3, dialog.Frame4};
  if (dialog.FrameWine) frames.push_back(dialog.FrameWine);
  widgets::MarkMnemonics({}, frames, {});
  dialog.FitToCaptions();  // captions of another length
}

void Form1::ShowLanguageIn(localisation::Form3& chooser) {
  if (m_captions) chooser.ShowCaptions(m_captions->form3);
  chooser.FitToCaptions();
}

QSize Form1::NeededSize() const {
  widgets::ActivateLayouts(*ClientArea);  // captions just set count, in nested frames too
  statusBar()->layout()->activate();
  QSize needs = ClientArea->minimumSizeHint();
  needs.rheight() += menuBar()->sizeHint().height() + statusBar()->sizeHint().height();
  return needs;
}

void Form1::setVisible(bool visible) {
  if (visible && !m_sized) SizeToDesign();
  QMainWindow::setVisible(visible);
}

void Form1::SizeToDesign() {
  m_sized = true;
  // The designed client area plus the menu bar, or more where the captions need it; never more
  // than the screen has.
  QSize designed = widgets::TwipsSize(8640, 7335);
  designed.rheight() += menuBar()->sizeHint().height();
  const QSize needs = NeededSize();
  // The minimum of an earlier sizing (the designer's longer German captions) would hold the
  // window at that size.
  setMinimumSize(0, 0);
  widgets::SizeWindow(*this, designed.expandedTo(needs), true);
  // Never smaller than the captions need, unless the screen is: then the frames scroll.
  setMinimumSize(widgets::OpeningSize(*this, needs));
}

void Form1::KeepFramesWhole() {
  // Only the window system knows the bars' heights for sure once the window is shown (a
  // Windows menu bar may be a pixel higher than its size hint): where the frames lack room
  // for what they need while no pane shares it, the window grows by that, as far as the
  // screen has room. Where the height still lacks, the frames scroll: wider by their scroll
  // bar, so that only the height scrolls.
  if (m_pane != nullptr && m_pane->isVisible()) return;
  QSize lack = ClientArea->minimumSizeHint() - FrameArea->maximumViewportSize();
  const QSize most = widgets::OpeningSize(*this, size() + lack.expandedTo({0, 0}));
  if (most.height() - height() < lack.height())
    lack.rwidth() += FrameArea->verticalScrollBar()->sizeHint().width();
  if (lack.width() > 0 || lack.height() > 0) {
    const QSize grown = widgets::OpeningSize(*this, size() + lack.expandedTo({0, 0}));
    setMinimumSize(minimumSize().expandedTo(grown));
    resize(grown);
  }
  widgets::KeepOnScreen(*this);
  // Never narrower than the frames and their scroll bar: no width to scroll (the scroll area
  // would still show an empty bar after the window widened), unless the screen is too narrow.
  const int frameWidths = ClientArea->minimumSizeHint().width() +
                          FrameArea->verticalScrollBar()->sizeHint().width();
  FrameArea->setHorizontalScrollBarPolicy(minimumWidth() - (width() - FrameArea->width()) >=
                                                  frameWidths
                                              ? Qt::ScrollBarAlwaysOff
                                              : Qt::ScrollBarAsNeeded);
}

void Form1::showEvent(QShowEvent* event) {
  QMainWindow::showEvent(event);
  if (!m_shownOnce) {
    m_shownOnce = true;
    QTimer::singleShot(0, this, [this] {
      KeepFramesWhole();
      ShowSelectedMap();
    });
  }
}

void Form1::CreateMenus() {
  file = Named(menuBar()->addMenu(QStringLiteral("File")), "file");
  openmap = Named(file->addAction(QStringLiteral("Open map folder")), "openmap");
  opengame = Named(file->addAction(QStringLiteral("Open game maps folder")), "opengame");
  buildhistory = Named(file->addAction(QStringLiteral("Build history")), "buildhistory");
  notifyend = Named(file->addAction(QStringLiteral("Notify when a long build ends")), "notifyend");
  notifysound = Named(file->addAction(QStringLiteral("With a sound")), "notifysound");
  notifyend->setCheckable(true);
  notifysound->setCheckable(true);
  file->addSeparator();
  closee = Named(file->addAction(QStringLiteral("Close")), "closee");

  langee = Named(menuBar()->addMenu(QStringLiteral("language")), "langee");
  chlang = Named(langee->addAction(QStringLiteral("change language")), "chlang");

  h = Named(menuBar()->addMenu(QStringLiteral("?")), "h");
  about = Named(h->addAction(QStringLiteral("About ...")), "about");
}

void Form1::CreateCompileFrame() {
  Frame1 = MakeFrame(ClientArea, "Frame1", "Compilierungs Einstellungen");
  auto* stagesLayout = new QVBoxLayout(Frame1);
  Margins(stagesLayout, kMargin);
  stagesLayout->setSpacing(kSpacing);

  // The profile in use above the stages: choosing one sets every switch of the three.
  LabelProfile = MakeLabel(Frame1, "LabelProfile", "&Profil:");
  ComboProfile = Named(new QComboBox(Frame1), "ComboProfile");
  ComboProfile->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
  ComboProfile->setMinimumContentsLength(12);
  LabelProfile->setBuddy(ComboProfile);
  auto* profileRow = new QHBoxLayout;
  profileRow->setSpacing(kSpacing);
  profileRow->addWidget(LabelProfile);
  profileRow->addWidget(ComboProfile, 1);
  stagesLayout->addLayout(profileRow);
  options::BindProfileCombo(*ComboProfile, *m_profiles);
  connect(m_profiles, &options::ProfileChoice::switchesChanged, this, [this] {
    SetOptionStrings(options::ComposeOptionStrings(m_session));
  });

  struct Stage {
    QGroupBox*& frame;
    QLabel*& label;
    QLineEdit*& text;
    QPushButton*& button;
    const char* names[4];
    const char* caption;
  };
  const Stage stages[] = {
      {Frame2, Label2, Text1, Command1, {"Frame2", "Label2", "Text1", "Command1"}, "BSP"},
      {Frame3, Label3, Text2, Command2, {"Frame3", "Label3", "Text2", "Command2"}, "VIS"},
      {Frame4, Label4, Text3, Command3, {"Frame4", "Label4", "Text3", "Command3"}, "LIGHT"},
  };
  for (const Stage& s : stages) {
    // The tool's path across the top, below it the option string and its button.
    s.frame = MakeFrame(Frame1, s.names[0], s.caption);
    s.label = MakeLabel(s.frame, s.names[1], "..");
    s.text = MakeDisplayField(s.frame, s.names[2]);
    s.button = MakeButton(s.frame, s.names[3], "Ändern");
    auto* layout = new QVBoxLayout(s.frame);
    Margins(layout, kMargin);
    layout->setSpacing(2);
    layout->addWidget(s.label);
    layout->addLayout(FieldRow(s.text, s.button));
    stagesLayout->addWidget(s.frame);
  }
  stagesLayout->addStretch(1);
}

void Form1::CreateDirectoryFrame() {
  Frame5 = MakeFrame(ClientArea, "Frame5", "Verzeichnisse:");
  Label6 = MakeLabel(Frame5, "Label6", "MOHAA-Tools");
  Text7 = TypingField(Frame5, "Text7");
  Command7 = MakeButton(Frame5, "Command7", "Ändern");
  Label12 = MakeLabel(Frame5, "Label12", "MOHAA Hauptverzeichnis:");
  Text5 = TypingField(Frame5, "Text5");
  Command5 = MakeButton(Frame5, "Command5", "Ändern");
  Label13 = MakeLabel(Frame5, "Label13", "Erweiterung: AA/SH/BT");
  Option1[0] = MakeOption(Frame5, "Option1(0)", "Allied Assault");
  Option1[1] = MakeOption(Frame5, "Option1(1)", "Spearhead");
  Option1[2] = MakeOption(Frame5, "Option1(2)", "Breakthrough");
  Option1[0]->setChecked(true);
  Label14 = MakeLabel(Frame5, "Label14", "Kartenquellverzeichnis:");
  Text4 = TypingField(Frame5, "Text4");
  Command4 = MakeButton(Frame5, "Command4", "Ändern");

  // Four evenly spaced rows: a caption line, below it the field and its button or the choice.
  auto* expansions = new QHBoxLayout;
  expansions->setSpacing(2);
  for (QRadioButton* option : Option1) expansions->addWidget(option);
  expansions->addStretch(1);
  const std::pair<QLabel*, QLayout*> rows[] = {{Label6, FieldRow(Text7, Command7)},
                                               {Label12, FieldRow(Text5, Command5)},
                                               {Label13, expansions},
                                               {Label14, FieldRow(Text4, Command4)}};
  auto* layout = new QVBoxLayout(Frame5);
  Margins(layout, kMargin);
  layout->setSpacing(2);
  for (std::size_t i = 0; i < std::size(rows); ++i) {
    if (i > 0) layout->addStretch(1);
    layout->addWidget(rows[i].first);
    layout->addLayout(rows[i].second);
  }
}

void Form1::CreateFlagFrame() {
  Frame7 = MakeFrame(ClientArea, "Frame7", "erweiterte Einstellungen");
  Check1 = MakeCheck(Frame7, "Check1", "Pause nach BSP");
  Check2 = MakeCheck(Frame7, "Check2", "Pause nach VIS");
  Check3 = MakeCheck(Frame7, "Check3", "Pause nach LIGHT");
  Check4 = MakeCheck(Frame7, "Check4", "Pause nach der Compilierung");

  Line1 = Named(new QFrame(Frame7), "Line1");
  Line1->setFrameShape(QFrame::HLine);
  Line1->setFrameShadow(QFrame::Sunken);

  // The blanks push the part in parentheses onto the box's second line.
  Check5 = Named(new widgets::WrappingCheckBox(QStringLiteral("Kopiere BSP ins Kartenverzeichnis"
                                                     "               (sortiert nach Gametyp)"),
                                      Frame7),
                 "Check5");
  // The designer's width, over which the caption takes two lines.
  Check5->setMinimumWidth(Twips(3975));
  Check6 = MakeCheck(Frame7, "Check6", "Starte MOH nach der Compilierung");

  Frame8 = MakeFrame(Frame7, "Frame8", "Spieltyp");
  Option2 = MakeOption(Frame8, "Option2", "Single Player");
  Option3 = MakeOption(Frame8, "Option3", "Free 4 All/Team DM/Round Based");
  Option4 = MakeOption(Frame8, "Option4", "Objective");
  Option3->setChecked(true);
  auto* gameTypes = new QVBoxLayout(Frame8);
  Margins(gameTypes, kMargin);
  gameTypes->setSpacing(1);
  for (QRadioButton* option : {Option2, Option3, Option4}) gameTypes->addWidget(option);

  // The designer's line height for the flags and game types, where the style would give more.
  for (QAbstractButton* button : std::initializer_list<QAbstractButton*>{
           Check1, Check2, Check3, Check4, Check6, Option2, Option3, Option4})
    CompactHeight(*button);

  auto* layout = new QVBoxLayout(Frame7);
  Margins(layout, kMargin - 2);
  layout->setSpacing(0);
  for (QCheckBox* box : {Check1, Check2, Check3, Check4}) layout->addWidget(box);
  layout->addSpacing(1);
  layout->addWidget(Line1);
  layout->addSpacing(3);
  layout->addWidget(Check5);
  layout->addSpacing(3);
  layout->addWidget(Check6);
  layout->addSpacing(kMargin);
  // The game type frame is narrower than the flags, as designed.
  auto* gameTypeRow = new QHBoxLayout;
  gameTypeRow->addWidget(Frame8, 3);
  gameTypeRow->addStretch(1);
  layout->addLayout(gameTypeRow);
  layout->addStretch(1);
}

void Form1::CreateMapFrame() {
  Frame6 = MakeFrame(ClientArea, "Frame6", "Karten");
  Label1 = MakeLabel(Frame6, "Label1", "");
  // A long folder gives way in the middle; the whole of it is the tooltip.
  Label1->setMinimumWidth(1);
  Label1->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  List1 = Named(new QListWidget(Frame6), "List1");
  List1->setSortingEnabled(false);
  // Ctrl- and Shift-click select several maps, built one after another.
  List1->setSelectionMode(QAbstractItemView::ExtendedSelection);
  List1->setMinimumHeight(Twips(2010) / 2);

  Command6 = Named(new widgets::WrappingPushButton(QStringLiteral("Kartenliste aktualisieren"), Frame6),
                   "Command6");
  Command6->setMinimumSize(Twips(1455), Twips(615));
  Command8 = Named(new widgets::WrappingPushButton(QStringLiteral("Karte erstellen"), Frame6), "Command8");
  Command8->setMinimumSize(Twips(1935), Twips(615));
  Command8->setFont(widgets::DesignerFont(12, true));
  // A style sheet, because several platform styles ignore a palette's button colour.
  Command8->setStyleSheet(QStringLiteral(
      "QPushButton { font-size: 12pt; font-weight: bold;"
      " background-color: rgb(192, 0, 0); color: white;"
      " border: 1px solid rgb(96, 0, 0); border-radius: 2px; }"
      "QPushButton:hover { border-color: black; }"
      "QPushButton:focus { border: 2px solid black; }"
      "QPushButton:pressed { background-color: rgb(150, 0, 0); }"
      "QPushButton:disabled { background-color: rgb(160, 96, 96); color: rgb(230, 230, 230); }"));

  CheckBuildOnSave = MakeCheck(Frame6, "CheckBuildOnSave", "Build when the map is saved");
  CheckQueueStop = MakeCheck(Frame6, "CheckQueueStop", "Several maps: stop at the first that fails");

  auto* buttons = new QHBoxLayout;
  buttons->setSpacing(kSpacing);
  buttons->addWidget(Command6);
  buttons->addStretch(1);
  buttons->addWidget(Command8);
  auto* layout = new QVBoxLayout(Frame6);
  Margins(layout, kMargin);
  layout->setSpacing(2);
  layout->addWidget(Label1);
  layout->addWidget(List1, 1);
  layout->addWidget(CheckBuildOnSave);
  layout->addWidget(CheckQueueStop);
  layout->addSpacing(kMargin);
  layout->addLayout(buttons);
}

void Form1::SetTabOrder() {
  // As the eye reads: each frame from the top, left column before right, row by row.
  QWidget* const order[] = {ComboProfile, Command1,   Command2,   Command3, Text7,   Command7,
                            Text5,        Command5,   Option1[0], Option1[1], Option1[2], Text4,
                            Command4,     Check1,     Check2,     Check3,   Check4,  Check5,
                            Check6,       Option2,    Option3,    Option4,  List1,   CheckBuildOnSave,
                            CheckQueueStop, Command6, Command8};
  for (std::size_t i = 1; i < std::size(order); ++i) {
    setTabOrder(order[i - 1], order[i]);
  }
}

script::BuildInputs Form1::CurrentBuildInputs() const { return BuildInputsOf(m_session); }

namespace {

// A group's selection as the session holds it: an optional enum of the buttons' order.
template <typename Choice>
std::optional<int> PositionOf(const std::optional<Choice>& choice) {
  return choice ? std::optional<int>(static_cast<int>(*choice)) : std::nullopt;
}

template <typename Choice>
std::optional<Choice> ChoiceOf(std::optional<int> position) {
  return position ? std::optional<Choice>(static_cast<Choice>(*position)) : std::nullopt;
}

}  // namespace

void Form1::ShowSession() {
  m_showing = true;
  widgets::ShowText(*Text7, m_session.toolsDir);
  widgets::ShowText(*Text5, m_session.gameDir);
  widgets::ShowText(*Text4, m_session.mapSourceDir);
  widgets::ShowText(*Text1, m_session.bspOptions);
  widgets::ShowText(*Text2, m_session.visOptions);
  widgets::ShowText(*Text3, m_session.lightOptions);
  widgets::ShowValue(*Check1, m_session.pauseAfterBsp);
  widgets::ShowValue(*Check2, m_session.pauseAfterVis);
  widgets::ShowValue(*Check3, m_session.pauseAfterLight);
  widgets::ShowValue(*Check4, m_session.pauseAfterCompile);
  widgets::ShowValue(*Check5, m_session.copyBsp);
  widgets::ShowValue(*Check6, m_session.launchGame);
  widgets::ShowSelected(GameTypeButtons(), PositionOf(m_session.gameType));
  widgets::ShowSelected(Option1, PositionOf(m_session.expansion));
  notifyend->setChecked(IsSet(m_session.notifyAtEnd));
  notifysound->setChecked(IsSet(m_session.soundAtEnd));
  widgets::ShowValue(*CheckBuildOnSave, m_session.buildOnSave);
  widgets::ShowValue(*CheckQueueStop, m_session.queueStop);
  m_follow->SetBuildOnSave(IsSet(m_session.buildOnSave));
  m_showing = false;
}

void Form1::KeepInSession() {
  const std::pair<QLineEdit*, std::string settings::Session::*> fields[] = {
      {Text7, &settings::Session::toolsDir},     {Text5, &settings::Session::gameDir},
      {Text4, &settings::Session::mapSourceDir}, {Text1, &settings::Session::bspOptions},
      {Text2, &settings::Session::visOptions},   {Text3, &settings::Session::lightOptions},
  };
  // What the user types into a directory field counts once it is checked (TakeTypedFolder).
  for (const auto& [field, place] : fields)
    connect(field, &QLineEdit::textChanged, this, [this, field, place] {
      if (!m_showing && !field->isModified()) m_session.*place = Utf8(field->text());
    });
  for (const auto& [field, place] : std::span(fields).first(3))
    connect(field, &QLineEdit::editingFinished, this,
            [this, field, place] { TakeTypedFolder(*field, place); });
  const std::pair<QCheckBox*, CheckValue settings::Session::*> boxes[] = {
      {Check1, &settings::Session::pauseAfterBsp},
      {Check2, &settings::Session::pauseAfterVis},
      {Check3, &settings::Session::pauseAfterLight},
      {Check4, &settings::Session::pauseAfterCompile},
      {Check5, &settings::Session::copyBsp},
      {Check6, &settings::Session::launchGame},
      {CheckBuildOnSave, &settings::Session::buildOnSave},
      {CheckQueueStop, &settings::Session::queueStop},
  };
  for (const auto& [box, place] : boxes)
    connect(box, &QCheckBox::stateChanged, this, [this, box, place] {
      if (!m_showing) m_session.*place = widgets::ValueOf(*box);
      m_follow->SetBuildOnSave(IsSet(m_session.buildOnSave));
    });
  for (QRadioButton* button : GameTypeButtons())
    connect(button, &QRadioButton::toggled, this, [this] {
      if (!m_showing)
        m_session.gameType = ChoiceOf<GameType>(widgets::SelectedOf(GameTypeButtons()));
    });
  for (QRadioButton* button : Option1)
    connect(button, &QRadioButton::toggled, this, [this] {
      if (!m_showing) m_session.expansion = ChoiceOf<Expansion>(widgets::SelectedOf(Option1));
    });
  connect(List1, &QListWidget::itemSelectionChanged, this, &Form1::NoteSelectedMap);
  for (const auto& [action, place] : {std::pair{notifyend, &settings::Session::notifyAtEnd},
                                      std::pair{notifysound, &settings::Session::soundAtEnd}})
    connect(action, &QAction::toggled, this, [this, place = place](bool on) {
      if (!m_showing) m_session.*place = on ? CheckValue::Ticked : CheckValue::Unticked;
    });
  // A folder without maps yet is followed too: the first one saved there shows.
  connect(Text4, &QLineEdit::textChanged, this, [this] {
    m_follow->Follow(QString::fromStdString(PathToUtf8(script::LocalFolder(m_session.mapSourceDir))),
                     QString::fromStdString(SelectedMapPath()));
  });
  // Enter or a double-click on a map builds it; at a pause Enter is Continue's.
  auto* enter = new QShortcut(QKeySequence(Qt::Key_Return), List1, nullptr, nullptr,
                              Qt::WidgetShortcut);
  auto* keypadEnter =
      new QShortcut(QKeySequence(Qt::Key_Enter), List1, nullptr, nullptr, Qt::WidgetShortcut);
  for (QShortcut* key : {enter, keypadEnter}) {
    connect(key, &QShortcut::activated, this, &Form1::Command8_Click);
    connect(m_buildMenu, &BuildMenu::continueAvailable, key,
            [key](bool available) { key->setEnabled(!available); });
  }
  connect(List1, &QListWidget::itemDoubleClicked, this, &Form1::Command8_Click);
}

void Form1::TakeTypedFolder(QLineEdit& field, std::string settings::Session::* place) {
  if (!field.isModified()) return;
  const Result<std::string> typed = script::TypedFolder(Utf8(field.text()));
  // Refused: the field shows what it held again, before the message takes the focus.
  const std::string kept = typed.ok() ? typed.value() : m_session.*place;
  field.setText(QString::fromStdString(kept));
  field.setModified(false);
  m_session.*place = kept;
  if (!typed.ok()) return ShowMessage(typed.error(), MessageKind::Warning);
  if (&field == Text4) Command6_Click();
  m_saver->Changed();
}

void Form1::NoteSelectedMap() {
  const QList<QListWidgetItem*> selected = List1->selectedItems();
  // Of several, the one last clicked: it is the one the folder and profile follow.
  const QListWidgetItem* current = List1->currentItem();
  m_session.selectedMap = selected.isEmpty()           ? std::string()
                          : selected.contains(current) ? Utf8(current->text())
                                                       : Utf8(selected.front()->text());
  m_profiles->MapSelected(SelectedMapPath());
  m_follow->Follow(QString::fromStdString(PathToUtf8(script::LocalFolder(m_session.mapSourceDir))),
                   QString::fromStdString(SelectedMapPath()));
}

void Form1::SetOptionStrings(const options::OptionStrings& strings) {
  m_session.bspOptions = strings.bsp;
  m_session.visOptions = strings.vis;
  m_session.lightOptions = strings.light;
  ShowSession();
}

void Form1::ShowOptionsDialog() { widgets::ShowOnTopOf(OptionsDialog(), *this); }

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
  if (List1->selectedItems().size() < 2 || m_queue->Active()) {
    if (StartBuild(CurrentBuildInputs())) m_profiles->Built();
    return;
  }
  std::vector<std::string> maps;  // in the list's order
  for (int row = 0; row < List1->count(); ++row)
    if (List1->item(row)->isSelected()) maps.push_back(Utf8(List1->item(row)->text()));
  m_queue->Start(CurrentBuildInputs(), maps, IsSet(m_session.queueStop));
}

bool Form1::StartBuild(const script::BuildInputs& inputs) {
  const bool went = m_run->Start(inputs, [this](const Message& question) {
    return m_services.Ask(this, Say(question), SayButtons());
  });
  if (went) m_buildMenu->NoteBuilt(inputs);
  return went;
}

void Form1::CreateQueue() {
  BuildQueue::Hooks hooks;
  hooks.start = [this](const script::BuildInputs& inputs) { return StartBuild(inputs); };
  hooks.dropRest = [this](int waiting) {
    return m_services.Ask(this,
                          Say({"queueDropRest", "Drop the %1 maps still waiting to be built?",
                               {std::to_string(waiting)}}),
                          SayButtons());
  };
  // Each map with the profile it was last built with.
  hooks.ownInputs = [this](const script::BuildInputs& map) -> std::optional<script::BuildInputs> {
    const auto strings = m_profiles->OptionStringsForMap(
        PathToUtf8(script::LocalFolder(map.mapSourceDir) / PathFromUtf8(map.mapItem)));
    if (!strings) return std::nullopt;
    script::BuildInputs own = map;
    own.bspOptions = strings->bsp;
    own.visOptions = strings->vis;
    own.lightOptions = strings->light;
    return own;
  };
  hooks.tell = [this](const Message& message) { ShowMessage(message, MessageKind::Warning); };
  m_queue = new BuildQueue(*m_run, std::move(hooks), this);
  connect(m_queue, &BuildQueue::ended, this,
          [this](const std::vector<Message>& lines, const Message& status) {
            for (const Message& line : lines) Pane().AddNote(Say(line));
            ShowStatus(status, {});
          });
}

void Form1::CreateBuildMenu() {
  BuildMenu::Hooks hooks;
  hooks.build = [this] { Command8_Click(); };
  hooks.buildAgain = [this](const script::BuildInputs& inputs) { StartBuild(inputs); };
  hooks.confirmStop = [this](const Message& question) {
    return m_services.ChooseCancelFirst(this, Say(question),
                                        {Say({"answerCancel", "Cancel", {}}),
                                         Say({"answerStop", "Stop build", {}})}) == 1;
  };
  hooks.mapSourceDir = [this] { return m_session.mapSourceDir; };
  hooks.open = [this](const std::filesystem::path& file) { return m_services.OpenFolder(file); };
  hooks.tell = [this](const Message& message) { ShowMessage(message, MessageKind::Warning); };
  hooks.openMapFolder = [this] { openmap_Click(); };
  m_buildMenu = new BuildMenu(*menuBar(), langee->menuAction(), *m_run, std::move(hooks), this);
}

std::string Form1::SelectedMapPath() const {
  if (m_session.selectedMap.empty() || m_session.mapSourceDir.empty()) return {};
  return PathToUtf8(script::LocalFolder(m_session.mapSourceDir) /
                    PathFromUtf8(m_session.selectedMap));
}

void Form1::MarkMnemonics() {
  // The stage frames keep their captions in every language: their letters are chosen anew with
  // the others'.
  for (QGroupBox* stage : {Frame2, Frame3, Frame4})
    stage->setTitle(QString::fromStdString(WithoutMnemonic(stage->title().toStdString())));
  widgets::MarkMnemonics({file, m_buildMenu->build, langee, h},
                         {Frame1, Frame2, Frame3, Frame4, Frame5, Frame7, Frame8, Frame6},
                         {LabelProfile});
}

bool Form1::BuildRunning() const { return m_run->Running(); }

const std::optional<script::BuildRecord>& Form1::LastBuild() const { return m_run->Record(); }

void Form1::CreateStatusLine() {
  StatusLine = new QLabel;
  StatusLine->setObjectName(QStringLiteral("StatusLine"));
  StatusLine->setContentsMargins(widgets::Twips(90), 0, 0, 0);  // in line with the frames
  // The whole message, on a second line where one is too short: a cut one hid what to do.
  // Room for two lines from the start, so the window does not jump when a long one comes,
  // and never wider than the window.
  StatusLine->setWordWrap(true);
  StatusLine->setTextFormat(Qt::PlainText);
  StatusLine->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  StatusLine->setMinimumWidth(1);
  StatusLine->setFixedHeight(2 * StatusLine->fontMetrics().lineSpacing() + 4);
  statusBar()->setObjectName(QStringLiteral("StatusBar"));
  statusBar()->setSizeGripEnabled(false);  // the window keeps its size
  statusBar()->addWidget(StatusLine, 1);
  // The build output's toggle at the end of the status line.
  ShowOutput = Named(new QPushButton(QStringLiteral("Build output")), "ShowOutput");
  ShowOutput->setCheckable(true);
  ShowOutput->setFlat(true);
  statusBar()->addPermanentWidget(ShowOutput);
}

BuildPane& Form1::Pane() {
  if (m_pane) return *m_pane;
  m_pane = new BuildPane(nullptr);
  m_pane->hide();
  OutputSplitter->addWidget(m_pane);
  OutputSplitter->setStretchFactor(1, 0);
  m_pane->SayTexts([this](const Message& message) { return Say(message); });
  m_pane->Follow(*m_run);
  // Made by the first build's start: that build is the pane's from its start too.
  if (m_run->Running()) m_pane->SetRunning(m_run->OnTerminal());
  connect(m_pane, &BuildPane::continueClicked, m_run, &BuildRun::Continue);
  connect(m_pane, &BuildPane::stopClicked, m_run, &BuildRun::Stop);
  connect(m_pane, &BuildPane::hideClicked, this, [this] { ShowOutputPane(false, true); });
  return *m_pane;
}

void Form1::ShowOutputPane(bool shown, bool byUser) {
  ShowOutput->setChecked(shown);
  if (byUser) m_session.outputShown = shown ? CheckValue::Ticked : CheckValue::Unticked;
  if (!shown && !m_pane) return;
  BuildPane& pane = Pane();
  if (pane.isVisible() == shown) return;
  if (!shown) {
    m_session.outputHeight = pane.height();
    pane.hide();
    // Shorter again by what the pane added, unless the user sized the window since.
    if (m_grownBy > 0 && !isMaximized() && !isFullScreen())
      resize(std::max(width() - m_widenedBy, minimumWidth()),
             std::max(height() - m_grownBy, minimumHeight()));
    m_grownBy = m_widenedBy = 0;
    return;
  }
  // The height the user gave it last, else a dozen lines; never less than it needs to show a
  // few lines and its buttons, never more than the screen has (the stored value may be anything).
  const QScreen* where = screen();
  const QRect area = where != nullptr ? where->availableGeometry() : QRect();
  const int least = pane.minimumSizeHint().height();
  const int framesNeed = ClientArea->minimumSizeHint().height();
  const int wanted = WantedPaneHeight(m_session.outputHeight, widgets::Twips(2700), least,
                                      where != nullptr ? area.height() : least);
  pane.show();
  const int handle = OutputSplitter->handleWidth();
  if (isVisible() && !isMaximized() && !isFullScreen()) {
    // Taller by the pane as far as the screen has room; past that the pane gives way, and only
    // then the frames scroll.
    int room = wanted + handle;
    if (where != nullptr)
      room = std::max(std::min(room, area.height() - frameGeometry().height()), 0);
    const int before = height();
    resize(width(), height() + room);
    m_grownBy = height() - before;
    // Where the frames must scroll, wider by the scroll bar, so that only the height scrolls.
    const int total = OutputSplitter->height() - handle;
    if (total - PaneShare(total, wanted, least, framesNeed) < framesNeed) {
      int wider = FrameArea->verticalScrollBar()->sizeHint().width();
      if (where != nullptr)
        wider = std::max(0, std::min(wider, area.width() - frameGeometry().width()));
      resize(width() + wider, height());
      m_widenedBy = wider;
    }
    if (where != nullptr && frameGeometry().bottom() > area.bottom())
      move(x(), std::max(area.top(), area.bottom() - frameGeometry().height() + 1));
  }
  const int total = OutputSplitter->height() - handle;
  const int paneHeight = PaneShare(total, wanted, least, framesNeed);
  OutputSplitter->setSizes({std::max(total - paneHeight, 1), paneHeight});
}

void Form1::ShowStatus(const Message& message, const Message& more) {
  m_status = message;  // said anew when the language changes
  m_statusMore = more;
  m_statusText = Say(message);
  if (!more.key.empty()) m_statusText += QLatin1Char(' ') + Say(more);
  StatusLine->setText(m_statusText);
  // An outcome is read whole: the line grows to its lines (two at least, six at most) and
  // holds the whole text as its tooltip too.
  const int line = StatusLine->fontMetrics().lineSpacing();
  const int width = std::max(StatusLine->width(), StatusLine->minimumSizeHint().width());
  StatusLine->setFixedHeight(
      std::clamp(StatusLine->heightForWidth(width), 2 * line + 4, 6 * line + 4));
  StatusLine->setToolTip(m_statusText);
}

void Form1::UpdateToolCaptions() {
  const std::string tools = Utf8(Text7->text());
  // Without a tools directory, what to do instead of a path that reads like the root's.
  const auto caption = [this, &tools](const char* tool) {
    if (tools.empty())
      return Say({"toolsnotchosen", "%1 \xE2\x80\x94 choose '%{MOHAATOOL:MOHAA-Tools}' first", {tool}});
    return QString::fromStdString(paths::ToolCaption(tools, tool));
  };
  Label2->setText(caption("q3map.exe"));
  Label3->setText(caption("q3map.exe"));
  Label4->setText(caption("MOHlight.exe"));
}

void Form1::Form_Initialize() {
  // A settings file that cannot be read would otherwise give the defaults without a word, and
  // the next save would write over what the user had. Said once the language is known.
  const Status store = settings::CheckSettingsStore();
  m_session = settings::LoadSession();
  m_saver->Loaded();
  const std::string lastMap = m_session.selectedMap;
  // The same rule as the dialog's OK, so a start shows what OK would compose.
  const std::optional<Message> profiles = m_profiles->Load();
  SetOptionStrings(options::ComposeOptionStrings(m_session));
  if (m_form2) m_form2->ShowSession();
  UpdateToolCaptions();
  langy();
  setlang();
  Command6_Click();
  SelectMapItem(QString::fromStdString(lastMap));
  NoteSelectedMap();
  RestoreWindowPlace(*this, m_session);
  if (!store.ok()) ShowMessage(store.error(), MessageKind::Error);
  if (profiles) ShowMessage(*profiles, MessageKind::Error);
}

void Form1::ShowSelectedMap() {
  // Only a list laid out on screen can scroll to its item; the focus shows the selection in the
  // colour of the active window, where some styles grey it out otherwise.
  QListWidgetItem* const current = List1->currentItem();
  if (current == nullptr || !current->isSelected()) return;
  List1->scrollToItem(current, QAbstractItemView::PositionAtCenter);
  List1->setFocus(Qt::OtherFocusReason);
}

void Form1::SelectMapItem(const QString& item) {
  if (item.isEmpty()) return;
  QList<QListWidgetItem*> found = List1->findItems(item, Qt::MatchExactly);
  if (found.isEmpty()) found = List1->findItems(item, Qt::MatchFixedString);  // any letter case
  if (found.isEmpty()) return;  // gone since: the first stays selected
  List1->setCurrentItem(found.front(), QItemSelectionModel::ClearAndSelect);
  List1->scrollToItem(found.front());
}

bool Form1::OpenMap(const QString& mapFile) {
  const Result<paths::MapFile> map = paths::LocateMapFile(Utf8(mapFile));
  if (!map.ok()) {
    ShowMessage(map.error(), MessageKind::Warning);
    return false;
  }
  const QString folder = QString::fromStdString(map.value().folder);
  Text4->setText(folder);
  paths::RefreshMapList(*List1, *this, folder, [this, &folder] { Label1->setText(folder); });
  Label1->setToolTip(widgets::PlainToolTip(folder));
  SelectMapItem(QString::fromStdString(map.value().item));
  m_saver->Changed();
  return true;
}

void Form1::dragEnterEvent(QDragEnterEvent* event) {
  // Any file: one that is no map is said so when dropped, as on the command line.
  for (const QUrl& url : event->mimeData()->urls()) {
    if (url.isLocalFile()) {
      event->acceptProposedAction();
      return;
    }
  }
}

void Form1::dropEvent(QDropEvent* event) {
  // The first map among the files; else the first file, which OpenMap says is no map.
  QString chosen;
  for (const QUrl& url : event->mimeData()->urls()) {
    if (!url.isLocalFile()) continue;
    if (url.toLocalFile().endsWith(QLatin1String(".map"), Qt::CaseInsensitive)) {
      chosen = url.toLocalFile();
      break;
    }
    if (chosen.isEmpty()) chosen = url.toLocalFile();
  }
  if (chosen.isEmpty()) return;
  event->acceptProposedAction();
  OpenMap(chosen);
}

void Form1::closeEvent(QCloseEvent* event) {
  // A build on Quarzel's terminal would end with it, one in a console window of its own runs
  // on: either way ask first; Cancel keeps Quarzel open and the build running.
  if (m_run->Running()) {
    const std::string map = m_run->Record() ? m_run->Record()->mapItem : std::string();
    const bool onTerminal = m_run->OnTerminal();
    const Message question =
        onTerminal ? Message{"askQuitWhileBuilding",
                             "%1 is still being built. Stop the build and quit Quarzel?",
                             {map}}
                   : Message{"askQuitLeavingBuild",
                             "%1 is still being built in its console window. Quit Quarzel and "
                             "leave the build running?",
                             {map}};
    const QString quit = onTerminal ? Say({"answerStopAndQuit", "Stop and quit", {}})
                                    : Say({"answerLeaveRunning", "Leave it running", {}});
    const QString cancel = Say({"answerCancel", "Cancel", {}});
    if (m_services.Choose(this, Say(question), {quit, cancel}) != 0) {
      event->ignore();
      return;
    }
    // Ended here, so that its log says it was stopped, with the output so far.
    if (onTerminal) m_run->StopAndFinish();
  }
  event->accept();
  Form_Unload();
}

void Form1::Form_Unload() {
  KeepWindowPlace(*this, m_pane && m_pane->isVisible() ? m_grownBy : 0, m_session);
  // Every value is still tried; the user learns that this session's changes did not last.
  if (const Status saved = m_saver->SaveNow(); !saved.ok())
    ShowMessage(saved.error(), MessageKind::Error);
  // A build on Quarzel's terminal is ended by the window's end, its tools with it: only without
  // one may the process end at once (a build in a console window of its own runs on either way).
  if (!m_run->OnTerminal()) m_services.EndProcess();
  m_services.EndProgram();
}

void Form1::ShowLanguageMessage(const Message& message) {
  // The numbered errors failed; the rest name a file of the language folder to put right.
  const bool failed = message.key == "langy" || message.key == "setlang";
  ShowMessage(message, failed ? MessageKind::Error : MessageKind::Warning);
}

void Form1::ShowMessage(const Message& message, MessageKind kind) {
  m_services.ShowMessage(this, Say(message), SayButtons(), kind);
}

MessageButtons Form1::SayButtons() const {
  MessageButtons buttons;
  buttons.ok = Say({"buttonok", Utf8(buttons.ok), {}});
  buttons.yes = Say({"buttonyes", Utf8(buttons.yes), {}});
  buttons.no = Say({"buttonno", Utf8(buttons.no), {}});
  return buttons;
}

QString Form1::Say(const Message& message) const {
  const std::optional<std::string> language = settings::SelectedLanguageName(m_session);
  if (!language) return QString::fromStdString(message.Text());
  if (language != m_messagesLanguage) {
    m_messagesLanguage = language;
    m_messagesText = localisation::ReadMessageTexts(
        localisation::LanguageFilePath(m_services.ProgramFolder(), *language));
  }
  return QString::fromStdString(m_messagesText ? localisation::SayMessage(message, *m_messagesText)
                                               : message.Text());
}

void Form1::langy() {
  const bool firstStart = !m_session.language;
  localisation::langy(m_session, this, m_services.ProgramFolder(),
                      [this](const Message& message) { ShowLanguageMessage(message); });
  // A first start speaks the system's language; a stored position keeps its meaning.
  if (firstStart && settings::SelectedLanguagePosition(m_session) == 0)
    settings::ChooseLanguage(m_session,
                             localisation::FirstStartLanguage(m_session.languageNames,
                                                              Utf8(m_services.SystemLocaleName())));
  if (m_form3) m_form3->ShowSession();
}

void Form1::setlang() {
  m_messagesLanguage.reset();  // applying a language reads its file anew, once for all texts
  const std::optional<std::string> language = settings::SelectedLanguageName(m_session);
  std::optional<std::string> text;
  std::optional<Captions> captions = localisation::setlang(
      language, m_services.ProgramFolder(), this, [this] { LanguageChooser().show(); },
      [this](const Message& message) { ShowLanguageMessage(message); }, &text);
  if (language && text) {
    m_messagesLanguage = language;
    m_messagesText = std::move(text);
  }
  if (captions) {
    m_captions = std::move(captions);
    ShowCaptions(m_captions->form1);
  }
  // Qt's own texts in the same language; English, Qt's own, where the file names none.
  if (language)
    UseQtTranslation(
        localisation::LanguageFilePath(m_services.ProgramFolder(), *language).parent_path(),
        Say({"qtlocale", "en", {}}).toStdString());
  SayOwnCaptions();
  // What the window says beside its captions, in the new language too.
  UpdateToolCaptions();
  if (m_status) ShowStatus(*m_status, m_statusMore);
  if (m_form2) ShowLanguageIn(*m_form2);
  if (m_form3) ShowLanguageIn(*m_form3);
  // The main window opens at its designed size for the captions, and once shown grows only
  // where it must (the user may have sized it).
  if (!isVisible()) {
    SizeToDesign();
  } else {
    setMinimumSize(widgets::OpeningSize(*this, NeededSize()));
    resize(widgets::OpeningSize(*this, size().expandedTo(NeededSize())));
  }
}

void Form1::ShowCaptions(const Form1Captions& captions) {
  const auto q = [](const std::string& text) { return QString::fromStdString(text); };
  file->setTitle(q(captions.fileMenu));
  langee->setTitle(q(captions.languageMenu));
  chlang->setText(q(captions.changeLanguage));
  closee->setText(q(captions.close));
  widgets::SetFrameTitle(*Frame1, q(captions.compileFrame));
  Command1->setText(q(captions.changeBsp));
  Command2->setText(q(captions.changeVis));
  Command3->setText(q(captions.changeLight));
  Command7->setText(q(captions.changeTools));
  Command5->setText(q(captions.changeGame));
  Command4->setText(q(captions.changeMapSource));
  widgets::SetFrameTitle(*Frame7, q(captions.moreSettingsFrame));
  Check1->setText(q(captions.pauseAfterBsp));
  Check2->setText(q(captions.pauseAfterVis));
  Check3->setText(q(captions.pauseAfterLight));
  Check4->setText(q(captions.pauseAfterCompile));
  Check5->setText(q(captions.copyBsp));
  Check6->setText(q(captions.launchGame));
  widgets::SetFrameTitle(*Frame8, q(captions.gameTypeFrame));
  Option2->setText(q(captions.singlePlayer));
  Option3->setText(q(captions.freeForAll));
  Option4->setText(q(captions.objective));
  widgets::SetFrameTitle(*Frame5, q(captions.directoryFrame));
  Label6->setText(q(captions.toolsLabel));
  Label12->setText(q(captions.gameLabel));
  Label13->setText(q(captions.expansionLabel));
  Label14->setText(q(captions.mapSourceLabel));
  Option1[0]->setText(q(captions.alliedAssault));
  Option1[1]->setText(q(captions.spearhead));
  Option1[2]->setText(q(captions.breakthrough));
  widgets::SetFrameTitle(*Frame6, q(captions.mapFrame));
  Command6->setText(q(captions.refreshMaps));
  Command8->setText(q(captions.buildMap));
}



void Form1::SayOwnCaptions() {
  openmap->setText(Say({"openmap", "Open map folder", {}}));
  opengame->setText(Say({"opengame", "Open game maps folder", {}}));
  buildhistory->setText(Say({"buildhistory", "Build history", {}}));
  notifyend->setText(Say({"notifyend", "Notify when a long build ends", {}}));
  notifysound->setText(Say({"notifysound", "With a sound", {}}));
  ShowOutput->setText(Say({"showoutput", "Build output", {}}));
  about->setText(Say({"aboutmenu", "About ...", {}}));
  if (m_pane) m_pane->SayTexts([this](const Message& message) { return Say(message); });
  LabelProfile->setText(Say({"profileLabel", "&Profile:", {}}));
  CheckBuildOnSave->setText(Say({"buildonsave", "Build when the map is saved", {}}));
  CheckQueueStop->setText(
      Say({"queuestop", "Several maps: stop at the first that fails", {}}));
  m_profiles->SetSay([this](const Message& message) { return Say(message); });
  m_buildMenu->SayTexts([this](const Message& message) { return Say(message); });
  MarkMnemonics();
}

void Form1::buildhistory_Click() {
  const std::filesystem::path folder = m_services.HistoryFolder();
  if (folder.empty())
    return ShowMessage({"historyNone",
                        "No build history is kept here: no folder for it was found (set HOME, or "
                        "LOCALAPPDATA on Windows).",
                        {}},
                       MessageKind::Warning);
  history::HistoryWindow::Show(
      *this, folder, [this](const Message& message) { return Say(message); },
      [this](const std::filesystem::path& file) { return m_services.OpenFolder(file); },
      [this](const QString& text) {
        m_services.ShowMessage(this, text, SayButtons(), MessageKind::Error);
      });
}

void Form1::chlang_Click() {
  setEnabled(false);
  widgets::ShowOnTopOf(LanguageChooser(), *this);
}

void Form1::Command6_Click() {
  // The path line as a choice of the folder shows it, so also after a restart.
  const QString folder = Text4->text();
  paths::RefreshMapList(*List1, *this, folder + QLatin1Char(kDirectorySeparator),
                        [this, &folder] { Label1->setText(folder); });
  Label1->setToolTip(widgets::PlainToolTip(folder));
}

QString Form1::ChooseFolder(const Message& prompt, QLineEdit& field) {
  // An empty game directory opens where a game under Wine lies: the prefix's drive_c.
  QString start = field.text();
  if (start.isEmpty())
    start = &field == Text5
                ? QString::fromStdString(script::EmptyGameFolderStart(m_session.winePrefix))
                : QString::fromLatin1(kEmptyFieldStartFolder);
  paths::FolderChooserTexts texts;
  texts.title = Say({"choosertitle", Utf8(texts.title), {}});
  texts.selection = Say({"chooserselection", Utf8(texts.selection), {}});
  texts.ok = Say({"chooserok", Utf8(texts.ok), {}});
  texts.cancel = Say({"choosercancel", Utf8(texts.cancel), {}});
  texts.folder = Say({"chooserfolder", Utf8(texts.folder), {}});
  texts.hidden = Say({"chooserhidden", Utf8(texts.hidden), {}});
  texts.noFolder = Say({"choosernofolder", Utf8(texts.noFolder), {"%1"}});  // the dialog's %1
  const QString chosen = m_services.BrowseForFolder(Say(prompt), start, this, texts);
  if (!chosen.isEmpty()) field.setText(chosen);
  m_saver->Changed();  // a native dialog's choice comes with no input Qt sees
  return chosen;
}

void Form1::Command7_Click() { ChooseFolder(kToolsPrompt, *Text7); }

void Form1::Command5_Click() { ChooseFolder(kGamePrompt, *Text5); }

void Form1::Command4_Click() {
  const QString chosen = ChooseFolder(kMapSourcePrompt, *Text4);
  if (chosen.isEmpty()) return;
  paths::RefreshMapList(*List1, *this, chosen, [this, &chosen] { Label1->setText(chosen); });
  Label1->setToolTip(widgets::PlainToolTip(chosen));
}

void Form1::OpenFolder(const std::string& folder, const Message& missing) {
  const std::filesystem::path local = script::LocalFolder(folder);
  std::error_code ec;
  if (folder.empty() || !std::filesystem::is_directory(local, ec)) {
    ShowMessage(missing, MessageKind::Warning);
    return;
  }
  if (!m_services.OpenFolder(local))
    ShowMessage({"noopen",
                 "Quarzel could not ask the file manager to open \"%1\". Open the folder "
                 "yourself, or install a file manager.",
                 {PathToUtf8(local)}},
                MessageKind::Error);
}

void Form1::openmap_Click() {
  const std::string folder = Utf8(Text4->text());
  OpenFolder(folder, {"nomapfolder",
                      "The map source directory \"%1\" does not exist. Choose it with the "
                      "button beside its field.",
                      {folder}});
}

void Form1::opengame_Click() {
  const script::BuildInputs inputs = CurrentBuildInputs();
  const std::string folder =
      script::GameMapsFolder(inputs.gameDir, inputs.expansion, inputs.gameType);
  // Before the first copy only the copy's folder is missing: the build makes it.
  std::error_code ec;
  if (!inputs.gameDir.empty() &&
      std::filesystem::is_directory(script::LocalFolder(inputs.gameDir), ec) &&
      !std::filesystem::is_directory(script::LocalFolder(folder), ec))
    return ShowMessage({"nogamemapsyet",
                        "The game's maps folder \"%1\" does not exist yet: the first build with "
                        "'%{copy:Copy BSP to map directory (set by gametype)}' ticked makes it.",
                        {folder}},
                       MessageKind::Information);
  OpenFolder(folder, {"nogamemaps",
                      "The game's maps folder \"%1\" does not exist. Choose the game directory "
                      "with the button beside its field, and the expansion and game type the "
                      "map is for.",
                      {folder}});
}

// The same way out as the close box, so the session's changes are saved.
void Form1::closee_Click() { close(); }

void Form1::about_Click() {
  setEnabled(false);
  auto* box = new frmAbout;
  box->SayTexts([this](const Message& message) { return Say(message); });
  connect(box, &frmAbout::enableMainWindow, this, [this] { setEnabled(true); });
  m_about = box;
  widgets::ShowOnTopOf(*box, *this);
}

}  // namespace quarzel
