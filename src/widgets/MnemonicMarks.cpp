/*
 * Gathers captions into a list, has WithMnemonics mark the list as a whole, and writes the results
 * back by position. Labels, menu titles and frames share one pass; then each menu's commands get
 * their own.
 */
#include "widgets/MnemonicMarks.h"

#include <QAction>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>

#include <string>

#include "common/Mnemonics.h"

namespace quarzel::widgets {

namespace {

// Callers index the result unchecked, so it must hold one text per caption, in the same order.
std::vector<std::string> Marked(const QStringList& captions) {
  std::vector<std::string> texts;
  for (const QString& caption : captions) texts.push_back(caption.toStdString());
  return WithMnemonics(texts);
}

}  // namespace

void MarkMnemonics(const std::vector<QMenu*>& menus, const std::vector<QGroupBox*>& frames,
                   const std::vector<QLabel*>& labels) {
  // Labels first: theirs is the letter of the control they lead to, marked by their caption.
  QStringList captions;
  for (QLabel* label : labels) captions << label->text();
  for (QMenu* menu : menus) captions << menu->title();
  for (QGroupBox* frame : frames) captions << frame->title();
  const std::vector<std::string> marked = Marked(captions);
  // One index runs through all three loops, so they must repeat the gathering order: after two
  // labels, the first menu takes marked[2].
  std::size_t at = 0;
  for (QLabel* label : labels) label->setText(QString::fromStdString(marked[at++]));
  for (QMenu* menu : menus) menu->setTitle(QString::fromStdString(marked[at++]));
  for (QGroupBox* frame : frames) frame->setTitle(QString::fromStdString(marked[at++]));

  for (QMenu* menu : menus) {
    QList<QAction*> commands;
    QStringList texts;
    for (QAction* action : menu->actions()) {
      // A submenu's entry shows that submenu's title, so marking it here would change the title
      // too.
      if (action->isSeparator() || action->menu() != nullptr) continue;
      commands << action;
      texts << action->text();
    }
    const std::vector<std::string> own = Marked(texts);
    for (qsizetype i = 0; i < commands.size(); ++i)
      commands[i]->setText(QString::fromStdString(own[static_cast<std::size_t>(i)]));
  }
}

}  // namespace quarzel::widgets
