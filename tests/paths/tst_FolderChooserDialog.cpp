/*
 * Drives a Qt folder chooser as a user would and checks the folder it picks, the texts it shows
 * and the value its blocking call returns. Tests of the dialog's own state build
 * FolderChooserDialog directly and read its child widgets by object name, so those names must stay
 * in step with the dialog. Tests of the returned folder call BrowseForFolder, which does not come
 * back until the dialog closes, so they first queue their input with WhenChooserOpens. Slots
 * ending in _data supply the rows for the slot of the same name.
 */
#include "paths/BrowseForFolder.h"
#include "paths/FolderChooserDialog.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFileSystemModel>
#include <QFontMetrics>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QTreeView>

#include <functional>

#include "Render.h"
#include "TempDir.h"

namespace {

using quarzel::paths::BrowseForFolder;
using quarzel::paths::FolderChooserDialog;
using quarzel::paths::StatusText;
using quarzel::test::TempDir;

// The status line's prefix when no language gives one.
const QString kPrefix = quarzel::paths::FolderChooserTexts().selection;

// In the same language as the chooser's own texts when no language gives them.
const QString kPrompt =
    QStringLiteral("Please choose the map directory that holds the *.map files");

QString Text(const std::filesystem::path& path) {
  return QString::fromStdString(quarzel::PathToUtf8(path));
}

QString Status(const FolderChooserDialog& dialog) {
  return dialog.findChild<QLabel*>(QStringLiteral("status"))->text();
}

// Runs `act` on the chooser once its own event loop runs, so BrowseForFolder's exec() returns.
void WhenChooserOpens(const std::function<void(FolderChooserDialog&)>& act) {
  // On the heap because this function returns before the first tick; the timer frees itself once
  // the chooser was found.
  auto* poll = new QTimer;
  // Copies `act`, since the caller's temporary is gone by the time the timer fires. What `act`
  // itself captures by reference must live until BrowseForFolder returns.
  QObject::connect(poll, &QTimer::timeout, poll, [poll, act] {
    auto* dialog = qobject_cast<FolderChooserDialog*>(QApplication::activeModalWidget());
    // No modal chooser yet: the next tick, 10 ms later, looks again.
    if (dialog == nullptr) return;
    // Stopped before `act` runs, so that events processed inside it cannot start it a second time.
    // deleteLater, because a direct delete would destroy the lambda while it is running.
    poll->stop();
    poll->deleteLater();
    act(*dialog);
  });
  poll->start(10);
}

// The click is delivered synchronously: the button's slots have run when this returns.
void Click(FolderChooserDialog& dialog, const char* button) {
  QTest::mouseClick(dialog.findChild<QPushButton*>(QLatin1String(button)), Qt::LeftButton);
}

class FolderChooserTest : public QObject {
  Q_OBJECT

 private slots:
  void statusTextShortensInTheMiddle_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<int>("width");
    QTest::addColumn<bool>("whole");
    const QString longPath = QStringLiteral(
        "/home/kai/Spiele/Allied Assault/Quellen der Karten/Nordafrika und Italien/Hof");
    QTest::newRow("short fits") << QStringLiteral("/home/kai") << 1000 << true;
    // The path has 77 characters, so 250 px would leave about 3 px for each, while 1000 px is
    // ample for the short ones. The widths stay far from the limit because the font depends on the
    // machine.
    QTest::newRow("long is cut") << longPath << 250 << false;
    QTest::newRow("root") << QStringLiteral("/") << 1000 << true;
  }
  void statusTextShortensInTheMiddle() {
    QFETCH(QString, path);
    QFETCH(int, width);
    QFETCH(bool, whole);
    const QFontMetrics metrics(QApplication::font());
    const QString text = StatusText(path, metrics, width);
    QVERIFY2(text.startsWith(kPrefix), qPrintable(text));
    // Checks both directions: a path that fits must be unchanged, and one that does not must
    // differ.
    QCOMPARE(text == kPrefix + path, whole);
    if (!whole) {
      QVERIFY2(text.contains(QStringLiteral("...")), qPrintable(text));
      // U+2026 is the one-character ellipsis that Qt's own eliding puts in; the status line must
      // have three plain dots instead.
      QVERIFY2(!text.contains(QChar(0x2026)), qPrintable(text));
      QVERIFY2(text.endsWith(QStringLiteral("/Hof")), qPrintable(text));
      // The limit holds for the whole line, prefix included, not just for the path.
      QVERIFY2(metrics.horizontalAdvance(text) <= width, qPrintable(text));
    }
    // Without a path there is no text at all, not even the prefix.
    QCOMPARE(StatusText(QString(), metrics, width), QString());
  }

  void startFolderIsSelectedAndShownWhole() {
    TempDir dir;
    const QString start = Text(dir.Folder("Karten"));
    FolderChooserDialog dialog(kPrompt, start, nullptr);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QCOMPARE(dialog.chosenFolder(), start);
    QCOMPARE(Status(dialog), kPrefix + start);
    auto* tree = dialog.findChild<QTreeView*>(QStringLiteral("folders"));
    // visualRect is empty for a row that is not laid out, and an empty rectangle intersects
    // nothing, so this passes only once the row is expanded and scrolled into view.
    QTRY_VERIFY(tree->visualRect(tree->currentIndex()).intersects(tree->viewport()->rect()));
    QCOMPARE(dialog.findChild<QLabel*>(QStringLiteral("prompt"))->text(), kPrompt);
    QVERIFY(quarzel::test::SaveRender(dialog, QStringLiteral("folder_chooser.png")));
  }

  void missingOrWindowsStartOpensAtHome() {
    TempDir dir;
    // A path that does not exist, one in Windows form, and none at all.
    for (const QString& start : {Text(dir.path() / "missing"), QStringLiteral("c:\\"), QString()}) {
      FolderChooserDialog dialog(kPrompt, start, nullptr);
      // Read without showing the dialog: the choice is settled by the constructor.
      QCOMPARE(dialog.chosenFolder(), QDir::homePath());
    }
  }

  void longPathIsShortenedAndFollowsTheWidth() {
    TempDir dir;
    const QString start = Text(dir.Folder(
        "Quellen der Karten/Nordafrika und Italien/Die Wueste am Fluss/Kampagne 1943/Hof"));
    FolderChooserDialog dialog(kPrompt, start, nullptr);
    dialog.resize(360, 400);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    auto* tree = dialog.findChild<QTreeView*>(QStringLiteral("folders"));
    // The deep start folder shows once its parent folders have been read in the background.
    QTRY_VERIFY(tree->visualRect(tree->currentIndex()).intersects(tree->viewport()->rect()));
    // Kept as the measure for the narrower dialog below.
    const QString wide = Status(dialog);
    QVERIFY2(wide.startsWith(kPrefix), qPrintable(wide));
    QVERIFY2(wide.contains(QStringLiteral("...")), qPrintable(wide));
    QVERIFY2(wide.endsWith(QStringLiteral("/Hof")), qPrintable(wide));
    QVERIFY(quarzel::test::SaveRender(dialog, QStringLiteral("folder_chooser_long.png")));

    dialog.resize(250, 400);
    // Compares numbers of characters: 110 px less width must cost some of them. Polled, as the new
    // layout may arrive only with later events.
    QTRY_VERIFY(Status(dialog).size() < wide.size());
    QVERIFY(Status(dialog).endsWith(QStringLiteral("/Hof")));
    QCOMPARE(dialog.chosenFolder(), start);  // only the display is shortened
  }

  void okReturnsTheSelectedFolder_data() {
    QTest::addColumn<QString>("select");
    QTest::addColumn<QString>("expected");
    // The rows are made before the temporary folder exists, so empty stands in for it: nothing
    // else is selected, and the start folder is expected back.
    QTest::newRow("start folder") << QString() << QString();
    QTest::newRow("root") << QStringLiteral("/") << QStringLiteral("/");
  }
  void okReturnsTheSelectedFolder() {
    QFETCH(QString, select);
    QFETCH(QString, expected);
    TempDir dir;
    const QString start = Text(dir.Folder("Karten"));
    QWidget owner;
    owner.show();
    // Noted while the dialog is open and checked after BrowseForFolder has returned, when the
    // dialog can no longer be asked.
    bool modalToOwner = false;
    WhenChooserOpens([&](FolderChooserDialog& dialog) {
      modalToOwner = dialog.parentWidget() == &owner && dialog.isModal();
      if (!select.isEmpty()) QVERIFY(dialog.selectFolder(select));
      Click(dialog, "ok");
    });
    QCOMPARE(BrowseForFolder(kPrompt, start, &owner), expected.isEmpty() ? start : expected);
    QVERIFY(modalToOwner);
  }

  // The chooser speaks the chosen language: its title, buttons and status line; its title bar
  // is a dialog's.
  void showsTheTextsItIsGiven() {
    TempDir dir;
    const QString start = Text(dir.Folder("Karten"));
    quarzel::paths::FolderChooserTexts german;
    german.title = QStringLiteral("Ordner suchen");
    german.selection = QStringLiteral("Auswahl: ");
    german.cancel = QStringLiteral("Abbrechen");
    // `german` leaves the OK text at its default, which is why "OK" is expected below.
    FolderChooserDialog dialog(kPrompt, start, nullptr, german);
    QCOMPARE(dialog.windowTitle(), german.title);
    QCOMPARE(dialog.findChild<QPushButton*>(QStringLiteral("cancel"))->text(), german.cancel);
    QCOMPARE(dialog.findChild<QPushButton*>(QStringLiteral("ok"))->text(), QStringLiteral("OK"));
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QCOMPARE(Status(dialog), german.selection + start);
    // A dialog's title bar: a close button, no minimise or maximise button.
    const Qt::WindowFlags flags = dialog.windowFlags();
    // The flags hold the window type and the hints together; the mask drops the hints, which would
    // otherwise make the comparison fail.
    QCOMPARE(flags & Qt::WindowType_Mask, Qt::Dialog);
    QVERIFY(flags.testFlag(Qt::WindowCloseButtonHint));
    QVERIFY(!flags.testFlag(Qt::WindowMinimizeButtonHint));
    QVERIFY(!flags.testFlag(Qt::WindowMaximizeButtonHint));

    // Built without texts, so the defaults have to be the English ones.
    const FolderChooserDialog english(kPrompt, start, nullptr);
    QCOMPARE(english.windowTitle(), QStringLiteral("Browse for Folder"));
    QCOMPARE(english.findChild<QPushButton*>(QStringLiteral("cancel"))->text(),
             QStringLiteral("Cancel"));
  }

  // A path typed or pasted into the box and confirmed with Enter: a folder is chosen as typed
  // (quotes of a paste taken off); anything else keeps the chooser open and says so.
  void typedPathIsTaken_data() {
    QTest::addColumn<QString>("typed");     // "<dir>" the test's folder
    QTest::addColumn<QString>("expected");  // "" the chooser stays open
    QTest::newRow("a folder") << "<dir>/Andere" << "<dir>/Andere";
    // The closing slash goes as well as the quotes: "/tmp/x/Andere/" in quotes gives
    // /tmp/x/Andere.
    QTest::newRow("pasted with quotes") << "\"<dir>/Andere/\"" << "<dir>/Andere";
    QTest::newRow("missing") << "<dir>/gone" << "";
    // The folder Andere does exist beside the start folder, but a bare name is not looked up
    // there.
    QTest::newRow("relative") << "Andere" << "";
  }
  void typedPathIsTaken() {
    QFETCH(QString, typed);
    QFETCH(QString, expected);
    TempDir dir;
    const QString start = Text(dir.Folder("Karten"));
    dir.Folder("Andere");
    const QString base = Text(dir.path());
    typed.replace("<dir>", base);
    expected.replace("<dir>", base);
    bool stayedOpen = false;
    QString said;
    WhenChooserOpens([&](FolderChooserDialog& dialog) {
      auto* path = dialog.findChild<QLineEdit*>(QStringLiteral("path"));
      QCOMPARE(path->text(), start);  // the selected folder, to change
      // Selects the old path so that the first key typed replaces it.
      path->selectAll();
      QTest::keyClicks(path, typed);
      QTest::keyClick(path, Qt::Key_Return);
      // The key press has been handled by now: the dialog has either closed or put its message in
      // the status line.
      stayedOpen = dialog.isVisible();
      said = Status(dialog);
      // A chooser that stayed open must be closed here, or BrowseForFolder would not return;
      // cancelling gives the empty result these rows expect.
      if (stayedOpen) Click(dialog, "cancel");
    });
    QCOMPARE(BrowseForFolder(kPrompt, start, nullptr), expected);
    QCOMPARE(stayedOpen, expected.isEmpty());
    if (stayedOpen) QCOMPARE(said, QStringLiteral("There is no folder \"%1\".").arg(typed));
  }

  // Hidden folders show only when asked, or when the chooser starts in one.
  void hiddenFoldersShowWhenAsked() {
    TempDir dir;
    const QString start = Text(dir.Folder("Karten"));
    dir.Folder(".versteckt/innen");
    FolderChooserDialog dialog(kPrompt, start, nullptr);
    auto* hidden = dialog.findChild<QCheckBox*>(QStringLiteral("hidden"));
    QVERIFY(!hidden->isChecked());
    auto* tree = dialog.findChild<QTreeView*>(QStringLiteral("folders"));
    auto* model = qobject_cast<QFileSystemModel*>(tree->model());
    // Names the rows the model holds at this moment; it reads folders in the background, so the
    // list can still be empty at first.
    const auto listed = [model, &dir] {
      const QModelIndex parent = model->index(Text(dir.path()));
      QStringList names;
      for (int row = 0; row < model->rowCount(parent); ++row)
        names << model->index(row, 0, parent).data().toString();
      return names;
    };
    // Waits for a visible folder first. Before the listing has arrived, the hidden one would be
    // absent too and the next check would prove nothing.
    QTRY_VERIFY(listed().contains(QStringLiteral("Karten")));
    QVERIFY(!listed().contains(QStringLiteral(".versteckt")));
    hidden->setChecked(true);
    QTRY_VERIFY(listed().contains(QStringLiteral(".versteckt")));

    // "innen" has no leading dot itself; its parent does. A hidden folder anywhere on this path is
    // enough to tick the box.
    const FolderChooserDialog inside(kPrompt, Text(dir.path() / ".versteckt/innen"), nullptr);
    QVERIFY(inside.findChild<QCheckBox*>(QStringLiteral("hidden"))->isChecked());
    QCOMPARE(inside.chosenFolder(), Text(dir.path() / ".versteckt/innen"));
  }

  void cancelReturnsNothing_data() {
    QTest::addColumn<bool>("escape");
    QTest::newRow("Cancel") << false;
    QTest::newRow("Esc") << true;
  }
  void cancelReturnsNothing() {
    QFETCH(bool, escape);
    TempDir dir;
    WhenChooserOpens([escape](FolderChooserDialog& dialog) {
      if (escape) {
        // Sent to the dialog itself, where QDialog turns Esc into a reject.
        QTest::keyClick(&dialog, Qt::Key_Escape);
      } else {
        Click(dialog, "cancel");
      }
    });
    // The start folder exists and is selected, yet cancelling must not hand it back.
    QCOMPARE(BrowseForFolder(kPrompt, Text(dir.path()), nullptr), QString());
  }
};

}  // namespace

QTEST_MAIN(FolderChooserTest)
#include "tst_FolderChooserDialog.moc"
