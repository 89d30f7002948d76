#pragma once

#include <QWidget>

#include <cstddef>
#include <functional>
#include <vector>

#include "common/Message.h"
#include "script/BuildStages.h"

class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace quarzel {

// The build's output below the frames: the whole output of the script with a mark where each
// stage began, lines with "error" or "leak" highlighted, following the end unless the user
// scrolled up; "Continue" while the script waits at a Pause, "Stop build" while it runs.
class BuildPane final : public QWidget {
  Q_OBJECT
  Q_DISABLE_COPY_MOVE(BuildPane)

 public:
  explicit BuildPane(QWidget* parent);

  // A build begins: the output is emptied.
  void Clear();
  // The output lines from `firstChanged` on are new or rewritten (the marks with them).
  void ShowOutput(const script::BuildReport& report, std::size_t firstChanged);
  // A line of Quarzel's own below the output (the outcome, a log that could not be written).
  void AddNote(const QString& text);
  // Whether the script waits at a Pause: Continue shows and takes the focus.
  void SetWaiting(bool waiting);
  // Whether a build runs on the terminal: Stop build can end it.
  void SetRunning(bool running);
  // Captions in the chosen language.
  void SayTexts(const std::function<QString(const Message&)>& say);

  QLabel* OutputTitle;
  QPlainTextEdit* BuildOutput;
  QPushButton* ContinueBuild;
  QPushButton* StopBuild;
  QPushButton* HideOutput;

 signals:
  void continueClicked();
  void stopClicked();
  void hideClicked();

 private:
  void AppendLine(const QString& text, bool mark, bool highlight);

  // The first block of each output line shown; the marks shown.
  std::vector<int> m_blockOfLine;
  std::size_t m_marksShown = 0;
  std::function<QString(const Message&)> m_say;
};

}  // namespace quarzel
