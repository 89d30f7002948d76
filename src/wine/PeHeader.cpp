#include "wine/PeHeader.h"

#include <array>
#include <cstdint>
#include <fstream>

namespace quarzel::script {

namespace {

std::uint32_t Little(const unsigned char* bytes, int n) {
  std::uint32_t value = 0;
  for (int i = n - 1; i >= 0; --i) value = (value << 8) | bytes[i];
  return value;
}

}  // namespace

PeKind ReadPeKind(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return PeKind::Missing;
  std::array<unsigned char, 64> dos{};
  if (!in.read(reinterpret_cast<char*>(dos.data()), dos.size())) {
    // A folder opens on some systems and then fails to read.
    std::error_code ec;
    return std::filesystem::is_regular_file(file, ec) ? PeKind::NotPe : PeKind::Missing;
  }
  if (dos[0] != 'M' || dos[1] != 'Z') return PeKind::NotPe;

  // e_lfanew: where the PE signature stands; the file header follows it, then the optional
  // header, whose magic tells PE32 from PE32+.
  const std::uint32_t peOffset = Little(&dos[0x3C], 4);
  if (peOffset < dos.size() || peOffset > (1u << 24)) return PeKind::NotPe;
  std::array<unsigned char, 4 + 20 + 2> pe{};
  if (!in.seekg(peOffset) || !in.read(reinterpret_cast<char*>(pe.data()), pe.size()))
    return PeKind::NotPe;
  if (pe[0] != 'P' || pe[1] != 'E' || pe[2] != 0 || pe[3] != 0) return PeKind::NotPe;
  const std::uint32_t machine = Little(&pe[4], 2);
  const std::uint32_t optionalSize = Little(&pe[4 + 16], 2);
  const std::uint32_t magic = optionalSize >= 2 ? Little(&pe[24], 2) : 0;

  if (machine == 0x014C && magic == 0x010B) return PeKind::X86;
  if (machine == 0x8664 && magic == 0x020B) return PeKind::X64;
  if (machine == 0x014C || machine == 0x8664) return PeKind::NotPe;  // header contradicts itself
  return PeKind::Other;
}

}  // namespace quarzel::script
