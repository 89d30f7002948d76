// progress_bench: the stage progress reader fed 100 MB of tool output in terminal-sized pieces,
// against a bare pass that only counts the line ends of the same bytes.
#include "BenchTiming.h"
#include "script/StageProgress.h"

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <string>
#include <string_view>

int main() {
  // What LIGHT prints: phase lines, plain lines, and tick lines, some never ended.
  const std::string sample =
      "--- LightWorld ---\n"
      "  1234 lightmaps, 5678 surfaces\n"
      "0...1...2...3...4...5...6...7...8...9... (12)\n"
      "Computing lightmaps...\n"
      "WARNING: surface 12 has a degenerate triangle at (1.5 2.5 3.5)\n"
      "0...1...2...3...4...5...6...7...8...9...";
  constexpr std::size_t kTotal = 100u << 20;
  std::string output;
  output.reserve(kTotal + sample.size());
  while (output.size() < kTotal) output += sample;
  constexpr std::size_t kPiece = 4096;

  double fraction = 0;
  const double readerMs = quarzel::bench::BestOf(3, [&] {
    quarzel::script::StageProgress progress;
    for (std::size_t at = 0; at < output.size(); at += kPiece)
      progress.Feed(std::string_view(output).substr(at, kPiece));
    fraction = progress.Fraction().value_or(-1);
  });
  std::size_t lines = 0;
  const double countMs = quarzel::bench::BestOf(
      3, [&] { lines = static_cast<std::size_t>(std::count(output.begin(), output.end(), '\n')); });
  const double megabytes = static_cast<double>(output.size()) / (1 << 20);
  std::printf("progress reader: %.0f MB in %.1f ms, %.0f MB/s (last fraction %.1f)\n", megabytes,
              readerMs, megabytes / (readerMs / 1000), fraction);
  std::printf("line-end count:  %.0f MB in %.1f ms, %.0f MB/s (%zu lines)\n", megabytes, countMs,
              megabytes / (countMs / 1000), lines);
  quarzel::bench::PrintRow("progress reader vs line-end count", readerMs, countMs);
  return 0;
}
