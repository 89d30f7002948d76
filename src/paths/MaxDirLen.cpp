/*
 * Shortens a directory path to its first characters, an ellipsis and a tail that begins at a
 * separator, and builds a frame caption from such a path and a tool name.
 */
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
  // With 25 characters and a limit of 20 the search starts at 11, so the result has at most 3 + 3
  // + 15 = 21 characters.
  for (long long position = from; position <= length; ++position) {
    const std::size_t offset = starts[static_cast<std::size_t>(position - 1)];
    if (IsDirectorySeparator(Pfad[offset])) {
      tail = offset;
      break;
    }
  }
  // A path of three characters or fewer gets here only with a limit below 3 and is kept whole.
  const std::size_t headEnd = length > 3 ? starts[3] : Pfad.size();
  return Pfad.substr(0, headEnd) + "..." + Pfad.substr(tail);
}

std::string ToolCaption(const std::string& toolsDir, std::string_view tool) {
  char separator = kDirectorySeparator;
  if (const std::size_t last = toolsDir.find_last_of("/\\"); last != std::string::npos)
    separator = toolsDir[last];
  std::string caption = MaxDirLen(toolsDir, 30);
  // A drive root or "/" ends with its separator already.
  if (caption.empty() || caption.back() != separator) caption += separator;
  return caption + std::string(tool);
}

}  // namespace quarzel::paths
