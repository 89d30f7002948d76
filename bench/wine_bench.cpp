// From the click on "Build Map" to the first tool running: PrepareRunner, WriteScript and the
// start on Quarzel's terminal as the main window runs them, until the BSP stand-in has recorded
// itself; with a cold prefix and with the warm server of the main window, beside a bare
// `wine cmd /c exit` in the same prefix, with where the warm click's time goes and the start in
// a console window of its own for comparison. The game lies in the prefix, so the prefix is the
// one that holds it.
// Usage: wine_bench [runs]   (WINEPREFIX: a prefix of the benchmark's own; made when missing)

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "BenchTiming.h"
#include "app/BuildTerminal.h"
#include "app/Services.h"
#include "common/Text.h"
#include "script/Build.h"
#include "wine/WarmServer.h"
#include "wine/WinePrefix.h"
#include "wine/WineProgram.h"

namespace {

namespace fs = std::filesystem;
using quarzel::bench::BestOf;
using quarzel::bench::Clock;
namespace wine = quarzel::wine;

std::string ZForm(const fs::path& path) {
  std::string text = "Z:" + fs::weakly_canonical(path).string();
  for (char& c : text)
    if (c == '/') c = '\\';
  return text;
}

void Run(const fs::path& prefix, const std::vector<std::string>& argv) {
  wine::RunAndRead(argv, wine::WineEnvironment(prefix), 600000);
}

// Ends the server of the benchmark's own prefix, so the next run starts cold.
void Cool(const fs::path& prefix) {
  Run(prefix, {"wineserver", "-k"});
  Run(prefix, {"wineserver", "-w"});
}

}  // namespace

int main(int argc, char** argv) {
  const int runs = argc > 1 ? std::atoi(argv[1]) : 5;
  const char* env = std::getenv("WINEPREFIX");
  if (!env || !*env) {
    std::fprintf(stderr, "Set WINEPREFIX to a prefix of the benchmark's own.\n");
    return 2;
  }
  const fs::path prefix = fs::absolute(env);
  if (!wine::IsPrefix(prefix)) {
    Run(prefix, {"wineboot", "-i"});
    Run(prefix, {"wineserver", "-w"});
  }
  const fs::path game = prefix / "drive_c" / "Program Files" / "EA Games" / "MOHAA";
  const fs::path tools = prefix / "drive_c" / "MOHAA Tools";
  const fs::path maps = fs::temp_directory_path() / "quarzel-wine-bench";
  fs::create_directories(game);
  fs::create_directories(tools);
  fs::create_directories(maps);
  for (const char* tool : {"Q3map.exe", "MOHlight.exe"})
    fs::copy_file(QUARZEL_BENCH_RECORDER, tools / tool, fs::copy_options::overwrite_existing);
  std::ofstream(maps / "test.map") << "map";
  const fs::path record = maps / "record.txt";
  setenv("QUARZEL_STANDIN_RECORD", ZForm(record).c_str(), 1);
  unsetenv("WINEPREFIX");  // the game's prefix is found from the game directory

  quarzel::script::BuildInputs in;
  in.toolsDir = quarzel::PathToUtf8(tools);
  in.gameDir = quarzel::PathToUtf8(game);
  in.mapSourceDir = quarzel::PathToUtf8(maps);
  in.mapItem = "test.map";
  in.expansion = quarzel::script::Expansion::AlliedAssault;
  in.gameType = quarzel::script::GameType::FreeForAll;

  // One click, to the first stand-in's record; then the script runs to its end unmeasured.
  // `phases` gets the time of PrepareRunner, WriteScript and the start to the first tool.
  std::unique_ptr<quarzel::BuildTerminal> terminal;
  std::unique_ptr<quarzel::script::ScriptProcess> console;
  double phases[3] = {};
  auto click = [&](bool ownConsole) {
    fs::remove(record);
    const auto t0 = Clock::now();
    const auto runner = quarzel::script::PrepareRunner(in);
    if (!runner.ok()) {
      std::fprintf(stderr, "%s\n", runner.error().Text().c_str());
      std::exit(1);
    }
    const auto t1 = Clock::now();
    const auto written = quarzel::script::WriteScript(in, runner.value());
    if (!written.ok()) {
      std::fprintf(stderr, "%s\n", written.error().Text().c_str());
      std::exit(1);
    }
    const auto t2 = Clock::now();
    if (ownConsole) {
      auto started = quarzel::script::StartScript(written.value().path, runner.value());
      if (!started.ok()) {
        std::fprintf(stderr, "%s\n", started.error().Text().c_str());
        std::exit(1);
      }
      console = std::move(started).value();
    } else {
      auto started = quarzel::StartBuildTerminal(written.value(), runner.value());
      if (!started.ok()) {
        std::fprintf(stderr, "%s\n", started.error().Text().c_str());
        std::exit(1);
      }
      terminal = std::move(started).value();
    }
    while (!fs::exists(record)) {
      if (terminal) terminal->Pump();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    const auto t3 = Clock::now();
    const auto ms = [](auto a, auto b) {
      return std::chrono::duration<double, std::milli>(b - a).count();
    };
    phases[0] = ms(t0, t1);
    phases[1] = ms(t1, t2);
    phases[2] = ms(t2, t3);
  };
  auto finish = [&] {
    // All three stages recorded: the script is done before the next run.
    for (;;) {
      std::ifstream inRecord(record);
      std::string text((std::istreambuf_iterator<char>(inRecord)), {});
      std::size_t ends = 0;
      for (std::size_t at = 0; (at = text.find("end\n", at)) != std::string::npos; ++at) ++ends;
      if (ends >= 3) break;
      if (terminal) terminal->Pump();
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // The script's end, so that nothing of it runs into the next run.
    while (terminal && !terminal->Poll()) {
      terminal->Pump();
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    while (console && !console->Poll()) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    terminal.reset();
    console.reset();
  };
  auto bare = [&] { Run(prefix, {"wine", "cmd", "/c", "exit"}); };

  double clickCold = 0, bareCold = 0;
  for (int run = 0; run < runs; ++run) {
    Cool(prefix);
    const double ms = BestOf(1, [&] { click(false); });
    finish();
    clickCold = run == 0 ? ms : std::min(clickCold, ms);
    Cool(prefix);
    const double b = BestOf(1, bare);
    bareCold = run == 0 ? b : std::min(bareCold, b);
  }

  // What the main window does after it opens, run to its end here so the prefix is warm.
  Cool(prefix);
  const auto warmUp = wine::PlanWarmUp({in.wineProgram, in.winePrefix, in.gameDir}, 120);
  if (!warmUp) {
    std::fprintf(stderr, "nothing to warm: no wineserver beside wine, or no prefix\n");
    return 1;
  }
  for (const auto& command : warmUp->commands) wine::RunAndRead(command, warmUp->env, 600000);
  // And, as the warm-up and a changed directory do, the short forms learned before the click.
  {
    const auto runner = quarzel::script::PrepareRunner(in);
    if (!runner.ok()) return 1;
    quarzel::script::LearnShortNames(in, runner.value());
  }
  double clickWarm = 0, consoleWarm = 0;
  double warmPhases[3] = {};
  for (int run = 0; run < runs; ++run) {
    const double ms = BestOf(1, [&] { click(false); });
    finish();
    if (run == 0 || ms < clickWarm)
      for (int i = 0; i < 3; ++i) warmPhases[i] = phases[i];
    clickWarm = run == 0 ? ms : std::min(clickWarm, ms);
    const double own = BestOf(1, [&] { click(true); });
    finish();
    consoleWarm = run == 0 ? own : std::min(consoleWarm, own);
  }
  const double bareWarm = BestOf(runs, bare);
  // The same build.bat run by hand, `wine cmd /c`, to its first tool: what the click adds to
  // the script's own start.
  double scriptWarm = 0;
  {
    const auto runner = quarzel::script::PrepareRunner(in);
    if (!runner.ok()) return 1;
    const auto written = quarzel::script::WriteBuildScript(in, runner.value());
    if (!written.ok()) {
      std::fprintf(stderr, "%s\n", written.error().Text().c_str());
      return 1;
    }
    for (int run = 0; run < runs; ++run) {
      fs::remove(record);
      const auto start = Clock::now();
      std::thread cmd([&] { Run(prefix, {"wine", "cmd", "/c", ZForm(written.value())}); });
      while (!fs::exists(record)) std::this_thread::sleep_for(std::chrono::milliseconds(1));
      const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
      cmd.join();
      scriptWarm = run == 0 ? ms : std::min(scriptWarm, ms);
    }
  }
  Cool(prefix);  // the benchmark's persistent server ends with it

  std::printf("wine_bench: best of %d, prefix %s\n", runs, prefix.c_str());
  quarzel::bench::PrintRow("click to first tool, cold prefix", clickCold, bareWarm);
  quarzel::bench::PrintRow("click to first tool, warm server", clickWarm, bareWarm);
  quarzel::bench::PrintRow("bare wine cmd /c exit, cold", bareCold, bareWarm);
  quarzel::bench::PrintRow("wine cmd /c build.bat to first tool", scriptWarm, bareWarm);
  quarzel::bench::PrintRow("click against that, warm", clickWarm, scriptWarm);
  quarzel::bench::PrintRow("  of it: PrepareRunner", warmPhases[0], bareWarm);
  quarzel::bench::PrintRow("  of it: WriteScript (short names)", warmPhases[1], bareWarm);
  quarzel::bench::PrintRow("  of it: terminal start to tool", warmPhases[2], bareWarm);
  quarzel::bench::PrintRow("console window of its own, warm", consoleWarm, bareWarm);
  // The goal is against the script run by hand: what the click adds to the script's own start.
  std::printf("goal: warm click at most 1.3 x a warm bare wine cmd /c build.bat: %.2f x, %s\n",
              clickWarm / scriptWarm, clickWarm <= 1.3 * scriptWarm ? "met" : "not met");
  fs::remove_all(maps);
  return 0;
}
