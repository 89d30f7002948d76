#include "paths/MaxDirLen.h"

#include <cstddef>
#include <vector>

#include "common/PathSeparator.h"
#include "common/TextCase.h"

namespace quarzel::paths {

std::string MaxDirLen(std::string Pfad, std::int16_t MaxSize) {
  const int maxSize = MaxSize == 0 ? 20 : MaxSize;
  const std::vector<std::size_t> starts = CharacterStarts(Pfad);
  const long long length = static_cast<long long>(starts.size());
  if (length <= maxSize) return Pfad;

  // Positions count from 1; a start past the end finds nothing.
  const long long from = length - maxSize + 6;
  std::size_t tail = Pfad.size();
  for (long long position = from; position <= length; ++position) {
    const std::size_t offset = starts[static_cast<std::size_t>(position - 1)];
    if (IsDirectorySeparator(Pfad[offset])) {
      tail = offset;
      break;
    }
  }
  const std::size_t headEnd = length > 3 ? starts[3] : Pfad.size();
  return Pfad.substr(0, headEnd) + "..." + Pfad.substr(tail);
}

}  // namespace quarzel::paths
