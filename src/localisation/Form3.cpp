/*
 * Runs a window with a list and one button over a session it holds by reference, so the session
 * must outlive it. ShowSession copies names and choice from the session into the list, and a
 * selection change goes back as a row number through settings::ChooseLanguage. m_showing keeps the
 * two directions apart: while it is set, a selection change is not written back.
 */
#include "localisation/Form3.h"

#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

#include "widgets/Controls.h"
#include "widgets/DesignerLayout.h"

namespace quarzel::localisation {

Form3::Form3(settings::Session& session)
    : QWidget(nullptr, widgets::kDialogFlags | Qt::MSWindowsFixedSizeDialogHint),
      m_session(session) {
  setObjectName(QStringLiteral("Form3"));
  setWindowTitle(QStringLiteral("choose language"));
  widgets::UseDesignerLook(*this);

  List1 = widgets::Named(new QListWidget(this), "List1");
  List1->setSelectionMode(QAbstractItemView::SingleSelection);
  // Rows must stay in the order of m_session.languageNames, because the row number itself is
  // handed to ChooseLanguage.
  List1->setSortingEnabled(false);
  Command1 = widgets::MakeButton(this, "Command1", "ok");

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(widgets::Twips(120), widgets::Twips(120), widgets::Twips(120),
                             widgets::Twips(120));
  layout->setSpacing(widgets::Twips(120));
  layout->addWidget(List1, 1);
  auto* buttonRow = new QHBoxLayout;
  buttonRow->setContentsMargins(widgets::Twips(120), 0, widgets::Twips(120), 0);
  buttonRow->addWidget(Command1);
  layout->addLayout(buttonRow);
  setTabOrder(List1, Command1);

  connect(Command1, &QPushButton::clicked, this, &Form3::Command1_Click);
  // Closing (or Esc) only hides, nothing applied: the list and its selection must survive for
  // the next opening.
  widgets::LeaveOnCloseOrEscape(*this, [this] {
    emit enableMainWindow();
    hide();
  });
  // The user's choice is the session's at once: the messages speak it before ok.
  connect(List1, &QListWidget::itemSelectionChanged, this, [this] {
    if (!m_showing) settings::ChooseLanguage(m_session, SelectedPosition());
  });
  FitToCaptions();
  Form_Load();
  ShowSession();
}

void Form3::ShowSession() {
  // Without the flag, selecting the row below would emit itemSelectionChanged and write the
  // session's own choice back as if the user had made it.
  m_showing = true;
  List1->clear();
  for (const std::string& name : m_session.languageNames)
    List1->addItem(QString::fromStdString(name));
  SetSelectedPosition(settings::SelectedLanguagePosition(m_session));
  m_showing = false;
}

void Form3::ShowCaptions(const Form3Captions& captions) {
  setWindowTitle(QString::fromStdString(captions.title));
}

void Form3::FitToCaptions() {
  // Earlier limits are lifted first, since Qt clamps a resize to the minimum and maximum size.
  setMinimumSize(0, 0);
  setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
  // Its designed width is too narrow for its title in most title bars ("Choo… age").
  QSize designed = widgets::TwipsSize(2655, 3135);
  // Measures the title as it stands now, so this has to run again after ShowCaptions for the width
  // to follow a new title.
  designed.setWidth(std::max(designed.width(), widgets::TitleBarWidth(windowTitle())));
  widgets::SizeWindow(*this, designed, false);
}

int Form3::SelectedPosition() const {
  // Asks for the selection, not the current row: Qt can have a current item that is not selected.
  const QList<QListWidgetItem*> selected = List1->selectedItems();
  return selected.isEmpty() ? -1 : List1->row(selected.front());
}

void Form3::SetSelectedPosition(int position) {
  // With three entries, 0 to 2 select a row, while -1 and 3 clear the selection.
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

void Form3::Form_Load() {
  m_showing = true;
  SetSelectedPosition(-1);
  m_showing = false;
}

void Form3::Command1_Click() {
  // The signal carries no position, because the choice went into the session when the row was
  // selected.
  emit applyLanguage();
  emit enableMainWindow();
  hide();
}

}  // namespace quarzel::localisation
