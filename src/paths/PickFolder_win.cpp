/*
 * Shows the system's folder dialog through COM and turns the confirmed item into a path. One call
 * does everything in order: COM is set up, the dialog is created, configured, given its start
 * folder and optional event sink, shown, and then torn down in reverse. When the dialog cannot be
 * created, the shell's folder browser takes over. Cancel and a failure to read the result both
 * come out as an empty string.
 */
#include "paths/PickFolder.h"

#include <utility>

#include "common/WideText.h"
#include "paths/ShellBrowseForFolder.h"

namespace quarzel::paths {
namespace {

// The dialog's events, passed on to a test's hook; lives on PickFolder's stack.
class FolderEvents final : public IFileDialogEvents {
 public:
  explicit FolderEvents(std::function<void(IFileDialog&)> onFolderChange)
      : m_onFolderChange(std::move(onFolderChange)) {}
  FolderEvents(const FolderEvents&) = delete;
  FolderEvents& operator=(const FolderEvents&) = delete;
  virtual ~FolderEvents() = default;

  IFACEMETHODIMP QueryInterface(REFIID riid, void** object) override {
    if (object == nullptr) return E_POINTER;
    if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, IID_IFileDialogEvents)) {
      *object = static_cast<IFileDialogEvents*>(this);
      AddRef();
      return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
  }
  IFACEMETHODIMP_(ULONG) AddRef() override { return ++m_references; }
  // Deletes nothing at zero, since the object is not on the heap; the count only satisfies the COM
  // contract.
  IFACEMETHODIMP_(ULONG) Release() override { return --m_references; }

  // S_OK lets the dialog close with the choice; S_FALSE would keep it open.
  IFACEMETHODIMP OnFileOk(IFileDialog*) override { return S_OK; }
  IFACEMETHODIMP OnFolderChanging(IFileDialog*, IShellItem*) override { return S_OK; }
  IFACEMETHODIMP OnFolderChange(IFileDialog* dialog) override {
    if (dialog != nullptr && m_onFolderChange) m_onFolderChange(*dialog);
    return S_OK;
  }
  IFACEMETHODIMP OnSelectionChange(IFileDialog*) override { return S_OK; }
  IFACEMETHODIMP OnShareViolation(IFileDialog*, IShellItem*,
                                  FDE_SHAREVIOLATION_RESPONSE*) override {
    return S_OK;
  }
  IFACEMETHODIMP OnTypeChange(IFileDialog*) override { return S_OK; }
  IFACEMETHODIMP OnOverwrite(IFileDialog*, IShellItem*, FDE_OVERWRITE_RESPONSE*) override {
    return S_OK;
  }

 private:
  std::function<void(IFileDialog&)> m_onFolderChange;
  ULONG m_references = 1;
};

// The shell item of an existing folder, or nullptr.
IShellItem* FolderItem(const std::wstring& path) {
  if (path.empty()) return nullptr;
  const DWORD attributes = GetFileAttributesW(path.c_str());
  // A missing path and a plain file both give nullptr, so the dialog opens where the system
  // chooses.
  if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_DIRECTORY))
    return nullptr;
  IShellItem* item = nullptr;
  if (FAILED(SHCreateItemFromParsingName(path.c_str(), nullptr, IID_IShellItem,
                                         reinterpret_cast<void**>(&item))))
    return nullptr;
  // The caller owns this reference and must release it.
  return item;
}

}  // namespace

std::wstring PickFolder(const std::wstring& prompt, const std::wstring& startFolder, HWND owner,
                        const std::function<void(IFileDialog&)>& onFolderChange) {
  // S_FALSE (already initialised on this thread) must be balanced too.
  const HRESULT com = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE);
  IFileOpenDialog* dialog = nullptr;
  if (FAILED(CoCreateInstance(CLSID_FileOpenDialog, nullptr, CLSCTX_INPROC_SERVER,
                              IID_IFileOpenDialog, reinterpret_cast<void**>(&dialog)))) {
    if (SUCCEEDED(com)) CoUninitialize();
    return ShellBrowseForFolder(prompt, startFolder, L"", owner);
  }
  FILEOPENDIALOGOPTIONS options = 0;
  dialog->GetOptions(&options);
  // Added to the dialog's defaults rather than replacing them. FOS_FORCEFILESYSTEM keeps out items
  // without a file-system path, which GetDisplayName below could not name; FOS_NOCHANGEDIR keeps
  // the process's working directory as it was.
  dialog->SetOptions(options | FOS_PICKFOLDERS | FOS_FORCEFILESYSTEM | FOS_PATHMUSTEXIST |
                     FOS_NOCHANGEDIR);
  dialog->SetTitle(prompt.c_str());
  if (IShellItem* start = FolderItem(startFolder)) {
    dialog->SetFolder(start);
    start->Release();
  }
  FolderEvents events(onFolderChange);
  DWORD cookie = 0;
  const bool advised = onFolderChange && SUCCEEDED(dialog->Advise(&events, &cookie));
  std::wstring result;
  // Cancel makes Show return a failure code, which leaves the result empty.
  if (SUCCEEDED(dialog->Show(owner))) {
    IShellItem* chosen = nullptr;
    if (SUCCEEDED(dialog->GetResult(&chosen)) && chosen != nullptr) {
      PWSTR path = nullptr;
      if (SUCCEEDED(chosen->GetDisplayName(SIGDN_FILESYSPATH, &path)) && path != nullptr) {
        result = path;
        // The shell allocated the string, so it is freed here once copied.
        CoTaskMemFree(path);
      }
      chosen->Release();
    }
  }
  // Disconnected before `events` leaves the stack; the dialog must be released before COM is shut
  // down for this call.
  if (advised) dialog->Unadvise(cookie);
  dialog->Release();
  if (SUCCEEDED(com)) CoUninitialize();
  return result;
}

std::string PickFolder(const std::string& prompt, const std::string& startFolder, HWND owner) {
  return Utf8FromWide(PickFolder(WideFromUtf8(prompt), WideFromUtf8(startFolder), owner));
}

}  // namespace quarzel::paths
