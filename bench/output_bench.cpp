// The build's output path under load, through Quarzel's own run, pane and progress reading
// (BuildRun with the real services, the pane and the watchers following it, an event loop as
// the window's):
//  (a) the wall time of a build whose BSP prints 20,000 lines and LIGHT 5,000 (one printf a
//      line, as the tools do), against the same build.bat with its output into a pipe;
//  (b) the peak memory above idle and the window's slowest answer while LIGHT prints 1 GB.
// Usage: output_bench <printer.exe> [bytes of the flood]   (WINEPREFIX set on POSIX)
#include <QApplication>
#include <QMainWindow>
#include <QElapsedTimer>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#ifdef _WIN32
#include <windows.h>
#include <psapi.h>
#define popen _popen
#define pclose _pclose
#endif

#include "app/BuildPane.h"
#include "app/BuildRun.h"
#include "app/BuildWatchers.h"
#include "app/Services.h"
#include "common/Text.h"
#include "script/BuildInputs.h"
#include "script/BuildOutcome.h"
#include "settings/Session.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// The resident memory now, in bytes.
double Resident() {
#ifdef _WIN32
  PROCESS_MEMORY_COUNTERS counters{};
  GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof counters);
  return static_cast<double>(counters.WorkingSetSize);
#else
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);)
    if (line.rfind("VmRSS:", 0) == 0) return std::stod(line.substr(6)) * 1024;
  return 0;
#endif
}

struct Measured {
  double seconds = 0;
  double peakAboveIdle = 0;
  double slowestAnswer = 0;
  std::string said;
};

// One build through BuildRun, a shown pane and the watchers beside it (the stages' progress
// read from the output, the title, the status bar), the event loop turning as the window's does.
Measured Build(quarzel::Services& services, const quarzel::script::BuildInputs& in) {
  quarzel::BuildRun run(services);
  quarzel::BuildPane pane(nullptr);
  pane.Follow(run);
  QMainWindow window;
  const quarzel::settings::Session session;
  quarzel::BuildWatchers watchers(run, window, session, services, [](const quarzel::Message& m) {
    return QString::fromStdString(m.Text());
  });
  pane.resize(900, 400);
  pane.show();
  QApplication::processEvents();
  Measured measured;
  const double idle = Resident();
  double peak = idle;
  // A timer of 10 ms: how late it comes is how long the window would not answer.
  QTimer probe;
  probe.setInterval(10);
  QElapsedTimer sinceLast;
  QObject::connect(&probe, &QTimer::timeout, [&] {
    const double late = sinceLast.nsecsElapsed() / 1e9 - 0.010;
    measured.slowestAnswer = std::max(measured.slowestAnswer, late);
    sinceLast.restart();
    peak = std::max(peak, Resident());
  });
  bool done = false;
  QObject::connect(&run, &quarzel::BuildRun::finished, [&](const quarzel::script::BuildOutcome& outcome) {
    measured.said = outcome.message.Text();
    done = true;
  });
  const auto start = Clock::now();
  sinceLast.start();
  probe.start();
  run.Start(in, [](const quarzel::Message&) { return true; });
  while (!done) QApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
  measured.seconds = std::chrono::duration<double>(Clock::now() - start).count();
  measured.peakAboveIdle = peak - idle;
  return measured;
}

// The same build.bat with its output into a pipe that is read and dropped.
double IntoAPipe(const fs::path& maps) {
#ifdef _WIN32
  const std::string command = "cd /d \"" + maps.string() + "\" && cmd /c build.bat";
#else
  const std::string command = "cd '" + maps.string() + "' && wine cmd /c build.bat";
#endif
  const auto start = Clock::now();
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return 0;
  char buffer[65536];
  while (std::fread(buffer, 1, sizeof buffer, pipe) > 0) {
  }
  pclose(pipe);
  return std::chrono::duration<double>(Clock::now() - start).count();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: output_bench <printer.exe> [bytes of the flood]\n");
    return 2;
  }
  QApplication app(argc, argv);
  const fs::path printer = fs::absolute(argv[1]);
  const long long flood = argc > 2 ? std::atoll(argv[2]) : 1073741824LL;
  const fs::path root = fs::temp_directory_path() / "quarzel-output-bench";
  fs::remove_all(root);
  // The builds' history goes to the benchmark's folder, never the user's.
  fs::create_directories(root / "data");
#ifdef _WIN32
  _putenv_s("LOCALAPPDATA", (root / "data").string().c_str());
#else
  setenv("XDG_DATA_HOME", (root / "data").c_str(), 1);
#endif
  for (const char* dir : {"tools", "game/main", "maps"}) fs::create_directories(root / dir);
  for (const char* tool : {"Q3map.exe", "MOHlight.exe"})
    fs::copy_file(printer, root / "tools" / tool, fs::copy_options::overwrite_existing);
  std::ofstream(root / "maps" / "test.map") << "map";
  quarzel::script::BuildInputs in;
  in.toolsDir = quarzel::PathToUtf8(root / "tools");
  in.gameDir = quarzel::PathToUtf8(root / "game");
  in.mapSourceDir = quarzel::PathToUtf8(root / "maps");
  in.mapItem = "test.map";
  in.expansion = quarzel::script::Expansion::AlliedAssault;
  in.gameType = quarzel::script::GameType::FreeForAll;
  const std::unique_ptr<quarzel::Services> services = quarzel::MakeSystemServices();

  // (a) Tens of thousands of lines.
  std::ofstream(root / "tools" / "bsp.print") << "lines 20000\ncompile\n";
  std::ofstream(root / "tools" / "vis.print") << "compile\n";
  std::ofstream(root / "tools" / "light.print") << "lines 5000\ncompile\n";
  Build(*services, in);  // once for Wine's caches
  double best = 1e9, bestPipe = 1e9;
  std::string said;
  for (int i = 0; i < 3; ++i) {
    const Measured quarzel = Build(*services, in);
    best = std::min(best, quarzel.seconds);
    said = quarzel.said;
    bestPipe = std::min(bestPipe, IntoAPipe(root / "maps"));
  }
  std::printf("output (a): BSP 20,000 lines, LIGHT 5,000: Quarzel %.2f s, into a pipe %.2f s: "
              "%.2f x (goal <= 1.2 x)\n  %s\n",
              best, bestPipe, best / bestPipe, said.c_str());

  // (b) A flood.
  std::ofstream(root / "tools" / "bsp.print") << "compile\n";
  std::ofstream(root / "tools" / "light.print") << "flood " << flood << "\ncompile\n";
  const Measured floodRun = Build(*services, in);
  const double floodPipe = IntoAPipe(root / "maps");
  std::printf("output (b): LIGHT prints %.0f MB: %.1f s (into a pipe %.1f s, %.2f x); memory above "
              "idle %.0f MB (goal <= 100 MB); slowest answer %.3f s (goal <= 0.2 s)\n  %s\n",
              flood / 1048576.0, floodRun.seconds, floodPipe, floodRun.seconds / floodPipe,
              floodRun.peakAboveIdle / 1048576.0, floodRun.slowestAnswer, floodRun.said.c_str());
  fs::remove_all(root);
  return 0;
}
