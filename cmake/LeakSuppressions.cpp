// Linked into every program of a sanitizer build: leaks LeakSanitizer finds in system libraries
// that are not ours to free (glibc's setlocale keeps its locale path list; libdbus, which Qt's
// desktop integration loads, keeps a buffer; fontconfig keeps its configuration when a program
// ends while Qt's font database is still being set up).
extern "C" const char* __lsan_default_suppressions();
extern "C" const char* __lsan_default_suppressions() {
  return "leak:__argz_add_sep\n"
         "leak:libdbus-1.so\n"
         "leak:libfontconfig.so\n";
}
