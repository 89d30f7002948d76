#pragma once

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "common/Text.h"

namespace quarzel::test {

// The long DOS form of a path in a test prefix, where Z: is /.
inline std::string LongDos(const std::filesystem::path& path) {
  std::string text = PathToUtf8(std::filesystem::weakly_canonical(path));
  for (char& c : text)
    if (c == '/') c = '\\';
  return "Z:" + text;
}

// One run the stand-in tool (tests/e2e/standin/recorder.c) recorded.
struct Invocation {
  std::string exe;
  std::string cwd;
  std::string cmdline;
  std::vector<std::string> args;
};

// The runs of a record file, in order; a block still being written has no "end" yet and is
// left out.
inline std::vector<Invocation> ReadRecord(const std::filesystem::path& file) {
  std::vector<Invocation> runs;
  std::ifstream in(file, std::ios::binary);
  Invocation current;
  for (std::string line; std::getline(in, line);) {
    if (line == "end") {
      runs.push_back(current);
      current = {};
    } else if (line.starts_with("exe=")) {
      current.exe = line.substr(4);
    } else if (line.starts_with("cwd=")) {
      current.cwd = line.substr(4);
    } else if (line.starts_with("cmdline=")) {
      current.cmdline = line.substr(8);
    } else if (line.starts_with("arg=")) {
      current.args.push_back(line.substr(4));
    }
  }
  return runs;
}

}  // namespace quarzel::test
