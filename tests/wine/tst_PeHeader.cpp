// Which machine a program file is for, from its headers; damaged files are no programs.
#include "FakeWine.h"
#include "TempDir.h"
#include "wine/PeHeader.h"

#include <gtest/gtest.h>

namespace quarzel::script {
namespace {

using quarzel::test::TempDir;

// The name doubles as the file name under the temporary folder, so it has to be valid there. The
// bytes are a std::string because headers contain zero bytes.
struct PeCase {
  const char* name;
  std::string bytes;
  PeKind kind;
};

TEST(ReadPeKind, TellsTheMachineAndRefusesWhatIsNoProgram) {
  using test::PeBytes;
  // e_lfanew is four bytes at 0x3C, lowest first: changing the lowest turns 0x80 into 0xF0,
  // changing the highest, at 0x3F, gives 0x7F000080.
  std::string pastTheEnd = test::Pe32();
  pastTheEnd[0x3C] = static_cast<char>(0xF0);  // e_lfanew beyond the file
  std::string noSignature = test::Pe32();
  noSignature[0x80] = 'X';
  std::string huge = test::Pe32();
  huge[0x3F] = 0x7F;  // e_lfanew of almost 2 GB
  // 0x40 is the first offset after the 64-byte DOS header, so 0x20 falls inside it. Cutting at
  // 0x84 keeps the four signature bytes at 0x80 and nothing after them.
  const PeCase cases[] = {
      {"32-bit", test::Pe32(), PeKind::X86},
      {"64-bit", test::Pe64(), PeKind::X64},
      {"ARM64", PeBytes(0xAA64, 0x020B), PeKind::Other},
      {"i386 with a PE32+ header", PeBytes(0x014C, 0x020B), PeKind::NotPe},
      {"AMD64 with a PE32 header", PeBytes(0x8664, 0x010B), PeKind::NotPe},
      {"PE header at its earliest place", PeBytes(0x014C, 0x010B, 0x40), PeKind::X86},
      {"PE header inside the DOS header", PeBytes(0x014C, 0x010B, 0x20), PeKind::NotPe},
      {"PE header past the end", pastTheEnd, PeKind::NotPe},
      {"PE header absurdly far", huge, PeKind::NotPe},
      {"no PE signature", noSignature, PeKind::NotPe},
      {"cut in the file header", test::Pe32().substr(0, 0x84), PeKind::NotPe},
      {"cut in the DOS header", "MZ", PeKind::NotPe},
      {"text", "#!/bin/sh\necho this is no program at all, only a script of some length\n",
       PeKind::NotPe},
      {"empty", "", PeKind::NotPe},
  };
  TempDir dir;
  for (const PeCase& c : cases) {
    const auto file = dir.Write(c.name, c.bytes);
    EXPECT_EQ(ReadPeKind(file), c.kind) << c.name;
  }
  // Missing means there is no file to read; the empty file above exists, so it gives NotPe.
  EXPECT_EQ(ReadPeKind(dir / "missing.exe"), PeKind::Missing);
  EXPECT_EQ(ReadPeKind(dir.path()), PeKind::Missing);  // a folder
}

}  // namespace
}  // namespace quarzel::script
