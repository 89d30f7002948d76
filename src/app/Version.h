#pragma once

// The program's title and version. The numbers come from the project's version in CMake.
namespace quarzel {

inline constexpr char kApplicationTitle[] = "Quarzel";
inline constexpr int kVersionMajor = QUARZEL_VERSION_MAJOR;
inline constexpr int kVersionMinor = QUARZEL_VERSION_MINOR;
inline constexpr int kVersionRevision = QUARZEL_VERSION_PATCH;

}  // namespace quarzel
