// The Build history window: newest first, read a page at a time, sorted and filtered by the
// store, a build's log opened, and the chosen map's stage times build by build.
#include "history/HistoryWindow.h"

#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

#include <chrono>
#include <filesystem>
#include <memory>
#include <vector>

#include "Render.h"

using namespace std::chrono_literals;
using quarzel::Message;
using quarzel::history::BuildEntry;
using quarzel::history::BuildHistory;
using quarzel::history::HistoryWindow;

namespace {

// Passes Text() on unchanged as the window's translator, so the tests can look for English wording
// such as "no longer there".
QString English(const Message& message) { return QString::fromStdString(message.Text()); }

}  // namespace

// Qt Test runs init and cleanup around each test slot, so every test gets its own folder, store
// and window and may delete logs or change the filter freely.
class HistoryWindowTest : public QObject {
  Q_OBJECT

 private slots:
  void init() {
    m_temp = std::make_unique<QTemporaryDir>();
    QVERIFY(m_temp->isValid());
    m_folder = std::filesystem::path(m_temp->path().toStdString());
    auto opened = BuildHistory::Open(m_folder);
    QVERIFY(opened.ok());
    // 450 builds: every third of bridge.map, the others of yard.map; LIGHT grows by a second.
    for (int i = 0; i < 450; ++i) {
      BuildEntry entry;
      entry.map = i % 3 == 0 ? "bridge.map" : "yard.map";
      entry.switches = "BSP -v | VIS  | LIGHT -extra";
      // Starts lie 600 seconds apart, so a higher i is a newer build: Build 449 heads the default
      // order and Build 0 ends it.
      entry.started = 1767225600 + i * 600;
      // The middle stage has no time, which the table must show as a dash. LIGHT takes 100 + i
      // seconds, so build 447 takes 547 s, shown as 9:07.
      entry.stages = {std::chrono::milliseconds(10s), std::nullopt,
                      std::chrono::milliseconds(std::chrono::seconds(100 + i))};
      entry.verdictKind = "Built";
      entry.verdict = "Build " + std::to_string(i);
      QVERIFY(opened.value()->Add(entry, "log " + std::to_string(i)).ok());
    }
    // One test object serves all slots, so paths recorded by an earlier test would otherwise upset
    // the counts.
    m_opened.clear();
    // The store moves into the window, so entries have to be added before this. The callback
    // records the path instead of launching a viewer, and its true reports success.
    m_window = std::make_unique<HistoryWindow>(std::move(opened.value()), English,
                                               [this](const std::filesystem::path& file) {
                                                 m_opened.push_back(file);
                                                 return true;
                                               });
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
  }
  void cleanup() {
    // The window goes first because it holds the store, whose files lie in the folder that m_temp
    // deletes.
    m_window.reset();
    m_temp.reset();
  }

  void listsNewestFirstAPageAtATime() {
    QAbstractItemModel& model = *m_window->Builds->model();
    QCOMPARE(model.data(model.index(0, 6)).toString(), QStringLiteral("Build 449"));
    // Fewer than 450 rows before any fetchMore shows that the first page alone was loaded.
    QVERIFY(model.rowCount() < 450);
    while (model.canFetchMore({})) model.fetchMore({});
    QCOMPARE(model.rowCount(), 450);
    QCOMPARE(model.data(model.index(449, 6)).toString(), QStringLiteral("Build 0"));
    QCOMPARE(model.data(model.index(0, 3)).toString(), QStringLiteral("0:10"));
    QCOMPARE(model.data(model.index(0, 4)).toString(), QString::fromUtf8("\u2013"));
    QVERIFY(QTest::currentTestFailed() ||
            quarzel::test::SaveRender(*m_window, QStringLiteral("history_window.png")));
  }

  void sortsByAColumnAndFiltersByMap() {
    QAbstractItemModel& model = *m_window->Builds->model();
    m_window->Builds->sortByColumn(5, Qt::AscendingOrder);  // LIGHT, shortest first
    // Build 0 was last in the default order, so finding it in row 0 shows that the sort covers the
    // whole history, not just the rows loaded so far.
    QCOMPARE(model.data(model.index(0, 6)).toString(), QStringLiteral("Build 0"));
    m_window->MapFilter->setCurrentIndex(m_window->MapFilter->findText("bridge.map"));
    while (model.canFetchMore({})) model.fetchMore({});
    // i = 0, 3, ... 447 gives 450 / 3 = 150 builds of bridge.map.
    QCOMPARE(model.rowCount(), 150);
    for (int row = 0; row < model.rowCount(); ++row)
      QCOMPARE(model.data(model.index(row, 1)).toString(), QStringLiteral("bridge.map"));
    QCOMPARE(m_window->MapFilter->count(), 3);  // all, bridge, yard
  }

  // The chosen map's last builds oldest first, each LIGHT three seconds longer than the one
  // before (every third build is bridge.map's).
  void showsTheMapsStageTimesBuildByBuild() {
    m_window->MapFilter->setCurrentIndex(m_window->MapFilter->findText("bridge.map"));
    QVERIFY(m_window->TrendTitle->text().contains("bridge.map"));
    QTableWidget& trend = *m_window->Trend;
    // Twenty of the map's 150 builds: 390 to 447 in steps of three.
    QCOMPARE(trend.rowCount(), 20);
    // 547 s against the 544 s of build 444 in the row above.
    QCOMPARE(trend.item(19, 3)->text(), QStringLiteral("9:07 (+0:03)"));  // build 447
    // 100 + 390 = 490 s; the first row has no row above it to compare with, so no difference is
    // shown.
    QCOMPARE(trend.item(0, 3)->text(), QStringLiteral("8:10"));           // build 390
    QVERIFY(quarzel::test::SaveRender(*m_window, QStringLiteral("history_window_trend.png")));
  }

  void opensTheLogOfTheChosenBuild() {
    QVERIFY(!m_window->OpenLog->isEnabled());
    m_window->Builds->selectRow(0);
    QVERIFY(m_window->OpenLog->isEnabled());
    QTest::mouseClick(m_window->OpenLog, Qt::LeftButton);
    QCOMPARE(m_opened.size(), std::size_t(1));
    // Logs are numbered from 1 in the order added, so Build 449 has 450.log.
    QCOMPARE(m_opened.front().filename(), std::filesystem::path("450.log"));
    // Removed outside Quarzel: said in the window, nothing opened.
    std::filesystem::remove(m_opened.front());
    // The row is still selected and the button enabled, so this click reaches the window's own
    // handling of a missing file.
    QTest::mouseClick(m_window->OpenLog, Qt::LeftButton);
    QCOMPARE(m_opened.size(), std::size_t(1));
    QVERIFY(m_window->Note->isVisible());
    QVERIFY(m_window->Note->text().contains("no longer there"));
    // An old build's log was dropped: nothing to open.
    QAbstractItemModel& model = *m_window->Builds->model();
    while (model.canFetchMore({})) model.fetchMore({});
    // Row 449 can be selected only once every page has been fetched.
    m_window->Builds->selectRow(449);
    QVERIFY(!m_window->OpenLog->isEnabled());
  }

 private:
  // Declared before m_window, so it is also destroyed after it if cleanup did not run.
  std::unique_ptr<QTemporaryDir> m_temp;
  std::filesystem::path m_folder;
  std::unique_ptr<HistoryWindow> m_window;
  std::vector<std::filesystem::path> m_opened;
};

QTEST_MAIN(HistoryWindowTest)
#include "tst_HistoryWindow.moc"
