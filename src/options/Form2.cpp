#include "options/Form2.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QDir>
#include <QFileDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QString>

#include <cstddef>

#include "options/CheckValue.h"
#include "options/DesignerLayout.h"

namespace quarzel::options {

namespace {

QGroupBox* MakeFrame(QWidget* parent, const char* name, const char* caption, int top) {
  auto* frame = new QGroupBox(QString::fromUtf8(caption), parent);
  frame->setObjectName(QString::fromLatin1(name));
  PlaceTwips(*frame, 120, top, 5535, 1815);
  UseDesignerFrame(*frame);
  return frame;
}

// One switch array in its stage frame: index 0-2 in the first row, 3-5 in the second.
template <std::size_t N>
void MakeSwitches(QGroupBox* frame, const char* arrayName,
                  const std::array<std::string_view, N>& captions,
                  std::array<QCheckBox*, N>& boxes) {
  static constexpr int kLefts[] = {240, 1920, 3600};
  for (std::size_t i = 0; i < N; ++i) {
    const auto& caption = captions[i];
    auto* box = new QCheckBox(QString::fromUtf8(caption.data(), qsizetype(caption.size())), frame);
    box->setObjectName(QStringLiteral("%1(%2)").arg(QLatin1String(arrayName)).arg(i));
    PlaceTwips(*box, kLefts[i % 3], i < 3 ? 240 : 600, 1575, 255);
    boxes[i] = box;
  }
}

QLabel* MakeOwnTextLabel(QGroupBox* frame, const char* name) {
  auto* label = new QLabel(QStringLiteral("Eigene Kommandobefehle:"), frame);
  label->setObjectName(QString::fromLatin1(name));
  PlaceTwips(*label, 120, 1080, 3015, 255);
  return label;
}

QLineEdit* MakeOwnText(QGroupBox* frame, const char* name) {
  auto* text = new QLineEdit(frame);
  text->setObjectName(QString::fromLatin1(name));
  PlaceTwips(*text, 120, 1320, 5295, 375);
  return text;
}

QPushButton* MakeButton(QWidget* parent, const char* name, const char* caption, int left,
                        int width) {
  auto* button = new QPushButton(QString::fromUtf8(caption), parent);
  button->setObjectName(QString::fromLatin1(name));
  PlaceTwips(*button, left, 5880, width, 375);
  return button;
}

template <std::size_t N>
std::array<int, N> Values(const std::array<QCheckBox*, N>& boxes) {
  std::array<int, N> values{};
  for (std::size_t i = 0; i < N; ++i) values[i] = CheckValue(*boxes[i]);
  return values;
}

}  // namespace

Form2::Form2()
    : QWidget(nullptr, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                           Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint) {
  setObjectName(QStringLiteral("Form2"));
  setWindowTitle(QStringLiteral("Compilier Einstellungen"));
  UseDesignerLook(*this);
  setFixedSize(Twips(5745), Twips(6360));

  Frame2 = MakeFrame(this, "Frame2", "BSP", 120);
  MakeSwitches(Frame2, "Check3", kBspSwitchCaptions, Check3);
  // " -v" is narrow so that its explanation fits beside it.
  PlaceTwips(*Check3[0], 240, 240, 495, 255);
  Label1 = new QLabel(QStringLiteral("(verbose)"), Frame2);
  Label1->setObjectName(QStringLiteral("Label1"));
  PlaceTwips(*Label1, 750, 255, 855, 255);
  Label2 = MakeOwnTextLabel(Frame2, "Label2");
  Text1 = MakeOwnText(Frame2, "Text1");

  Frame3 = MakeFrame(this, "Frame3", "VIS", 2040);
  MakeSwitches(Frame3, "Check2", kVisSwitchCaptions, Check2);
  Label3 = MakeOwnTextLabel(Frame3, "Label3");
  Text2 = MakeOwnText(Frame3, "Text2");

  Frame4 = MakeFrame(this, "Frame4", "LIGHT", 3960);
  MakeSwitches(Frame4, "Check1", kLightSwitchCaptions, Check1);
  Label4 = MakeOwnTextLabel(Frame4, "Label4");
  Text3 = MakeOwnText(Frame4, "Text3");

  Command4 = MakeButton(this, "Command4", "Säubern", 1560, 975);
  Command1 = MakeButton(this, "Command1", "OK", 2880, 1215);
  Command2 = MakeButton(this, "Command2", "Abbrechen", 4320, 1215);

#ifndef _WIN32
  CreateWineFrame();
#endif

  connect(Command1, &QPushButton::clicked, this, &Form2::Command1_Click);
  connect(Command2, &QPushButton::clicked, this, &Form2::Command2_Click);
  connect(Command4, &QPushButton::clicked, this, &Form2::Command4_Click);

  CentreOnScreen(*this);
}

Form2::~Form2() = default;

SwitchStates Form2::Switches() const { return {Values(Check3), Values(Check2), Values(Check1)}; }

OwnTexts Form2::OwnCommandTexts() const {
  return {Text1->text().toStdString(), Text2->text().toStdString(), Text3->text().toStdString()};
}

void Form2::Command1_Click() {
  emit composeIntoMainWindow(ComposeOptionStrings(Switches(), OwnCommandTexts()));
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
const Message kWineProgram{"form2_wine_program", "Wine program (empty: wine on the PATH):", {}};
const Message kWinePrefix{"form2_wine_prefix", "Wine prefix (empty: by the game folder):", {}};
const Message kWineChange{"form2_wine_change", "Change", {}};
const Message kChooseProgram{"form2_wine_choose_program", "Choose the Wine program", {}};
const Message kChoosePrefix{
    "form2_wine_choose_prefix", "Choose the Wine prefix (the folder that holds drive_c)", {}};

}  // namespace

void Form2::CreateWineFrame() {
  m_say = [](const Message& message) { return QString::fromStdString(message.Text()); };
  m_chooseWineProgram = [](QWidget* owner, const QString& title, const QString& start) {
    return QFileDialog::getOpenFileName(owner, title, start);
  };
  m_chooseWinePrefix = [](QWidget* owner, const QString& title, const QString& start) {
    return QFileDialog::getExistingDirectory(owner, title, start);
  };

  // Below the LIGHT frame, where the buttons were; they and the dialog's edge move down.
  constexpr int kTop = 5880;
  constexpr int kHeight = 1620;
  FrameWine = MakeFrame(this, "FrameWine", "Wine", kTop);
  PlaceTwips(*FrameWine, 120, kTop, 5535, kHeight);
  struct Row {
    QLabel*& label;
    QLineEdit*& text;
    QPushButton*& button;
    const char* names[3];
    int top;
  };
  const Row rows[] = {
      {LabelWine, TextWine, CommandWine, {"LabelWine", "TextWine", "CommandWine"}, 240},
      {LabelWinePrefix,
       TextWinePrefix,
       CommandWinePrefix,
       {"LabelWinePrefix", "TextWinePrefix", "CommandWinePrefix"},
       900},
  };
  for (const Row& row : rows) {
    row.label = new QLabel(FrameWine);
    row.label->setObjectName(QString::fromLatin1(row.names[0]));
    PlaceTwips(*row.label, 120, row.top, 5295, 255);
    row.text = new QLineEdit(FrameWine);
    row.text->setObjectName(QString::fromLatin1(row.names[1]));
    PlaceTwips(*row.text, 120, row.top + 255, 4215, 375);
    row.button = new QPushButton(FrameWine);
    row.button->setObjectName(QString::fromLatin1(row.names[2]));
    PlaceTwips(*row.button, 4440, row.top + 255, 975, 375);
  }
  for (QPushButton* button : {Command4, Command1, Command2})
    button->move(button->x(), button->y() + Twips(kHeight + 120));
  setFixedSize(width(), height() + Twips(kHeight + 120));
  SayWineTexts(m_say);

  connect(CommandWine, &QPushButton::clicked, this, &Form2::CommandWine_Click);
  connect(CommandWinePrefix, &QPushButton::clicked, this, &Form2::CommandWinePrefix_Click);
}

std::string Form2::WineProgramSetting() const {
  return TextWine ? TextWine->text().toStdString() : std::string();
}

std::string Form2::WinePrefixSetting() const {
  return TextWinePrefix ? TextWinePrefix->text().toStdString() : std::string();
}

void Form2::SetWineChoosers(Chooser program, Chooser prefix) {
  m_chooseWineProgram = std::move(program);
  m_chooseWinePrefix = std::move(prefix);
}

void Form2::SayWineTexts(const std::function<QString(const Message&)>& say) {
  if (!FrameWine) return;
  m_say = say;
  FrameWine->setTitle(say(kWineFrame));
  LabelWine->setText(say(kWineProgram));
  LabelWinePrefix->setText(say(kWinePrefix));
  CommandWine->setText(say(kWineChange));
  CommandWinePrefix->setText(say(kWineChange));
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

void Form2::closeEvent(QCloseEvent* event) {
  // The dialog keeps its state for the whole run: the close box only hides it, as Abbrechen.
  event->ignore();
  Command2_Click();
}

}  // namespace quarzel::options
