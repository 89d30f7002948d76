#include "options/Form2.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QString>

#include <cstddef>

#include "options/CheckValue.h"
#include "options/DesignerLayout.h"
#include "options/OwnTextFilter.h"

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
  KeepControlCharactersOut(*text);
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

void Form2::closeEvent(QCloseEvent* event) {
  // The dialog keeps its state for the whole run: the close box only hides it, as Abbrechen.
  event->ignore();
  Command2_Click();
}

}  // namespace quarzel::options
