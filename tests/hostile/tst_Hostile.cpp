// What users and their file systems hand the program: folders that vanish or cannot take the
// script, broken settings files, odd language files and map names of every byte a POSIX file
// name may hold. The main window runs through its real start-up with services that capture
// messages and the script start; each case must end in a clear message or the documented
// fallback, with no setting or file lost.
#include <QCheckBox>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSettings>
#include <QTest>

#include <sys/resource.h>
#include <unistd.h>

#include <sys/stat.h>
#include <sys/wait.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "app/BuildPane.h"
#include <QPlainTextEdit>

#include <stdexcept>
#include "Locales.h"
#include "Recorder.h"
#include "ScopedEnv.h"
#include "StartedForm.h"
#include "StoreFixture.h"
#include "WindowChecks.h"
#include "Unprivileged.h"
#include "Wait.h"
#include "app/Form1.h"
#include "localisation/Form3.h"
#include "options/Form2.h"
#include "script/Platform.h"
#include "settings/BuildSettings.h"
#include "settings/Registry.h"
#include "settings/SessionStore.h"

namespace fs = std::filesystem;
using quarzel::test::LongDos;
using quarzel::test::ReadBytes;
using quarzel::test::RunsAsRoot;
using quarzel::test::ScopedEnv;
using quarzel::test::WaitUntil;
using quarzel::test::WriteBytes;
using quarzel::testing::Fixture;
using quarzel::testing::ProvideToolsAndGame;
using quarzel::testing::Run;

namespace {
// The messages are read in English: a first start on an English desktop.
const QString kEnglishDesktop = QStringLiteral("en_US");
}  // namespace
using quarzel::testing::ShippedProgramFolder;

namespace {

// Chooses the map source directory as a user does: Command4 and the folder chooser.
void ChooseMapSource(Run& run, const QString& folder) {
  run.services.browseAnswer = folder;
  run.form->Command4->click();
}

// Every pause, copy and launch line: the longest script.
void TickAllFlags(Run& run) {
  for (QCheckBox* box : {run.form->Check1, run.form->Check2, run.form->Check3, run.form->Check4,
                         run.form->Check5, run.form->Check6})
    box->setChecked(true);
}

void Store(const char* valueName, const std::string& text) {
  QVERIFY(quarzel::test::WriteStored(valueName, text));
}

// Limits the size of files this process writes, as a full disk or a quota would.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    getrlimit(RLIMIT_FSIZE, &m_old);
    m_oldHandler = std::signal(SIGXFSZ, SIG_IGN);  // the write fails with EFBIG instead
    rlimit limit = m_old;
    limit.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &limit);
  }
  ~FileSizeLimit() {
    setrlimit(RLIMIT_FSIZE, &m_old);
    std::signal(SIGXFSZ, m_oldHandler);
  }
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;

 private:
  rlimit m_old{};
  void (*m_oldHandler)(int) = nullptr;
};

// A folder with the end-to-end tests' stand-in under the tools' names, a game folder and a map
// source folder with one map, each build recording the tools' runs into one file.
struct ToolsAndMaps {
  Fixture root{{"game/", "maps/a.map"}};
  fs::path tools = root.FsPath() / "tools";
  fs::path record = root.FsPath() / "record.txt";
  ToolsAndMaps() {
    fs::create_directories(tools);
#ifdef QUARZEL_TEST_RECORDER
    for (const char* tool : {"Q3map.exe", "MOHlight.exe"})
      fs::copy_file(QUARZEL_TEST_RECORDER, tools / tool);
#endif
  }
  void Use(Run& run) const {
    run.form->Text7->setText(QString::fromStdString(tools.string()));
    run.form->Text5->setText(root.Path("game"));
    ChooseMapSource(run, root.Path("maps"));
  }
  // Each tool run that the stand-ins recorded: the program's file name, then its arguments.
  std::vector<QStringList> Runs() const {
    std::vector<QStringList> runs;
    QStringList current;
    std::ifstream in(record);
    for (std::string line; std::getline(in, line);) {
      if (line == "end") {
        runs.push_back(current);
        current.clear();
      } else if (line.starts_with("exe=")) {
        current << QString::fromStdString(line.substr(line.find_last_of('\\') + 1));
      } else if (line.starts_with("arg=")) {
        current << QString::fromStdString(line.substr(4));
      }
    }
    return runs;
  }
};

// Wine's real cmd runs the script to its end (a Pause ends at once: no keyboard); false when
// there is no Wine in this build.
bool RunWithCmd(const fs::path& script, const ToolsAndMaps& where) {
#ifdef QUARZEL_TEST_WINE_RUN
  qputenv("QUARZEL_STANDIN_RECORD", QByteArray::fromStdString(LongDos(where.record)));
  const std::string command =
      std::string("timeout 240 sh '") + QUARZEL_TEST_WINE_RUN + "' '" + QUARZEL_TEST_WINEPREFIX +
      "' cmd /c '" + quarzel::script::ShortPath(script.parent_path().string()) +
      "\\build.bat' </dev/null >'" + (where.root.FsPath() / "cmd-output.txt").string() + "' 2>&1";
  return std::system(command.c_str()) == 0;
#else
  (void)script;
  (void)where;
  return false;
#endif
}

bool HasWine() {
#ifdef QUARZEL_TEST_WINE_RUN
  return true;
#else
  return false;
#endif
}

// Everything under a folder, as names relative to it.
QStringList Entries(const fs::path& folder) {
  QStringList names;
  std::error_code ignored;
  for (auto it = fs::recursive_directory_iterator(folder, ignored);
       it != fs::recursive_directory_iterator(); it.increment(ignored))
    names << QString::fromStdString(fs::relative(it->path(), folder).string());
  names.sort();
  return names;
}

// Another Quarzel saving `count` times (0: until killed) into the same settings file.
pid_t StartSaver(const std::string& tag, int count) {
  const pid_t pid = fork();
  if (pid == 0) {
    const std::string times = std::to_string(count);
    execl(QUARZEL_TEST_SAVER, QUARZEL_TEST_SAVER, tag.c_str(), times.c_str(),
          static_cast<char*>(nullptr));
    _exit(127);
  }
  return pid;
}

// A child that ended but was not waited for yet.
bool Zombie(pid_t pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
  const std::size_t close = text.rfind(')');
  return close != std::string::npos && close + 2 < text.size() && text[close + 2] == 'Z';
}

int WaitFor(pid_t pid) {
  int status = 0;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The six texts of a settings file as a fresh start reads them (the file copied to a path this
// process has not parsed).
QStringList StoredTexts(const StoreFixture& store) {
  const auto next = store.NextStart();
  QStringList texts;
  for (const char* name : {"stupid14", "stupid15", "stupid16", "stupid17", "stupid18", "stupid19"})
    texts << QString::fromStdString(quarzel::test::ReadStored(name, "(missing)"));
  store.Use();
  return texts;
}

enum class Blocker { ScriptNameIsAFolder, ReadOnlyFolder, DiskFullMidScript };
enum class Broken { Truncated, Binary, NulBytes, Utf16, PathIsAFolder, NotWritable, NotReadable };
enum class Holder { LinkToAStartupFile, DanglingLink, Fifo, Folder };

// Puts `holder` where a file `name` of the map folder goes, beside a start-up file of the
// user's home that a link would lead to; returns that file.
fs::path PlantHolder(const ToolsAndMaps& where, const fs::path& name, Holder holder) {
  const fs::path profile = where.root.FsPath() / "home" / ".profile";
  fs::create_directories(profile.parent_path());
  WriteBytes(profile, "export PATH\n");
  switch (holder) {
    case Holder::LinkToAStartupFile:
      fs::create_symlink(profile, name);
      break;
    case Holder::DanglingLink:
      fs::create_symlink(where.root.FsPath() / "home" / ".bashrc", name);
      break;
    case Holder::Fifo:
      if (::mkfifo(name.c_str(), 0600) != 0) throw std::runtime_error("no FIFO could be made");
      break;
    case Holder::Folder:
      fs::create_directories(name / "inside");
      break;
  }
  return profile;
}
enum class Unusable {
  MapFolderEndsInBlank,
  GameFolderEndsInDot,
  ToolsFolderEndsInBlank,
  MapNameEndsInBlank,
  DeviceName,
  PathTooLong,
  NoDosForm,
  BackslashInFolder,
  NoNameBeforeExtension,
  MapLinksToNothing
};
enum class MapsBlocker { File, LinkToNothing };
enum class Own { StoredLineBreak, StoredEscape, PastedLineBreak, LongerThanAField };
enum class StoreTrap { LinkLoop, FolderWithoutPermission, Fifo };

}  // namespace

Q_DECLARE_METATYPE(Blocker)
Q_DECLARE_METATYPE(Broken)
Q_DECLARE_METATYPE(Holder)
Q_DECLARE_METATYPE(Unusable)
Q_DECLARE_METATYPE(MapsBlocker)
Q_DECLARE_METATYPE(Own)
Q_DECLARE_METATYPE(StoreTrap)

class HostileTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() {
#ifdef QUARZEL_TEST_WINEPREFIX
    // Short forms come from the build tree's prefix, never from the user's.
    qputenv("WINEPREFIX", QUARZEL_TEST_WINEPREFIX);
    qputenv("WINEDEBUG", "-all");
    qputenv("WINEDLLOVERRIDES", "mscoree,mshtml=");
#endif
  }
  void init() { m_store = std::make_unique<StoreFixture>(); }
  void cleanup() { m_store.reset(); }

  // Chosen, listed, then gone before "Karte erstellen".
  void mapSourceFolderGoneBeforeTheBuild_data() {
    QTest::addColumn<bool>("replacedByAFile");
    QTest::newRow("removed") << false;
    QTest::newRow("replaced by a file") << true;
  }
  void mapSourceFolderGoneBeforeTheBuild() {
    QFETCH(bool, replacedByAFile);
    const Fixture root({"maps/a.map"});
    Run run(ShippedProgramFolder(), kEnglishDesktop);
    ProvideToolsAndGame(*run.form, root);
    ChooseMapSource(run, root.Path("maps"));
    QCOMPARE(run.form->List1->count(), 1);

    QVERIFY(QDir(root.Path("maps")).removeRecursively());
    if (replacedByAFile) root.Add("maps");
    run.form->Command8->click();

    QCOMPARE(run.services.messages.size(), 1);
    QVERIFY2(run.services.messages.front().contains("could not be written") &&
                 run.services.messages.front().contains("map source directory exists"),
             qPrintable(run.services.messages.front()));
    QVERIFY(run.services.startedScripts.empty());
  }

  // The tools and the game folder gone: the build names the field to set and writes nothing
  // (before, every tool got an empty path and cmd could not find them).
  void toolsAndGameFoldersGoneBeforeTheBuild() {
    const Fixture root({"tools/", "game/", "maps/a.map"});
    Run run(ShippedProgramFolder(), kEnglishDesktop);
    run.form->Text7->setText(root.Path("tools"));
    run.form->Text5->setText(root.Path("game"));
    ChooseMapSource(run, root.Path("maps"));
    QVERIFY(QDir(root.Path("tools")).removeRecursively());
    QVERIFY(QDir(root.Path("game")).removeRecursively());
    run.form->Command8->click();

    QCOMPARE(run.services.messages.size(), 1);
    QVERIFY2(run.services.messages.front().contains("'MOHAA tools' directory") &&
                 run.services.messages.front().contains("does not exist"),
             qPrintable(run.services.messages.front()));
    QVERIFY(run.services.startedScripts.empty());
    QVERIFY(!QFile::exists(root.Path("maps/build.bat")));
  }

  void mapSourceFolderCannotTakeTheScript_data() {
    QTest::addColumn<Blocker>("blocker");
    QTest::newRow("build.bat is a folder") << Blocker::ScriptNameIsAFolder;
    QTest::newRow("read-only folder") << Blocker::ReadOnlyFolder;
    QTest::newRow("disk full after the first lines") << Blocker::DiskFullMidScript;
  }
  void mapSourceFolderCannotTakeTheScript() {
    QFETCH(Blocker, blocker);
    if (blocker == Blocker::ReadOnlyFolder && RunsAsRoot()) {
      // Folder permissions do not stop root.
      std::string output;
      QVERIFY2(quarzel::test::QtRowPassesAsNobody("mapSourceFolderCannotTakeTheScript",
                                                  QTest::currentDataTag(), output),
               output.c_str());
      return;
    }
    const Fixture maps({"a.map"});
    const Fixture tools;
    Run run(ShippedProgramFolder(), kEnglishDesktop);
    ProvideToolsAndGame(*run.form, tools);
    ChooseMapSource(run, maps.Path());
    TickAllFlags(run);
    if (blocker == Blocker::ScriptNameIsAFolder) maps.Add("build.bat/");
    if (blocker == Blocker::ReadOnlyFolder)
      QFile::setPermissions(maps.Path(), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    {
      std::unique_ptr<FileSizeLimit> limit;
      if (blocker == Blocker::DiskFullMidScript) limit = std::make_unique<FileSizeLimit>(200);
      run.form->Command8->click();
    }
    QFile::setPermissions(maps.Path(),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);

    QCOMPARE(run.services.messages.size(), 1);
    QVERIFY2(run.services.messages.front().contains("could not be written") &&
                 run.services.messages.front().contains("you may write to it"),
             qPrintable(run.services.messages.front()));
    QVERIFY(run.services.startedScripts.empty());          // a half-written script is never started
    QVERIFY(!QFileInfo::exists(tools.Path("game/main")));  // nor a maps folder made for it
    if (blocker == Blocker::ScriptNameIsAFolder) QVERIFY(QFileInfo(maps.Path("build.bat")).isDir());
  }

  // A map source "folder" below a regular file: nothing to list, so nothing to build.
  void mapSourceBelowARegularFile() {
    const Fixture root({"file.txt"});
    Run run(ShippedProgramFolder(), kEnglishDesktop);
    run.form->Text7->setText(root.Path("tools"));  // set, so the map is what is missing
    run.form->Text5->setText(root.Path("game"));
    ChooseMapSource(run, root.Path("file.txt/maps"));
    QCOMPARE(run.form->List1->count(), 0);
    run.form->Command8->click();
    QCOMPARE(run.services.messages.size(), 1);
    QVERIFY(run.services.messages.front().startsWith("No map is selected."));
    QVERIFY(run.services.startedScripts.empty());
  }

  void brokenSettingsFile_data() {
    QTest::addColumn<Broken>("broken");
    QTest::newRow("truncated") << Broken::Truncated;
    QTest::newRow("binary") << Broken::Binary;
    QTest::newRow("NUL bytes") << Broken::NulBytes;
    QTest::newRow("UTF-16") << Broken::Utf16;
    QTest::newRow("path is a folder") << Broken::PathIsAFolder;
    QTest::newRow("not writable") << Broken::NotWritable;
    QTest::newRow("not readable") << Broken::NotReadable;
  }
  void brokenSettingsFile() {
    QFETCH(Broken, broken);
    if ((broken == Broken::NotWritable || broken == Broken::NotReadable) && RunsAsRoot()) {
      // File permissions do not stop root.
      std::string output;
      QVERIFY2(
          quarzel::test::QtRowPassesAsNobody("brokenSettingsFile", QTest::currentDataTag(), output),
          output.c_str());
      return;
    }
    // A store written by a previous run.
    {
      Run first(ShippedProgramFolder(), kEnglishDesktop);
      first.form->Text7->setText("/opt/Map Tools");
      first.form->Text5->setText("/opt/Allied Assault");
      first.form->Text4->setText("/home/me/maps");
      first.CloseWindow();
    }
    const QByteArray good = m_store->Bytes();
    QVERIFY(good.contains("stupid19=/home/me/maps"));
    QByteArray bytes;
    switch (broken) {
      case Broken::Truncated:  // cut inside the directory values: keys are stored sorted
        bytes = good.left(good.indexOf("stupid18=") + 12);
        break;
      case Broken::Binary:
        for (int i = 0; i < 4096; ++i) bytes.append(static_cast<char>((i * 7919) % 256));
        break;
      case Broken::NulBytes:
        bytes = QByteArray(4096, '\0');
        break;
      case Broken::Utf16:  // saved again by an editor in another encoding
        bytes = QByteArray("\xff\xfe", 2);
        for (char c : good) bytes.append(c).append('\0');
        break;
      default:
        bytes = good;
    }
    m_store->WriteFile(bytes);
    const QString path = m_store->IniPath();
    if (broken == Broken::PathIsAFolder) {
      QFile::remove(path);
      QVERIFY(QDir().mkpath(path + "/keep"));
    }
    if (broken == Broken::NotWritable) QFile::setPermissions(path, QFileDevice::ReadOwner);
    if (broken == Broken::NotReadable) QFile::setPermissions(path, QFileDevice::WriteOwner);

    Run run(ShippedProgramFolder(), kEnglishDesktop);
    const QStringList atStart = run.services.messages;
    run.form->Text7->setText("/opt/new tools");
    run.CloseWindow();
    const QStringList atClose = run.services.messages.mid(atStart.size());
    if (broken == Broken::NotWritable || broken == Broken::NotReadable)
      QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);

    switch (broken) {
      case Broken::Truncated:
        // What survived is restored, the rest takes its default; nothing to tell.
        QCOMPARE(atStart, QStringList());
        QCOMPARE(run.form->Text4->text(), QString());
        QVERIFY(m_store->Bytes().contains("stupid17=/opt/new tools"));
        QCOMPARE(atClose, QStringList());
        break;
      case Broken::Binary:
      case Broken::NulBytes:
      case Broken::Utf16: {
        // Said at start, the old file kept beside the new one.
        QCOMPARE(atStart.size(), 1);
        QVERIFY2(atStart.front().contains("could not read its settings file") &&
                     atStart.front().contains("default settings"),
                 qPrintable(atStart.front()));
        QFile copy(path + ".unreadable");
        QVERIFY2(atStart.front().contains(copy.fileName()), qPrintable(atStart.front()));
        QVERIFY(copy.open(QIODevice::ReadOnly));
        QCOMPARE(copy.readAll(), bytes);
        QCOMPARE(atClose, QStringList());
        QVERIFY(m_store->Bytes().contains("stupid17=/opt/new tools"));
        break;
      }
      case Broken::PathIsAFolder:
        QCOMPARE(atStart.size(), 1);
        QVERIFY2(atStart.front().contains("Remove or rename"), qPrintable(atStart.front()));
        QCOMPARE(atClose.size(), 1);
        QVERIFY2(atClose.front().contains("could not save its settings") &&
                     atClose.front().contains(path),
                 qPrintable(atClose.front()));
        QVERIFY(QFileInfo::exists(path + "/keep"));
        break;
      case Broken::NotWritable:
        QCOMPARE(atStart, QStringList());
        QCOMPARE(run.form->Text4->text(), QStringLiteral("/home/me/maps"));
        QCOMPARE(atClose.size(), 1);
        QVERIFY(atClose.front().contains("could not save its settings"));
        QCOMPARE(m_store->Bytes(), good);
        break;
      case Broken::NotReadable:
        QCOMPARE(atStart.size(), 1);
        QVERIFY(atStart.front().contains("permission"));
        QCOMPARE(atClose.size(), 1);  // nothing read, so nothing written over the user's file
        QCOMPARE(m_store->Bytes(), good);
        break;
    }
  }

  void oddLanguageFiles_data() {
    QTest::addColumn<QString>("selected");
    QTest::addColumn<bool>("error2");
    QTest::addColumn<QString>("refreshCaption");
    // After error 2 the designer's caption stays; otherwise the English file or default.
    QTest::newRow("50 MB file chosen") << "Huge" << true << "Kartenliste aktualisieren";
    QTest::newRow("50 MB file beside the chosen one") << "English" << false << "Refresh map list";
    QTest::newRow("file of NUL bytes chosen") << "Nul" << false << "Refresh Maps";
    // Notepad's "Unicode": UTF-16 with its byte-order mark, read as it is.
    QTest::newRow("UTF-16 file chosen") << "Notepad" << false << "Refresh map list";
  }
  void oddLanguageFiles() {
    QFETCH(QString, selected);
    QFETCH(bool, error2);
    QFETCH(QString, refreshCaption);
    const Fixture program({"lang/"});
    const fs::path lang = program.FsPath() / "lang";
    fs::copy_file(ShippedProgramFolder() / "lang" / "English.lang", lang / "English.lang");
    {
      std::ofstream huge(lang / "Huge.lang", std::ios::binary);
      huge << "[Form1]\r\nfile=Datei\r\n";
      const std::string line(1024 * 1024 - 2, 'x');
      for (int i = 0; i < 50; ++i) huge << line << "\r\n";
    }
    WriteBytes(lang / "Nul.lang", std::string(64 * 1024, '\0'));
    {
      const QString english =
          QString::fromStdString(ReadBytes(ShippedProgramFolder() / "lang" / "English.lang"));
      std::string utf16 = "\xFF\xFE";
      for (const QChar c : english) utf16 += {char(c.unicode() & 0xFF), char(c.unicode() >> 8)};
      WriteBytes(lang / "Notepad.lang", utf16);
    }
    // The listing order is stable (names compared upper-cased).
    const int position = QStringList{"English", "Huge", "Notepad", "Nul"}.indexOf(selected);
    Store("lang", std::to_string(position));

    Run run(program.FsPath(), kEnglishDesktop);
    QCOMPARE(run.form->LanguageChooser().SelectedLanguage().value_or(""), selected.toStdString());
    if (error2) {
      // Too large to be a language file: the error 2 path asks for another language.
      QCOMPARE(run.services.messages.size(), 1);
      QVERIFY(run.services.messages.front().startsWith("error code: 2 "));
      QVERIFY(run.form->LanguageChooser().isVisible());
      QVERIFY(!run.form->isEnabled());
    } else {
      QCOMPARE(run.services.messages, QStringList());
    }
    QCOMPARE(run.form->Command6->text(), refreshCaption);
  }

  // Every byte a POSIX file name may hold, once in a name, and a few whole characters: each
  // map either builds with its name whole or is refused with a message.
  void mapNamesOfEveryByte() {
    const Fixture maps;
    const std::string dir = QFile::encodeName(maps.Path()).toStdString();
    std::vector<std::string> names;
    for (int b = 1; b < 256; ++b)
      if (b != '/') names.push_back(std::string("m") + static_cast<char>(b) + ".map");
    for (const char* name : {"Übung.map", "日本.map", "\xF0\x9F\x98\x80.map", "\xC3.map",
                             "\xED\xA0\x80.map", "a\xC0\xAF.map"})
      names.emplace_back(name);
    for (const std::string& name : names) WriteBytes(dir + "/" + name, "map");

    const Fixture tools;
    Run run(ShippedProgramFolder(), kEnglishDesktop);
    ProvideToolsAndGame(*run.form, tools);
    ChooseMapSource(run, maps.Path());
    QCOMPARE(run.form->List1->count(), static_cast<int>(names.size()));
    int built = 0;
    for (int i = 0; i < run.form->List1->count(); ++i) {
      const QString item = run.form->List1->item(i)->text();
      const QByteArray hex = item.toUtf8().toHex();
      run.form->List1->setCurrentRow(i);
      run.services.messages.clear();
      run.services.startedScripts.clear();
      run.form->Command8->click();
      if (run.services.messages.isEmpty()) {
        ++built;
        // Built: the file is there under the listed name, and the tools, which read a path the
        // Windows way, get that name as the file name of the map path.
        QVERIFY2(QFile::exists(maps.Path() + "/" + item), hex.constData());
        QCOMPARE(run.services.startedScripts.size(), std::size_t{1});
        const std::string script = ReadBytes(run.services.startedScripts.front());
        std::string mapPath = script.substr(0, script.find("\r\n"));
        if (mapPath.ends_with('"')) mapPath.pop_back();
        std::string fileName = mapPath.substr(mapPath.rfind('\\') + 1);
        for (std::size_t p = 0; (p = fileName.find("%%", p)) != std::string::npos; ++p)
          fileName.erase(p, 1);
        QCOMPARE(
            QByteArray::fromStdString(fileName),
            QByteArray::fromStdString(quarzel::script::EncodeForScript(item.toStdString()).bytes));
        QVERIFY2(fileName.find(':') == std::string::npos, hex.constData());
      } else {
        QCOMPARE(run.services.messages.size(), 1);
        QVERIFY2(run.services.messages.front().contains("then build again"), hex.constData());
        QVERIFY(run.services.startedScripts.empty());
      }
    }
    QVERIFY(built > 0);
    // QTemporaryDir cannot name the files that are not valid UTF-8.
    for (const std::string& name : names) fs::remove(dir + "/" + name);
  }

  // A map folder unpacked from an archive may hold build.bat as a link or a FIFO: the script
  // replaces it, never writes through it, never waits on it, and Wine's cmd runs the new one.
  void scriptNameHeldByALinkOrFifo_data() {
    QTest::addColumn<Holder>("holder");
    QTest::newRow("link to a start-up file") << Holder::LinkToAStartupFile;
    QTest::newRow("link to nowhere") << Holder::DanglingLink;
    QTest::newRow("FIFO") << Holder::Fifo;
  }
  void scriptNameHeldByALinkOrFifo() {
    QFETCH(Holder, holder);
    const ToolsAndMaps where;
    const fs::path script = where.root.FsPath() / "maps" / "build.bat";
    const fs::path profile = PlantHolder(where, script, holder);
    Run run(ShippedProgramFolder(), kEnglishDesktop);
    where.Use(run);
    run.form->Command8->click();  // a FIFO opened for writing would hold the window here

    QCOMPARE(run.services.messages, QStringList());
    QCOMPARE(run.services.startedScripts.size(), std::size_t{1});
    QVERIFY(fs::is_regular_file(fs::symlink_status(script)));
    QCOMPARE(ReadBytes(profile), std::string("export PATH\n"));
    QVERIFY(!fs::exists(where.root.FsPath() / "home" / ".bashrc"));
    QCOMPARE(Entries(where.root.FsPath() / "maps"),
             (QStringList{"a.build.log", "a.map", "build.bat", "build.log"}));
    if (!HasWine()) return;
    QVERIFY2(RunWithCmd(script, where), ReadBytes(where.root.FsPath() / "cmd-output.txt").c_str());
    const std::vector<QStringList> runs = where.Runs();
    QCOMPARE(runs.size(), std::size_t{3});
    QCOMPARE(runs[0].front(), QStringLiteral("Q3map.exe"));
    QCOMPARE(runs[2].front(), QStringLiteral("MOHlight.exe"));
  }

  // build.log likewise: a link is replaced, never written through; a FIFO never waited on; a
  // folder of that name stays, and the pane says the log could not be written, and why.
  void logNameHeldByALinkFifoOrFolder_data() {
    QTest::addColumn<Holder>("holder");
    QTest::newRow("link to a start-up file") << Holder::LinkToAStartupFile;
    QTest::newRow("link to nowhere") << Holder::DanglingLink;
    QTest::newRow("FIFO") << Holder::Fifo;
    QTest::newRow("folder") << Holder::Folder;
  }
  void logNameHeldByALinkFifoOrFolder() {
    QFETCH(Holder, holder);
    const ToolsAndMaps where;
    const fs::path log = where.root.FsPath() / "maps" / "build.log";
    const fs::path profile = PlantHolder(where, log, holder);
    Run run(ShippedProgramFolder(), kEnglishDesktop);
    where.Use(run);
    run.form->Command8->click();  // a FIFO opened for writing would hold the window here
    QCOMPARE(run.services.messages, QStringList());
    QCOMPARE(run.services.startedScripts.size(), std::size_t{1});
    run.services.screens.front()->Add("Z:\\maps>echo a line of output");
    run.services.processes.front()->end = quarzel::script::ScriptEnd{};
    QTRY_VERIFY(!run.form->BuildRunning());
    QCOMPARE(ReadBytes(profile), std::string("export PATH\n"));
    QVERIFY(!fs::exists(where.root.FsPath() / "home" / ".bashrc"));
    const QString pane = run.form->OutputPane()->BuildOutput->toPlainText();
    if (holder == Holder::Folder) {
      QVERIFY(fs::is_directory(fs::symlink_status(log)));
      QVERIFY2(pane.contains(QStringLiteral("The build log could not be written to")), qPrintable(pane));
      QVERIFY(fs::exists(log / "inside"));
      for (const QString& entry : Entries(where.root.FsPath() / "maps"))
        QVERIFY2(!entry.startsWith(QStringLiteral("build.log.")), qPrintable(entry));
    } else {
      QVERIFY(fs::is_regular_file(fs::symlink_status(log)));
      QVERIFY(ReadBytes(log).find("echo a line of output") != std::string::npos);
      // The map's own log holds the same, for a later build of another map of the folder.
      QCOMPARE(ReadBytes(where.root.FsPath() / "maps" / "a.build.log"), ReadBytes(log));
      QVERIFY2(!pane.contains(QStringLiteral("could not be written")), qPrintable(pane));
      // No scratch file left beside it.
      QCOMPARE(Entries(where.root.FsPath() / "maps"), (QStringList{"a.build.log", "a.map", "build.bat", "build.log"}));
    }
  }

  // Windows drops a trailing blank or dot, waits on a device for good, and cannot open a long
  // path or one no drive leads to: each refuses the build, naming the folder or the map.
  void namesWindowsCannotUse_data() {
    QTest::addColumn<Unusable>("unusable");
    QTest::addColumn<QString>("named");
    QTest::newRow("map folder ends in a blank") << Unusable::MapFolderEndsInBlank << "\"trail \"";
    QTest::newRow("game folder ends in a dot") << Unusable::GameFolderEndsInDot << "\"gdot.\"";
    QTest::newRow("tools folder ends in a blank")
        << Unusable::ToolsFolderEndsInBlank << "\"tools \"";
    QTest::newRow("map name ends in a blank") << Unusable::MapNameEndsInBlank << "\"a .map\"";
    QTest::newRow("map named like a device") << Unusable::DeviceName << "\"Con.x.map\"";
    QTest::newRow("path too long for the tools") << Unusable::PathTooLong << "characters long";
    QTest::newRow("folder no Wine drive leads to") << Unusable::NoDosForm << "no Wine drive";
    // Wine reads it as a separator: the tools would get the folder x, then y.
    QTest::newRow("Linux folder named with a backslash")
        << Unusable::BackslashInFolder << "x\\y\" holds the character \\";
    QTest::newRow("map without a name before .map")
        << Unusable::NoNameBeforeExtension << "\".map\" has no name before its extension";
    QTest::newRow("map that links to nothing")
        << Unusable::MapLinksToNothing << "\"gone.map\" is a link to a file that is not there";
  }
  void namesWindowsCannotUse() {
    QFETCH(Unusable, unusable);
    QFETCH(QString, named);
    // The tools and the game are there, so the build gets as far as the names.
    const Fixture root({"trail/a.map", "trail /a.map", "gdot/MOHAA.exe", "gdot/moh_spearhead.exe",
                        "gdot/moh_Breakthrough.exe", "gdot./MOHAA.exe", "tools/Q3map.exe",
                        "tools/MOHlight.exe", "tools /Q3map.exe", "tools /MOHlight.exe",
                        "maps/a.map", "maps/a .map", "maps/Con.x.map", "maps/.map",
                        "x\\y/a.map", "prefix/dosdevices/"});
    QString maps = root.Path("maps");
    QString game = root.Path("gdot");
    QString tools = root.Path("tools");
    QString map = "a.map";
    const QByteArray prefix = qgetenv("WINEPREFIX");
    switch (unusable) {
      case Unusable::MapFolderEndsInBlank:
        maps = root.Path("trail ");
        break;
      case Unusable::GameFolderEndsInDot:
        game = root.Path("gdot.");
        break;
      case Unusable::ToolsFolderEndsInBlank:
        tools = root.Path("tools ");
        break;
      case Unusable::MapNameEndsInBlank:
        map = "a .map";
        break;
      case Unusable::DeviceName:
        map = "Con.x.map";
        break;
      case Unusable::PathTooLong:
        maps = root.Path(QString(100, 'm') + "/" + QString(100, 'n') + "/" + QString(60, 'o'));
        root.Add(maps.mid(root.Path().size() + 1) + "/a.map");
        break;
      case Unusable::NoDosForm:
        // A prefix whose only drive leads elsewhere, as when Z: was removed.
        fs::create_directory_symlink(root.FsPath() / "gdot",
                                     root.FsPath() / "prefix/dosdevices/c:");
        qputenv("WINEPREFIX", QFile::encodeName(root.Path("prefix")));
        break;
      case Unusable::BackslashInFolder:
        maps = root.Path("x\\y");
        break;
      case Unusable::NoNameBeforeExtension:
        map = ".map";
        break;
      case Unusable::MapLinksToNothing:
        fs::create_symlink(root.FsPath() / "maps" / "moved.map", root.FsPath() / "maps" / "gone.map");
        map = "gone.map";
        break;
    }
    Run run(ShippedProgramFolder(), kEnglishDesktop);
    run.form->Text7->setText(tools);
    run.form->Text5->setText(game);
    ChooseMapSource(run, maps);
    TickAllFlags(run);
    const QList<QListWidgetItem*> found = run.form->List1->findItems(map, Qt::MatchExactly);
    QCOMPARE(found.size(), 1);
    run.form->List1->setCurrentItem(found.front());
    run.form->Command8->click();
    qputenv("WINEPREFIX", prefix);

    QCOMPARE(run.services.messages.size(), 1);
    QVERIFY2(run.services.messages.front().contains(named) &&
                 run.services.messages.front().contains("then build again"),
             qPrintable(run.services.messages.front()));
    QVERIFY(run.services.startedScripts.empty());
    for (const QString& entry : Entries(root.FsPath()))
      QVERIFY2(!entry.endsWith("build.bat"), qPrintable(entry));
  }

  // build.bat is written in the code page Wine's real cmd reads it in. Wine takes the locale
  // setlocale(LC_ALL, "") resolves to; where a named locale is not installed that call fails
  // and LC_ALL alone counts. "ö" is one byte in 437 and 850 alike, "¥" is 0x9D in 437 and 0xBE
  // in 850: a script in the other code page hands the tools another name.
  void scriptCodePageIsTheOneWinesCmdReads_data() {
    QTest::addColumn<QByteArray>("lcAll");
    QTest::addColumn<QByteArray>("lang");
    QTest::addColumn<bool>("installed");  // de_DE.UTF-8 built into LOCPATH, else LOCPATH empty
    QTest::addColumn<QString>("map");
    QTest::addColumn<QByteArray>("inScript");  // the map's name in build.bat; empty: refused
    const QString yen = QStringLiteral("Bj\u00F6rn\u00A5.map");
    QTest::newRow("LANG names a locale not installed: 437")
        << QByteArray() << QByteArray("de_DE.UTF-8") << false << yen
        << QByteArray("Bj\x94rn\x9D.map");
    QTest::newRow("LANG names an installed locale: 850")
        << QByteArray() << QByteArray("de_DE.UTF-8") << true << yen
        << QByteArray("Bj\x94rn\xBE.map");
    QTest::newRow("LC_ALL names a locale not installed: 850")
        << QByteArray("de_DE.UTF-8") << QByteArray() << false << yen
        << QByteArray("Bj\x94rn\xBE.map");
    // What once reached the tools as "Bj¢rn.map": 437 has no "ø".
    QTest::newRow("not installed, a letter 437 lacks: refused")
        << QByteArray() << QByteArray("de_DE.UTF-8") << false << QStringLiteral("Bj\u00F8rn.map")
        << QByteArray();
  }
  void scriptCodePageIsTheOneWinesCmdReads() {
    QFETCH(QByteArray, lcAll);
    QFETCH(QByteArray, lang);
    QFETCH(bool, installed);
    QFETCH(QString, map);
    QFETCH(QByteArray, inScript);
    const ToolsAndMaps where;
    const fs::path locales = where.root.FsPath() / "locales";
    fs::create_directories(locales);
    if (installed && !quarzel::test::MakeUtf8Locale(locales, "de_DE"))
      QSKIP("localedef could not make de_DE.UTF-8 (Debian: install the package locales)");
    // For this process (the script's writer) and the Wine it starts alike.
    const ScopedEnv path("LOCPATH", locales.c_str());
    const ScopedEnv all("LC_ALL", lcAll.isEmpty() ? nullptr : lcAll.constData());
    const ScopedEnv ctype("LC_CTYPE", nullptr);
    const ScopedEnv language("LANG", lang.isEmpty() ? nullptr : lang.constData());
    where.root.Add("maps/" + map);
    Run run(ShippedProgramFolder(), kEnglishDesktop);
    where.Use(run);
    const QList<QListWidgetItem*> found = run.form->List1->findItems(map, Qt::MatchExactly);
    QCOMPARE(found.size(), 1);
    run.form->List1->setCurrentItem(found.front());
    run.form->Command8->click();

    if (inScript.isEmpty()) {
      QCOMPARE(run.services.messages.size(), 1);
      QVERIFY2(run.services.messages.front().contains("code page 437") &&
                   run.services.messages.front().contains("then build again"),
               qPrintable(run.services.messages.front()));
      QVERIFY(run.services.startedScripts.empty());
      return;
    }
    QCOMPARE(run.services.messages, QStringList());
    const fs::path script = where.root.FsPath() / "maps" / "build.bat";
    const QByteArray bytes = QByteArray::fromStdString(ReadBytes(script));
    QVERIFY2(bytes.contains("\\" + inScript), bytes.toHex(' ').constData());
    if (!HasWine()) return;
    QVERIFY2(RunWithCmd(script, where), ReadBytes(where.root.FsPath() / "cmd-output.txt").c_str());
    const std::vector<QStringList> runs = where.Runs();
    QCOMPARE(runs.size(), std::size_t{3});
    for (const QStringList& tool : runs)
      QVERIFY2(tool.back().endsWith("\\" + map), qPrintable(tool.join(QLatin1Char(' '))));
  }

  // The tools are judged as Wine finds them: a name in another case is found, but a folder of
  // the exact name comes first and hides the program beside it.
  void toolsAsWineFindsThem_data() {
    QTest::addColumn<bool>("hiddenByAFolder");
    QTest::newRow("tools named in another case") << false;
    QTest::newRow("a folder Q3map.exe hides the file q3map.exe") << true;
  }
  void toolsAsWineFindsThem() {
    QFETCH(bool, hiddenByAFolder);
    const ToolsAndMaps where;
    if (!HasWine()) QSKIP("the stand-in tools need Wine in this build");
    fs::rename(where.tools / "Q3map.exe", where.tools / "q3map.EXE");
    fs::rename(where.tools / "MOHlight.exe", where.tools / "mohlight.exe");
    if (hiddenByAFolder) fs::create_directory(where.tools / "Q3map.exe");
    Run run(ShippedProgramFolder(), kEnglishDesktop);
    where.Use(run);
    run.form->Command8->click();

    if (hiddenByAFolder) {
      QCOMPARE(run.services.messages.size(), 1);
      QVERIFY2(run.services.messages.front().contains("Q3map.exe is not in the"),
               qPrintable(run.services.messages.front()));
      QVERIFY(run.services.startedScripts.empty());
      return;
    }
    QCOMPARE(run.services.messages, QStringList());
    const fs::path script = where.root.FsPath() / "maps" / "build.bat";
    QVERIFY2(RunWithCmd(script, where), ReadBytes(where.root.FsPath() / "cmd-output.txt").c_str());
    const std::vector<QStringList> runs = where.Runs();
    QCOMPARE(runs.size(), std::size_t{3});
    QCOMPARE(runs[0].front().toLower(), QStringLiteral("q3map.exe"));
    QCOMPARE(runs[2].front().toLower(), QStringLiteral("mohlight.exe"));
  }

  // A new build.bat gets 0666 less the umask, as any new file; one there before keeps the mode
  // its user gave it (not the 0600 of the scratch file it is written through).
  void scriptModeAsTheUserGaveIt_data() {
    QTest::addColumn<int>("oldMode");  // -1: no build.bat yet
    QTest::newRow("new script") << -1;
    QTest::newRow("old script mode 0640") << 0640;
    QTest::newRow("old script mode 0755") << 0755;
  }
  void scriptModeAsTheUserGaveIt() {
    QFETCH(int, oldMode);
    const Fixture root({"maps/a.map"});
    const fs::path script = root.FsPath() / "maps" / "build.bat";
    if (oldMode >= 0) {
      WriteBytes(script, "old\r\n");
      QCOMPARE(::chmod(script.c_str(), static_cast<mode_t>(oldMode)), 0);
    }
    // A umask that tells 0666 less it from the scratch file's 0600.
    const mode_t saved = ::umask(022);
    Run run(ShippedProgramFolder(), kEnglishDesktop);
    ProvideToolsAndGame(*run.form, root);
    ChooseMapSource(run, root.Path("maps"));
    run.form->Command8->click();
    ::umask(saved);

    QCOMPARE(run.services.messages, QStringList());
    QCOMPARE(run.services.startedScripts.size(), std::size_t{1});
    struct stat written {};
    QCOMPARE(::stat(script.c_str(), &written), 0);
    QCOMPARE(written.st_mode & 07777, oldMode >= 0 ? static_cast<mode_t>(oldMode) : mode_t{0644});
    QVERIFY(ReadBytes(script) != "old\r\n");
  }

  // A file or a link to nothing where the maps folder belongs: refused before build.bat is
  // written, so the script of the last build stays as it was.
  void mapsFolderBlockedKeepsTheOldScript_data() {
    QTest::addColumn<MapsBlocker>("blocker");
    QTest::addColumn<QString>("says");
    QTest::newRow("a file named maps") << MapsBlocker::File << "is a file where the maps folder";
    QTest::newRow("main links to nothing")
        << MapsBlocker::LinkToNothing << "is a link to something that is not there";
  }
  void mapsFolderBlockedKeepsTheOldScript() {
    QFETCH(MapsBlocker, blocker);
    QFETCH(QString, says);
    const Fixture root({"maps/a.map"});
    WriteBytes(root.FsPath() / "maps" / "build.bat", "old\r\n");
    Run run(ShippedProgramFolder(), kEnglishDesktop);
    ProvideToolsAndGame(*run.form, root);
    ChooseMapSource(run, root.Path("maps"));
    TickAllFlags(run);
    run.form->Option1[0]->setChecked(true);  // Allied Assault: main\maps\dm
    run.form->Option3->setChecked(true);
    if (blocker == MapsBlocker::File) root.Add("game/main/maps");
    if (blocker == MapsBlocker::LinkToNothing)
      fs::create_symlink(root.FsPath() / "elsewhere", root.FsPath() / "game" / "main");
    run.form->Command8->click();

    QCOMPARE(run.services.messages.size(), 1);
    QVERIFY2(run.services.messages.front().contains(says) &&
                 run.services.messages.front().contains("then build again"),
             qPrintable(run.services.messages.front()));
    QVERIFY(run.services.startedScripts.empty());
    QCOMPARE(ReadBytes(root.FsPath() / "maps" / "build.bat"), std::string("old\r\n"));
    QVERIFY(!fs::exists(root.FsPath() / "elsewhere"));
  }

  // Folder and map names that look like markup are shown as they are: in the labels, their
  // tooltips and the refusal that names the map.
  void namesThatLookLikeMarkupAreShownAsTheyAre() {
    const QString folder = QStringLiteral("<u>Lv");
    const QString map = QStringLiteral("<b>x<b>.map");
    const Fixture root({folder + "/a.map", folder + "/" + map});
    Run run(ShippedProgramFolder(), kEnglishDesktop);
    ProvideToolsAndGame(*run.form, root);
    ChooseMapSource(run, root.Path(folder));
    QCOMPARE(run.form->List1->count(), 2);
    int shown = 0;
    for (const QWidget* widget : run.form->findChildren<QWidget*>()) {
      const auto* label = qobject_cast<const QLabel*>(widget);
      if (label && label->text().contains(folder)) {
        ++shown;
        QVERIFY2(quarzel::test::ShownText(label->text(), label->textFormat()).contains(folder),
                 qPrintable(widget->objectName()));
      }
      if (widget->toolTip().contains(QStringLiteral("Lv"))) {
        ++shown;
        QVERIFY2(quarzel::test::ShownText(widget->toolTip()).contains(folder),
                 qPrintable(widget->objectName() + ": " + widget->toolTip()));
      }
    }
    QVERIFY(shown >= 3);  // the map list's label, its tooltip, the map source field's tooltip

    run.form->List1->setCurrentItem(run.form->List1->findItems(map, Qt::MatchExactly).front());
    run.form->Command8->click();
    QCOMPARE(run.services.messages.size(), 1);
    QVERIFY2(run.services.messages.front().contains("\"" + map + "\" holds the character <"),
             qPrintable(run.services.messages.front()));
  }

  // Own command lines reach the script as typed: a control character stored in the settings
  // file is refused at the build, one pasted into the dialog becomes a blank, and a text longer
  // than a field holds stays whole.
  void ownCommandLinesReachingTheScript_data() {
    QTest::addColumn<Own>("own");
    QTest::newRow("line break stored for BSP") << Own::StoredLineBreak;
    QTest::newRow("escape stored for LIGHT") << Own::StoredEscape;
    QTest::newRow("line break pasted for LIGHT") << Own::PastedLineBreak;
    QTest::newRow("longer than a field holds") << Own::LongerThanAField;
  }
  void ownCommandLinesReachingTheScript() {
    QFETCH(Own, own);
    const std::string longText(40000, 'x');
    if (own == Own::StoredLineBreak) Store("stupid14", "-v\r\necho injected > injected.txt");
    if (own == Own::StoredEscape) Store("stupid16", "-extra \x1b[2J");
    if (own == Own::LongerThanAField) Store("stupid15", longText);
    const ToolsAndMaps where;
    Run run(ShippedProgramFolder(), kEnglishDesktop);
    where.Use(run);
    quarzel::options::Form2& dialog = run.form->OptionsDialog();
    if (own == Own::PastedLineBreak) {
      run.form->Command3->click();
      QGuiApplication::clipboard()->setText("-extra\r\necho injected > injected.txt");
      dialog.Text3->paste();
      dialog.Command1->click();
    }
    if (own == Own::LongerThanAField) QCOMPARE(dialog.Text2->text().size(), qsizetype{40000});
    run.form->Command8->click();

    const fs::path script = where.root.FsPath() / "maps" / "build.bat";
    switch (own) {
      case Own::StoredLineBreak:
      case Own::StoredEscape:
        QCOMPARE(run.services.messages.size(), 1);
        QVERIFY2(
            run.services.messages.front().contains(
                own == Own::StoredLineBreak ? "BSP stage holds a control character (code 13)"
                                            : "LIGHT stage holds a control character (code 27)"),
            qPrintable(run.services.messages.front()));
        QVERIFY(!fs::exists(script));
        break;
      case Own::LongerThanAField:
        QCOMPARE(run.services.messages.size(), 1);
        QVERIFY2(run.services.messages.front().contains("reads at most 8191"),
                 qPrintable(run.services.messages.front()));
        QVERIFY(!fs::exists(script));
        run.CloseWindow();
        m_store = m_store->NextStart();
        QCOMPARE(quarzel::test::ReadStored("stupid15", ""), longText);
        break;
      case Own::PastedLineBreak: {
        QCOMPARE(run.services.messages, QStringList());
        QCOMPARE(run.form->Text3->text(), QStringLiteral(" -extra  echo injected > injected.txt"));
        if (!HasWine()) return;
        QVERIFY2(RunWithCmd(script, where),
                 ReadBytes(where.root.FsPath() / "cmd-output.txt").c_str());
        const std::vector<QStringList> runs = where.Runs();
        QCOMPARE(runs.size(), std::size_t{3});
        // The words reach MOHlight as its arguments; cmd sees the > and writes its output, but
        // runs no command of its own.
        QCOMPARE(runs[2].mid(0, 4), (QStringList{"MOHlight.exe", "-extra", "echo", "injected"}));
        break;
      }
    }
  }

  // Ten megabytes of rubbish as settings file: one copy kept however often it is met, the
  // file written anew at the close.
  void hugeDamagedSettingsFile() {
    QByteArray rubbish;
    rubbish.reserve(10 * 1024 * 1024);
    for (unsigned i = 0; rubbish.size() < 10 * 1024 * 1024; ++i)
      rubbish.append(static_cast<char>((i * 7919u + i / 4096u) % 256u));
    m_store->WriteFile(rubbish);
    const QString path = m_store->IniPath();
    for (int start = 0; start < 2; ++start) {  // left without a close (killed): nothing saved
      Run run(ShippedProgramFolder(), kEnglishDesktop);
      QCOMPARE(run.services.messages.size(), 1);
      QVERIFY2(run.services.messages.front().contains(path + ".unreadable"),
               qPrintable(run.services.messages.front()));
    }
    QCOMPARE(Entries(fs::path(m_store->Folder().toStdString())),
             (QStringList{"Quarzel.ini", "Quarzel.ini.unreadable"}));
    {
      Run run(ShippedProgramFolder(), kEnglishDesktop);
      run.form->Text7->setText("/opt/tools");
      run.CloseWindow();
      QCOMPARE(run.services.messages.size(), 1);  // only the start's
    }
    QVERIFY(m_store->Bytes().size() < 4096);
    QCOMPARE(StoredTexts(*m_store)[3], QStringLiteral("/opt/tools"));
    QFile copy(path + ".unreadable");
    QVERIFY(copy.open(QIODevice::ReadOnly));
    QCOMPARE(copy.readAll(), rubbish);
    Run again(ShippedProgramFolder());
    QCOMPARE(again.services.messages, QStringList());
  }

  // What the start says about the store and what the close then does agree.
  void storeThatCannotBeSaved_data() {
    QTest::addColumn<StoreTrap>("trap");
    QTest::addColumn<QString>("atStart");
    QTest::newRow("settings file is a link loop") << StoreTrap::LinkLoop << "leads in a circle";
    QTest::newRow("config folder mode 000") << StoreTrap::FolderWithoutPermission << "ermission";
    // Opening it to read would wait for a writer for good.
    QTest::newRow("settings file is a FIFO") << StoreTrap::Fifo << "non-file";
  }
  void storeThatCannotBeSaved() {
    QFETCH(StoreTrap, trap);
    QFETCH(QString, atStart);
    if (trap == StoreTrap::FolderWithoutPermission && RunsAsRoot()) {
      std::string output;  // permissions do not stop root
      QVERIFY2(quarzel::test::QtRowPassesAsNobody("storeThatCannotBeSaved", QTest::currentDataTag(),
                                                  output),
               output.c_str());
      return;
    }
    const fs::path folder = m_store->Folder().toStdString();
    const fs::path file = m_store->IniPath().toStdString();
    {
      Run first(ShippedProgramFolder());
      first.form->Text7->setText("/opt/old tools");
      first.CloseWindow();
    }
    const QByteArray before = m_store->Bytes();
    if (trap == StoreTrap::LinkLoop) {
      fs::remove(file);
      fs::create_symlink(folder / "other.ini", file);
      fs::create_symlink(file, folder / "other.ini");
    } else if (trap == StoreTrap::Fifo) {
      fs::remove(file);
      QCOMPARE(::mkfifo(file.c_str(), 0600), 0);
    } else {
      fs::permissions(folder, fs::perms::none);
    }
    Run run(ShippedProgramFolder(), kEnglishDesktop);
    const QStringList startMessages = run.services.messages;
    run.form->Text7->setText("/opt/new tools");
    run.CloseWindow();
    const QStringList closeMessages = run.services.messages.mid(startMessages.size());
    fs::permissions(folder, fs::perms::owner_all);

    QCOMPARE(startMessages.size(), 1);
    QVERIFY2(startMessages.front().contains(atStart) &&
                 startMessages.front().contains("cannot save them"),
             qPrintable(startMessages.front()));
    QCOMPARE(closeMessages.size(), 1);
    QVERIFY2(closeMessages.front().contains("could not save its settings"),
             qPrintable(closeMessages.front()));
    if (trap == StoreTrap::LinkLoop) {
      QVERIFY(fs::is_symlink(fs::symlink_status(file)));
      QVERIFY(closeMessages.front().contains("circle"));
    } else if (trap == StoreTrap::Fifo) {
      QVERIFY(fs::is_fifo(fs::symlink_status(file)));
    } else {
      QCOMPARE(m_store->Bytes(), before);
    }
  }

  // Killed at any moment of a save: the file holds one whole save, and the next start removes
  // what the cut save left.
  void killedWhileSaving() {
    const fs::path folder = m_store->Folder().toStdString();
    for (int round = 0; round < 20; ++round) {
      const pid_t saver = StartSaver("round" + std::to_string(round), 0);
      // Looked at often, so the kill falls at another moment of the saves each round.
      QVERIFY(WaitUntil(
          [&] { return m_store->Bytes().contains(("round" + std::to_string(round)).c_str()); }, 120,
          std::chrono::milliseconds(5)));
      ::kill(saver, SIGKILL);
      WaitFor(saver);
      const QStringList texts = StoredTexts(*m_store);
      for (const QString& text : texts) QCOMPARE(text, texts.front());
    }
    Run run(ShippedProgramFolder(), kEnglishDesktop);
    QCOMPARE(run.services.messages, QStringList());
    QCOMPARE(Entries(folder), QStringList{"Quarzel.ini"});
  }

  // A Quarzel killed soon after the user chose another language starts in that language: the
  // change was saved without a close.
  void killedAfterAChangeStartsWithIt() {
    Store("lang", "1");  // English
    {
      Run before(ShippedProgramFolder(), kEnglishDesktop);
      QCOMPARE(quarzel::settings::SelectedLanguageName(before.form->CurrentSession()),
               std::optional<std::string>("English"));
    }
    const pid_t pid = fork();
    if (pid == 0) {
      ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
      execl(QUARZEL_TEST_CHANGER, QUARZEL_TEST_CHANGER, "Deutsch", static_cast<char*>(nullptr));
      _exit(127);
    }
    const bool saved =
        WaitUntil([this] { return m_store->Bytes().contains("lang=0"); }, 60) && !Zombie(pid);
    ::kill(pid, SIGKILL);
    WaitFor(pid);
    QVERIFY2(saved, m_store->Bytes().constData());
    Run after(ShippedProgramFolder(), kEnglishDesktop);
    QCOMPARE(quarzel::settings::SelectedLanguageName(after.form->CurrentSession()),
             std::optional<std::string>("Deutsch"));
    QCOMPARE(after.form->Command8->text(), QStringLiteral("Karte erstellen"));
    QCOMPARE(after.services.messages, QStringList());
  }

  // Several Quarzels closing at the same moment: no false failure, and the file holds the
  // whole save of one of them.
  void instancesClosingAtOnce() {
    std::vector<pid_t> savers;
    for (const char* tag : {"first", "second", "third"}) savers.push_back(StartSaver(tag, 3));
    Run run(ShippedProgramFolder(), kEnglishDesktop);
    for (QLineEdit* field : {run.form->Text7, run.form->Text5, run.form->Text4})
      field->setText("window");
    run.CloseWindow();
    for (pid_t saver : savers) QCOMPARE(WaitFor(saver), 0);
    QCOMPARE(run.services.messages, QStringList());
    const QStringList texts = StoredTexts(*m_store);
    QVERIFY2(texts.front() == texts[1] && texts[1] == texts[2], qPrintable(texts.join('|')));
    QVERIFY2(texts[3] == texts[4] && texts[4] == texts[5], qPrintable(texts.join('|')));
    QCOMPARE(Entries(fs::path(m_store->Folder().toStdString())), QStringList{"Quarzel.ini"});
  }

  // The real program, ended by a signal: it saves as its close box does, then ends.
  void endSignalsSaveLikeTheCloseBox_data() {
    QTest::addColumn<int>("signal");
    QTest::newRow("SIGTERM (a desktop logging out)") << SIGTERM;
    QTest::newRow("SIGINT (Ctrl+C)") << SIGINT;
    QTest::newRow("SIGHUP (its terminal closed)") << SIGHUP;
  }
  void endSignalsSaveLikeTheCloseBox() {
    QFETCH(int, signal);
    // No Wine of the user's is asked: the warm-up finds none.
    const Fixture scratch({"prefix/"});
    Store("wine", scratch.Path("no-wine").toStdString());
    Store("wineprefix", scratch.Path("prefix").toStdString());
    QVERIFY(!m_store->Bytes().contains("lang="));
    const pid_t pid = fork();
    if (pid == 0) {
      ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
      execl(QUARZEL_TEST_PROGRAM, QUARZEL_TEST_PROGRAM, static_cast<char*>(nullptr));
      _exit(127);
    }
    // The signal is sent once the program (not the fork before it) catches it.
    const auto catches = [pid, signal] {
      std::error_code error;
      if (fs::read_symlink("/proc/" + std::to_string(pid) + "/exe", error) !=
          fs::path(QUARZEL_TEST_PROGRAM))
        return false;
      std::ifstream status("/proc/" + std::to_string(pid) + "/status");
      for (std::string line; std::getline(status, line);)
        if (line.starts_with("SigCgt:"))
          return (std::stoull(line.substr(7), nullptr, 16) >> (signal - 1) & 1) != 0;
      return false;
    };
    const bool caught = WaitUntil(catches, 60);
    if (caught) ::kill(pid, signal);
    const auto ended = [pid] { return ::kill(pid, 0) != 0 || Zombie(pid); };
    const bool endedInTime = caught && WaitUntil(ended, 60);
    if (!endedInTime) ::kill(pid, SIGKILL);
    int status = 0;
    ::waitpid(pid, &status, 0);
    QVERIFY(caught);
    QVERIFY(endedInTime);
    QVERIFY2(WIFEXITED(status) && WEXITSTATUS(status) == 0, qPrintable(QString::number(status)));
    QVERIFY(m_store->Bytes().contains("lang="));
  }

  // The folder is not to blame for these, and the stored choice survives them.
  void languageListNotices_data() {
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QStringList>("listed");
    QTest::addColumn<QString>("says");
    QTest::newRow("stored position past the end")
        << QStringList{"English.lang"} << "3" << QStringList{"English"} << "position 3";
    QTest::newRow("a file named lang") << QStringList{"English.lang", "lang", "Zulu.lang"} << "1"
                                       << QStringList{"English", "Zulu"} << "\"lang\"";
    // Not the old "errorcode: 1" for a number past the int range.
    QTest::newRow("stored position past the int range")
        << QStringList{"English.lang"} << "2147483648" << QStringList{"English"}
        << "position 2147483648";
    // "<no text>" stands for bytes that are no UTF-8.
    QTest::newRow("a file whose name is no text")
        << QStringList{"English.lang", "<no text>.lang"} << "0" << QStringList{"English"}
        << "not valid UTF-8";
  }
  void languageListNotices() {
    QFETCH(QStringList, files);
    QFETCH(QString, stored);
    QFETCH(QStringList, listed);
    QFETCH(QString, says);
    const Fixture program({"lang/"});
    for (QString file : files)
      fs::copy_file(ShippedProgramFolder() / "lang" / "English.lang",
                    program.FsPath() / "lang" /
                        file.replace("<no text>", QChar(0xFF)).toLatin1().toStdString());
    Store("lang", stored.toStdString());
    Run run(program.FsPath(), kEnglishDesktop);
    QStringList shown;
    for (int i = 0; i < run.form->LanguageChooser().List1->count(); ++i)
      shown << run.form->LanguageChooser().List1->item(i)->text();
    QCOMPARE(shown, listed);
    QCOMPARE(run.services.messages.size(), 1);
    QVERIFY2(run.services.messages.front().contains(says) &&
                 !run.services.messages.front().contains("errorcode"),
             qPrintable(run.services.messages.front()));
    run.CloseWindow();
    m_store = m_store->NextStart();
    QCOMPARE(QString::fromStdString(quarzel::settings::ReadLanguageChoice()), stored);
  }

 private:
  std::unique_ptr<StoreFixture> m_store;
};

QTEST_MAIN(HostileTest)
#include "tst_Hostile.moc"
