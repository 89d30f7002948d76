/*
 * Shows a build's output in a text view of bounded length. BuildRun's signals drive it once Follow
 * has connected them: new output starts a short timer, whose timeout appends the lines completed
 * since the last refresh, while a pause, a note or the end is shown at once. Lines not yet
 * complete stand as provisional rows at the end, which are removed and written afresh. m_shown,
 * m_marksShown and m_openRows record how far the text view has got, so they must change together
 * with its text, and Clear resets them for each build.
 */
#include "app/BuildPane.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QStringList>
#include <QTextBlock>
#include <QTextCursor>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

#include "app/BuildRun.h"
#include "console/OutputLines.h"
#include "script/BuildStages.h"
#include "widgets/Controls.h"
#include "widgets/DesignerLayout.h"

namespace quarzel {

namespace {

using widgets::Named;

const Message kTitle{"paneTitle", "Build output", {}};
const Message kDescription{
    "paneDescription",
    "The output of build.bat as it runs: each stage's start is marked, the tools' error and "
    "warning lines are set off.",
    {}};
const Message kContinue{"paneContinue", "Continue", {}};
const Message kStop{"paneStop", "Stop build", {}};
const Message kHide{"paneHide", "Hide", {}};

// Lines shown at most per refresh: a flood shows its newest lines and says how many it skipped.
constexpr std::uint64_t kMostPerRefresh = 5000;
constexpr int kRefreshMs = 100;

// A step by its name in the chosen language ("copy" is "Kopie" in German).
Message StepMessage(script::Step step) {
  const std::string name(script::StepName(step));
  return {"step_" + name, name, {}};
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
  // A window onto the output, with room for the marks and notes.
  BuildOutput->document()->setMaximumBlockCount(kShownLines + 1000);
  BuildOutput->installEventFilter(this);
  OutputTitle->setBuddy(BuildOutput);
  ContinueBuild = Named(new QPushButton(this), "ContinueBuild");
  StopBuild = Named(new QPushButton(this), "StopBuild");
  HideOutput = Named(new QPushButton(this), "HideOutput");
  ContinueBuild->setDefault(true);
  ContinueBuild->hide();
  StopBuild->setEnabled(false);
  // Not one stray key away: a click stops, the keyboard goes through the menu's question.
  StopBuild->setFocusPolicy(Qt::ClickFocus);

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

  m_refresh = new QTimer(this);
  m_refresh->setSingleShot(true);
  m_refresh->setInterval(kRefreshMs);
  connect(m_refresh, &QTimer::timeout, this, &BuildPane::ShowNewOutput);

  connect(ContinueBuild, &QPushButton::clicked, this, &BuildPane::continueClicked);
  connect(StopBuild, &QPushButton::clicked, this, &BuildPane::stopClicked);
  connect(HideOutput, &QPushButton::clicked, this, &BuildPane::hideClicked);
  // m_say must hold a function before the first signal comes; until SayTexts is called again it
  // gives the messages' own text.
  SayTexts([](const Message& message) { return QString::fromStdString(message.Text()); });
}

// Keeps a plain pointer to the run, which must live as long as the pane may refresh. The
// connections have the pane as their context and go when it does.
void BuildPane::Follow(BuildRun& run) {
  m_run = &run;
  connect(&run, &BuildRun::started, this, [this] {
    Clear();
    SetRunning(m_run->OnTerminal());
    if (!m_run->OnTerminal())
      AddNote(m_say({"paneOwnConsole",
                     "This build runs in a console window of its own: its output shows there.",
                     {}}));
  });
  connect(&run, &BuildRun::outputChanged, this, [this] {
    // A timer already running is not restarted: steady output would otherwise put the refresh off
    // again and again.
    if (!m_refresh->isActive()) m_refresh->start();
  });
  connect(&run, &BuildRun::waitingChanged, this, [this](bool waiting) {
    // The lines up to the pause go in now, not at the next timeout, so they can be read when
    // Continue takes the focus.
    ShowNewOutput();
    SetWaiting(waiting);
  });
  connect(&run, &BuildRun::paneNote, this, [this](const Message& message) { AddNote(m_say(message)); });
  connect(&run, &BuildRun::finished, this, [this](const script::BuildOutcome& outcome) {
    ShowNewOutput();
    SetRunning(false);
    AddVerdict(outcome);
  });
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
  m_refresh->stop();
  if (m_saidWindow) OutputTitle->setText(m_say(kTitle));
  m_saidWindow = false;
  BuildOutput->clear();
  m_shown = 0;
  m_marksShown = 0;
  m_openRows = 0;
}

void BuildPane::AppendLines(const QString& text, Look look) {
  QTextCursor cursor(BuildOutput->document());
  cursor.movePosition(QTextCursor::End);
  // An emptied document still has one empty block. The first text goes into it, since a new block
  // would leave a blank line at the top.
  const bool empty = BuildOutput->document()->blockCount() == 1 &&
                     BuildOutput->document()->firstBlock().text().isEmpty();
  QTextCharFormat format;
  // Colours of at least 4.5:1 contrast on the palette's own background, light or dark.
  const bool dark = BuildOutput->palette().color(QPalette::Base).lightness() < 128;
  switch (look) {
    case Look::Plain:
      break;
    case Look::Mark:
    case Look::Note:
      format.setFontWeight(QFont::Bold);
      format.setForeground(dark ? QColor(140, 190, 255) : QColor(0, 70, 140));
      break;
    case Look::Error:
      format.setBackground(dark ? QColor(100, 24, 24) : QColor(255, 222, 222));
      format.setForeground(dark ? QColor(255, 205, 205) : QColor(150, 0, 0));
      break;
    case Look::Warning:
      format.setForeground(dark ? QColor(240, 200, 120) : QColor(125, 75, 0));
      break;
    case Look::Good:
      format.setFontWeight(QFont::Bold);
      format.setBackground(dark ? QColor(20, 70, 30) : QColor(222, 245, 226));
      format.setForeground(dark ? QColor(190, 245, 195) : QColor(0, 95, 30));
      break;
    case Look::Bad:
      format.setFontWeight(QFont::Bold);
      format.setBackground(dark ? QColor(100, 24, 24) : QColor(255, 222, 222));
      format.setForeground(dark ? QColor(255, 205, 205) : QColor(150, 0, 0));
      break;
  }
  if (!empty) cursor.insertBlock(QTextBlockFormat(), format);
  cursor.insertText(text, format);
}

// Takes out the provisional rows with the line break before them. With 10 blocks and 2 open rows,
// first is 8: the cursor goes to block 8, back to the end of block 7, and the selection from there
// to the end leaves 8 blocks. Starting at block 8 itself would leave an empty line behind. If the
// open rows are all there is, first is 0 and one empty block remains, which AppendLines fills.
void BuildPane::RemoveOpenRows() {
  if (m_openRows == 0) return;
  QTextDocument* document = BuildOutput->document();
  const int first = document->blockCount() - m_openRows;
  QTextCursor cursor(document->findBlockByNumber(std::max(first, 0)));
  if (first > 0) {
    cursor.movePosition(QTextCursor::PreviousBlock);
    cursor.movePosition(QTextCursor::EndOfBlock);
  }
  cursor.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
  cursor.removeSelectedText();
  m_openRows = 0;
}

void BuildPane::ShowNewOutput() {
  m_refresh->stop();
  if (m_run && m_run->Output()) ShowOutput(*m_run->Output(), m_run->Report());
}

void BuildPane::ShowOutput(const console::OutputLines& output, const script::BuildReport& report) {
  const std::vector<script::StepMark>& marks = report.marks;
  const std::vector<script::ScriptStep>& steps = report.steps;
  QScrollBar* bar = BuildOutput->verticalScrollBar();
  // Read before the text changes, as insertions can move the maximum. One step above the bottom
  // still counts as following.
  const bool following = bar->value() >= bar->maximum() - 1;
  const int scrolledTo = bar->value();

  // The open rows may have grown or been completed since, so they come out before the finished
  // lines are appended in their place.
  RemoveOpenRows();
  // Starts after the last line shown or at the oldest line still kept, whichever is later. With
  // 2000 shown, all lines kept and 10000 in total, from moves on to 5000 and the note says that
  // 3000 were skipped. The subtraction is unsigned and relies on m_shown not exceeding Total().
  std::uint64_t from = std::max(m_shown, output.FirstKept());
  if (output.Total() - from > kMostPerRefresh) from = output.Total() - kMostPerRefresh;
  if (from > m_shown)
    AppendLines(m_say({"paneLinesSkipped",
                      "(%1 lines of output not shown here: build.log has all of them)",
                      {std::to_string(from - m_shown)}}),
               Look::Note);
  // Lines of one look go in together: one insertion per run, not per line.
  QString run;
  Look runLook = Look::Plain;
  bool hasRun = false;
  const auto flush = [&] {
    if (hasRun) AppendLines(run, runLook);
    run.clear();
    hasRun = false;
  };
  // A change of look ends the run: two plain lines, an error and a plain line make three
  // insertions. The separator becomes a new block when the text is inserted.
  const auto add = [&](const QString& text, Look look) {
    if (hasRun && look != runLook) flush();
    if (hasRun) run += QChar::ParagraphSeparator;
    run += text;
    runLook = look;
    hasRun = true;
  };
  for (std::uint64_t line = from; line < output.Total(); ++line) {
    // Marks due at or before this line come first, including those that belong to skipped lines.
    // Steps that are not stages move m_marksShown on but get no heading.
    for (; m_marksShown < marks.size() && marks[m_marksShown].line <= line; ++m_marksShown) {
      const script::StepMark& mark = marks[m_marksShown];
      const script::Step step = steps[mark.step].step;
      if (!script::IsStage(step)) continue;
      // The time without pauses, to the nearest second: a mark at 95.6 s after 30 s of pauses is
      // given as 66 s.
      const auto at = std::chrono::round<std::chrono::seconds>(
          mark.at - script::PausedUpTo(report, mark.at));
      add(m_say({"paneStageStarted",
                 "\xE2\x96\xB6 %1 started at %2",
                 {m_say(StepMessage(step)).toStdString(), script::Duration(at)}}),
          Look::Mark);
    }
    const std::string& text = output.Line(line);
    const script::LineTone tone = script::ToneOf(text);
    add(QString::fromStdString(text), tone == script::LineTone::Error     ? Look::Error
                                      : tone == script::LineTone::Warning ? Look::Warning
                                                                          : Look::Plain);
  }
  flush();
  // The total even after a skip, so skipped lines do not turn up later.
  m_shown = output.Total();
  // Left out of m_shown, because these rows may still change; m_openRows tells RemoveOpenRows how
  // many blocks to take back.
  for (const std::string& row : output.Open()) {
    AppendLines(QString::fromStdString(row), Look::Plain);
    ++m_openRows;
  }
  if (following)
    bar->setValue(bar->maximum());
  else
    bar->setValue(scrolledTo);
  // Where the pane shows only the newest lines, the title says so and where the rest is.
  if (output.Total() > static_cast<std::uint64_t>(kShownLines) && !m_saidWindow) {
    // Done once per build: Clear puts the plain title back and resets the flag.
    m_saidWindow = true;
    OutputTitle->setText(m_say(kTitle) + QStringLiteral(" \u2014 ") +
                         m_say({"paneNewestLines",
                                "the newest %1 lines; build.log has all of them",
                                {std::to_string(kShownLines)}}));
  }
}

void BuildPane::AddNote(const QString& text) {
  QScrollBar* bar = BuildOutput->verticalScrollBar();
  const bool following = bar->value() >= bar->maximum() - 1;
  // With the note below them the open rows would no longer be the last blocks, and RemoveOpenRows
  // would later take out the note. The next ShowOutput writes them anew under it.
  RemoveOpenRows();
  AppendLines(text, Look::Note);
  if (following) bar->setValue(bar->maximum());
}

void BuildPane::AddVerdict(const script::BuildOutcome& outcome) {
  const bool built = outcome.kind == script::BuildOutcome::Kind::Built;
  QString text = m_say(outcome.message);
  if (outcome.note) text += QLatin1Char(' ') + m_say(*outcome.note);
  const QString word = built ? m_say({"paneVerdictBuilt", "\xE2\x9C\x94 Built:", {}})
                             : m_say({"paneVerdictFailed", "\xE2\x9C\x98 Not built:", {}});
  // The rows still open are final now and stay. Were they still counted, a later note would remove
  // blocks from the end, the verdict among them.
  m_openRows = 0;
  QScrollBar* bar = BuildOutput->verticalScrollBar();
  const bool following = bar->value() >= bar->maximum() - 1;
  AppendLines(word + QLatin1Char(' ') + text, built ? Look::Good : Look::Bad);
  if (following) bar->setValue(bar->maximum());
}

void BuildPane::SetWaiting(bool waiting) {
  // Asked before the button is hidden, because Qt moves the focus on from a widget that hides.
  const bool hadFocus = ContinueBuild->hasFocus();
  ContinueBuild->setVisible(waiting);
  if (waiting)
    ContinueBuild->setFocus(Qt::OtherFocusReason);
  else if (hadFocus)
    BuildOutput->setFocus(Qt::OtherFocusReason);  // never onto Stop build
}

void BuildPane::SetRunning(bool running) {
  StopBuild->setEnabled(running);
  if (!running) SetWaiting(false);
}

bool BuildPane::eventFilter(QObject* watched, QEvent* event) {
  // Enter answers a pause also while the output has the focus.
  if (watched == BuildOutput && event->type() == QEvent::KeyPress && ContinueBuild->isVisible()) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
      emit continueClicked();
      // The key is used up here and does not go on to the text view.
      return true;
    }
  }
  return QWidget::eventFilter(watched, event);
}

}  // namespace quarzel
