// What a tool printed, as any tool may print it, read for its phase and ticks in pieces cut
// where the first byte says: no crash, the same as read whole, a fraction within 0..1 and a
// phase no longer than a line the reader keeps.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "script/StageProgress.h"

namespace {

using quarzel::script::StageProgress;

void Check(bool ok, const char* what) {
  if (ok) return;
  std::fprintf(stderr, "%s\n", what);
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
  if (size == 0) return 0;
  const std::size_t piece = 1 + bytes[0] % 16;
  const std::string_view text(reinterpret_cast<const char*>(bytes) + 1, size - 1);
  StageProgress whole;
  whole.Feed(text);
  StageProgress cut;
  for (std::size_t at = 0; at < text.size(); at += piece) cut.Feed(text.substr(at, piece));
  Check(whole.Phase() == cut.Phase(), "the phase depends on where the output was cut");
  Check(whole.Fraction() == cut.Fraction(), "the fraction depends on where the output was cut");
  Check(whole.TicksSeen() == cut.TicksSeen(), "ticks seen depend on where the output was cut");
  if (whole.Fraction())
    Check(*whole.Fraction() >= 0 && *whole.Fraction() <= 1, "a fraction beyond 0..1");
  Check(whole.Phase().size() <= StageProgress::kMaxLine, "a phase longer than a kept line");
  return 0;
}
