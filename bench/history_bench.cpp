// history_bench: the Build history window opened on a history of 10,000 builds (the goal: under
// 0.3 s from the click to the shown window), against opening the bare store.
#include "BenchTiming.h"
#include "history/BuildHistory.h"
#include "history/HistoryWindow.h"

#include <QApplication>
#include <QTemporaryDir>
#include <QTest>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

// Fills a temporary store with 10,000 builds, then times two things on that same folder, each best
// of five: opening the store and listing its builds, and showing the window until it is exposed.
int main(int argc, char** argv) {
  // Set before QApplication is constructed, since that is when Qt picks its platform; a non-empty
  // value from the caller is kept.
  qputenv("QT_QPA_PLATFORM",
          qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
  QApplication app(argc, argv);
  QTemporaryDir temp;
  const std::filesystem::path folder = temp.path().toStdString();
  {
    // The block ends this handle's life before any timing starts.
    auto history = quarzel::history::BuildHistory::Open(folder);
    if (!history.ok()) {
      std::printf("%s\n", history.error().Text().c_str());
      return 1;
    }
    const std::string log(20000, 'x');
    for (int i = 0; i < 10000; ++i) {
      quarzel::history::BuildEntry entry;
      // Fifty map names repeat, 200 builds each: build 73 belongs to map23.map.
      entry.map = "map" + std::to_string(i % 50) + ".map";
      entry.switches = "BSP -v | VIS -fast | LIGHT -extra";
      entry.started = 1767225600 + i * 600;
      // Two of the stage times vary by build: build 100 gets 12100, 40000 and 130700 ms.
      entry.stages = {std::chrono::milliseconds(12000 + i), std::chrono::milliseconds(40000),
                      std::chrono::milliseconds(130000 + 7 * i)};
      entry.verdictKind = "Built";
      entry.verdict = "Build of " + entry.map + " finished";
      if (!history.value()->Add(entry, log).ok()) return 1;
    }
  }
  const auto say = [](const quarzel::Message& message) {
    return QString::fromStdString(message.Text());
  };
  const double storeMs = quarzel::bench::BestOf(5, [&] {
    auto history = quarzel::history::BuildHistory::Open(folder);
    static_cast<void>(history.value()->Builds({}));
  });
  const double windowMs = quarzel::bench::BestOf(5, [&] {
    // A new owner each run, so its construction and destruction count in the time.
    QWidget owner;
    auto* window = quarzel::history::HistoryWindow::Show(
        owner, folder, say, [](const std::filesystem::path&) { return true; },
        [](const QString&) {});
    // Showing a window only requests it; without this wait the clock could stop before it is on
    // screen.
    if (window == nullptr || !QTest::qWaitForWindowExposed(window)) std::exit(1);
    QApplication::processEvents();
  });
  std::printf("history window, 10000 builds: %.1f ms (goal under 300 ms)\n", windowMs);
  quarzel::bench::PrintRow("window vs opening the store", windowMs, storeMs);
  return 0;
}
