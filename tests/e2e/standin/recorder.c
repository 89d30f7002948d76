/* Stand-in for Q3map.exe, MOHlight.exe and the game executables: records how it was started
   (its own path, working directory, command line and arguments) as UTF-8 lines appended to the
   file named by QUARZEL_STANDIN_RECORD, else to standin-record.txt beside itself.
   "--wait-for <file>" as the first arguments waits (up to 5 minutes) until that file exists,
   then records, so a test can hold a script in place.
   A file "<own name>.behaviour" beside it (e.g. Q3map.exe.behaviour) makes it act, after it
   recorded: "wait-for <file>" waits first (before recording), then "compile" works like the
   map tools on the map given last (BSP writes <map>.bsp, VIS and LIGHT add to it and fail with
   exit code 1 when it is missing) or "exit <n>" ends with that code and writes nothing. */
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

static void WaitFor(const wchar_t* file) {
  for (int i = 0; i < 3000 && GetFileAttributesW(file) == INVALID_FILE_ATTRIBUTES; ++i) Sleep(100);
}

/* The behaviour file's words (ASCII, blank-separated), or an empty list. */
static int ReadBehaviour(const wchar_t* self, wchar_t words[][MAX_PATH], int most) {
  wchar_t name[MAX_PATH + 16];
  wcscpy(name, self);
  wcscat(name, L".behaviour");
  HANDLE file = CreateFileW(name, GENERIC_READ, FILE_SHARE_READ, NULL, OPEN_EXISTING,
                            FILE_ATTRIBUTE_NORMAL, NULL);
  if (file == INVALID_HANDLE_VALUE) return 0;
  char text[4096];
  DWORD n = 0;
  ReadFile(file, text, sizeof text - 1, &n, NULL);
  CloseHandle(file);
  text[n] = 0;
  int count = 0;
  for (char* word = strtok(text, " \t\r\n"); word && count < most; word = strtok(NULL, " \t\r\n"))
    MultiByteToWideChar(CP_UTF8, 0, word, -1, words[count++], MAX_PATH);
  return count;
}

/* What the map tools do to <map>.bsp: BSP writes it anew, VIS and LIGHT need it. */
static int Compile(const wchar_t* self, int argc, wchar_t** argv) {
  if (argc < 2) return 1;
  wchar_t bsp[MAX_PATH];
  wcscpy(bsp, argv[argc - 1]);
  size_t length = wcslen(bsp);
  if (length < 4) return 1;
  wcscpy(bsp + length - 3, L"bsp");
  const wchar_t* base = wcsrchr(self, L'\\');
  int light = _wcsicmp(base ? base + 1 : self, L"MOHlight.exe") == 0;
  int vis = 0;
  for (int i = 1; i < argc; ++i) vis = vis || wcscmp(argv[i], L"-vis") == 0;
  const char* stage = light ? "light\n" : vis ? "vis\n" : "bsp\n";
  HANDLE file = CreateFileW(bsp, light || vis ? FILE_APPEND_DATA : GENERIC_WRITE, 0, NULL,
                            light || vis ? OPEN_EXISTING : CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL,
                            NULL);
  if (file == INVALID_HANDLE_VALUE) return 1;
  DWORD written = 0;
  WriteFile(file, stage, (DWORD)strlen(stage), &written, NULL);
  CloseHandle(file);
  return 0;
}

int wmain(int argc, wchar_t** argv) {
  int first = 1;
  if (argc >= 3 && wcscmp(argv[1], L"--wait-for") == 0) {
    WaitFor(argv[2]);
    first = 3;
  }

  wchar_t self[MAX_PATH];
  GetModuleFileNameW(NULL, self, MAX_PATH);
  static wchar_t words[8][MAX_PATH];
  const int count = ReadBehaviour(self, words, 8);
  int next = 0;
  if (next + 1 < count && wcscmp(words[next], L"wait-for") == 0) {
    WaitFor(words[next + 1]);
    next += 2;
  }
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
  if (next < count && wcscmp(words[next], L"compile") == 0) return Compile(self, argc, argv);
  if (next + 1 < count && wcscmp(words[next], L"exit") == 0) return _wtoi(words[next + 1]);
  return 0;
}
