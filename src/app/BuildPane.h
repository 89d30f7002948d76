#pragma once

#include <QWidget>

#include <cstddef>
#include <cstdint>
#include <functional>

#include "common/Message.h"
#include "script/BuildOutcome.h"

class QLabel;
class QPlainTextEdit;
class QPushButton;
class QTimer;

namespace quarzel {

class BuildRun;
namespace console {
class OutputLines;
}
namespace script {
struct BuildReport;
}

// The build's output below the frames: a window onto the output of the script (its newest
// lines; build.log has all of them) with a mark where each stage began, the tools' error and
// warning lines set off, following the end unless the user scrolled up; "Continue" while the
// script waits at a Pause, "Stop build" while it runs, the verdict at the end.
class BuildPane final : public QWidget {
  Q_OBJECT
  Q_DISABLE_COPY_MOVE(BuildPane)

 public:
  // The most lines the pane shows at once.
  static constexpr int kShownLines = 50000;

  explicit BuildPane(QWidget* parent);

  // Shows the builds of `run` from now on: their output, marks, pauses, notes and verdicts.
  void Follow(BuildRun& run);
  // A build begins: the output is emptied.
  void Clear();
  // A line of Quarzel's own below the output (a log that could not be written).
  void AddNote(const QString& text);
  // How the build went, set off as success or failure.
  void AddVerdict(const script::BuildOutcome& outcome);
  // Whether the script waits at a Pause: Continue shows and takes the focus.
  void SetWaiting(bool waiting);
  // Whether a build runs on the terminal: Stop build can end it.
  void SetRunning(bool running);
  // Captions in the chosen language.
  void SayTexts(const std::function<QString(const Message&)>& say);
  // Shows what came since the last time (done on a timer while output comes).
  void ShowNewOutput();
  // Shows what `output` holds past what is shown, with the marks of `report`.
  void ShowOutput(const console::OutputLines& output, const script::BuildReport& report);

  QLabel* OutputTitle;
  QPlainTextEdit* BuildOutput;
  QPushButton* ContinueBuild;
  QPushButton* StopBuild;
  QPushButton* HideOutput;

 signals:
  void continueClicked();
  void stopClicked();
  void hideClicked();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  enum class Look { Plain, Mark, Error, Warning, Note, Good, Bad };
  // Lines separated by QChar::ParagraphSeparator (or one line), all of one look.
  void AppendLines(const QString& text, Look look);
  void RemoveOpenRows();

  BuildRun* m_run = nullptr;
  QTimer* m_refresh = nullptr;
  std::uint64_t m_shown = 0;      // output lines shown (their numbers below this)
  std::size_t m_marksShown = 0;
  int m_openRows = 0;             // blocks at the end that show the output's open part
  bool m_saidWindow = false;      // the title says that only the newest lines show
  std::function<QString(const Message&)> m_say;
};

}  // namespace quarzel
