// MaxDirLen with any path and any MaxSize: no crash; a path that is short enough comes back
// unchanged, a longer one with at most MaxSize + 1 characters (20 + 1 for 0). Below a MaxSize of
// 5 the rule's own head, 3 characters and "...", is longer than that: there the bound is 6.

#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "paths/MaxDirLen.h"
#include "common/TextCase.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
  FuzzedDataProvider data(bytes, size);
  const auto maxSize = data.ConsumeIntegral<std::int16_t>();
  const std::string path = data.ConsumeRemainingBytesAsString();

  const std::string shortened = quarzel::paths::MaxDirLen(path, maxSize);
  const long long limit = maxSize == 0 ? 20 : maxSize;
  const auto length = static_cast<long long>(quarzel::CharacterStarts(path).size());
  const auto result = static_cast<long long>(quarzel::CharacterStarts(shortened).size());
  if (length <= limit) {
    if (shortened != path) {
      std::fprintf(stderr, "a path of %lld characters changed at MaxSize %d\n", length, maxSize);
      std::abort();
    }
  } else if (result > std::max(limit + 1, 6LL)) {
    std::fprintf(stderr, "%lld characters at MaxSize %d\n", result, maxSize);
    std::abort();
  }
  return 0;
}
