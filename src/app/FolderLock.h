#pragma once

#include <filesystem>
#include <memory>

namespace quarzel {

// Held while a build runs in a map source folder: build.bat and build.log there are one
// build's at a time, also across Quarzel windows. Gone with the process, however it ends.
class FolderLock {
 public:
  virtual ~FolderLock() = default;
  // The lock of `folder`, or none when another Quarzel holds it now.
  static std::unique_ptr<FolderLock> TryTake(const std::filesystem::path& folder);
};

}  // namespace quarzel
