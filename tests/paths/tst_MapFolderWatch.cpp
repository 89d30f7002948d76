/*
 * Checks, with real files, that a folder watcher reports maps that come and go and reports a save
 * of the watched map just once. init() gives each test a fresh a.map and watcher, and the tests
 * then change files and wait in the event loop for signals. A count is final only after Settling()
 * has turned false.
 */
#include "paths/MapFolderWatch.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

#include "ReplaceFile.h"

using namespace std::chrono_literals;
using quarzel::paths::MapFolderWatch;

namespace {

// The file is closed on return, so the bytes are with the system before a test goes on.
void Write(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
  QCOMPARE(file.write(bytes), bytes.size());
}

}  // namespace

class MapFolderWatchTest : public QObject {
  Q_OBJECT

 private slots:
  void init() {
    QVERIFY(m_dir.isValid());
    m_map = QDir(m_dir.path()).filePath("a.map");
    // Written before the watcher exists, so this is the old state and no save.
    Write(m_map, "{ old }");
    m_watch = std::make_unique<MapFolderWatch>();
    // Far below the five seconds the QTRY macros wait by default.
    m_watch->SetTimes(20ms, 20ms, 500ms);
    m_watch->SetFolder(m_dir.path());
    m_watch->WatchMap(m_map);
  }
  // Ends the watcher before the next init() rewrites a.map.
  void cleanup() { m_watch.reset(); }

  void aMapAddedOrRemovedIsTold() {
    QSignalSpy changed(m_watch.get(), &MapFolderWatch::folderChanged);
    Write(QDir(m_dir.path()).filePath("b.map"), "{}");
    QTRY_VERIFY(changed.count() >= 1);
    // Makes the removal earn a signal of its own.
    changed.clear();
    QVERIFY(QFile::remove(QDir(m_dir.path()).filePath("b.map")));
    QTRY_VERIFY(changed.count() >= 1);
  }

  // The usual way: the whole map into a temporary file, renamed over the old one.
  void savedByRenameIsToldOnce() {
    QSignalSpy saved(m_watch.get(), &MapFolderWatch::mapSaved);
    const QString temporary = QDir(m_dir.path()).filePath("a.map.tmp12");
    Write(temporary, "{ new and longer }");
    QVERIFY(quarzel::test::RenameOver(temporary, m_map));
    QTRY_COMPARE(saved.count(), 1);
    QCOMPARE(saved.front().front().toString(), m_map);
    // The count may reach 1 before a second signal comes, so it is checked again after settling.
    QTRY_VERIFY(!m_watch->Settling());
    QCOMPARE(saved.count(), 1);
    // The new file is followed: the next save is told too.
    Write(temporary, "{ third }");
    QVERIFY(quarzel::test::RenameOver(temporary, m_map));
    QTRY_COMPARE(saved.count(), 2);
  }

  // Written in place, piece by piece: one save, once the pieces stopped.
  void writtenInPlaceInPiecesIsToldOnce() {
    QSignalSpy saved(m_watch.get(), &MapFolderWatch::mapSaved);
    QFile file(m_map);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    for (int piece = 0; piece < 5; ++piece) {
      QVERIFY(file.write(QByteArray(1000, 'x')) == 1000);
      QVERIFY(file.flush());
      // Lets the watcher see the half-written file between the five pieces of 1000 bytes.
      QCoreApplication::processEvents();
    }
    file.close();
    QTRY_COMPARE(saved.count(), 1);
    QTRY_VERIFY(!m_watch->Settling());
    QCOMPARE(saved.count(), 1);
  }

  void anotherMapSavedIsNoSaveOfThisOne() {
    QSignalSpy saved(m_watch.get(), &MapFolderWatch::mapSaved);
    QSignalSpy changed(m_watch.get(), &MapFolderWatch::folderChanged);
    Write(QDir(m_dir.path()).filePath("other.map"), "{}");
    QTRY_VERIFY(changed.count() >= 1);
    // Zero saves mean something only once the watcher has finished judging.
    QTRY_VERIFY(!m_watch->Settling());
    QCOMPARE(saved.count(), 0);
  }

 private:
  // Shared by all tests of the run; init() renews only the map and the watcher.
  QTemporaryDir m_dir;
  QString m_map;
  std::unique_ptr<MapFolderWatch> m_watch;
};

QTEST_GUILESS_MAIN(MapFolderWatchTest)
#include "tst_MapFolderWatch.moc"
