/*
 * Shows the kept builds in a sortable list, with the course of one map's stage times below it and
 * a way to open a build's log. The list model reads from the store page by page; a new filter or
 * sort order goes into its query and starts it again at the first page. Once the window is built,
 * such a reset, like a change of the current row, leads to Selected, which sets the log button and
 * redraws the course. The window owns the history and the model only refers to it, so the history
 * must outlive the model's reads.
 */
#include "history/HistoryWindow.h"

#include <QComboBox>
#include <QDateTime>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QPushButton>
#include <QSplitter>
#include <QTableView>
#include <QTableWidget>
#include <QVBoxLayout>

#include <iterator>

#include "common/Text.h"
#include "history/HistoryTable.h"

namespace quarzel::history {

namespace {

QString Q(const std::string& text) { return QString::fromStdString(text); }

QString StartedText(std::int64_t started) {
  return QDateTime::fromSecsSinceEpoch(started).toString(QStringLiteral("yyyy-MM-dd HH:mm"));
}

// How many builds of a map its course shows.
constexpr std::size_t kTrendBuilds = 20;

}  // namespace

BuildListModel::BuildListModel(BuildHistory& history, Say say, QObject* parent)
    : QAbstractTableModel(parent), m_history(history), m_say(std::move(say)) {
  m_query.limit = kPage;
  Reload();
}

// Reads the count and the first page anew between the two reset calls, so that views drop their
// old indexes. A failed read leaves the list empty; a failed count gives 0, so nothing beyond the
// first page is fetched.
void BuildListModel::Reload() {
  beginResetModel();
  m_rows.clear();
  const auto total = m_history.Count(m_query.map);
  m_total = total.ok() ? total.value() : 0;
  BuildQuery first = m_query;
  first.offset = 0;
  if (auto page = m_history.Builds(first); page.ok()) m_rows = std::move(page.value());
  endResetModel();
}

void BuildListModel::Filter(const std::string& map) {
  m_query.map = map;
  Reload();
}

// The pointer goes into m_rows, so it holds only until the next Reload or fetchMore. The row -1 of
// an invalid index gives null.
const BuildEntry* BuildListModel::Entry(int row) const {
  return row >= 0 && static_cast<std::size_t>(row) < m_rows.size() ? &m_rows[row] : nullptr;
}

int BuildListModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(m_rows.size());
}

int BuildListModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : ColumnCount;
}

QVariant BuildListModel::data(const QModelIndex& index, int role) const {
  const BuildEntry* entry = Entry(index.row());
  if (entry == nullptr || (role != Qt::DisplayRole && role != Qt::ToolTipRole)) return {};
  switch (index.column()) {
    case Started:
      return StartedText(entry->started);
    case Map:
      return Q(entry->map);
    case Switches:
      return Q(entry->switches);
    case Bsp:
    case Vis:
    case Light:
      // Needs the three stage columns side by side in the order of Stage, so that the difference
      // is the index into the stages.
      return Q(StageCell(entry->stages[index.column() - Bsp]));
    case Verdict:
      return Q(entry->verdict);
    default:
      return {};
  }
}

QVariant BuildListModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return {};
  switch (section) {
    case Started:
      return m_say({"historyStarted", "Started", {}});
    case Map:
      return m_say({"historyMap", "Map", {}});
    case Switches:
      return m_say({"historySwitches", "Switches", {}});
    case Bsp:
      return QStringLiteral("BSP");
    case Vis:
      return QStringLiteral("VIS");
    case Light:
      return QStringLiteral("LIGHT");
    case Verdict:
      return m_say({"historyVerdict", "Verdict", {}});
    default:
      return {};
  }
}

bool BuildListModel::canFetchMore(const QModelIndex& parent) const {
  return !parent.isValid() && m_rows.size() < m_total;
}

void BuildListModel::fetchMore(const QModelIndex& parent) {
  if (!canFetchMore(parent)) return;
  BuildQuery next = m_query;
  next.offset = m_rows.size();
  auto page = m_history.Builds(next);
  if (!page.ok() || page.value().empty()) {
    // This makes canFetchMore false until the next Reload, so a failing or empty read is not tried
    // again and again.
    m_total = m_rows.size();  // what is there is all there is
    return;
  }
  const int first = static_cast<int>(m_rows.size());
  // Both ends are inclusive: 200 rows held and 50 read give 200 to 249. An empty page has returned
  // above, since it would put the last row before the first.
  beginInsertRows({}, first, first + static_cast<int>(page.value().size()) - 1);
  for (BuildEntry& entry : page.value()) m_rows.push_back(std::move(entry));
  endInsertRows();
}

// The store sorts, not the model, because the model may hold just part of the rows; Reload then
// starts at the first page of the new order.
void BuildListModel::sort(int column, Qt::SortOrder order) {
  using Order = BuildQuery::Order;
  // The start sorts by the build's number: a clock set back keeps the order builds ran in.
  static constexpr Order kOrders[] = {Order::Newest, Order::Map,   Order::Switches, Order::Bsp,
                                      Order::Vis,    Order::Light, Order::Verdict};
  // Qt passes -1 for no sort column. The column is the index into kOrders, so its entries must
  // follow the order of the columns.
  if (column < 0 || column >= ColumnCount) return;
  m_query.order = kOrders[column];
  m_query.descending = order == Qt::DescendingOrder;
  Reload();
}

// The order of steps matters: the view needs its model before its selection model can be
// connected, and the signals are connected after the filter is filled and the list first sorted,
// so that Filtered and Selected do not run on a window still being built.
HistoryWindow::HistoryWindow(std::unique_ptr<BuildHistory> history, Say say, OpenFile openFile,
                             QWidget* parent)
    : QWidget(parent, Qt::Window),
      m_history(std::move(history)),
      m_say(std::move(say)),
      m_openFile(std::move(openFile)) {
  setObjectName(QStringLiteral("HistoryWindow"));
  setWindowTitle(m_say({"historyTitle", "Build history", {}}));

  MapFilter = new QComboBox;
  MapFilter->setObjectName(QStringLiteral("MapFilter"));
  // The item's data, not its shown words, goes into the query; no text there means every map.
  MapFilter->addItem(m_say({"historyAllMaps", "All maps", {}}), QString());
  if (auto maps = m_history->Maps(); maps.ok())
    for (const std::string& map : maps.value()) MapFilter->addItem(Q(map), Q(map));
  OpenLog = new QPushButton(m_say({"historyOpenLog", "Open log", {}}));
  OpenLog->setObjectName(QStringLiteral("OpenLog"));
  OpenLog->setEnabled(false);
  auto* filterLabel = new QLabel(m_say({"historyFilter", "Map:", {}}));
  filterLabel->setBuddy(MapFilter);

  m_model = new BuildListModel(*m_history, m_say, this);
  Builds = new QTableView;
  Builds->setObjectName(QStringLiteral("Builds"));
  Builds->setModel(m_model);
  Builds->setSelectionBehavior(QAbstractItemView::SelectRows);
  Builds->setSelectionMode(QAbstractItemView::SingleSelection);
  Builds->setEditTriggers(QAbstractItemView::NoEditTriggers);
  Builds->verticalHeader()->hide();
  // Rows of one height: the view never measures ten thousand of them.
  Builds->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  Builds->verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
  Builds->setWordWrap(false);
  // Widths by the font, not by measuring the rows.
  const int letter = fontMetrics().averageCharWidth();
  const int widths[] = {20, 16, 34, 8, 8, 8};
  for (int column = 0; column < static_cast<int>(std::size(widths)); ++column)
    Builds->setColumnWidth(column, widths[column] * letter);
  Builds->horizontalHeader()->setStretchLastSection(true);
  Builds->horizontalHeader()->setSortIndicator(BuildListModel::Started, Qt::DescendingOrder);
  // Enabling sorting sorts at once by the header's indicator, so the indicator is set before; the
  // model reloads here, newest build first.
  Builds->setSortingEnabled(true);

  TrendTitle = new QLabel;
  TrendTitle->setObjectName(QStringLiteral("TrendTitle"));
  Trend = new QTableWidget(0, 1 + static_cast<int>(kStageCount));
  Trend->setObjectName(QStringLiteral("Trend"));
  Trend->setHorizontalHeaderLabels({m_say({"historyStarted", "Started", {}}), QStringLiteral("BSP"),
                                    QStringLiteral("VIS"), QStringLiteral("LIGHT")});
  Trend->verticalHeader()->hide();
  Trend->setEditTriggers(QAbstractItemView::NoEditTriggers);
  Trend->horizontalHeader()->setStretchLastSection(true);
  Trend->verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
  Trend->setWordWrap(false);
  Note = new QLabel;
  Note->setObjectName(QStringLiteral("Note"));
  Note->setWordWrap(true);
  Note->hide();

  auto* top = new QHBoxLayout;
  top->addWidget(filterLabel);
  top->addWidget(MapFilter, 1);
  top->addWidget(OpenLog);
  auto* trendPart = new QWidget;
  auto* trendLayout = new QVBoxLayout(trendPart);
  trendLayout->setContentsMargins(0, 0, 0, 0);
  trendLayout->addWidget(TrendTitle);
  trendLayout->addWidget(Trend);
  auto* split = new QSplitter(Qt::Vertical);
  split->addWidget(Builds);
  split->addWidget(trendPart);
  split->setStretchFactor(0, 3);
  split->setStretchFactor(1, 1);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(top);
  layout->addWidget(split, 1);
  layout->addWidget(Note);

  connect(MapFilter, &QComboBox::currentIndexChanged, this, &HistoryWindow::Filtered);
  connect(Builds->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
          &HistoryWindow::Selected);
  // A reset clears the current row without a currentRowChanged, so the button and the course need
  // this signal too.
  connect(m_model, &QAbstractItemModel::modelReset, this, &HistoryWindow::Selected);
  connect(OpenLog, &QPushButton::clicked, this, &HistoryWindow::OpenLog_Click);
  connect(Builds, &QTableView::doubleClicked, this, &HistoryWindow::OpenLog_Click);
  resize(letter * 120, fontMetrics().height() * 36);
  ShowTrend({});
}

HistoryWindow::~HistoryWindow() = default;

// An open window is a direct child of its owner, which is how it is found again. It is then only
// brought to the front, and the folder and callbacks given here go unused.
HistoryWindow* HistoryWindow::Show(QWidget& owner, const std::filesystem::path& folder, Say say,
                                   OpenFile openFile,
                                   const std::function<void(const QString&)>& tell) {
  if (auto* open = owner.findChild<HistoryWindow*>(QString(), Qt::FindDirectChildrenOnly)) {
    open->show();
    open->raise();
    open->activateWindow();
    return open;
  }
  if (folder.empty()) return nullptr;
  auto opened = BuildHistory::Open(folder);
  if (!opened.ok()) {
    tell(say(opened.error()));
    return nullptr;
  }
  auto* window =
      new HistoryWindow(std::move(opened.value()), std::move(say), std::move(openFile), &owner);
  // Closing deletes the window and with it the history, so a later call opens the folder anew.
  window->setAttribute(Qt::WA_DeleteOnClose);
  window->show();
  return window;
}

void HistoryWindow::Filtered() {
  m_model->Filter(MapFilter->currentData().toString().toStdString());
}

void HistoryWindow::Selected() {
  const BuildEntry* entry = m_model->Entry(Builds->currentIndex().row());
  OpenLog->setEnabled(entry != nullptr && !entry->log.empty());
  Note->hide();
  const std::string filtered = MapFilter->currentData().toString().toStdString();
  // A map chosen in the filter wins over the current row, so its course shows even with no row
  // selected; under all maps the row's own map is taken.
  ShowTrend(!filtered.empty() ? filtered : entry != nullptr ? entry->map : std::string());
}

void HistoryWindow::OpenLog_Click() {
  const BuildEntry* entry = m_model->Entry(Builds->currentIndex().row());
  // A double click comes here even while the button is disabled, so the log is checked again.
  if (entry == nullptr || entry->log.empty()) return;
  std::error_code error;
  // With the error code this does not throw, and a path that cannot be examined counts as gone.
  if (!std::filesystem::is_regular_file(entry->log, error)) {
    Note->setText(m_say({"historyLogGone",
                         "The log of this build is no longer there (\"%1\"): it was removed "
                         "outside Quarzel.",
                         {PathToUtf8(entry->log)}}));
    Note->show();
    return;
  }
  if (!m_openFile(entry->log)) {
    Note->setText(m_say({"historyLogNotOpened",
                         "The log \"%1\" could not be opened: the desktop has no program for text "
                         "files. Open it with a text editor.",
                         {PathToUtf8(entry->log)}}));
    Note->show();
  }
}

void HistoryWindow::ShowTrend(const std::string& map) {
  // Cleared first, so a failed read leaves no rows of another map under the new title.
  Trend->setRowCount(0);
  if (map.empty()) {
    TrendTitle->setText(
        m_say({"historyTrendNone", "Choose a build to see its map's stage times.", {}}));
    return;
  }
  TrendTitle->setText(m_say({"historyTrend", "Stage times of %1, build by build", {map}}));
  // The query's defaults give the newest builds first, which is the order StageTrend needs, and
  // the limit then keeps the latest ones. The oldest of them has nothing before it here, so its
  // cells show no change.
  BuildQuery query;
  query.map = map;
  query.limit = kTrendBuilds;
  const auto builds = m_history->Builds(query);
  if (!builds.ok()) return;
  const std::vector<TrendRow> rows = StageTrend(builds.value());
  Trend->setRowCount(static_cast<int>(rows.size()));
  for (int row = 0; row < static_cast<int>(rows.size()); ++row) {
    Trend->setItem(row, 0, new QTableWidgetItem(StartedText(rows[row].started)));
    for (std::size_t stage = 0; stage < kStageCount; ++stage)
      Trend->setItem(row, static_cast<int>(stage) + 1,
                     new QTableWidgetItem(Q(rows[row].cells[stage])));
  }
  Trend->resizeColumnsToContents();
  // The newest build is the last row, so it stays in sight when not all rows fit.
  Trend->scrollToBottom();
}

}  // namespace quarzel::history
