// Compiled into every test program: before main, the process gets a settings store and a home
// of its own, so no test (nor a program or Wine it starts) reads or writes the user's settings,
// registry key, Wine prefix or home, however the test was started. Removed again at the end.

#ifdef _WIN32

#include <windows.h>

#include <cstdlib>
#include <string>

namespace {

// A registry key of the process's own beside the user's HKCU\SOFTWARE\Quarzel.
class OwnSettingsKey {
 public:
  OwnSettingsKey() : m_name("Quarzel-test-" + std::to_string(GetCurrentProcessId())) {
    // An earlier process of the same number may have been killed before it removed its key.
    Remove();
    _putenv_s("QUARZEL_SETTINGS_KEY", m_name.c_str());
  }
  ~OwnSettingsKey() { Remove(); }
  OwnSettingsKey(const OwnSettingsKey&) = delete;
  OwnSettingsKey& operator=(const OwnSettingsKey&) = delete;

 private:
  void Remove() const { RegDeleteTreeA(HKEY_CURRENT_USER, ("SOFTWARE\\" + m_name).c_str()); }

  std::string m_name;
};

const OwnSettingsKey ownKey;

}  // namespace

#else

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

namespace {

namespace fs = std::filesystem;

// HOME and the XDG folders in a fresh folder under the temporary folder.
class OwnHome {
 public:
  OwnHome() : m_owner(::getpid()) {
    std::error_code error;
    std::string pattern = (fs::temp_directory_path(error) / "quarzel-test-home-XXXXXX").string();
    if (error) pattern = "/tmp/quarzel-test-home-XXXXXX";
    if (::mkdtemp(pattern.data()) == nullptr) {
      // Without a home of its own the test would reach the user's: it does not run.
      std::perror("no temporary home for the test");
      std::_Exit(1);
    }
    m_home = pattern;
    ::setenv("HOME", m_home.c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", (m_home / ".config").c_str(), 1);
    ::setenv("XDG_DATA_HOME", (m_home / ".local/share").c_str(), 1);
    ::setenv("XDG_CACHE_HOME", (m_home / ".cache").c_str(), 1);
    ::setenv("XDG_STATE_HOME", (m_home / ".local/state").c_str(), 1);
    // Where a running Quarzel keeps its window's place: the user's own Quarzels are no test's.
    const fs::path runtime = m_home / ".runtime";
    if (::mkdir(runtime.c_str(), 0700) == 0) ::setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
    // The default prefix is the user's (~/.wine); a test that wants Wine names its own.
    ::unsetenv("WINEPREFIX");
  }
  ~OwnHome() {
    // A forked child that returns through exit() must not take the parent's home with it.
    if (::getpid() != m_owner) return;
    std::error_code ignored;
    fs::remove_all(m_home, ignored);
  }
  OwnHome(const OwnHome&) = delete;
  OwnHome& operator=(const OwnHome&) = delete;

 private:
  pid_t m_owner;
  fs::path m_home;
};

const OwnHome ownHome;

}  // namespace

#endif
