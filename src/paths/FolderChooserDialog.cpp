/*
 * Builds a folder picker from a file system model, a tree, an editable path box and a status line,
 * and decides which folder OK returns. A change of the tree's current item runs through
 * onCurrentChanged, which refreshes the status line, the box and the OK button; accept then
 * prefers text edited in the box over the tree's selection. Because the model loads folders in the
 * background, m_followSelection and a zero-interval timer keep re-centring the selection until the
 * user takes over. m_selecting separates the dialog's own selection changes from the user's.
 */
#include "paths/FolderChooserDialog.h"

#include "common/Text.h"
#include "widgets/Controls.h"
#include "widgets/DesignerLayout.h"
#include "widgets/HoverText.h"
#include "paths/FolderChoice.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QLineEdit>
#include <QDir>
#include <QFileSystemModel>
#include <QFontMetrics>
#include <QHeaderView>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollBar>
#include <QTimer>
#include <QTreeView>
#include <QVBoxLayout>

#include <algorithm>
#include <initializer_list>

namespace quarzel::paths {
namespace {

const QString kDots = QStringLiteral("...");
constexpr QChar kEllipsis(0x2026);

std::filesystem::path HomeFolder() { return PathFromUtf8(QDir::homePath().toStdString()); }

// Whether a part of the path is hidden (a name that starts with a dot).
bool LiesInHiddenFolder(const QString& path) {
  // Each part counts, not just the last: "/home/u/.config/app" is hidden because of ".config".
  for (const QString& part : path.split(QLatin1Char('/'), Qt::SkipEmptyParts))
    if (part.startsWith(QLatin1Char('.'))) return true;
  return false;
}

}  // namespace

QString StatusText(const QString& path, const QFontMetrics& metrics, int width,
                   const QString& prefix) {
  // With no path the prefix is dropped too, so the line is blank.
  if (path.isEmpty()) return {};
  const int room = width - metrics.horizontalAdvance(prefix);
  if (metrics.horizontalAdvance(path) <= room) return prefix + path;
  // Qt marks the cut with one ellipsis character; the shell's status line shows "...", so
  // leave room for the wider mark and put it in.
  const int extra = metrics.horizontalAdvance(kDots) - metrics.horizontalAdvance(kEllipsis);
  // With room for 200 pixels, "..." 12 wide and the ellipsis 10, the path is elided to 198, so the
  // swap still fits. The lower bound of 0 covers a prefix wider than the line.
  QString elided = metrics.elidedText(path, Qt::ElideMiddle, std::max(room - extra, 0));
  // The cut is the first place where both texts differ; searching for the ellipsis could hit one
  // in a folder's own name. "/abcdef/xyz" elided to "/ab…yz" differs at index 3 and becomes
  // "/ab...yz".
  int cut = 0;
  while (cut < elided.size() && cut < path.size() && elided[cut] == path[cut]) ++cut;
  if (cut < elided.size() && elided[cut] == kEllipsis) elided.replace(cut, 1, kDots);
  return prefix + elided;
}

SelectionStatusLabel::SelectionStatusLabel(QWidget* parent, const QString& prefix)
    : QLabel(parent), m_prefix(prefix) {
  // The text follows the width, never the other way round.
  setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  // A folder name that looks like markup, such as "<b>", must appear literally.
  setTextFormat(Qt::PlainText);
}

void SelectionStatusLabel::setPath(const QString& path) {
  // The full path is kept because a shortened text could not grow back when the line widens.
  m_path = path;
  refresh();
}

// Width 0 keeps a long path from setting the dialog's minimum width.
QSize SelectionStatusLabel::minimumSizeHint() const {
  return {0, QLabel::minimumSizeHint().height()};
}

void SelectionStatusLabel::resizeEvent(QResizeEvent* event) {
  QLabel::resizeEvent(event);
  refresh();
}

void SelectionStatusLabel::refresh() {
  setText(StatusText(m_path, fontMetrics(), contentsRect().width(), m_prefix));
  setToolTip(widgets::PlainToolTip(m_path));
}

// The start folder is selected last, once the model, view and connections exist. m_buttons must
// stay declared before m_ok in the class, since m_ok's initialiser calls it.
FolderChooserDialog::FolderChooserDialog(const QString& prompt, const QString& startFolder,
                                         QWidget* owner, const FolderChooserTexts& texts)
    : QDialog(owner, widgets::kDialogFlags),
      m_model(new QFileSystemModel(this)),
      m_tree(new QTreeView(this)),
      m_path(new QLineEdit(this)),
      m_hidden(new QCheckBox(texts.hidden, this)),
      m_noFolder(texts.noFolder),
      m_status(new SelectionStatusLabel(this, texts.selection)),
      m_buttons(new QDialogButtonBox(this)),
      m_ok(m_buttons->addButton(texts.ok, QDialogButtonBox::AcceptRole)),
      m_followTimer(new QTimer(this)) {
  setWindowTitle(texts.title);
  setObjectName(QStringLiteral("FolderChooser"));

  auto* promptLabel = widgets::Named(new QLabel(prompt, this), "prompt");
  promptLabel->setWordWrap(true);
  promptLabel->setTextFormat(Qt::PlainText);

  m_model->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot);
  m_model->setReadOnly(true);
  m_model->setRootPath(QDir::rootPath());

  widgets::Named(m_tree, "folders");
  m_tree->setModel(m_model);
  m_tree->setHeaderHidden(true);
  for (int column = 1; column < m_model->columnCount(); ++column) m_tree->hideColumn(column);
  m_tree->setSelectionMode(QAbstractItemView::SingleSelection);
  m_tree->setUniformRowHeights(true);
  m_tree->setSortingEnabled(true);
  m_tree->sortByColumn(0, Qt::AscendingOrder);

  widgets::Named(m_status, "status");
  widgets::Named(m_path, "path");
  widgets::Named(m_hidden, "hidden");
  connect(m_hidden, &QCheckBox::toggled, this, &FolderChooserDialog::showHidden);
  // textEdited fires for the user's edits but not for setText, so typing enables OK even when no
  // folder is selected.
  connect(m_path, &QLineEdit::textEdited, this, [this] { m_ok->setEnabled(true); });

  widgets::Named(m_buttons, "buttons");
  widgets::Named(m_ok, "ok");
  m_ok->setDefault(true);
  QPushButton* cancel = m_buttons->addButton(texts.cancel, QDialogButtonBox::RejectRole);
  widgets::Named(cancel, "cancel");
  connect(m_buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(m_buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(promptLabel);
  layout->addWidget(m_tree, 1);
  auto* pathRow = new QFormLayout;
  pathRow->addRow(texts.folder, m_path);
  layout->addLayout(pathRow);
  layout->addWidget(m_hidden);
  layout->addWidget(m_status);
  layout->addWidget(m_buttons);
  resize(widgets::OpeningSize(*this, QSize(420, 460)));

  // setModel gives the view a new selection model, so this connection has to come after it.
  connect(m_tree->selectionModel(), &QItemSelectionModel::currentChanged, this,
          [this](const QModelIndex& current) { onCurrentChanged(current); });
  m_followTimer->setSingleShot(true);
  m_followTimer->setInterval(0);
  // The flag and the index are read when the timer fires, not when it starts: by then the user may
  // have clicked or the rows moved.
  connect(m_followTimer, &QTimer::timeout, this, [this] {
    const QModelIndex current = m_tree->currentIndex();
    if (m_followSelection && current.isValid()) {
      m_tree->scrollTo(current, QAbstractItemView::PositionAtCenter);
    }
  });
  connect(m_model, &QFileSystemModel::directoryLoaded, this,
          &FolderChooserDialog::keepSelectionInView);
  connect(m_model, &QAbstractItemModel::layoutChanged, this,
          &FolderChooserDialog::keepSelectionInView);
  connect(m_model, &QAbstractItemModel::rowsInserted, this,
          &FolderChooserDialog::keepSelectionInView);
  connect(m_model, &QAbstractItemModel::rowsRemoved, this,
          &FolderChooserDialog::keepSelectionInView);
  // Keys arrive at the tree, clicks and wheel turns at its viewport, and drags at the scroll bars,
  // so each is watched.
  for (QObject* part :
       std::initializer_list<QObject*>{m_tree, m_tree->viewport(), m_tree->verticalScrollBar(),
                                       m_tree->horizontalScrollBar()}) {
    part->installEventFilter(this);
  }

  const std::filesystem::path start = ChooserStartFolder(startFolder.toStdString(), HomeFolder());
  const QString startText = QString::fromStdString(PathToUtf8(start));
  // Ticking the box runs showHidden at once, so the filter admits hidden folders before the start
  // folder is looked up.
  if (LiesInHiddenFolder(startText)) m_hidden->setChecked(true);
  if (!selectFolder(startText)) selectFolder(QDir::rootPath());
  // Called directly so that status line, box and OK match the selection even if no change signal
  // came; the flag keeps this call from ending the following.
  m_selecting = true;
  onCurrentChanged(m_tree->currentIndex());
  m_selecting = false;
  m_tree->setFocus();  // arrows move the selection, Enter confirms
}

bool FolderChooserDialog::selectFolder(const QString& path) {
  const QModelIndex index = m_model->index(path);
  if (!index.isValid()) return false;
  // setCurrentIndex emits currentChanged before it returns, so the flag need only span this call.
  m_selecting = true;
  m_tree->setCurrentIndex(index);
  m_selecting = false;
  m_tree->scrollTo(index, QAbstractItemView::PositionAtCenter);
  return true;
}

QString FolderChooserDialog::chosenFolder() const {
  if (!m_typedFolder.isEmpty()) return m_typedFolder;
  const QModelIndex current = m_tree->currentIndex();
  if (!current.isValid()) return {};
  return QString::fromStdString(ChosenFolderText(m_model->filePath(current).toStdString()));
}

void FolderChooserDialog::onCurrentChanged(const QModelIndex& current) {
  if (!m_selecting) m_followSelection = false;  // the user has taken over the view
  m_status->setPath(current.isValid() ? chosenFolder() : QString());
  m_path->setText(current.isValid() ? chosenFolder() : QString());
  // accept reads the modified flag as "the user typed this", so a path copied from the tree must
  // leave it clear. Selecting another folder therefore discards typed text.
  m_path->setModified(false);
  m_ok->setEnabled(current.isValid());
}

void FolderChooserDialog::accept() {
  if (m_path->isModified() && !m_path->text().trimmed().isEmpty()) {
    QString typed = m_path->text().trimmed();
    // The length check keeps a lone quote from counting as a pair.
    if (typed.size() >= 2 && typed.startsWith(QLatin1Char('"')) && typed.endsWith(QLatin1Char('"')))
      typed = typed.mid(1, typed.size() - 2);
    // Only the "~" is replaced: with home "/home/u", "~/maps" becomes "/home/u/maps".
    if (typed.startsWith(QLatin1String("~/"))) typed.replace(0, 1, QDir::homePath());
    const QFileInfo folder(typed);
    // A relative path is refused, as its meaning would depend on the working directory.
    if (!folder.isAbsolute() || !folder.isDir()) {
      // Clearing the path first removes the old folder's path and tooltip before the message is
      // put in directly.
      m_status->setPath({});
      m_status->setText(m_noFolder.arg(typed));
      m_path->setFocus();
      return;
    }
    m_typedFolder = QString::fromStdString(ChosenFolderText(typed.toStdString()));
  } else if (!m_tree->currentIndex().isValid()) {
    // Nothing typed and nothing selected: the dialog stays open.
    return;
  }
  QDialog::accept();
}

void FolderChooserDialog::showHidden(bool shown) {
  // The set is built afresh each time, so unticking the box drops Hidden again.
  QDir::Filters filter = QDir::AllDirs | QDir::NoDotAndDotDot;
  if (shown) filter |= QDir::Hidden;
  m_model->setFilter(filter);
  keepSelectionInView();
}

void FolderChooserDialog::keepSelectionInView() {
  if (m_followSelection) m_followTimer->start();  // once per burst of model changes
}

bool FolderChooserDialog::eventFilter(QObject* watched, QEvent* event) {
  switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::Wheel:
    case QEvent::KeyPress:
      m_followSelection = false;
      break;
    default:
      break;
  }
  // The input is only observed; the base class decides whether it goes on to the tree.
  return QDialog::eventFilter(watched, event);
}

}  // namespace quarzel::paths
