#pragma once

#include <QDialog>
#include <QLabel>
#include <QString>

#include "paths/BrowseForFolder.h"

class QCheckBox;
class QDialogButtonBox;
class QFileSystemModel;
class QLineEdit;
class QModelIndex;
class QPushButton;
class QTimer;
class QTreeView;

namespace quarzel::paths {

// A status line that shows its prefix ("Selection: ", in German "Auswahl: ") + a path shortened
// in the middle to its width, and shortens it again whenever its width changes.
class SelectionStatusLabel final : public QLabel {
  Q_OBJECT
  Q_DISABLE_COPY_MOVE(SelectionStatusLabel)

 public:
  explicit SelectionStatusLabel(QWidget* parent = nullptr,
                                const QString& prefix = FolderChooserTexts().selection);
  // The path to show; "" empties the line.
  void setPath(const QString& path);
  const QString& path() const { return m_path; }
  QSize minimumSizeHint() const override;

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void refresh();
  QString m_prefix;
  QString m_path;
};

// prefix + path shortened in the middle with "..." so that the whole fits `width` pixels.
QString StatusText(const QString& path, const QFontMetrics& metrics, int width,
                   const QString& prefix = FolderChooserTexts().selection);

// The folder chooser of POSIX systems: the prompt above a tree of folders, the start folder
// selected, a box that shows the selected folder's path and takes a typed or pasted one, a
// switch for hidden folders (off, unless the start folder is one), the status line, OK and
// Cancel, in the texts given. Object names: "prompt", "folders", "path", "hidden", "status",
// "buttons", "ok", "cancel".
class FolderChooserDialog final : public QDialog {
  Q_OBJECT
  Q_DISABLE_COPY_MOVE(FolderChooserDialog)

 public:
  FolderChooserDialog(const QString& prompt, const QString& startFolder, QWidget* owner,
                      const FolderChooserTexts& texts = {});

  // The selected folder's path as the chooser returns it ("/" for the root, others without a
  // trailing "/"); "" when nothing is selected.
  QString chosenFolder() const;
  // OK, or Enter: a path typed into the box is taken when it names a folder (else the status
  // line says so and the chooser stays open), otherwise the selected folder.
  void accept() override;
  // Selects a folder and scrolls it into view; false when it is not a folder in the tree.
  bool selectFolder(const QString& path);

 private:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void onCurrentChanged(const QModelIndex& current);
  void keepSelectionInView();

  void showHidden(bool shown);

  QFileSystemModel* m_model;
  QTreeView* m_tree;
  QLineEdit* m_path;
  QCheckBox* m_hidden;
  QString m_noFolder;
  QString m_typedFolder;  // a typed path that was taken
  SelectionStatusLabel* m_status;
  QDialogButtonBox* m_buttons;
  QPushButton* m_ok;
  // Folders arrive from a background reader and shift the rows: the selection is kept in
  // view until the user clicks, scrolls or types in the tree.
  bool m_followSelection = true;
  bool m_selecting = false;
  QTimer* m_followTimer;
};

}  // namespace quarzel::paths
