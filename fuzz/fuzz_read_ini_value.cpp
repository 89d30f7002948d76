// ReadIniValue over any file bytes and any section and key: no crash; the result is the default
// or valid UTF-8 of at most 254 characters.

#include <fuzzer/FuzzedDataProvider.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "common/TextCase.h"
#include "localisation/IniFile.h"

namespace {

// The error_code overload makes a missing /dev/shm count as "not a directory" instead of throwing.
// The process id keeps fuzzers running side by side from overwriting each other's file.
std::filesystem::path ScratchFile() {
  std::error_code ec;
  std::filesystem::path dir = "/dev/shm";
  if (!std::filesystem::is_directory(dir, ec)) dir = std::filesystem::temp_directory_path();
  return dir / ("quarzel-fuzz-ini-" + std::to_string(getpid()) + ".lang");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
  static const std::filesystem::path file = ScratchFile();
  FuzzedDataProvider data(bytes, size);
  const std::string section = data.ConsumeRandomLengthString(40);
  const std::string key = data.ConsumeRandomLengthString(40);
  const std::string content = data.ConsumeRemainingBytesAsString();
  // The unnamed stream is destroyed at the end of this statement, so the bytes are flushed and the
  // file closed before ReadIniValue opens it.
  std::ofstream(file, std::ios::binary | std::ios::trunc) << content;

  // The literal is split because a hex escape takes every hex digit that follows: in one piece,
  // "defa" would become part of the escape.
  const std::string defaultValue =
      "\x01"
      "default";
  const std::string value = quarzel::localisation::ReadIniValue(section, key, defaultValue, file);
  if (value != defaultValue) {
    if (!quarzel::IsValidUtf8(value)) {
      std::fprintf(stderr, "value is not valid UTF-8\n");
      std::abort();
    }
    if (quarzel::CharacterStarts(value).size() > 254) {
      std::fprintf(stderr, "value longer than 254 characters\n");
      std::abort();
    }
  }
  return 0;
}
