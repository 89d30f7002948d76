#include "app/BuildPane.h"

#include <QStringList>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QVBoxLayout>

#include "common/TextCase.h"
#include "widgets/Controls.h"
#include "widgets/DesignerLayout.h"

namespace quarzel {

namespace {

using widgets::Named;

const Message kTitle{"paneTitle", "Build output", {}};
const Message kDescription{
    "paneDescription",
    "The output of build.bat as it runs: each stage's start is marked, lines with errors or "
    "leaks are highlighted.",
    {}};
const Message kContinue{"paneContinue", "Continue", {}};
const Message kStop{"paneStop", "Stop build", {}};
const Message kHide{"paneHide", "Hide", {}};

// A step by its name in the chosen language ("copy" is "Kopie" in German).
Message StepMessage(script::Step step) {
  const std::string name(script::StepName(step));
  return {"step_" + name, name, {}};
}

bool Highlighted(const std::string& line) {
  const std::string upper = ToUpper(line);
  return upper.find("ERROR") != std::string::npos || upper.find("LEAK") != std::string::npos;
}

}  // namespace

BuildPane::BuildPane(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("BuildPane"));
  OutputTitle = Named(new QLabel(this), "OutputTitle");
  BuildOutput = Named(new QPlainTextEdit(this), "BuildOutput");
  BuildOutput->setReadOnly(true);
  // Selectable and copyable by mouse and keyboard, as a read-only text view is.
  BuildOutput->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
  BuildOutput->setLineWrapMode(QPlainTextEdit::WidgetWidth);
  // A fixed-width face of those the platform has: Windows has no "Monospace" and gave a serif
  // one for it.
  static const QStringList fixedFamilies = {
      QStringLiteral("Consolas"),        QStringLiteral("Courier New"),
      QStringLiteral("Lucida Console"),  QStringLiteral("DejaVu Sans Mono"),
      QStringLiteral("Liberation Mono"), QStringLiteral("Noto Mono"),
      QStringLiteral("Monospace")};
  BuildOutput->setFont(widgets::NearestFont(fixedFamilies, font().pointSize(), QFont::TypeWriter));
  BuildOutput->document()->setMaximumBlockCount(0);  // the whole output
  OutputTitle->setBuddy(BuildOutput);
  ContinueBuild = Named(new QPushButton(this), "ContinueBuild");
  StopBuild = Named(new QPushButton(this), "StopBuild");
  HideOutput = Named(new QPushButton(this), "HideOutput");
  ContinueBuild->setDefault(true);
  ContinueBuild->hide();
  StopBuild->setEnabled(false);

  auto* buttons = new QHBoxLayout;
  buttons->setContentsMargins(0, 0, 0, 0);
  buttons->addWidget(ContinueBuild);
  buttons->addStretch(1);
  buttons->addWidget(StopBuild);
  buttons->addWidget(HideOutput);
  auto* layout = new QVBoxLayout(this);
  // In line with the frames above it.
  layout->setContentsMargins(8, 0, 8, 4);
  layout->setSpacing(4);
  layout->addWidget(OutputTitle);
  layout->addWidget(BuildOutput, 1);
  layout->addLayout(buttons);

  connect(ContinueBuild, &QPushButton::clicked, this, &BuildPane::continueClicked);
  connect(StopBuild, &QPushButton::clicked, this, &BuildPane::stopClicked);
  connect(HideOutput, &QPushButton::clicked, this, &BuildPane::hideClicked);
  SayTexts([](const Message& message) { return QString::fromStdString(message.Text()); });
}

void BuildPane::SayTexts(const std::function<QString(const Message&)>& say) {
  m_say = say;
  OutputTitle->setText(say(kTitle));
  BuildOutput->setAccessibleName(say(kTitle));
  BuildOutput->setAccessibleDescription(say(kDescription));
  ContinueBuild->setText(say(kContinue));
  StopBuild->setText(say(kStop));
  HideOutput->setText(say(kHide));
}

void BuildPane::Clear() {
  BuildOutput->clear();
  m_blockOfLine.clear();
  m_marksShown = 0;
}

void BuildPane::AppendLine(const QString& text, bool mark, bool highlight) {
  QTextCursor cursor(BuildOutput->document());
  cursor.movePosition(QTextCursor::End);
  const bool empty = BuildOutput->document()->blockCount() == 1 &&
                     BuildOutput->document()->firstBlock().text().isEmpty();
  QTextCharFormat format;
  // Colours of normal contrast on the palette's own background, light or dark.
  const bool dark = BuildOutput->palette().color(QPalette::Base).lightness() < 128;
  if (mark) {
    format.setFontWeight(QFont::Bold);
    format.setForeground(dark ? QColor(140, 190, 255) : QColor(0, 70, 140));
  } else if (highlight) {
    format.setBackground(dark ? QColor(100, 24, 24) : QColor(255, 222, 222));
    format.setForeground(dark ? QColor(255, 205, 205) : QColor(150, 0, 0));
  }
  if (!empty) cursor.insertBlock(QTextBlockFormat(), format);
  cursor.insertText(text, format);
}

void BuildPane::ShowOutput(const script::BuildReport& report, std::size_t firstChanged) {
  QScrollBar* bar = BuildOutput->verticalScrollBar();
  const bool following = bar->value() >= bar->maximum() - 1;

  // What is shown from the first changed line on goes, and comes back as it is now.
  if (firstChanged < m_blockOfLine.size()) {
    const int block = m_blockOfLine[firstChanged];
    QTextCursor cursor(BuildOutput->document()->findBlockByNumber(block));
    if (block > 0) {
      cursor.movePosition(QTextCursor::PreviousBlock);
      cursor.movePosition(QTextCursor::EndOfBlock);
    }
    cursor.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
    cursor.removeSelectedText();
    m_blockOfLine.resize(firstChanged);
    while (m_marksShown > 0 && report.marks[m_marksShown - 1].line >= firstChanged) --m_marksShown;
  }
  for (std::size_t line = m_blockOfLine.size(); line < report.lines.size(); ++line) {
    const bool empty = BuildOutput->document()->blockCount() == 1 &&
                       BuildOutput->document()->firstBlock().text().isEmpty();
    m_blockOfLine.push_back(empty ? 0 : BuildOutput->document()->blockCount());
    for (; m_marksShown < report.marks.size() && report.marks[m_marksShown].line == line;
         ++m_marksShown) {
      const script::Step step = report.steps[report.marks[m_marksShown].step].step;
      if (!script::IsStage(step)) continue;
      AppendLine(m_say({"paneStageStarted",
                        "\xE2\x96\xB6 %1 started at %2",
                        {m_say(StepMessage(step)).toStdString(),
                         script::Duration(std::chrono::round<std::chrono::seconds>(
                             report.marks[m_marksShown].at))}}),
                 true, false);
    }
    const std::string& text = report.lines[line];
    AppendLine(QString::fromStdString(text), false, Highlighted(text));
  }
  if (following) bar->setValue(bar->maximum());
}

void BuildPane::AddNote(const QString& text) {
  QScrollBar* bar = BuildOutput->verticalScrollBar();
  const bool following = bar->value() >= bar->maximum() - 1;
  AppendLine(text, true, false);
  if (following) bar->setValue(bar->maximum());
}

void BuildPane::SetWaiting(bool waiting) {
  ContinueBuild->setVisible(waiting);
  if (waiting) ContinueBuild->setFocus(Qt::OtherFocusReason);
}

void BuildPane::SetRunning(bool running) {
  StopBuild->setEnabled(running);
  if (!running) ContinueBuild->hide();
}

}  // namespace quarzel
