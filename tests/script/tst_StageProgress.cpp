// How far a stage's tool is, read from its output: the phase it named last and its ticks, the
// same whichever way the output was cut into pieces.
#include "script/StageProgress.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <string_view>

namespace quarzel::script {
namespace {

// Feeds tool output to a StageProgress and compares the phase, fraction and tick flag it then
// reports with an expected Seen. The table test runs each row through fresh objects, whole and
// byte by byte, and shorter rows also at each two-piece cut, so the result may depend only on the
// characters fed. The last test checks that Reset drops both the reported state and a half-read
// line.
struct Seen {
  std::string phase;
  // Empty means no tick in the current phase, which differs from 0.0: "--- Vis ---\n0..." already
  // gives 0.0.
  std::optional<double> fraction;
  // Stays true once a tick was seen, even when a new phase has emptied the fraction, as in the row
  // ending with "--- B ---".
  bool ticks = false;

  // Doubles are compared exactly, so the fraction must come out as the literal does: 3 / 10.0
  // equals 0.3, but 3 * 0.1 does not.
  bool operator==(const Seen&) const = default;
};

// GoogleTest finds this by argument-dependent lookup and prints readable values when an EXPECT_EQ
// fails.
std::ostream& operator<<(std::ostream& out, const Seen& seen) {
  out << "phase \"" << seen.phase << "\", ";
  if (seen.fraction) {
    out << "fraction " << *seen.fraction;
  } else {
    out << "no fraction";
  }
  return out << (seen.ticks ? ", ticks" : ", no ticks");
}

Seen SeenBy(const StageProgress& progress) {
  return {progress.Phase(), progress.Fraction(), progress.TicksSeen()};
}

// Has no line end, so rows can test the closing count alone or append "\n" themselves.
constexpr std::string_view kSeries = "0...1...2...3...4...5...6...7...8...9... (12)";

TEST(StageProgress, ReadsPhasesAndTicksHoweverTheOutputIsCut) {
  const struct {
    const char* name;
    std::string output;
    Seen seen;
  } rows[] = {
      {"dashed phase", "--- FloodEntities ---\n", {"FloodEntities", std::nullopt, false}},
      {"four dashes, CR LF", "---- Light ----\r\n", {"Light", std::nullopt, false}},
      {"ellipsis phase", "Computing lightmaps...\n", {"Computing lightmaps", std::nullopt, false}},
      {"phase line not ended yet", "--- FloodEntities ---", {"", std::nullopt, false}},
      {"ticks under way", "--- LightWorld ---\n0...1...2...3...", {"LightWorld", 0.3, true}},
      {"one tick", "--- Vis ---\n0...", {"Vis", 0.0, true}},
      {"nine ticks, line open", "0...1...2...3...4...5...6...7...8...9...", {"", 0.9, true}},
      {"count in brackets ends it", std::string(kSeries), {"", 1.0, true}},
      {"line end ends it", std::string(kSeries) + "\n", {"", 1.0, true}},
      {"ticks skipped on small work", "0...2...5...", {"", 0.5, true}},
      {"ticks after blanks", "   0...1...2...", {"", 0.2, true}},
      {"ticks after the phase's name",
       "Building tree...0...1...2...",
       {"Building tree", 0.2, true}},
      {"next phase has no ticks yet",
       "--- A ---\n" + std::string(kSeries) + "\n--- B ---\n",
       {"B", std::nullopt, true}},
      {"second series in one phase",
       "--- A ---\n" + std::string(kSeries) + "\n0...1...",
       {"A", 0.1, true}},
      {"carriage return starts anew", "0...1...2...3...\r0...1...", {"", 0.1, true}},
      {"tick ten", "8...9...10...", {"", 1.0, true}},
      {"numbers are no ticks", "Version 1.5\n3 portals\n12 leafs.\n", {"", std::nullopt, false}},
      {"a tick in words is none", "Writing 4...", {"", std::nullopt, false}},
      {"too few dashes", "-- Light --\n---\n", {"", std::nullopt, false}},
      {"dots alone", "...\n. . .\n", {"", std::nullopt, false}},
      {"a phase line too long",
       std::string(StageProgress::kMaxLine, 'x') + "...\n",
       {"", std::nullopt, false}},
      {"a phase after an endless tick line",
       [] {
         std::string output;
         // Twelve characters a round make a single line of 240,000 characters before the first
         // line end.
         for (int i = 0; i < 20000; ++i) output += "0...1...2...";
         return output + "\n---- Light ----\n";
       }(),
       {"Light", std::nullopt, true}},
  };
  for (const auto& row : rows) {
    const std::string& output = row.output;
    StageProgress whole;
    whole.Feed(output);
    EXPECT_EQ(SeenBy(whole), row.seen) << row.name << ", in one piece";

    // Every cut into two pieces, and byte by byte (the long row only whole and by bytes).
    if (output.size() < 1000) {
      // Both ends are included, so an empty first or second piece must change nothing.
      for (std::size_t cut = 0; cut <= output.size(); ++cut) {
        StageProgress split;
        split.Feed(std::string_view(output).substr(0, cut));
        split.Feed(std::string_view(output).substr(cut));
        EXPECT_EQ(SeenBy(split), row.seen) << row.name << ", cut at " << cut;
      }
    }
    StageProgress bytes;
    for (const char c : output) bytes.Feed(std::string_view(&c, 1));
    EXPECT_EQ(SeenBy(bytes), row.seen) << row.name << ", byte by byte";
  }
}

TEST(StageProgress, ResetForgetsTheStageBefore) {
  StageProgress progress;
  // Stops right after the 3: if Reset kept this partial line, the dots fed later would complete a
  // tick and give 0.3.
  progress.Feed("--- LightWorld ---\n0...1...2...3");
  progress.Reset();
  // The parentheses keep the macro from splitting its arguments at the commas inside the braces.
  EXPECT_EQ(SeenBy(progress), (Seen{"", std::nullopt, false}));
  // Nothing of the cut line carries over: "...4..." alone is no tick of a line start.
  progress.Feed("...");
  EXPECT_EQ(SeenBy(progress), (Seen{"", std::nullopt, false}));
}

}  // namespace
}  // namespace quarzel::script
