#pragma once

#include <filesystem>

namespace quarzel::script {

// What the header of a program file says about the machine it was made for.
enum class PeKind {
  Missing,  // no such file, or it cannot be read
  NotPe,    // readable, but not a Windows program
  X86,      // 32-bit x86 (PE32, i386)
  X64,      // 64-bit x86 (PE32+, AMD64)
  Other,    // a Windows program for another machine (ARM, Itanium, ...)
};

// Reads the DOS and PE headers only; a damaged or truncated file is NotPe, never a crash.
PeKind ReadPeKind(const std::filesystem::path& file);

}  // namespace quarzel::script
