#pragma once

#include <QAbstractTableModel>
#include <QWidget>

#include <filesystem>
#include <functional>
#include <memory>
#include <vector>

#include "common/Message.h"
#include "history/BuildHistory.h"

class QComboBox;
class QLabel;
class QPushButton;
class QTableView;
class QTableWidget;

namespace quarzel::history {

// The builds of the history as a table, read a page at a time as the view scrolls (a history of
// ten thousand builds opens as fast as one of ten), sorted by the store.
class BuildListModel final : public QAbstractTableModel {
  Q_OBJECT

 public:
  enum Column { Started, Map, Switches, Bsp, Vis, Light, Verdict, ColumnCount };
  using Say = std::function<QString(const Message&)>;

  BuildListModel(BuildHistory& history, Say say, QObject* parent = nullptr);

  // Only this map's builds ("" for all), newest first again.
  void Filter(const std::string& map);
  // The build shown in `row`; null past the rows read.
  const BuildEntry* Entry(int row) const;

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
  bool canFetchMore(const QModelIndex& parent) const override;
  void fetchMore(const QModelIndex& parent) override;
  void sort(int column, Qt::SortOrder order) override;

  static constexpr std::size_t kPage = 200;

 private:
  void Reload();

  BuildHistory& m_history;
  Say m_say;
  BuildQuery m_query;
  std::vector<BuildEntry> m_rows;
  std::size_t m_total = 0;
};

// Build history: every build kept, newest first, sortable by any column and filtered by map;
// a build's log opened; and for the chosen map how each stage's time went from build to build.
// The window only wires its controls to the store and the table texts (history/HistoryTable.h).
class HistoryWindow final : public QWidget {
  Q_OBJECT
  Q_DISABLE_COPY_MOVE(HistoryWindow)

 public:
  using Say = BuildListModel::Say;
  // Opens a file in the desktop's program for it; false when it could not be asked to.
  using OpenFile = std::function<bool(const std::filesystem::path&)>;

  HistoryWindow(std::unique_ptr<BuildHistory> history, Say say, OpenFile openFile,
                QWidget* parent = nullptr);
  ~HistoryWindow() override;

  // Opens the history in `folder` and shows the window (one per owner: shown again if open);
  // a history that cannot be opened is said in a message box, with `say`'s words.
  static HistoryWindow* Show(QWidget& owner, const std::filesystem::path& folder, Say say,
                             OpenFile openFile, const std::function<void(const QString&)>& tell);

  QComboBox* MapFilter;
  QTableView* Builds;
  QPushButton* OpenLog;
  QLabel* TrendTitle;
  QTableWidget* Trend;
  QLabel* Note;

 private:
  void Filtered();
  void Selected();
  void OpenLog_Click();
  // The chosen map's stage times, build by build.
  void ShowTrend(const std::string& map);

  std::unique_ptr<BuildHistory> m_history;
  Say m_say;
  OpenFile m_openFile;
  BuildListModel* m_model;
};

}  // namespace quarzel::history
