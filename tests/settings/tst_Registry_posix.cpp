/*
 * Exercises the registry-style calls against the ini file that holds the settings here: reading,
 * saving one or several values, and the check made at program start. The tests choose the store
 * through environment variables, mostly by way of StoreFixture, so the fixture constructed last
 * decides which file the calls reach. Many tests write, then open a copy at a fresh path through
 * NextStart(), which proves that the value is in the file and not just in memory. Others damage or
 * block the file and check that the user's data stays and that the error names the cause.
 */
#include "settings/Registry.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>

#include <csignal>
#include <string>
#include <vector>

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include "StoreFixture.h"
#include "Unprivileged.h"
#include "settings/BuildSettings.h"

using quarzel::settings::FullValueName;
using quarzel::settings::ReadRegValue;
using quarzel::settings::WriteRegValue;
using quarzel::test::ReadStored;
using quarzel::test::WriteStored;

namespace {

// Turns UTF-8 text into a QString, so that QCOMPARE shows both sides as readable text when they
// differ.
QString Str(const std::string& text) { return QString::fromStdString(text); }

}  // namespace

// Qt Test runs the private slots as tests and pairs a slot with its rows by name: roundTrip gets
// the rows of roundTrip_data. Renaming one means renaming the other.
class tst_Registry_posix : public QObject {
  Q_OBJECT

 private slots:
  void roundTrip_data();
  void roundTrip();
  void otherKeys_data();
  void otherKeys();
  void missingStoreGivesDefaultAndCreatesNothing();
  void onlyStringValuesAreWritten();
  void valueThatIsNotText_data();
  void valueThatIsNotText();
  void location_data();
  void location();
  void malformedFile_data();
  void malformedFile();
  void failedWriteKeepsOldFile_data();
  void failedWriteKeepsOldFile();
  void folderBlockedByAFile_data();
  void folderBlockedByAFile();
  void cleanUpRemovesOnlyOwnLeftovers();
  void saveKeepsTheFilesMode_data();
  void saveKeepsTheFilesMode();
  void storeCheck_data();
  void storeCheck();
  void linkToTheFileIsFollowed();
  void refusedValueDropsNoOther_data();
  void refusedValueDropsNoOther();
};

// Apart from the plain cases, these are texts with a meaning of their own in an ini file: unquoted
// blanks at the ends are dropped, a comma makes a list, and a leading @ marks a typed value. All
// of them must come back as the same plain text.
void tst_Registry_posix::roundTrip_data() {
  QTest::addColumn<QByteArray>("name");
  QTest::addColumn<QString>("text");
  QTest::newRow("switch with blank in name") << QByteArray("stupid 0") << "1";
  QTest::newRow("last switch") << QByteArray("stupid 13") << "2";
  QTest::newRow("directory with blanks")
      << QByteArray("stupid17") << "C:\\Program Files\\MOHAA Tools";
  QTest::newRow("empty text") << QByteArray("stupid14") << "";
  QTest::newRow("umlauts") << QByteArray("stupid19") << "D:\\Karten\\Größe Übung";
  QTest::newRow("ini syntax") << QByteArray("stupid15") << "a=b;c#d [x] \\\\ \"q\" 'q'";
  QTest::newRow("leading and trailing blanks") << QByteArray("stupid16") << "  -threads 2  ";
  QTest::newRow("comma") << QByteArray("stupid18") << "a, b";
  QTest::newRow("qt variant marker") << QByteArray("stupid18") << "@ByteArray(x)";
  QTest::newRow("line break") << QByteArray("stupid18") << "one\ntwo";
  QTest::newRow("percent") << QByteArray("stupid18") << "%PATH%";
  QTest::newRow("language index none") << QByteArray("lang") << "-1";
}

// The first read may be answered from what the process still holds; the second goes to the copy at
// a new path and so depends on the written file alone.
void tst_Registry_posix::roundTrip() {
  QFETCH(QByteArray, name);
  QFETCH(QString, text);
  StoreFixture store;
  QVERIFY(WriteStored(name.constData(), text.toStdString()));
  QCOMPARE(Str(ReadStored(name.constData())), text);
  // Constructing the copy also points XDG_CONFIG_HOME at it. The variable is kept although nothing
  // uses it by name, since its temporary folder is deleted when it goes out of scope.
  const auto next = store.NextStart();
  QCOMPARE(Str(ReadStored(name.constData())), text);
}

void tst_Registry_posix::otherKeys_data() {
  QTest::addColumn<QString>("fullName");
  QTest::newRow("other product") << "HKCU\\SOFTWARE\\Other\\stupid 0";
  QTest::newRow("other hive") << "HKLM\\SOFTWARE\\Quarzel\\stupid 0";
  QTest::newRow("subkey") << "HKCU\\SOFTWARE\\Quarzel\\stupid 0\\stupid 0";
  QTest::newRow("the key itself") << "HKCU\\SOFTWARE\\Quarzel\\";
  QTest::newRow("bare value name") << "stupid 0";
}

// "stupid 0" is stored as "1" first, so a call that ignored the hive, product or subkey would show
// itself by reading "1" instead of the default, or by changing the file's bytes.
void tst_Registry_posix::otherKeys() {
  QFETCH(QString, fullName);
  StoreFixture store;
  QVERIFY(WriteStored("stupid 0", "1"));
  const QByteArray before = store.Bytes();
  QCOMPARE(Str(ReadRegValue(fullName.toStdString(), "default")), QString("default"));
  QVERIFY(!WriteRegValue(fullName.toStdString(), "2", "REG_SZ"));
  QCOMPARE(store.Bytes(), before);
}

// The caller's default comes back even when it is empty, and reading alone must not create the
// settings folder.
void tst_Registry_posix::missingStoreGivesDefaultAndCreatesNothing() {
  StoreFixture store;
  QCOMPARE(Str(ReadStored("stupid 0", "0")), QString("0"));
  QCOMPARE(Str(ReadStored("stupid17", "")), QString(""));
  QVERIFY(!QFile::exists(store.Folder()));
}

void tst_Registry_posix::onlyStringValuesAreWritten() {
  StoreFixture store;
  QVERIFY(!WriteRegValue(FullValueName("stupid 0"), "1", "REG_DWORD"));
  QCOMPARE(Str(ReadStored("stupid 0")), QString("default"));
}

// Only a plain string counts as a stored text. The first row shows the escaping: a doubled
// backslash in the file is read as one. An unquoted comma is a list to Qt, so "a,b" gives the
// default and not one of its parts.
void tst_Registry_posix::valueThatIsNotText_data() {
  QTest::addColumn<QByteArray>("line");
  QTest::addColumn<QString>("expected");
  QTest::newRow("text") << QByteArray("stupid17=C:\\\\Maps") << "C:\\Maps";
  QTest::newRow("list") << QByteArray("stupid17=a,b") << "default";
  QTest::newRow("byte array") << QByteArray("stupid17=@ByteArray(abc)") << "default";
  QTest::newRow("number variant") << QByteArray("stupid17=@Variant(\\0\\0\\0\\x2\\0\\0\\0\\x1)")
                                  << "default";
  QTest::newRow("invalid") << QByteArray("stupid17=@Invalid()") << "default";
}

void tst_Registry_posix::valueThatIsNotText() {
  QFETCH(QByteArray, line);
  QFETCH(QString, expected);
  StoreFixture store;
  store.WriteFile("[General]\n" + line + "\n");
  QCOMPARE(Str(ReadStored("stupid17")), expected);
}

void tst_Registry_posix::location_data() {
  QTest::addColumn<bool>("xdgSet");
  QTest::addColumn<QString>("xdg");  // under the test folder; "./…" is given as it stands
  QTest::addColumn<QString>("iniFile");
  QTest::newRow("XDG_CONFIG_HOME set") << true << "cfg"
                                       << "cfg/Quarzel/Quarzel.ini";
  QTest::newRow("XDG_CONFIG_HOME empty") << true << ""
                                         << "home/.config/Quarzel/Quarzel.ini";
  QTest::newRow("XDG_CONFIG_HOME unset") << false << ""
                                         << "home/.config/Quarzel/Quarzel.ini";
  // The base-directory rules: a relative path is ignored, else the settings would move with
  // the folder Quarzel was started in.
  QTest::newRow("XDG_CONFIG_HOME relative") << true << "./cfg"
                                            << "home/.config/Quarzel/Quarzel.ini";
}

// Environment and working folder belong to the whole process. The calls are made first, their
// results kept, and HOME and the folder put back before the first QVERIFY, because a failing check
// returns from the function at once.
void tst_Registry_posix::location() {
  QFETCH(bool, xdgSet);
  QFETCH(QString, xdg);
  QFETCH(QString, iniFile);
  QTemporaryDir dir;
  const QByteArray home = qgetenv("HOME");
  const QString startFolder = QDir::currentPath();
  // Makes a relative XDG_CONFIG_HOME resolve inside the test folder, where the last check can see
  // whether "cfg" was wrongly created.
  QDir::setCurrent(dir.path());
  qputenv("HOME", (dir.path() + "/home").toUtf8());
  if (!xdgSet)
    qunsetenv("XDG_CONFIG_HOME");
  else if (xdg.startsWith("./"))
    qputenv("XDG_CONFIG_HOME", xdg.mid(2).toUtf8());
  else
    qputenv("XDG_CONFIG_HOME", xdg.isEmpty() ? QByteArray() : (dir.path() + "/" + xdg).toUtf8());

  const bool written = WriteStored("lang", "3");
  const std::string read = ReadStored("lang");
  qputenv("HOME", home);
  QDir::setCurrent(startFolder);
  QVERIFY(written);
  QCOMPARE(Str(read), QString("3"));
  QVERIFY(QFile::exists(dir.path() + "/" + iniFile));
  QVERIFY(xdg.startsWith("./") ? !QFile::exists(dir.path() + "/cfg") : true);
}

void tst_Registry_posix::malformedFile_data() {
  QTest::addColumn<QByteArray>("content");
  QTest::addColumn<QByteArray>("name");
  QTest::addColumn<QString>("expected");
  QByteArray binary;
  // 512 bytes, which is each byte value from 0 to 255 twice, including zero bytes and line ends.
  for (int i = 0; i < 512; ++i) binary.append(char(i % 256));
  QTest::newRow("binary") << binary << QByteArray("stupid 0") << "default";
  QTest::newRow("empty") << QByteArray() << QByteArray("stupid 0") << "default";
  // In the file a blank in a name is written %20, so "stupid%201=1" is the value "stupid 1". The
  // text stops in the middle of a name and before any '=', so "stupid17" cannot be found in it.
  const QByteArray cut = "[General]\nstupid%200=1\nstupid%201=1\nstupid1";
  QTest::newRow("truncated, before the cut") << cut << QByteArray("stupid 1") << "1";
  QTest::newRow("truncated, at the cut") << cut << QByteArray("stupid17") << "default";
  QTest::newRow("unterminated section")
      << QByteArray("[General\nstupid%200=1\n") << QByteArray("stupid 0") << "1";
  QTest::newRow("control bytes") << QByteArray("\x01\x02\x03") << QByteArray("stupid 0")
                                 << "default";
  QTest::newRow("truncated header") << QByteArray("[Gen") << QByteArray("stupid 0") << "default";
  QTest::newRow("garbage lines") << QByteArray("\xff\xfe\n=\n[\n=x\n%%%=\n")
                                 << QByteArray("stupid 0") << "default";
}

// Reading keeps what is intact; writing works again afterwards although Qt reports the
// malformed old content as an error of the write.
void tst_Registry_posix::malformedFile() {
  QFETCH(QByteArray, content);
  QFETCH(QByteArray, name);
  QFETCH(QString, expected);
  StoreFixture store;
  store.WriteFile(content);
  QCOMPARE(Str(ReadStored(name.constData())), expected);
  // From here on the store in use is this copy, so the following write is the first call to meet
  // the damaged content at that path.
  const auto unread = store.NextStart();  // the same file, not yet parsed in this process
  QVERIFY(WriteStored("stupid18", "E:\\Spiel"));
  const auto next = unread->NextStart();
  QCOMPARE(Str(ReadStored("stupid18")), QString("E:\\Spiel"));
  // What was readable before the write has to be readable after it: the "1" of "stupid 1" in the
  // truncated file survives the new "stupid18".
  QCOMPARE(Str(ReadStored(name.constData())), expected);
}

void tst_Registry_posix::failedWriteKeepsOldFile_data() {
  QTest::addColumn<QString>("cause");
  QTest::addColumn<QString>("key");  // of the message the user reads
  QTest::newRow("file size limit (full disk)") << "size limit" << "settingsNotSavedIncomplete";
  QTest::newRow("read-only folder") << "read-only folder" << "settingsNotSavedNoPermission";
  QTest::newRow("read-only file") << "read-only file" << "settingsNotSavedNoPermission";
}

// Each cause is set up, one save is tried, and the cause is undone before anything is checked. The
// old bytes must be unchanged, the error key must fit the cause, and no temporary file may be left
// beside the settings.
void tst_Registry_posix::failedWriteKeepsOldFile() {
  QFETCH(QString, cause);
  QFETCH(QString, key);
  if (cause != "size limit" && quarzel::test::RunsAsRoot()) {  // permissions do not stop root
    std::string output;
    // The slot's name is passed as a string together with the row's tag, so it has to be changed
    // along with the slot.
    QVERIFY2(quarzel::test::QtRowPassesAsNobody("failedWriteKeepsOldFile", QTest::currentDataTag(),
                                                output),
             output.c_str());
    return;
  }
  StoreFixture store;
  QVERIFY(WriteStored("stupid 0", "1"));
  QVERIFY(WriteStored("stupid17", "C:\\Tools"));
  const QByteArray before = store.Bytes();
  // Far longer than the 100 bytes the size limit leaves beyond the old file, so the new content
  // cannot fit.
  const std::string longText(4000, 'x');
  const auto write = [&] {
    return quarzel::settings::WriteRegValues({{FullValueName("stupid17"), longText, "REG_SZ"}});
  };

  quarzel::Status written;
  if (cause == "size limit") {
    // A write beyond the limit fails part-way, as on a full disk.
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    // SIGXFSZ would end the process by default; with it ignored, the write beyond the limit
    // returns an error instead. Just the soft limit is lowered, as an unprivileged process could
    // not raise the hard one again.
    rlimit old{};
    getrlimit(RLIMIT_FSIZE, &old);
    rlimit limited = old;
    limited.rlim_cur = static_cast<rlim_t>(before.size() + 100);
    setrlimit(RLIMIT_FSIZE, &limited);
    written = write();
    // The limit holds for every file the process writes, so it is lifted straight after the save.
    // The signal handler comes back only then, when the limit can no longer trigger it.
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);
  } else {
    // The read-only file lies in a folder that is still writable, where a replacement could be put
    // in its place; the save is expected to refuse all the same.
    const QString path = cause == "read-only folder" ? store.Folder() : store.IniPath();
    const auto permissions = QFile::permissions(path);
    // A folder needs the execute bit for files in it to be reached at all, so without it the row
    // would test an unreachable folder and not a read-only one.
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    written = write();
    // Restored before the checks, since the temporary folder could not be emptied while its
    // subfolder is read-only.
    QFile::setPermissions(path, permissions);
  }

  QVERIFY(!written.ok());
  QCOMPARE(Str(written.error().key), key);
  QCOMPARE(store.Bytes(), before);
  // Hidden files are listed too, so a leftover whose name starts with a dot would also be noticed.
  QCOMPARE(QDir(store.Folder()).entryList(QDir::Files | QDir::Hidden), QStringList{"Quarzel.ini"});
  const auto next = store.NextStart();
  QCOMPARE(Str(ReadStored("stupid17")), QString("C:\\Tools"));
  QCOMPARE(Str(ReadStored("stupid 0")), QString("1"));
}

void tst_Registry_posix::folderBlockedByAFile_data() {
  QTest::addColumn<QString>("blocker");  // the file, under the test's XDG_CONFIG_HOME
  QTest::addColumn<QString>("configHome");
  QTest::newRow("Quarzel folder is a file") << "Quarzel" << "";
  QTest::newRow("XDG_CONFIG_HOME is a file") << "cfg" << "cfg";
  QTest::newRow("a folder above XDG_CONFIG_HOME is a file") << "cfg" << "cfg/deeper";
}

// Both the start's check and the save name the file in the way, the one thing to remove.
void tst_Registry_posix::folderBlockedByAFile() {
  // The file is placed at or above the folder the settings need. With configHome "cfg/deeper" and
  // the blocker "cfg", the path named must be that of "cfg", the part that exists, not the deeper
  // folder that cannot be made.
  QFETCH(QString, blocker);
  QFETCH(QString, configHome);
  StoreFixture store;
  // The parent of the settings folder, which is the fixture's temporary folder itself.
  const QString base = QFileInfo(store.Folder()).path();
  if (!configHome.isEmpty()) qputenv("XDG_CONFIG_HOME", (base + "/" + configHome).toUtf8());
  QFile file(base + "/" + blocker);
  QVERIFY(file.open(QIODevice::WriteOnly));
  file.close();

  const quarzel::Status checked = quarzel::settings::CheckSettingsStore();
  QVERIFY(!checked.ok());
  QCOMPARE(Str(checked.error().key), QString("settingsFolderBlocked"));
  // The blocking path is the second argument of this message but the third of the save's message
  // below; reordering either message's arguments breaks these checks.
  QCOMPARE(Str(checked.error().args.at(1)), file.fileName());
  const quarzel::Status saved =
      quarzel::settings::WriteRegValues({{FullValueName("stupid 0"), "1", "REG_SZ"}});
  QVERIFY(!saved.ok());
  QCOMPARE(Str(saved.error().key), QString("settingsNotSavedInTheWay"));
  QCOMPARE(Str(saved.error().args.at(2)), file.fileName());
  QCOMPARE(Str(ReadStored("stupid 0")), QString("default"));
  store.Use();
}

// The copy of a damaged file that the README promises to keep, and any file of the user's
// beside the settings, outlive the start's clean-up; only what a save left goes.
void tst_Registry_posix::cleanUpRemovesOnlyOwnLeftovers() {
  StoreFixture store;
  store.WriteFile("[General]\nstupid17=C:\\\\Tools\n");
  // Near misses of a leftover's name: "Quarzel.inisaving-1" has no dot before "saving", and
  // "other.ini.saving-AbC123" belongs to another file. A looser match in the clean-up would delete
  // them.
  const QStringList kept = {"Quarzel.ini", "Quarzel.ini.bak", "Quarzel.ini.unreadable",
                            "Quarzel.ini~", "Quarzel.inisaving-1", "other.ini.saving-AbC123"};
  const QStringList leftovers = {"Quarzel.ini.saving-AbC123", "Quarzel.ini.saving-AbC123.check",
                                 "Quarzel.ini.saving-AbC123.lock",
                                 "Quarzel.ini.unreadable.saving-XyZ789"};
  for (const QString& name : kept + leftovers) {
    // The settings file already has readable content; overwriting it with "x" would turn this into
    // a test of a damaged file.
    if (name == "Quarzel.ini") continue;
    QFile file(store.Folder() + "/" + name);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("x");
  }
  QVERIFY(quarzel::settings::CheckSettingsStore().ok());
  QStringList expected = kept;
  // Both this sort and QDir::Name compare case-sensitively, which puts "other.ini…" after the
  // names starting with a capital Q in both lists.
  expected.sort();
  QCOMPARE(QDir(store.Folder()).entryList(QDir::Files | QDir::Hidden, QDir::Name), expected);
}

void tst_Registry_posix::saveKeepsTheFilesMode_data() {
  QTest::addColumn<int>("mode");  // of the file before the save; 0 = no file yet
  QTest::addColumn<int>("expected");
  // The last row shows that the mode is really carried over: a file simply created with 0664 under
  // the usual umask of 022 would end up as 0644.
  QTest::newRow("new file") << 0 << 0644;
  QTest::newRow("private") << 0600 << 0600;
  QTest::newRow("group may read") << 0640 << 0640;
  QTest::newRow("group may write") << 0664 << 0664;
}

void tst_Registry_posix::saveKeepsTheFilesMode() {
  QFETCH(int, mode);
  QFETCH(int, expected);
  StoreFixture store;
  if (mode != 0) {
    store.WriteFile("[General]\nlang=1\n");
    // Set explicitly, because the mode that WriteFile leaves depends on the umask of whoever runs
    // the tests.
    QCOMPARE(::chmod(QFile::encodeName(store.IniPath()).constData(), mode_t(mode)), 0);
  }
  QVERIFY(WriteStored("stupid17", "C:\\Tools"));
  struct stat info {};
  QCOMPARE(::stat(QFile::encodeName(store.IniPath()).constData(), &info), 0);
  // The mask drops the file type from st_mode and keeps the permission bits with the set-id and
  // sticky bits.
  QCOMPARE(int(info.st_mode & 07777), expected);
}

void tst_Registry_posix::storeCheck_data() {
  QTest::addColumn<QString>("state");
  QTest::addColumn<QString>("mentions");  // "" = no message
  QTest::addColumn<bool>("copied");
  QTest::newRow("missing") << "missing"
                           << "" << false;
  QTest::newRow("empty") << "empty"
                         << "" << false;
  QTest::newRow("readable") << "readable"
                            << "" << false;
  QTest::newRow("one value among rubbish") << "partly"
                                           << "" << false;
  QTest::newRow("binary") << "binary"
                          << "holds no setting" << true;
  // One copy only: a copy of other bytes gives way to the file as it is now, and the same
  // damaged file at every start (closed without saving) makes no second copy.
  QTest::newRow("binary, another copy there") << "binary again"
                                              << "holds no setting" << true;
  QTest::newRow("binary, its copy there") << "binary, same copy"
                                          << "holds no setting" << true;
  QTest::newRow("a folder") << "folder"
                            << "Remove or rename" << false;
}

// Found before the settings are loaded, so that defaults never replace the user's file
// without a word.
void tst_Registry_posix::storeCheck() {
  // Builds the state named by the row, runs the check once, then compares three things: the
  // message, the copy beside the file and the folder's listing. A row without an expected text
  // requires the check to succeed.
  QFETCH(QString, state);
  QFETCH(QString, mentions);
  QFETCH(bool, copied);
  StoreFixture store;
  QByteArray bytes;
  if (state == "readable") bytes = "[General]\nstupid17=C:\\Tools\n";
  if (state == "partly") bytes = QByteArray("\x01\x02rubbish\nlang=2\n\xff\xfe", 20);
  // The length is given because the content starts with a zero byte; taken as a C string it would
  // be empty.
  if (state.startsWith("binary")) bytes = QByteArray("\x00\x01\x02\xff\xfe\n\x00[", 9);
  if (state != "missing" && state != "folder") store.WriteFile(bytes);
  // Creates a folder under the name of the ini file, so there is something at the path that cannot
  // be read as a file.
  if (state == "folder") QDir().mkpath(store.IniPath());
  const QString olderCopy = store.IniPath() + ".unreadable";
  if (state == "binary again" || state == "binary, same copy") {
    QFile older(olderCopy);
    QVERIFY(older.open(QIODevice::WriteOnly));
    // "older" must be replaced by the present bytes, whereas an identical copy must simply still
    // be there. Both rows end with the same two files.
    older.write(state == "binary again" ? QByteArray("older") : bytes);
  }

  const quarzel::Status checked = quarzel::settings::CheckSettingsStore();
  const QString message = checked.ok() ? QString() : Str(checked.error().Text());
  if (mentions.isEmpty()) {
    QCOMPARE(message, QString());
  } else {
    QVERIFY2(message.contains(mentions) && message.contains(store.IniPath()), qPrintable(message));
  }
  const QString copy = olderCopy;
  QCOMPARE(QFile::exists(copy), copied);
  if (copied) {
    QVERIFY(message.contains(copy));
    QFile kept(copy);
    QVERIFY(kept.open(QIODevice::ReadOnly));
    QCOMPARE(kept.readAll(), bytes);
  }
  const QStringList entries = QDir(store.Folder()).entryList(QDir::Files | QDir::Hidden);
  // The filter lists files only, so the row with a folder named Quarzel.ini gives an empty list,
  // as does the missing store.
  QCOMPARE(entries, copied
                        ? QStringList({"Quarzel.ini", "Quarzel.ini.unreadable"})
                        : (state == "missing" || state == "folder" ? QStringList()
                                                                   : QStringList{"Quarzel.ini"}));
}

// A settings file kept elsewhere (a dotfiles folder) through a link: the save replaces the
// file the link leads to and leaves the link.
void tst_Registry_posix::linkToTheFileIsFollowed() {
  StoreFixture store;
  QVERIFY(QDir().mkpath(store.Folder() + "/../dotfiles"));
  const QString target = QFileInfo(store.Folder() + "/../dotfiles").absoluteFilePath() + "/q.ini";
  // A relative link target counts from the folder the link lies in. The file it names does not
  // exist yet, so the save has to create it through a dangling link.
  QVERIFY(QFile::link("../dotfiles/q.ini", store.IniPath()));
  QVERIFY(WriteStored("stupid17", "C:\\Tools"));
  QVERIFY(QFileInfo(store.IniPath()).isSymLink());
  QFile file(target);
  QVERIFY(file.open(QIODevice::ReadOnly));
  // The backslash is doubled in the file, and the C++ literal doubles each once more, hence four.
  QVERIFY(file.readAll().contains("stupid17=C:\\\\Tools"));
  // QDir::System makes broken links show up as well, so neither those nor leftovers of the save
  // can hide beside the link.
  QCOMPARE(QDir(store.Folder()).entryList(QDir::Files | QDir::Hidden | QDir::System),
           QStringList{"Quarzel.ini"});
}

void tst_Registry_posix::refusedValueDropsNoOther_data() {
  QTest::addColumn<int>("refused");  // position of the value that cannot be stored
  QTest::addColumn<bool>("wrongType");
  QTest::newRow("first, under another key") << 0 << false;
  QTest::newRow("middle, under another key") << 2 << false;
  QTest::newRow("middle, not a string") << 2 << true;
  QTest::newRow("last, not a string") << 4 << true;
}

// The save rule: a value that fails is left out, every later one is still written.
void tst_Registry_posix::refusedValueDropsNoOther() {
  // Five values "v0" to "v4" go in as one batch with one of them made unacceptable, by its key or
  // by its type. With refused = 2 the next start must read v0, v1, the default, v3 and v4.
  QFETCH(int, refused);
  QFETCH(bool, wrongType);
  StoreFixture store;
  const char* names[] = {"stupid 0", "stupid14", "stupid17", "stupid25", "lang"};
  std::vector<quarzel::settings::RegValue> values;
  for (int i = 0; i < 5; ++i) {
    std::string fullName = FullValueName(names[i]);
    if (i == refused && !wrongType) fullName = "HKCU\\SOFTWARE\\Other\\" + std::string(names[i]);
    values.push_back(
        {fullName, "v" + std::to_string(i), i == refused && wrongType ? "REG_DWORD" : "REG_SZ"});
  }
  const quarzel::Status saved = quarzel::settings::WriteRegValues(values);
  QVERIFY(!saved.ok());
  // The whole batch reports failure although four values were written, and the message must carry
  // the full name of the refused one.
  QVERIFY2(saved.error().Text().find(values[refused].fullName) != std::string::npos,
           saved.error().Text().c_str());
  const auto next = store.NextStart();
  for (int i = 0; i < 5; ++i)
    QCOMPARE(Str(ReadStored(names[i])),
             i == refused ? QString("default") : "v" + QString::number(i));
}

// Supplies main() with an application object that needs no display. The .moc file has to be
// included after the class because Q_OBJECT is used in a .cpp file here.
QTEST_GUILESS_MAIN(tst_Registry_posix)
#include "tst_Registry_posix.moc"
