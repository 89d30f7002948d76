#include "localisation/Form3.h"

#include <QCloseEvent>
#include <QListWidget>
#include <QPushButton>

namespace quarzel::localisation {

namespace {

// The window was laid out in twips; 15 twips are one pixel at 96 dots per inch.
constexpr int Px(int twips) { return twips / 15; }

}  // namespace

Form3::Form3(Hooks hooks)
    : QWidget(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                           Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint),
      List1(new QListWidget(this)),
      Command1(new QPushButton(QStringLiteral("ok"), this)),
      m_hooks(std::move(hooks)) {
  setObjectName(QStringLiteral("Form3"));
  setWindowTitle(QStringLiteral("choose language"));
  setFixedSize(Px(2655), Px(3135));

  List1->setObjectName(QStringLiteral("List1"));
  List1->setSelectionMode(QAbstractItemView::SingleSelection);
  List1->setSortingEnabled(false);
  List1->setGeometry(Px(120), Px(120), Px(2415), Px(2400));

  Command1->setObjectName(QStringLiteral("Command1"));
  Command1->setGeometry(Px(240), Px(2640), Px(2175), Px(375));
  setTabOrder(List1, Command1);

  connect(Command1, &QPushButton::clicked, this, &Form3::Command1_Click);
  Form_Load();
}

void Form3::setHooks(Hooks hooks) { m_hooks = std::move(hooks); }

int Form3::SelectedPosition() const {
  const QList<QListWidgetItem*> selected = List1->selectedItems();
  return selected.isEmpty() ? -1 : List1->row(selected.front());
}

void Form3::SetSelectedPosition(int position) {
  if (position < 0 || position >= List1->count()) {
    List1->clearSelection();
    List1->setCurrentItem(nullptr);
    return;
  }
  List1->setCurrentRow(position, QItemSelectionModel::ClearAndSelect);
}

std::optional<std::string> Form3::SelectedLanguage() const {
  const int position = SelectedPosition();
  if (position < 0) return std::nullopt;
  return List1->item(position)->text().toStdString();
}

void Form3::Form_Load() { SetSelectedPosition(-1); }

void Form3::Command1_Click() {
  if (m_hooks.runSetlang) m_hooks.runSetlang();
  if (m_hooks.enableMainWindow) m_hooks.enableMainWindow();
  hide();
}

void Form3::closeEvent(QCloseEvent* event) {
  // Closing only hides: the list and its selection must survive for the next opening.
  event->ignore();
  if (m_hooks.enableMainWindow) m_hooks.enableMainWindow();
  hide();
}

}  // namespace quarzel::localisation
