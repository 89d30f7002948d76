/*
 * Locks a folder by the mere existence of a mutex named after its path, which nobody owns or waits
 * on; the name goes when its last handle is closed.
 */
#include "app/FolderLock.h"

#include <windows.h>

#include <functional>
#include <string>
#include <system_error>

namespace quarzel {

namespace {

class WinFolderLock final : public FolderLock {
 public:
  explicit WinFolderLock(HANDLE mutex) : m_mutex(mutex) {}
  ~WinFolderLock() override {
    if (m_mutex) CloseHandle(m_mutex);
  }

 private:
  HANDLE m_mutex;
};

}  // namespace

std::unique_ptr<FolderLock> FolderLock::TryTake(const std::filesystem::path& folder) {
  std::error_code ec;
  std::filesystem::path canonical = std::filesystem::weakly_canonical(folder, ec);
  if (ec) canonical = folder;
  std::wstring key = canonical.wstring();
  // Windows paths ignore case: "c:\maps" and "C:\Maps" must hash to one name.
  CharUpperBuffW(key.data(), static_cast<DWORD>(key.size()));
  const std::wstring name =
      L"Local\\Quarzel-build-" + std::to_wstring(std::hash<std::wstring>{}(key));
  const HANDLE mutex = CreateMutexW(nullptr, FALSE, name.c_str());
  // An existing mutex still yields a handle, which would keep the name alive if left open.
  if (mutex && GetLastError() == ERROR_ALREADY_EXISTS) {
    CloseHandle(mutex);
    return nullptr;
  }
  return std::make_unique<WinFolderLock>(mutex);
}

}  // namespace quarzel
