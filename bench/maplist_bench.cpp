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
  std::printf("creating %d files (%d maps) in %s ...\n", files, maps, dir.string().c_str());
  for (int i = 0; i < files; ++i) {
    // Every 100th file a map, the others a mix of what a map folder holds.
    const char* ext =
        i % 100 == 0 ? ".map" : (i % 3 == 0 ? ".bsp" : (i % 3 == 1 ? ".tga" : ".txt"));
    std::ofstream(dir / ("Datei_" + std::to_string(i) + ext));
  }

  const std::string text = quarzel::PathToUtf8(dir);
  std::size_t items = 0;
  const double listing = BestOf(runs, [&] {
    std::vector<quarzel::paths::DirectoryEntry> entries;
    const auto count = quarzel::paths::FindFiles(text, quarzel::paths::MapSuffix(), entries);
    items = quarzel::paths::MapListItems(text, entries, count).size();
  });
  std::size_t walked = 0;
  const double bare = BestOf(runs, [&] {
    walked = 0;
    std::error_code error;
    for (fs::directory_iterator it(dir, error), end; !error && it != end; it.increment(error)) {
      ++walked;
    }
  });

  std::printf("FindFiles + map list items: %8.2f ms (%zu items)\n", listing, items);
  std::printf("bare directory_iterator:    %8.2f ms (%zu entries)\n", bare, walked);
  std::printf("ratio:                      %8.2f x (target at most 2 x), best of %d runs\n",
              listing / bare, runs);

  std::error_code ignored;
  fs::remove_all(dir, ignored);
  return items == static_cast<std::size_t>(maps) ? 0 : 1;
}
