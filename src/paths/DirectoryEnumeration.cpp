#include "paths/DirectoryEnumeration.h"

namespace quarzel::paths {

bool EnumerateDirectory(const std::string& directory, const EntrySink& sink) {
  return EnumerateDirectory(directory, sink, {});
}

bool ListsBefore(const std::string& upperA, const std::string& a, const std::string& upperB,
                 const std::string& b) {
  // std::string compares as unsigned bytes, that is code unit by code unit for UTF-8.
  if (const int byUpper = upperA.compare(upperB); byUpper != 0) return byUpper < 0;
  return a < b;  // "a.map" and "A.map" may both exist here; keep them in a fixed order
}

}  // namespace quarzel::paths
