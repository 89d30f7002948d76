#include "options/Form2.h"

#include <QCheckBox>
#include <QDir>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QString>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>
#include <cstddef>

#include "widgets/Controls.h"
#include "widgets/DesignerLayout.h"
#include "widgets/HoverText.h"
#include "options/OwnTextFilter.h"
#include "options/ProfileBar.h"
#include "options/ProfileChoice.h"

namespace quarzel::options {

using widgets::CentreOnScreen;
using widgets::LeaveOnCloseOrEscape;
using widgets::MakeButton;
using widgets::MakeCheck;
using widgets::MakeFrame;
using widgets::MakeLabel;
using widgets::Named;
using widgets::SizeWindow;
using widgets::Twips;
using widgets::TwipsSize;
using widgets::UseDesignerLook;

namespace {

// The designer's spacing: 8 pixels around and between the frames and rows.
constexpr int kGap = 8;

// The grid of a frame of this dialog, with the designer's margins and spacing.
QGridLayout* FrameGrid(QGroupBox* frame) {
  auto* grid = new QGridLayout(frame);
  // The frame's style starts the contents below its border line; the caption reaches lower.
  const int top = std::max(kGap + 1, frame->fontMetrics().height() - 4);
  grid->setContentsMargins(kGap, top, kGap, kGap - 2);
  grid->setHorizontalSpacing(kGap);
  grid->setVerticalSpacing(kGap - 2);
  return grid;
}

// A stage frame: its switches in two rows of three, then the own text's label and field.
QGridLayout* StageLayout(QGroupBox* frame) {
  QGridLayout* grid = FrameGrid(frame);
  for (int column = 0; column < 3; ++column) grid->setColumnStretch(column, 1);
  return grid;
}

// One switch array in its stage frame: index 0-2 in the first row, 3-5 in the second.
template <std::size_t N>
void MakeSwitches(QGroupBox* frame, QGridLayout* grid, const char* arrayName,
                  const std::array<std::string_view, N>& captions,
                  std::array<QCheckBox*, N>& boxes) {
  for (std::size_t i = 0; i < N; ++i) {
    const std::string caption(captions[i]);
    const std::string name = std::string(arrayName) + "(" + std::to_string(i) + ")";
    boxes[i] = MakeCheck(frame, name.c_str(), caption.c_str());
    grid->addWidget(boxes[i], int(i / 3), int(i % 3));
  }
  // A stage with one row keeps the designer's height: its second row stays empty.
  grid->setRowMinimumHeight(1, boxes[0]->sizeHint().height());
}

// A stage's frame with its switches; the caller adds the own text (MakeOwnText) after whatever
// else the frame holds.
template <std::size_t N>
QGridLayout* MakeStage(QWidget* dialog, QGroupBox*& frame, const char* frameName, const char* title,
                       const char* arrayName, const std::array<std::string_view, N>& captions,
                       std::array<QCheckBox*, N>& boxes) {
  frame = MakeFrame(dialog, frameName, title);
  QGridLayout* grid = StageLayout(frame);
  MakeSwitches(frame, grid, arrayName, captions, boxes);
  return grid;
}

// The own text's label and field across the frame, below the switches; the field takes no
// control character.
void MakeOwnText(QGroupBox* frame, QGridLayout* grid, QLabel*& label, const char* labelName,
                 QLineEdit*& text, const char* textName) {
  label = MakeLabel(frame, labelName, "Eigene Kommandobefehle:");
  text = Named(new QLineEdit(frame), textName);
  KeepControlCharactersOut(*text);
  grid->addWidget(label, 2, 0, 1, 3);
  grid->addWidget(text, 3, 0, 1, 3);
  grid->setRowMinimumHeight(2, label->sizeHint().height() + kGap);
  grid->setAlignment(label, Qt::AlignLeft | Qt::AlignBottom);
}

}  // namespace

// The stage frames and the Wine block in a scroll area that asks for the room they need whole,
// and shows its scroll bar only where the screen is lower than that.
class Form2::FramesArea final : public QScrollArea {
 public:
  explicit FramesArea(QWidget* parent) : QScrollArea(parent) {
    setFrameShape(QFrame::NoFrame);
    setFocusPolicy(Qt::NoFocus);  // no stop of its own in the tab order
    setWidgetResizable(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  }
  // Never narrower than the frames; as low as the screen makes it.
  QSize minimumSizeHint() const override {
    return {widget()->minimumSizeHint().width(), QScrollArea::minimumSizeHint().height()};
  }
  QSize sizeHint() const override { return widget()->minimumSizeHint(); }
};

OptionStrings ComposeOptionStrings(const settings::Session& session) {
  return ComposeOptionStrings({session.bspSwitches, session.visSwitches, session.lightSwitches},
                              {session.bspOwnText, session.visOwnText, session.lightOwnText});
}

Form2::Form2(settings::Session& session)
    : QWidget(nullptr, widgets::kDialogFlags),
      m_session(session) {
  setObjectName(QStringLiteral("Form2"));
  setWindowTitle(QStringLiteral("Compilier Einstellungen"));
  UseDesignerLook(*this);

  // The frames scroll where the screen is lower than they need (150 % on 1366x768); OK and
  // Abbrechen stay in view below them.
  auto* contents = Named(new QWidget, "ClientArea");
  m_frames = new FramesArea(this);
  m_frames->setWidget(contents);
  auto* layout = new QVBoxLayout(contents);
  layout->setContentsMargins(kGap, kGap, kGap, 0);
  layout->setSpacing(kGap - 1);

  QGridLayout* bsp = MakeStage(contents, Frame2, "Frame2", "BSP", "Check3", kBspSwitchCaptions, Check3);
  // "(verbose)" explains " -v" and stands beside it, on the same line of text.
  Label1 = MakeLabel(Frame2, "Label1", "(verbose)");
  auto* verbose = new QHBoxLayout;
  verbose->setSpacing(1);
  bsp->removeWidget(Check3[0]);
  verbose->addWidget(Check3[0]);
  verbose->addWidget(Label1);
  verbose->addStretch(1);
  verbose->setAlignment(Check3[0], Qt::AlignVCenter);
  verbose->setAlignment(Label1, Qt::AlignVCenter);
  bsp->addLayout(verbose, 0, 0);
  MakeOwnText(Frame2, bsp, Label2, "Label2", Text1, "Text1");
  layout->addWidget(Frame2);

  QGridLayout* vis = MakeStage(contents, Frame3, "Frame3", "VIS", "Check2", kVisSwitchCaptions, Check2);
  MakeOwnText(Frame3, vis, Label3, "Label3", Text2, "Text2");
  layout->addWidget(Frame3);

  QGridLayout* light =
      MakeStage(contents, Frame4, "Frame4", "LIGHT", "Check1", kLightSwitchCaptions, Check1);
  MakeOwnText(Frame4, light, Label4, "Label4", Text3, "Text3");
  layout->addWidget(Frame4);
  // Only where the tools run under Wine.
  if (QUARZEL_TOOLS_UNDER_WINE) CreateWineFrame(*layout);
  layout->addStretch(1);

  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, kGap);
  outer->setSpacing(kGap - 1);
  outer->addWidget(m_frames, 1);

  // Säubern, OK and Abbrechen at the bottom right, as designed; the ways of running a build
  // beside and above them.
  auto* buttons = new QHBoxLayout;
  buttons->setSpacing(kGap * 2);
  // Today's way for those who want it: a console window of the build's own, only watched.
  CheckConsole = MakeCheck(this, "CheckConsole", "Run the build in a console window of its own");
  CheckConsole->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
  // Output shown as the tools write it, through a terminal: under Wine far slower.
  CheckLiveOutput = MakeCheck(this, "CheckLiveOutput", "Show output as it is written (slow under Wine)");
  CheckLiveOutput->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
  CheckLowPriority = MakeCheck(this, "CheckLowPriority", "Run the tools at a lower priority");
  CheckLowPriority->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
  auto* ways = new QHBoxLayout;
  ways->setSpacing(kGap * 2);
  ways->addSpacing(kGap - 1);
  ways->addWidget(CheckConsole);
  ways->addWidget(CheckLiveOutput);
  ways->addStretch(1);
  buttons->addSpacing(kGap - 1);
  buttons->addWidget(CheckLowPriority);
  buttons->addStretch(1);
  Command4 = MakeButton(this, "Command4", "Säubern");
  Command1 = MakeButton(this, "Command1", "OK");
  Command2 = MakeButton(this, "Command2", "Abbrechen");
  for (QPushButton* button : {Command4, Command1, Command2}) {
    button->setMinimumWidth(button == Command4 ? Twips(975) : Twips(1215));
    buttons->addWidget(button);
  }
  buttons->addSpacing(kGap - 1);
  outer->addLayout(ways);
  outer->addLayout(buttons);

  connect(Command1, &QPushButton::clicked, this, &Form2::Command1_Click);
  connect(Command2, &QPushButton::clicked, this, &Form2::Command2_Click);
  connect(Command4, &QPushButton::clicked, this, &Form2::Command4_Click);

  // The dialog keeps its state for the whole run: the close box and Esc leave as Abbrechen.
  LeaveOnCloseOrEscape(*this, [this] { Command2_Click(); });

  ShowSession();
  KeepInSession();
  SaySwitchTips([](const Message& message) { return QString::fromStdString(message.Text()); });
  FitToCaptions();
  CentreOnScreen(*this);
}

Form2::~Form2() = default;

namespace {

// The session's places of the controls of one kind, in the order of the dialog's arrays.
template <std::size_t N>
void ShowSwitches(const std::array<QCheckBox*, N>& boxes, const std::array<CheckValue, N>& values) {
  for (std::size_t i = 0; i < N; ++i) widgets::ShowValue(*boxes[i], values[i]);
}

template <std::size_t N>
void KeepSwitches(const std::array<QCheckBox*, N>& boxes, std::array<CheckValue, N>& values,
                  const bool& showing) {
  for (std::size_t i = 0; i < N; ++i)
    QObject::connect(boxes[i], &QCheckBox::stateChanged, boxes[i], [&values, &showing, i, boxes] {
      if (!showing) values[i] = widgets::ValueOf(*boxes[i]);
    });
}

void KeepText(QLineEdit* field, std::string& text, const bool& showing) {
  if (field == nullptr) return;
  // The field's text as it stands, not the signal's: a filter may have changed it since.
  QObject::connect(field, &QLineEdit::textChanged, field, [field, &text, &showing] {
    if (!showing) text = field->text().toStdString();
  });
}

}  // namespace

void Form2::ShowSession() {
  m_showing = true;
  ShowSwitches(Check3, m_session.bspSwitches);
  ShowSwitches(Check2, m_session.visSwitches);
  ShowSwitches(Check1, m_session.lightSwitches);
  widgets::ShowText(*Text1, m_session.bspOwnText);
  widgets::ShowText(*Text2, m_session.visOwnText);
  widgets::ShowText(*Text3, m_session.lightOwnText);
  if (TextWine) widgets::ShowText(*TextWine, m_session.wineProgram);
  if (TextWinePrefix) widgets::ShowText(*TextWinePrefix, m_session.winePrefix);
  widgets::ShowValue(*CheckConsole, m_session.ownConsole);
  widgets::ShowValue(*CheckLiveOutput, m_session.liveOutput);
  widgets::ShowValue(*CheckLowPriority, m_session.lowPriority);
  m_showing = false;
}

void Form2::KeepInSession() {
  KeepSwitches(Check3, m_session.bspSwitches, m_showing);
  KeepSwitches(Check2, m_session.visSwitches, m_showing);
  KeepSwitches(Check1, m_session.lightSwitches, m_showing);
  KeepText(Text1, m_session.bspOwnText, m_showing);
  KeepText(Text2, m_session.visOwnText, m_showing);
  KeepText(Text3, m_session.lightOwnText, m_showing);
  KeepText(TextWine, m_session.wineProgram, m_showing);
  KeepText(TextWinePrefix, m_session.winePrefix, m_showing);
  connect(CheckConsole, &QCheckBox::stateChanged, this, [this] {
    if (!m_showing) m_session.ownConsole = widgets::ValueOf(*CheckConsole);
  });
  connect(CheckLiveOutput, &QCheckBox::stateChanged, this, [this] {
    if (!m_showing) m_session.liveOutput = widgets::ValueOf(*CheckLiveOutput);
  });
  connect(CheckLowPriority, &QCheckBox::stateChanged, this, [this] {
    if (!m_showing) m_session.lowPriority = widgets::ValueOf(*CheckLowPriority);
  });
}

void Form2::ShowProfiles(ProfileChoice& choice) {
  if (Profiles) return;
  // Above the frames, outside their scroll area: always in view.
  Profiles = new ProfileBar(choice, this);
  auto* row = new QHBoxLayout;
  row->setContentsMargins(kGap, kGap, kGap, 0);
  row->addWidget(Profiles);
  static_cast<QBoxLayout*>(layout())->insertLayout(0, row);
  const auto edited = [this, &choice] {
    if (!m_showing) choice.SwitchesEdited();
  };
  for (QCheckBox* box : Check3) connect(box, &QCheckBox::stateChanged, this, edited);
  for (QCheckBox* box : Check2) connect(box, &QCheckBox::stateChanged, this, edited);
  for (QCheckBox* box : Check1) connect(box, &QCheckBox::stateChanged, this, edited);
  for (QLineEdit* text : {Text1, Text2, Text3}) connect(text, &QLineEdit::textChanged, this, edited);
  connect(&choice, &ProfileChoice::switchesChanged, this, &Form2::ShowSession);
  // The tab order as the eye reads: the profile row first.
  setTabOrder(Profiles->ProfileImport, Check3[0]);
  // Polished now, so the size fitted below is the one it shows with.
  ensurePolished();
  for (QWidget* child : Profiles->findChildren<QWidget*>()) child->ensurePolished();
  widgets::ActivateLayouts(*this);
  FitToCaptions();
}

void Form2::ShowCaptions(const Form2Captions& captions) {
  setWindowTitle(QString::fromStdString(captions.title));
  Label2->setText(QString::fromStdString(captions.ownBspText));
  Label3->setText(QString::fromStdString(captions.ownVisText));
  Label4->setText(QString::fromStdString(captions.ownLightText));
  Command4->setText(QString::fromStdString(captions.clear));
  Command2->setText(QString::fromStdString(captions.cancel));
}

void Form2::FitToCaptions() {
  setMinimumSize(0, 0);
  setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
  QSize designed = TwipsSize(5745, 6360).expandedTo(NeededSize());
  // Where the screen is lower than that, the frames scroll: their scroll bar takes room beside
  // them, which the screen has.
  if (widgets::OpeningSize(*this, designed).height() < designed.height())
    designed.rwidth() += m_frames->verticalScrollBar()->sizeHint().width();
  SizeWindow(*this, designed, false);
}

QSize Form2::NeededSize() const {
  layout()->activate();  // captions just set count
  return sizeHint().expandedTo(minimumSizeHint());
}

void Form2::Command1_Click() {
  emit composeIntoMainWindow(ComposeOptionStrings(m_session));
  emit enableMainWindow();
  hide();
}

void Form2::Command2_Click() {
  emit enableMainWindow();
  hide();
}

void Form2::Command4_Click() {
  for (QCheckBox* box : Check3) box->setCheckState(Qt::Unchecked);
  for (QCheckBox* box : Check2) box->setCheckState(Qt::Unchecked);
  for (QCheckBox* box : Check1) box->setCheckState(Qt::Unchecked);
}

namespace {

const Message kWineFrame{"form2_wine_frame", "Wine", {}};
const Message kWineProgram{"form2_wine_program", "Program:", {}};
const Message kWinePrefix{"form2_wine_prefix", "Prefix:", {}};
const Message kWineProgramEmpty{"form2_wine_program_empty", "wine on the PATH", {}};
const Message kWinePrefixEmpty{
    "form2_wine_prefix_empty", "the game's, else WINEPREFIX or ~/.wine", {}};
const Message kWineChange{"form2_wine_change", "Change", {}};
const Message kChooseProgram{"form2_wine_choose_program", "Choose the Wine program", {}};
const Message kChoosePrefix{
    "form2_wine_choose_prefix", "Choose the Wine prefix (the folder that holds drive_c)", {}};

}  // namespace

void Form2::CreateWineFrame(QBoxLayout& layout) {
  m_say = [](const Message& message) { return QString::fromStdString(message.Text()); };
  m_chooseWineProgram = [](QWidget* owner, const QString& title, const QString& start) {
    return QFileDialog::getOpenFileName(owner, title, start);
  };
  m_chooseWinePrefix = [](QWidget* owner, const QString& title, const QString& start) {
    return QFileDialog::getExistingDirectory(owner, title, start);
  };

  // Below the LIGHT frame: a caption line, then the field and its button, for each setting.
  FrameWine = MakeFrame(m_frames->widget(), "FrameWine", "Wine");
  QGridLayout* grid = FrameGrid(FrameWine);
  grid->setColumnStretch(1, 1);
  struct Row {
    QLabel*& label;
    QLineEdit*& text;
    QPushButton*& button;
    const char* names[3];
  };
  const Row rows[] = {
      {LabelWine, TextWine, CommandWine, {"LabelWine", "TextWine", "CommandWine"}},
      {LabelWinePrefix,
       TextWinePrefix,
       CommandWinePrefix,
       {"LabelWinePrefix", "TextWinePrefix", "CommandWinePrefix"}},
  };
  // One line each: caption, field, button; what an empty field means stands in the field.
  int line = 0;
  for (const Row& row : rows) {
    row.label = MakeLabel(FrameWine, row.names[0], "");
    row.text = Named(new QLineEdit(FrameWine), row.names[1]);
    row.button = MakeButton(FrameWine, row.names[2], "");
    row.button->setMinimumWidth(Twips(975));
    grid->addWidget(row.label, line, 0);
    grid->addWidget(row.text, line, 1);
    grid->addWidget(row.button, line++, 2);
  }
  layout.addWidget(FrameWine);
  SayWineTexts(m_say);

  connect(CommandWine, &QPushButton::clicked, this, &Form2::CommandWine_Click);
  connect(CommandWinePrefix, &QPushButton::clicked, this, &Form2::CommandWinePrefix_Click);
}

void Form2::SetWineChoosers(Chooser program, Chooser prefix) {
  m_chooseWineProgram = std::move(program);
  m_chooseWinePrefix = std::move(prefix);
}

void Form2::SayWineTexts(const std::function<QString(const Message&)>& say) {
  if (!FrameWine) return;
  m_say = say;
  widgets::SetFrameTitle(*FrameWine, say(kWineFrame));
  LabelWine->setText(say(kWineProgram));
  LabelWinePrefix->setText(say(kWinePrefix));
  TextWine->setPlaceholderText(say(kWineProgramEmpty));
  TextWinePrefix->setPlaceholderText(say(kWinePrefixEmpty));
  CommandWine->setText(say(kWineChange));
  CommandWinePrefix->setText(say(kWineChange));
}

void Form2::SaySwitchTips(const std::function<QString(const Message&)>& say) {
  const std::pair<QCheckBox*, Message> tips[] = {
      {Check3[0], {"tip_bsp_v", "BSP prints more of what it does (verbose)", {}}},
      {Check3[1], {"tip_bsp_nocurves", "BSP leaves out curved surfaces (patches)", {}}},
      {Check3[2], {"tip_bsp_nohint", "BSP ignores hint brushes", {}}},
      {Check3[3], {"tip_bsp_nodetail", "BSP leaves out detail brushes", {}}},
      {Check3[4], {"tip_bsp_fulldetail", "BSP treats detail brushes as structural ones", {}}},
      {Check3[5],
       {"tip_bsp_onlyents", "BSP only updates the entities of the existing .bsp", {}}},
      {Check2[0], {"tip_vis_fast", "VIS computes a fast, rougher visibility", {}}},
      {Check2[1], {"tip_vis_verbos", "VIS prints more of what it does (verbose)", {}}},
      {Check1[0], {"tip_light_verbose", "LIGHT prints more of what it does (verbose)", {}}},
      {Check1[1], {"tip_light_extra", "LIGHT computes finer light (slower)", {}}},
      {Check1[2],
       {"tip_light_final", "LIGHT computes the light of a finished map (slowest)", {}}},
      {Check1[3], {"tip_light_fast", "LIGHT computes a fast, rougher light", {}}},
      {Check1[4], {"tip_light_notrace", "LIGHT casts no shadows (traces no light rays)", {}}},
      {Check1[5], {"tip_light_vertex", "LIGHT lights only the vertices, without light maps", {}}},
      {CheckLiveOutput,
       {"tip_live_output",
        "The tools write to a terminal and their lines show at once; under Wine they run much "
        "slower then",
        {}}},
      {CheckConsole,
       {"tip_own_console",
        "The build runs in a console window of its own, not in Quarzel's output pane",
        {}}},
  };
  for (const auto& [box, tip] : tips)
    if (box != nullptr) box->setToolTip(widgets::PlainToolTip(say(tip)));
}

void Form2::CommandWine_Click() {
  // Start where the chosen program lies, else where Wine usually is.
  const QString current = TextWine->text();
  const QString start = current.isEmpty() ? QStringLiteral("/usr/bin") : current;
  const QString chosen = m_chooseWineProgram(this, m_say(kChooseProgram), start);
  if (!chosen.isEmpty()) TextWine->setText(chosen);
}

void Form2::CommandWinePrefix_Click() {
  const QString current = TextWinePrefix->text();
  const QString start = current.isEmpty() ? QDir::homePath() : current;
  const QString chosen = m_chooseWinePrefix(this, m_say(kChoosePrefix), start);
  if (!chosen.isEmpty()) TextWinePrefix->setText(chosen);
}

}  // namespace quarzel::options
