// Lists a folder of 100,000 files (1,000 of them maps) the way the map list does, and compares
// the time with a bare std::filesystem::directory_iterator walk of the same folder.
// Usage: maplist_bench [files] [runs]

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <system_error>
#include <vector>

#include "BenchTiming.h"
#include "paths/FindFiles.h"
#include "paths/MapList.h"
#include "common/Text.h"

using quarzel::bench::BestOf;

int main(int argc, char** argv) {
  namespace fs = std::filesystem;
  const int files = argc > 1 ? std::atoi(argv[1]) : 100000;
  const int runs = argc > 2 ? std::atoi(argv[2]) : 7;
  if (files <= 0 || runs <= 0) {
    std::fprintf(stderr, "usage: maplist_bench [files > 0] [runs > 0]\n");
    return 2;
  }
  const int maps = files / 100;

  const fs::path dir = fs::temp_directory_path() /
                       ("quarzel-maplist-bench-" + std::to_string(std::random_device{}()));
  fs::create_directory(dir);
  const std::string text = quarzel::PathToUtf8(dir);
  int made = 0;
  // Every 100th file a map, the others a mix of what a map folder holds.
  const auto fillTo = [&](int count) {
    for (; made < count; ++made) {
      const char* ext =
          made % 100 == 0 ? ".map" : (made % 3 == 0 ? ".bsp" : (made % 3 == 1 ? ".tga" : ".txt"));
      std::ofstream(dir / ("Datei_" + std::to_string(made) + ext));
    }
  };
  struct Figures {
    double listing = 0;
    double bare = 0;
    std::size_t items = 0;
  };
  const auto measure = [&] {
    Figures f;
    f.listing = BestOf(runs, [&] {
      std::vector<quarzel::paths::DirectoryEntry> entries;
      const auto count = quarzel::paths::FindFiles(text, quarzel::paths::MapSuffix(), entries);
      f.items = quarzel::paths::MapListItems(text, entries, count).size();
    });
    std::size_t walked = 0;
    f.bare = BestOf(runs, [&] {
      walked = 0;
      std::error_code error;
      for (fs::directory_iterator it(dir, error), end; !error && it != end; it.increment(error)) {
        ++walked;
      }
    });
    std::printf("%7d files, %5zu maps: FindFiles + map list items %8.2f ms, bare "
                "directory_iterator %8.2f ms (%zu entries)\n",
                made, f.items, f.listing, f.bare, walked);
    return f;
  };

  std::printf("creating %d files (%d maps) in %s ...\n", files, maps, dir.string().c_str());
  // A quarter first, then the whole: the growth from one to the other shows whether it is linear.
  fillTo(files / 4);
  const Figures quarter = measure();
  fillTo(files);
  const Figures whole = measure();

  std::printf("map list / bare walk:       %8.2f x (goal at most 1.2 x), best of %d runs\n",
              whole.listing / whole.bare, runs);
  std::printf("growth, 4 x the files:      %8.2f x the time (linear: 4 x; the bare walk %.2f x)\n",
              whole.listing / quarter.listing, whole.bare / quarter.bare);
  const std::size_t items = whole.items;

  std::error_code ignored;
  fs::remove_all(dir, ignored);
  return items == static_cast<std::size_t>(maps) ? 0 : 1;
}
