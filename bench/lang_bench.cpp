// setlang's file work: the language file found and its 40 captions looked up, each lookup
// reading the file anew, against the same file read once into memory and the 40 lookups done
// from there.
// Usage: lang_bench [runs]

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <set>
#include <string>
#include <string_view>
#include <utility>

#include "BenchTiming.h"
#include "localisation/CaptionTable.h"
#include "localisation/IniFile.h"
#include "localisation/LanguageFile.h"
#include "localisation/LanguageText.h"

int main(int argc, char** argv) {
  namespace fs = std::filesystem;
  namespace l = quarzel::localisation;
  const int runs = argc > 1 ? std::atoi(argv[1]) : 200;
  if (runs <= 0) {
    std::fprintf(stderr, "usage: lang_bench [runs > 0]\n");
    return 2;
  }
  const fs::path program =
      fs::temp_directory_path() / ("quarzel-lang-bench-" + std::to_string(std::random_device{}()));
  fs::create_directories(program / "lang");
  // A language file of 40 keys: every key of the caption table once, sections in table order,
  // and further keys (which setlang never asks for) up to 40.
  const fs::path file = program / "lang" / "Bench.lang";
  {
    std::ofstream out(file, std::ios::binary);
    std::string_view section;
    std::set<std::pair<std::string_view, std::string_view>> written;
    for (const l::CaptionRow& row : l::kCaptionTable) {
      if (!written.insert({row.section, row.key}).second) continue;
      if (row.section != section) out << "[" << (section = row.section) << "]\r\n";
      out << row.key << "=" << row.defaultText << " (bench)\r\n";
    }
    for (std::size_t extra = written.size(); extra < 40; ++extra)
      out << "extra" << extra << "=not a caption\r\n";
  }
  std::printf("language file: 40 keys, %ju bytes\n",
              static_cast<std::uintmax_t>(fs::file_size(file)));

  std::size_t sink = 0;
  const double setlang = quarzel::bench::BestOf(runs, [&] {
    const fs::path file = l::LanguageFilePath(program, "Bench");
    for (const l::CaptionRow& row : l::kCaptionTable)
      sink += l::ReadIniValue(row.section, row.key, row.defaultText, file).size();
  });
  const double memory = quarzel::bench::BestOf(runs, [&] {
    std::ifstream in(file, std::ios::binary);
    const std::string text = l::DecodeLanguageText(
        std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()));
    for (const l::CaptionRow& row : l::kCaptionTable)
      sink += l::LookupIniValue(text, row.section, row.key, row.defaultText).size();
  });
  std::printf("setlang lookups, best of %d\n", runs);
  quarzel::bench::PrintRow("40 lookups, file read each time", setlang, memory);
  std::error_code ignored;
  fs::remove_all(program, ignored);
  return sink > 0 ? 0 : 1;
}
