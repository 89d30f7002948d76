// What users and their file systems hand the program: folders that vanish or cannot take the
// script, broken settings files, odd language files and map names of every byte a POSIX file
// name may hold. The main window runs through its real start-up with services that capture
// messages and the script start; each case must end in a clear message or the documented
// fallback, with no setting or file lost.
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include <sys/resource.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "StartedForm.h"
#include "StoreFixture.h"
#include "app/Form1.h"
#include "localisation/Form3.h"
#include "script/Platform.h"
#include "settings/BuildSettings.h"
#include "settings/Registry.h"

namespace fs = std::filesystem;
using quarzel::testing::Fixture;
using quarzel::testing::ProvideToolsAndGame;
using quarzel::testing::Run;
using quarzel::testing::ShippedProgramFolder;

namespace {

std::string ReadAll(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteAll(const fs::path& file, const std::string& bytes) {
  std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

bool IsRoot() { return ::geteuid() == 0; }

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
  QVERIFY(quarzel::settings::WriteRegValue(quarzel::settings::FullValueName(valueName), text,
                                           "REG_SZ"));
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

enum class Blocker { ScriptNameIsAFolder, ReadOnlyFolder, DiskFullMidScript };
enum class Broken { Truncated, Binary, NulBytes, Utf16, PathIsAFolder, NotWritable, NotReadable };

}  // namespace

Q_DECLARE_METATYPE(Blocker)
Q_DECLARE_METATYPE(Broken)

class HostileTest : public QObject {
  Q_OBJECT

 private slots:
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
    Run run(ShippedProgramFolder());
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
    Run run(ShippedProgramFolder());
    run.form->Text7->setText(root.Path("tools"));
    run.form->Text5->setText(root.Path("game"));
    ChooseMapSource(run, root.Path("maps"));
    QVERIFY(QDir(root.Path("tools")).removeRecursively());
    QVERIFY(QDir(root.Path("game")).removeRecursively());
    run.form->Command8->click();

    QCOMPARE(run.services.messages.size(), 1);
    QVERIFY2(run.services.messages.front().contains("'MOHAA-Tools' directory") &&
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
    if (blocker == Blocker::ReadOnlyFolder && IsRoot())
      QSKIP(
          "running as root, where folder permissions do not stop writing; the folder named "
          "build.bat and the full disk make the same failure");
    const Fixture maps({"a.map"});
    const Fixture tools;
    Run run(ShippedProgramFolder());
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
    QVERIFY(run.services.startedScripts.empty());  // a half-written script is never started
    if (blocker == Blocker::ScriptNameIsAFolder) QVERIFY(QFileInfo(maps.Path("build.bat")).isDir());
  }

  // A map source "folder" below a regular file: nothing to list, so nothing to build.
  void mapSourceBelowARegularFile() {
    const Fixture root({"file.txt"});
    Run run(ShippedProgramFolder());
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
    if ((broken == Broken::NotWritable || broken == Broken::NotReadable) && IsRoot())
      QSKIP(
          "running as root, where file permissions do not bite; the settings path being a "
          "folder makes the store unusable instead");
    // A store written by a previous run.
    {
      Run first(ShippedProgramFolder());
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

    Run run(ShippedProgramFolder());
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
    QTest::newRow("50 MB file beside the chosen one") << "English" << false << "Refresh Maps";
    QTest::newRow("file of NUL bytes chosen") << "Nul" << false << "Refresh Maps";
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
    WriteAll(lang / "Nul.lang", std::string(64 * 1024, '\0'));
    // The listing order is stable (names compared upper-cased): English, Huge, Nul.
    const int position = QStringList{"English", "Huge", "Nul"}.indexOf(selected);
    Store("lang", std::to_string(position));

    Run run(program.FsPath());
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
    for (const std::string& name : names) WriteAll(dir + "/" + name, "map");

    const Fixture tools;
    Run run(ShippedProgramFolder());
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
        const std::string script = ReadAll(run.services.startedScripts.front());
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

 private:
  std::unique_ptr<StoreFixture> m_store;
};

QTEST_MAIN(HostileTest)
#include "tst_Hostile.moc"
