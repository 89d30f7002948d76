/* Stand-in for Q3map.exe and MOHlight.exe that prints on purpose, as the real tools print: with
   printf and without flushing. Its stage comes from its own name and arguments (MOHlight.exe:
   LIGHT; "-vis": VIS; else BSP), and what it does from the file "<stage>.print" beside it
   (bsp.print, vis.print, light.print), one command a line:
     line <text>    prints the text and a line end
     part <text>    prints the text without a line end
     back <text>    prints the text and a carriage return (a progress line)
     flush          flushes what was printed (on a pipe the C runtime holds it until the end)
     wait <file>    waits (up to 5 minutes) until the file exists
     sleep <s>      sleeps that many seconds
     compile        what the stage does to <map>.bsp (the map given last): BSP writes it anew
                    ("bsp"), VIS and LIGHT add "vis" or "light" to it (exit 1 when it is missing)
     leak           writes <map>.lin, as BSP does for a map that leaks
     lines <n>      prints n numbered lines of 60 characters, one printf each
     burst <n>      writes n bytes of numbered lines in one write, then flushes
     flood <n>      prints n bytes of numbered lines of 100 characters, one printf each
     exit <n>       ends with that code
   Without the file it compiles and prints one line. The commands are ASCII. */
#include <windows.h>

#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <wchar.h>

static wchar_t g_map[MAX_PATH];

/* <map> with its extension replaced by `extension` ("bsp", "lin"). */
static void MapWith(wchar_t* out, const wchar_t* extension) {
  wcscpy(out, g_map);
  wchar_t* dot = wcsrchr(out, L'.');
  wchar_t* slash = wcsrchr(out, L'\\');
  if (dot && (!slash || dot > slash))
    wcscpy(dot + 1, extension);
  else {
    wcscat(out, L".");
    wcscat(out, extension);
  }
}

static int WriteTo(const wchar_t* path, const char* text, int append) {
  HANDLE file = CreateFileW(path, append ? FILE_APPEND_DATA : GENERIC_WRITE, 0, NULL,
                            append ? OPEN_EXISTING : CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, NULL);
  if (file == INVALID_HANDLE_VALUE) return 1;
  DWORD written = 0;
  WriteFile(file, text, (DWORD)strlen(text), &written, NULL);
  CloseHandle(file);
  return 0;
}

static int Compile(const char* stage) {
  /* A real tool reads and works a while before it writes; Quarzel notes the .bsp as each
     stage's echo shows, so a stall of its window longer than this could take a write for
     the stage before it. */
  Sleep(250);
  wchar_t bsp[MAX_PATH];
  MapWith(bsp, L"bsp");
  char text[16];
  snprintf(text, sizeof text, "%s\n", stage);
  return WriteTo(bsp, text, strcmp(stage, "bsp") != 0);
}

static void WaitFor(const char* name) {
  wchar_t file[MAX_PATH];
  MultiByteToWideChar(CP_UTF8, 0, name, -1, file, MAX_PATH);
  for (int i = 0; i < 3000 && GetFileAttributesW(file) == INVALID_FILE_ATTRIBUTES; ++i) Sleep(100);
}

int wmain(int argc, wchar_t** argv) {
  wchar_t self[MAX_PATH];
  GetModuleFileNameW(NULL, self, MAX_PATH);
  const wchar_t* base = wcsrchr(self, L'\\');
  base = base ? base + 1 : self;
  int vis = 0;
  for (int i = 1; i < argc; ++i) vis = vis || wcscmp(argv[i], L"-vis") == 0;
  const char* stage = _wcsicmp(base, L"MOHlight.exe") == 0 ? "light" : vis ? "vis" : "bsp";
  if (argc > 1) wcscpy(g_map, argv[argc - 1]);

  wchar_t name[MAX_PATH + 16];
  wcscpy(name, self);
  wchar_t* slash = wcsrchr(name, L'\\');
  swprintf(slash ? slash + 1 : name, MAX_PATH, L"%hs.print", stage);
  FILE* commands = _wfopen(name, L"rb");
  if (!commands) {
    printf("%s of the stand-in\n", stage);
    return Compile(stage);
  }
  char line[4096];
  while (fgets(line, sizeof line, commands)) {
    line[strcspn(line, "\r\n")] = 0;
    char* text = strchr(line, ' ');
    if (text) *text++ = 0;
    else text = line + strlen(line);
    if (strcmp(line, "line") == 0) printf("%s\n", text);
    else if (strcmp(line, "part") == 0) printf("%s", text);
    else if (strcmp(line, "back") == 0) printf("%s\r", text);
    else if (strcmp(line, "flush") == 0) fflush(stdout);
    else if (strcmp(line, "lines") == 0) {
      const long n = atol(text);
      for (long i = 0; i < n; ++i) printf("%s line %08ld of the stand-in's output .........\n", stage, i);
    } else if (strcmp(line, "burst") == 0 || strcmp(line, "flood") == 0) {
      const long long n = atoll(text);
      const int burst = strcmp(line, "burst") == 0;
      char* bytes = burst ? malloc((size_t)n + 128) : NULL;
      long long at = 0, i = 0;
      char one[128];
      while (at < n) {
        int length = snprintf(one, sizeof one, "%s %012lld %s\n", stage, i++,
                              "......................................................................");
        if (burst) memcpy(bytes + at, one, (size_t)length);
        else fputs(one, stdout);
        at += length;
      }
      if (burst) {
        fwrite(bytes, 1, (size_t)at, stdout);
        free(bytes);
      }
      fflush(stdout);
    }
    else if (strcmp(line, "wait") == 0) WaitFor(text);
    else if (strcmp(line, "sleep") == 0) Sleep((DWORD)atoi(text) * 1000);
    else if (strcmp(line, "compile") == 0) {
      if (Compile(stage) != 0) return 1;
    } else if (strcmp(line, "leak") == 0) {
      wchar_t lin[MAX_PATH];
      MapWith(lin, L"lin");
      WriteTo(lin, "leak\n", 0);
    } else if (strcmp(line, "exit") == 0)
      return atoi(text);
  }
  fclose(commands);
  return 0;
}
