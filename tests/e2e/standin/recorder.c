/* Stand-in for Q3map.exe, MOHlight.exe and the game executables: records how it was started
   (its own path, working directory, command line and arguments) as UTF-8 lines appended to the
   file named by QUARZEL_STANDIN_RECORD, else to standin-record.txt beside itself.
   "--wait-for <file>" as the first arguments waits (up to 5 minutes) until that file exists,
   then records, so a test can hold a script in place. */
#include <windows.h>

#include <stdlib.h>
#include <string.h>
#include <wchar.h>

static void Append(HANDLE file, const wchar_t* key, const wchar_t* value) {
  char buffer[8192];
  DWORD written = 0;
  int n = WideCharToMultiByte(CP_UTF8, 0, key, -1, buffer, sizeof buffer, NULL, NULL);
  WriteFile(file, buffer, (DWORD)(n - 1), &written, NULL);
  n = WideCharToMultiByte(CP_UTF8, 0, value, -1, buffer, sizeof buffer, NULL, NULL);
  if (n > 0) WriteFile(file, buffer, (DWORD)(n - 1), &written, NULL);
  WriteFile(file, "\n", 1, &written, NULL);
}

int wmain(int argc, wchar_t** argv) {
  int first = 1;
  if (argc >= 3 && wcscmp(argv[1], L"--wait-for") == 0) {
    for (int i = 0; i < 3000 && GetFileAttributesW(argv[2]) == INVALID_FILE_ATTRIBUTES; ++i)
      Sleep(100);
    first = 3;
  }

  wchar_t self[MAX_PATH];
  GetModuleFileNameW(NULL, self, MAX_PATH);
  wchar_t cwd[MAX_PATH];
  GetCurrentDirectoryW(MAX_PATH, cwd);

  wchar_t record[MAX_PATH];
  if (!GetEnvironmentVariableW(L"QUARZEL_STANDIN_RECORD", record, MAX_PATH)) {
    wcscpy(record, self);
    wchar_t* slash = wcsrchr(record, L'\\');
    wcscpy(slash ? slash + 1 : record, L"standin-record.txt");
  }
  HANDLE file = CreateFileW(record, FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE, NULL,
                            OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, NULL);
  if (file == INVALID_HANDLE_VALUE) return 2;
  /* One block per run, "end" last, so a reader never takes half a record. */
  Append(file, L"exe=", self);
  Append(file, L"cwd=", cwd);
  Append(file, L"cmdline=", GetCommandLineW());
  for (int i = first; i < argc; ++i) Append(file, L"arg=", argv[i]);
  Append(file, L"end", L"");
  CloseHandle(file);
  return 0;
}
