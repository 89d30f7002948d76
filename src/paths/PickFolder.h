#pragma once

// The system's Select Folder dialog (Windows builds only; no Qt).

#include <shobjidl.h>
#include <windows.h>

#include <functional>
#include <string>

namespace quarzel::paths {

// The Select Folder dialog (IFileOpenDialog with FOS_PICKFOLDERS), modal over `owner`, the
// prompt as its title, opening in the start folder when that is a folder (else where the
// system opens it): with a path box that takes a typed or pasted path, a new-folder button,
// and resizable. Returns the confirmed folder's file-system path (a drive root with its "\"),
// "" on cancel. Where the system has no such dialog, the shell's folder browser instead.
// `onFolderChange`, for tests, is called with the dialog each time it shows another folder
// (first with the one it opened in).
std::wstring PickFolder(const std::wstring& prompt, const std::wstring& startFolder, HWND owner,
                        const std::function<void(IFileDialog&)>& onFolderChange = {});

// The same with UTF-8 text.
std::string PickFolder(const std::string& prompt, const std::string& startFolder, HWND owner);

}  // namespace quarzel::paths
