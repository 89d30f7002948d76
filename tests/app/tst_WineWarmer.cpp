// The warm server of the main window: the first renewal once the event loop runs, for the Wine
// and prefix the window's values give at that moment, without the window waiting for it.
#include "app/WineWarmer.h"

#include <QTest>

#include <sys/stat.h>

#include <fstream>
#include <string>

#include "FakeWine.h"
#include "TempDir.h"
#include "common/Text.h"

using quarzel::test::ReadBytes;

class WineWarmerTest : public QObject {
  Q_OBJECT

 private slots:
  void renewsOnceTheEventLoopRunsForTheCurrentPrefix() {
    quarzel::test::TempDir tmp;
    const auto log = tmp / "log.txt";
    quarzel::test::WriteScript(tmp / "wine/bin/wineserver",
                               "echo \"server $1 $WINEPREFIX\" >> '" + log.string() + "'\n");
    quarzel::test::WriteScript(tmp / "wine/bin/wine",
                               "[ \"$1\" = --version ] && echo wine-8.0 && exit 0\necho \"wine "
                               "$*\" >> '" +
                                   log.string() + "'\n");
    const auto prefix = quarzel::test::MakePrefix(tmp / "pfx");
    // Up to date for this Wine: its wine.inf is what the prefix was last updated from.
    const auto inf = tmp.Write("wine/share/wine/wine.inf", "[Version]");
    struct stat info {};
    QCOMPARE(stat(inf.c_str(), &info), 0);
    tmp.Write("pfx/.update-timestamp", std::to_string(info.st_mtime));
    quarzel::script::BuildInputs inputs;
    inputs.wineProgram = quarzel::PathToUtf8(tmp / "wine/bin/wine");
    inputs.winePrefix = quarzel::PathToUtf8(prefix);
    int asked = 0;

    quarzel::WineWarmer warmer([&] {
      ++asked;
      return inputs;
    });
    QCOMPARE(asked, 0);  // nothing before the event loop: start-up does not wait
    // Half the renewal period, generous for a timer of 0 ms: the periodic renewal cannot pass
    // for the first one.
    QTRY_VERIFY_WITH_TIMEOUT(ReadBytes(log).find("wine") != std::string::npos,
                             quarzel::WineWarmer::kRenewalSeconds * 1000 / 2);
    QCOMPARE(asked, 1);
    QCOMPARE(QString::fromStdString(ReadBytes(log)),
             QStringLiteral("server -p%1 %2\nwine cmd /c exit\n")
                 .arg(quarzel::WineWarmer::kPersistSeconds)
                 .arg(QString::fromStdString(prefix.string())));

    // A prefix Wine has not set up: the next renewal leaves it alone.
    inputs.winePrefix = quarzel::PathToUtf8(tmp / "fresh");
    warmer.Renew();
    QCOMPARE(asked, 2);
    QVERIFY(!std::filesystem::exists(tmp / "fresh"));
  }
};

QTEST_MAIN(WineWarmerTest)
#include "tst_WineWarmer.moc"
