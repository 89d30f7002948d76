#pragma once

// Timing helpers the benchmark programs share.

#include <chrono>
#include <cstdio>
#include <functional>

namespace quarzel::bench {

using Clock = std::chrono::steady_clock;

// Best of `runs` timings of `work`, in milliseconds (the least disturbed run).
inline double BestOf(int runs, const std::function<void()>& work) {
  double best = 0;
  for (int run = 0; run < runs; ++run) {
    const auto start = Clock::now();
    work();
    const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    if (run == 0 || ms < best) best = ms;
  }
  return best;
}

// "label: figure  baseline  ratio" in one aligned line.
inline void PrintRow(const char* label, double ms, double baselineMs) {
  std::printf("%-34s %10.3f ms   baseline %10.3f ms   ratio %7.2f x\n", label, ms, baselineMs,
              ms / baselineMs);
}

}  // namespace quarzel::bench
