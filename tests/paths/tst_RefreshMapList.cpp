/*
 * Runs RefreshMapList against real folders and a QListWidget. A refresh lists the folder, calls an
 * optional hook under a wait cursor, then replaces the rows and settles the selection. A map that
 * was selected stays selected if it is still listed, whatever its case; otherwise the first row is
 * taken, or none in an empty list. Tests that change files between two refreshes show which rule
 * applied.
 */
#include "paths/RefreshMapList.h"

#include <QListWidget>
#include <QStringList>
#include <QTest>
#include <QWidget>

#include <filesystem>

#include "TempDir.h"

namespace {

using quarzel::paths::RefreshMapList;
using quarzel::test::TempDir;

QStringList Items(const QListWidget& list) {
  QStringList items;
  for (int row = 0; row < list.count(); ++row) items << list.item(row)->text();
  return items;
}

QString Text(const TempDir& dir) { return QString::fromStdString(dir.text()); }

class RefreshMapListTest : public QObject {
  Q_OBJECT

 private slots:
  void fillsMapsInListingOrderAndSelectsTheFirst() {
    TempDir dir;
    // "bitmap" is listed because the suffix is "map" without a dot; "hof.map.bak" and "notes.txt"
    // do not end in it.
    for (const char* name : {"hof.map", "Alt.MAP", "bitmap", "hof.map.bak", "notes.txt"}) {
      dir.File(name);
    }
    // A folder named like a map is no map (its name differs from the files' in more than case,
    // so that it does not collide with "Alt.MAP" on a case-insensitive file system).
    dir.File("folder.map/inner.map");
    QWidget form;
    QListWidget List1(&form);
    List1.addItem(QStringLiteral("left over"));

    // Here the directory ends in a slash, in later tests it does not; both forms must work.
    RefreshMapList(List1, form, Text(dir) + QLatin1Char('/'));

#ifdef _WIN32
    // The order is the file system's here, so only the number of maps can be checked.
    QCOMPARE(Items(List1).size(), 3);
#else
    QCOMPARE(Items(List1), (QStringList{"Alt.MAP", "bitmap", "hof.map"}));
#endif
    QCOMPARE(List1.currentRow(), 0);
    QVERIFY(List1.item(0)->isSelected());
  }

  void directoryWithoutMapsOrMissingLeavesNothingSelected() {
    TempDir dir;
    dir.File("readme.txt");
    dir.Folder("sub.map");
    for (const QString& directory : {Text(dir), Text(dir) + QStringLiteral("/missing")}) {
      QWidget form;
      QListWidget List1(&form);
      List1.addItem(QStringLiteral("left over"));
      // Gives the old row a selection, so the checks below show that neither row nor selection
      // outlives the refresh.
      List1.setCurrentRow(0);
      RefreshMapList(List1, form, directory);
      QCOMPARE(List1.count(), 0);
      QCOMPARE(List1.currentRow(), -1);
      QVERIFY(List1.selectedItems().isEmpty());
    }
  }

  void keepsTheSelectedMapWhileItIsListed_data() {
    // Empty means that the selection is cleared before the second refresh.
    QTest::addColumn<QString>("selected");
    QTest::addColumn<QString>("renamedTo");  // "" = left as it is, "-" = removed
    QTest::addColumn<QString>("expected");
    QTest::newRow("still there") << "c.map" << "" << "c.map";
    QTest::newRow("renamed in another case") << "c.map" << "C.MAP" << "C.MAP";
    QTest::newRow("gone: the first") << "c.map" << "-" << "0.map";
    QTest::newRow("nothing selected: the first") << "" << "" << "a.map";
  }

  void keepsTheSelectedMapWhileItIsListed() {
    QFETCH(QString, selected);
    QFETCH(QString, renamedTo);
    QFETCH(QString, expected);
    TempDir dir;
    for (const char* name : {"a.map", "b.map", "c.map"}) dir.File(name);
    QWidget form;
    QListWidget List1(&form);
    RefreshMapList(List1, form, Text(dir));
    if (selected.isEmpty()) {
      // Clears the selection but not the current row, so the two states are told apart.
      List1.clearSelection();
    } else {
      List1.setCurrentItem(List1.findItems(selected, Qt::MatchExactly).value(0));
    }
    if (!renamedTo.isEmpty()) {
      // Removed before the new name is created: on a case-insensitive file system, creating
      // "C.MAP" beside "c.map" would reopen the old file under its old name.
      std::filesystem::remove(dir.path() / selected.toStdString());
      if (renamedTo != QStringLiteral("-")) dir.File(renamedTo.toStdString());
      dir.File("0.map");  // a new first map, which must not take the selection
    }
    RefreshMapList(List1, form, Text(dir));
    const QList<QListWidgetItem*> now = List1.selectedItems();
    // Holds for each row on each platform, even where the order is not known.
    QCOMPARE(now.size(), 1);
#ifdef _WIN32
    // The file system's order: only the kept map is sure.
    if (renamedTo == QStringLiteral("-") || selected.isEmpty()) return;
#endif
    QCOMPARE(now.front()->text(), expected);
  }

  void twiceGivesTheSameList() {
    TempDir dir;
    dir.File("a.map");
    dir.File("b.map");
    QWidget form;
    QListWidget List1(&form);
    RefreshMapList(List1, form, Text(dir));
    const QStringList first = Items(List1);
    // The second run must replace the rows; appending would give four instead of two.
    RefreshMapList(List1, form, Text(dir));
    QCOMPARE(Items(List1), first);
    QCOMPARE(first.size(), 2);
  }

  void afterListingRunsWithTheHourglassBeforeTheListIsFilled() {
    TempDir dir;
    dir.File("a.map");
    QWidget form;
    QListWidget List1(&form);
    form.show();  // a window not shown yet shows no hourglass
    bool ran = false;
    RefreshMapList(List1, form, Text(dir), [&] {
      // Set first, because a failing check below leaves the lambda early.
      ran = true;
      QCOMPARE(List1.count(), 0);
      // Shows that the cursor was set on the form itself; cursor() alone could also report an
      // inherited one.
      QVERIFY(form.testAttribute(Qt::WA_SetCursor));
      QCOMPARE(form.cursor().shape(), Qt::WaitCursor);
      dir.File("late.map");  // the listing is done: this one must not show
    });
    QVERIFY(ran);
    QCOMPARE(Items(List1), QStringList{"a.map"});
    // The wait cursor must be gone once the refresh returns.
    QVERIFY(form.cursor().shape() != Qt::WaitCursor);
  }
};

}  // namespace

// The widgets need the QApplication that this macro's main() creates.
QTEST_MAIN(RefreshMapListTest)
#include "tst_RefreshMapList.moc"
