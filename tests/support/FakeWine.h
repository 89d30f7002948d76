#pragma once

// Stand-ins for a Wine installation and a Wine prefix, made in a temporary folder: shell
// scripts that record how they were run, ELF and PE headers that say which machine a file is
// for, and prefixes of links only.

#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "TempDir.h"
#include "Wait.h"

namespace quarzel::test {

// Sets an environment variable for one scope and puts the old value back.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const char* value) : m_name(name) {
    if (const char* old = std::getenv(name)) m_old = old;
    m_had = std::getenv(name) != nullptr;
    if (value)
      setenv(name, value, 1);
    else
      unsetenv(name);
  }
  ~ScopedEnv() {
    if (m_had)
      setenv(m_name, m_old.c_str(), 1);
    else
      unsetenv(m_name);
  }
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

 private:
  const char* m_name;
  std::string m_old;
  bool m_had = false;
};

// A shell script, executable.
inline std::filesystem::path WriteScript(const std::filesystem::path& file,
                                         const std::string& body) {
  std::filesystem::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary) << "#!/bin/sh\n" << body;
  chmod(file.c_str(), 0755);
  return file;
}

// A program that answers --version as Wine does and otherwise appends how it was run to
// `record`: its WINEPREFIX, then one "arg=" line per argument, then "end".
inline std::filesystem::path WriteRecordingWine(const std::filesystem::path& file,
                                                const std::filesystem::path& record,
                                                const std::string& extra = {}) {
  return WriteScript(file, extra +
                               "case \"$1\" in --version) echo 'wine-8.0 (stand-in)'; exit 0;; "
                               "esac\n{ echo \"prefix=$WINEPREFIX\"; for a in \"$@\"; do printf "
                               "'arg=%s\\n' \"$a\"; done; echo end; } >> '" +
                               record.string() + "'\n");
}

// The first 20 bytes of an ELF executable for i386 (32) or x86-64 (64).
inline std::string ElfHeader(int bits) {
  std::string head(20, '\0');
  head[0] = 0x7F;
  head[1] = 'E';
  head[2] = 'L';
  head[3] = 'F';
  head[4] = bits == 32 ? 1 : 2;  // class
  head[5] = 1;                   // little-endian
  head[6] = 1;                   // version
  head[16] = 2;                  // executable
  head[18] = bits == 32 ? 3 : 62;
  return head;
}

// A minimal PE file: DOS header, "PE\0\0", machine, optional header magic.
inline std::string PeBytes(unsigned machine, unsigned magic, unsigned peOffset = 0x80) {
  std::string bytes(std::max(peOffset + 24 + 2, 0x40u), '\0');
  bytes[0] = 'M';
  bytes[1] = 'Z';
  for (int i = 0; i < 4; ++i) bytes[0x3C + i] = static_cast<char>((peOffset >> (8 * i)) & 0xFF);
  bytes.replace(peOffset, 4, std::string("PE\0\0", 4));
  bytes[peOffset + 4] = static_cast<char>(machine & 0xFF);
  bytes[peOffset + 5] = static_cast<char>(machine >> 8);
  bytes[peOffset + 4 + 16] = static_cast<char>(0xE0);  // size of the optional header
  bytes[peOffset + 24] = static_cast<char>(magic & 0xFF);
  bytes[peOffset + 25] = static_cast<char>(magic >> 8);
  return bytes;
}
inline std::string Pe32() { return PeBytes(0x014C, 0x010B); }
inline std::string Pe64() { return PeBytes(0x8664, 0x020B); }

// A prefix Wine has set up, as far as Quarzel looks: drive_c, system.reg and the drive links
// c: -> drive_c and z: -> /.
inline std::filesystem::path MakePrefix(const std::filesystem::path& dir, bool withZ = true) {
  namespace fs = std::filesystem;
  fs::create_directories(dir / "drive_c");
  fs::create_directories(dir / "dosdevices");
  std::ofstream(dir / "system.reg") << "WINE REGISTRY Version 2\n";
  fs::create_directory_symlink("../drive_c", dir / "dosdevices" / "c:");
  if (withZ) fs::create_directory_symlink("/", dir / "dosdevices" / "z:");
  return dir;
}

// The blocks a recording stand-in wrote, each as its lines without "end".
inline std::vector<std::vector<std::string>> ReadRecords(const std::filesystem::path& record) {
  std::vector<std::vector<std::string>> blocks;
  std::ifstream in(record);
  std::vector<std::string> block;
  for (std::string line; std::getline(in, line);) {
    if (line == "end") {
      blocks.push_back(block);
      block.clear();
    } else {
      block.push_back(line);
    }
  }
  return blocks;
}

}  // namespace quarzel::test
