// What watches a build beside the pane: the stage's progress in the title and the status bar,
// the build kept in the history and the estimate of the next one, and the notice when it ends
// while Quarzel is in the background.
#include "app/BuildPane.h"
#include "app/BuildRun.h"
#include "app/BuildWatchers.h"
#include "app/Form1.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QTemporaryDir>
#include <QTest>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>

#include "FakeServices.h"
#include "Render.h"
#include "history/BuildHistory.h"

using quarzel::Form1;
using quarzel::testing::FakeServices;
using namespace std::chrono_literals;

class BuildWatchersTest : public QObject {
  Q_OBJECT

 private slots:
  void init() {
    m_temp = std::make_unique<QTemporaryDir>();
    QVERIFY(m_temp->isValid());
    m_services = std::make_unique<FakeServices>();
    m_services->historyFolder = std::filesystem::path(m_temp->path().toStdString()) / "history";
    m_form = std::make_unique<Form1>(*m_services);
    m_watchers = m_form->findChild<quarzel::BuildWatchers*>();
    QVERIFY(m_watchers != nullptr);
    FillExample(QDir(m_temp->path()));
  }
  void cleanup() {
    m_form.reset();
    m_services.reset();
    m_temp.reset();
  }

  // Two builds of one map: the first's ticks move the bar and the title, and it is kept with
  // its stage times and log; the second shows the first's time as its estimate.
  void progressHistoryAndEstimate() {
    RunBuild(0, [this](auto& screen, const auto& steps) {
      screen.Add("C:\\MAPS>" + steps[0].line);
      screen.Add("--- FloodEntities ---");
      screen.SetOpen({"0...1...2...3..."});  // a tick line not ended yet
      QTRY_COMPARE(m_form->windowTitle(), QString::fromUtf8("test \u2014 BSP 30 % \u2014 Quarzel"));
      QVERIFY(!m_watchers->ProgressBar->isHidden());
      QCOMPARE(m_watchers->ProgressBar->value(), 30);
      QVERIFY2(m_watchers->ProgressText->text().startsWith(
                   QString::fromUtf8("BSP 30 % \u00B7 FloodEntities \u00B7 0:0")),
               qPrintable(m_watchers->ProgressText->text()));
      QVERIFY(!m_watchers->ProgressText->text().contains("about"));
      QVERIFY(quarzel::test::SaveRender(*m_form, QStringLiteral("build_watchers_progress.png")));
      WriteBsp();
      // A stage that prints no ticks: its time only, no bar.
      screen.SetOpen({});
      screen.Add("0...1...2...3...4...5...6...7...8...9... (3)");
      screen.Add("C:\\MAPS>" + steps[1].line);
      QTRY_COMPARE(m_form->windowTitle(), QString::fromUtf8("test \u2014 VIS \u2014 Quarzel"));
      QVERIFY(m_watchers->ProgressBar->isHidden());
      QVERIFY(m_watchers->ProgressText->text().startsWith(QString::fromUtf8("VIS \u00B7 0:0")));
      WriteBsp();
      screen.Add("C:\\MAPS>" + steps[2].line);
      QTRY_VERIFY(m_form->windowTitle().contains("LIGHT"));
    });
    QCOMPARE(m_form->windowTitle(), QStringLiteral("Quarzel"));
    QVERIFY(m_watchers->ProgressText->isHidden());

    auto opened = quarzel::history::BuildHistory::Open(m_services->historyFolder);
    QVERIFY2(opened.ok(), qPrintable(QString::fromStdString(TextOf(opened))));
    const auto builds = opened.value()->Builds({}).value();
    QCOMPARE(builds.size(), std::size_t(1));
    QCOMPARE(builds[0].map, std::string("test.map"));
    QCOMPARE(builds[0].switches, std::string("BSP  -v | VIS  -fast | LIGHT  -extra -final"));
    QVERIFY(!builds[0].verdictKind.empty());
    QCOMPARE(QString::fromStdString(builds[0].verdict), m_form->StatusText());
    for (const auto& stage : builds[0].stages) QVERIFY(stage.has_value());
    std::ifstream log(builds[0].log);
    const std::string logText{std::istreambuf_iterator<char>(log), {}};
    QVERIFY(logText.find("--- FloodEntities ---") != std::string::npos);

    RunBuild(1, [this](auto& screen, const auto& steps) {
      screen.Add("C:\\MAPS>" + steps[0].line);
      QTRY_VERIFY2(m_watchers->ProgressText->text().contains("of about"),
                   qPrintable(m_watchers->ProgressText->text()));
    });
    QCOMPARE(opened.value()->Count("test.map").value(), std::size_t(2));
  }

  // The next start shows the last build's verdict in the status bar.
  void lastBuildIsShownAtTheNextStart() {
    RunBuild(0, [](auto& screen, const auto& steps) { screen.Add("C:\\MAPS>" + steps[0].line); });
    const QString verdict = m_form->StatusText();
    Form1 next(*m_services);
    auto* watchers = next.findChild<quarzel::BuildWatchers*>();
    QVERIFY(watchers != nullptr);
    QTRY_COMPARE(watchers->ProgressText->text(), "Last build: test.map, " + verdict);
    QVERIFY(!watchers->ProgressText->isHidden());
  }

  // In the background, a build that ran long enough is said on the desktop with its verdict;
  // in front, or when switched off, nothing is.
  void noticeWhenAway_data() {
    QTest::addColumn<bool>("switchedOn");
    QTest::addColumn<int>("noticeAfterMs");
    QTest::addColumn<int>("notices");
    QTest::newRow("away, long enough") << true << 0 << 1;
    QTest::newRow("away, too short") << true << 3600000 << 0;
    QTest::newRow("switched off") << false << 0 << 0;
  }
  void noticeWhenAway() {
    QFETCH(bool, switchedOn);
    QFETCH(int, noticeAfterMs);
    QFETCH(int, notices);
    m_form->CurrentSession().notifyAtEnd =
        switchedOn ? quarzel::CheckValue::Ticked : quarzel::CheckValue::Unticked;
    m_form->CurrentSession().soundAtEnd = quarzel::CheckValue::Unticked;
    m_watchers->SetNoticeAfter(std::chrono::milliseconds(noticeAfterMs));
    QVERIFY(!m_form->isActiveWindow());
    RunBuild(0, [this](auto& screen, const auto& steps) {
      screen.Add("C:\\MAPS>" + steps[0].line);
      screen.SetOpen({"0...1..."});
      QTRY_VERIFY(m_form->windowTitle().contains("10 %"));
    });
    FakeServices::Notifier* notifier = m_services->notifier;
    QVERIFY(notifier != nullptr);
    QCOMPARE(notifier->notices.size(), notices);
    // The verdict as the status line says it.
    if (notices > 0) QCOMPARE(notifier->notices.front(), "Quarzel: " + m_form->StatusText());
    // The task bar saw the ticks, and the bar gone at the end.
    QVERIFY(std::find(notifier->progress.begin(), notifier->progress.end(),
                      std::optional<double>(0.1)) != notifier->progress.end());
    QCOMPARE(notifier->progress.back(), std::optional<double>());
  }

  // A build waiting at a pause while Quarzel is in the background says so on the desktop.
  void noticeAtAPause() {
    m_form->Check1->setChecked(true);  // pause after BSP
    m_form->CurrentSession().soundAtEnd = quarzel::CheckValue::Unticked;
    m_watchers->SetNoticeAfter(std::chrono::milliseconds(0));
    RunBuild(0, [this](auto& screen, const auto& steps) {
      QCOMPARE(steps[1].step, quarzel::script::Step::Pause);
      screen.Add("C:\\MAPS>" + steps[0].line);
      QTRY_VERIFY(m_form->windowTitle().contains("BSP"));
      WriteBsp();
      screen.Add("C:\\MAPS>Pause");
      screen.Add("Press any key to continue...");
      QTRY_VERIFY(m_form->Build().Waiting());
      QCOMPARE(m_services->notifier->notices,
               QStringList{QStringLiteral("Quarzel: test.map waits at a pause for you to go on.")});
    });
  }

  // A history that cannot be used is said once in the pane; the build runs and ends as before.
  void unusableHistoryIsSaidAndTheBuildRuns() {
    QFile taken(QString::fromStdString(m_services->historyFolder.string()));
    QVERIFY(taken.open(QIODevice::WriteOnly));
    taken.close();
    RunBuild(0, [](auto& screen, const auto& steps) { screen.Add("C:\\MAPS>" + steps[0].line); });
    const QString pane = m_form->OutputPane()->BuildOutput->toPlainText();
    QCOMPARE(pane.count("could not be used"), 1);
    QVERIFY(!m_form->BuildRunning());
    QVERIFY(!m_form->StatusText().isEmpty());
  }

 private:
  // One build on the fake terminal: `during` writes its output, then it ends with a new .bsp.
  template <typename During>
  void RunBuild(std::size_t index, During during) {
    m_form->Command8_Click();
    QVERIFY(m_form->BuildRunning());
    QCOMPARE(m_services->screens.size(), index + 1);
    auto& screen = *m_services->screens.back();
    during(screen, m_services->terminalScripts.back().steps);
    if (QTest::currentTestFailed()) return;
    WriteBsp();
    m_services->processes.back()->end =
        quarzel::script::ScriptEnd{quarzel::script::ScriptEnd::Kind::Exited, 0};
    QTRY_VERIFY(!m_form->BuildRunning());
  }

  // The .bsp as a stage writes it anew.
  void WriteBsp() {
    QFile file(QDir(m_temp->path()).filePath("MAPS/test.bsp"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("bsp " + QByteArray::number(++m_bspWrites));
  }

  void FillExample(const QDir& root) {
    QVERIFY(root.mkpath("MAPS"));
    for (const char* file : {"MOHTOOLS/Q3map.exe", "MOHTOOLS/MOHlight.exe", "MOHAA/MOHAA.exe"}) {
      QVERIFY(root.mkpath(QFileInfo(root.filePath(file)).path()));
      QFile exe(root.filePath(file));
      QVERIFY(exe.open(QIODevice::WriteOnly));
    }
    m_form->Text7->setText(QDir::toNativeSeparators(root.filePath("MOHTOOLS")));
    m_form->Text5->setText(QDir::toNativeSeparators(root.filePath("MOHAA")));
    m_form->Text4->setText(QDir::toNativeSeparators(root.filePath("MAPS")));
    m_form->List1->addItem(QStringLiteral("test.map"));
    m_form->List1->setCurrentRow(0);
    m_form->Text1->setText(QStringLiteral(" -v"));
    m_form->Text2->setText(QStringLiteral(" -fast"));
    m_form->Text3->setText(QStringLiteral(" -extra -final"));
  }

  std::unique_ptr<QTemporaryDir> m_temp;
  std::unique_ptr<FakeServices> m_services;
  std::unique_ptr<Form1> m_form;
  quarzel::BuildWatchers* m_watchers = nullptr;
  int m_bspWrites = 0;
};

QTEST_MAIN(BuildWatchersTest)
#include "tst_BuildWatchers.moc"
