// The build action, WriteBuildScript with this platform's ShortPath and script encoding and
// one open/close per line, for a map in directories without and with blanks, against writing
// the same bytes in one go. Also counts the winepath runs of each build through a wrapper on
// PATH: Wine is asked once per build for every path that needs it, and never without a blank.
// Usage: build_bench [runs]   (needs a Wine prefix in WINEPREFIX; the first build makes it)

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>

#include "BenchTiming.h"
#include "common/Text.h"
#include "script/Build.h"

namespace {

namespace fs = std::filesystem;
using quarzel::bench::BestOf;

std::string ReadAll(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::size_t Lines(const fs::path& file) {
  const std::string text = ReadAll(file);
  std::size_t n = 0;
  for (char c : text) n += c == '\n';
  return n;
}

// winepath behind a wrapper that notes every run in `log`.
void WrapWinepath(const fs::path& dir, const fs::path& log) {
  fs::create_directories(dir);
  const fs::path wrapper = dir / "winepath";
  std::ofstream(wrapper) << "#!/bin/sh\necho run >> '" << log.string() << "'\n"
                         << "PATH=" << std::getenv("PATH") << " exec winepath \"$@\"\n";
  fs::permissions(wrapper, fs::perms::owner_all);
  setenv("PATH", (dir.string() + ":" + std::getenv("PATH")).c_str(), 1);
}

quarzel::script::BuildInputs Inputs(const fs::path& root, const char* tools, const char* game,
                                    const char* maps) {
  quarzel::script::BuildInputs in;
  for (const char* dir : {tools, game, maps}) fs::create_directories(root / dir);
  in.toolsDir = quarzel::PathToUtf8(root / tools);
  in.gameDir = quarzel::PathToUtf8(root / game);
  in.mapSourceDir = quarzel::PathToUtf8(root / maps);
  in.mapItem = "test.map";
  in.bspOptions = " -v -nocurves";
  in.visOptions = " -fast";
  in.lightOptions = " -extra -final";
  in.expansion = quarzel::script::Expansion::AlliedAssault;
  in.gameType = quarzel::script::GameType::FreeForAll;
  in.pauseAfterBsp = in.pauseAfterVis = in.pauseAfterLight = quarzel::CheckValue::Ticked;
  in.pauseAfterCompile = in.copyBsp = in.launchGame = quarzel::CheckValue::Ticked;
  std::ofstream(root / maps / "test.map") << "map";
  return in;
}

bool Measure(const char* label, const quarzel::script::BuildInputs& in, const fs::path& log,
             int runs, std::size_t expectedWineRuns) {
  // Once untimed: Wine may have to start its server first.
  const quarzel::Result<fs::path> first = quarzel::script::WriteBuildScript(in);
  if (!first.ok()) {
    std::fprintf(stderr, "%s: %s\n", label, quarzel::TextOf(first).c_str());
    return false;
  }
  const std::string bytes = ReadAll(first.value());
  const fs::path copy = first.value().parent_path() / "one-go.bat";

  fs::remove(log);
  const double build =
      BestOf(runs, [&] { (void)quarzel::script::WriteBuildScript(in); });  // timed, not judged
  const std::size_t wineRuns = fs::exists(log) ? Lines(log) : 0;
  const double oneGo = BestOf(runs, [&] {
    std::FILE* file = std::fopen(copy.c_str(), "wb");
    std::fwrite(bytes.data(), 1, bytes.size(), file);
    std::fclose(file);
  });
  quarzel::bench::PrintRow(label, build, oneGo);
  std::printf("  %zu lines, %zu bytes; winepath runs per build: %.2f (expected %zu)\n",
              Lines(first.value()), bytes.size(), static_cast<double>(wineRuns) / runs,
              expectedWineRuns);
  return wineRuns == expectedWineRuns * static_cast<std::size_t>(runs);
}

}  // namespace

int main(int argc, char** argv) {
  const int runs = argc > 1 ? std::atoi(argv[1]) : 20;
  if (runs <= 0) {
    std::fprintf(stderr, "usage: build_bench [runs > 0]\n");
    return 2;
  }
  const fs::path root =
      fs::temp_directory_path() / ("quarzel-build-bench-" + std::to_string(std::random_device{}()));
  const fs::path log = root / "winepath-runs.txt";
  WrapWinepath(root / "wrapper", log);

  std::printf("build action (WriteBuildScript, 10 lines, one open/close each), best of %d\n", runs);
  bool ok = Measure("no blanks", Inputs(root, "tools", "mohaa", "maps"), log, runs, 0);
  ok = Measure("blanks (Wine's short form)",
               Inputs(root, "MOHAA Tools", "Allied Assault", "Map Sources"), log, runs, 1) &&
       ok;
  std::error_code ignored;
  fs::remove_all(root, ignored);
  return ok ? 0 : 1;
}
