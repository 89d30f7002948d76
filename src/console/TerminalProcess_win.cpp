#include <windows.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <vector>
#include <thread>

#include "StartMessages.h"
#include "common/Text.h"
#include "common/WideText.h"
#include "console/TerminalProcess.h"
#include "console/PseudoConsole_win.h"

namespace quarzel::console {

namespace {

// Resolved at run time: older Windows and older MinGW headers lack the pseudo console.
using CreatePseudoConsoleFn = HRESULT(WINAPI*)(COORD, HANDLE, HANDLE, DWORD, void**);
using ClosePseudoConsoleFn = void(WINAPI*)(void*);
constexpr DWORD_PTR kPseudoConsoleAttribute = 0x00020016;  // PROC_THREAD_ATTRIBUTE_PSEUDOCONSOLE

struct PseudoConsoleCalls {
  CreatePseudoConsoleFn create = nullptr;
  ClosePseudoConsoleFn close = nullptr;
};

const PseudoConsoleCalls& PseudoConsole() {
  static const PseudoConsoleCalls calls = [] {
    PseudoConsoleCalls found;
    if (HMODULE kernel = GetModuleHandleW(L"kernel32.dll")) {
      found.create = reinterpret_cast<CreatePseudoConsoleFn>(
          reinterpret_cast<void*>(GetProcAddress(kernel, "CreatePseudoConsole")));
      found.close = reinterpret_cast<ClosePseudoConsoleFn>(
          reinterpret_cast<void*>(GetProcAddress(kernel, "ClosePseudoConsole")));
    }
    if (!found.create || !found.close) found = {};
    return found;
  }();
  return calls;
}

bool UnderWine() {
  HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
  return ntdll && GetProcAddress(ntdll, "wine_get_version") != nullptr;
}

// ClosePseudoConsole may wait until its output is read: never on the caller's thread.
void ClosePseudoConsoleLater(void* console) {
  if (!console) return;
  std::thread([console] { PseudoConsole().close(console); }).detach();
}

std::string SystemText(DWORD error) {
  wchar_t* text = nullptr;
  const DWORD length = FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, error, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
  std::string said = length ? Utf8FromWide(std::wstring_view(text, length)) : std::string();
  if (text) LocalFree(text);
  while (!said.empty() &&
         (said.back() == '\n' || said.back() == '\r' || said.back() == ' ' || said.back() == '.'))
    said.pop_back();
  return said.empty() ? "error " + std::to_string(error) : said;
}

// One argument as CommandLineToArgvW and the C runtime split it again.
std::wstring Quoted(const std::wstring& arg) {
  if (!arg.empty() && arg.find_first_of(L" \t\n\v\"") == std::wstring::npos) return arg;
  std::wstring out = L"\"";
  std::size_t backslashes = 0;
  for (const wchar_t c : arg) {
    if (c == L'\\') {
      ++backslashes;
      continue;
    }
    out.append(c == L'"' ? backslashes * 2 + 1 : backslashes, L'\\');
    backslashes = 0;
    out += c;
  }
  out.append(backslashes * 2, L'\\');
  out += L'"';
  return out;
}

std::wstring CommandLine(const std::vector<std::string>& argv) {
  std::wstring line;
  for (const std::string& arg : argv) {
    if (!line.empty()) line += L' ';
    line += Quoted(WideFromUtf8(arg));
  }
  return line;
}

bool SameName(std::wstring_view a, std::wstring_view b) {
  return CompareStringOrdinal(a.data(), static_cast<int>(a.size()), b.data(),
                              static_cast<int>(b.size()), TRUE) == CSTR_EQUAL;
}

// Quarzel's environment with the changes, as the block CreateProcessW takes.
std::wstring EnvironmentBlock(const std::vector<EnvironmentChange>& changes) {
  std::vector<std::wstring> entries;
  if (wchar_t* block = GetEnvironmentStringsW()) {
    for (const wchar_t* entry = block; *entry; entry += wcslen(entry) + 1)
      entries.emplace_back(entry);
    FreeEnvironmentStringsW(block);
  }
  for (const EnvironmentChange& change : changes) {
    const std::wstring name = WideFromUtf8(change.name);
    std::erase_if(entries, [&](const std::wstring& entry) {
      // "=C:=C:\…" entries keep their leading "=" as part of the name.
      const std::size_t equals = entry.find(L'=', 1);
      return SameName(std::wstring_view(entry).substr(0, equals), name);
    });
    if (change.value) entries.push_back(name + L"=" + WideFromUtf8(*change.value));
  }
  std::wstring block;
  for (const std::wstring& entry : entries) block += entry + L'\0';
  block += L'\0';
  return block;
}

// The bytes the reader thread got, shared with it: the thread may outlive the process object.
struct Output {
  std::mutex mutex;
  std::condition_variable taken;  // the reader waits on it while `bytes` is full
  std::string bytes;
  bool abandoned = false;  // nobody reads any more: what comes is dropped
  HANDLE event = CreateEventW(nullptr, TRUE, FALSE, nullptr);  // set while bytes wait
  ~Output() {
    if (event) CloseHandle(event);
  }
};

// Reads `pipe` until it breaks (every writer gone), then closes it.
void StartReader(HANDLE pipe, std::shared_ptr<Output> output) {
  std::thread([pipe, output = std::move(output)] {
    char buffer[65536];
    DWORD n = 0;
    // Bounded: a program that writes faster than Quarzel reads waits, as on a pipe.
    constexpr std::size_t kHeld = std::size_t{1} << 20;
    while (ReadFile(pipe, buffer, sizeof buffer, &n, nullptr) && n > 0) {
      std::unique_lock lock(output->mutex);
      output->taken.wait(lock, [&] { return output->bytes.size() < kHeld || output->abandoned; });
      if (output->abandoned) continue;
      output->bytes.append(buffer, n);
      SetEvent(output->event);
    }
    CloseHandle(pipe);
  }).detach();
}

// Bytes a program wrote to a pipe, in the console's code page, as UTF-8; a lead byte of a
// double-byte character split off at the end waits in `carry` for its second byte.
std::string PipeBytesToUtf8(std::string bytes, std::string& carry, UINT codePage) {
  bytes.insert(0, carry);
  carry.clear();
  if (codePage == CP_UTF8 || bytes.empty()) return bytes;
  std::size_t whole = bytes.size();
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    if (IsDBCSLeadByteEx(codePage, static_cast<BYTE>(bytes[i]))) {
      if (i + 1 == bytes.size()) {
        whole = i;
        break;
      }
      ++i;
    }
  }
  carry = bytes.substr(whole);
  bytes.resize(whole);
  const int size = static_cast<int>(bytes.size());
  const int length = MultiByteToWideChar(codePage, 0, bytes.data(), size, nullptr, 0);
  if (length <= 0) return bytes;
  std::wstring wide(static_cast<std::size_t>(length), L'\0');
  MultiByteToWideChar(codePage, 0, bytes.data(), size, wide.data(), length);
  return Utf8FromWide(wide);
}

class WinTerminalProcess final : public TerminalProcess {
 public:
  WinTerminalProcess(PROCESS_INFORMATION info, HANDLE job, HANDLE input, void* console,
                     std::shared_ptr<Output> output, TerminalKind kind)
      : m_process(info.hProcess),
        m_id(info.dwProcessId),
        m_job(job),
        m_input(input),
        m_console(console),
        m_output(std::move(output)),
        m_kind(kind),
        m_codePage(GetOEMCP()) {
    CloseHandle(info.hThread);
  }

  ~WinTerminalProcess() override {
    {
      const std::lock_guard lock(m_output->mutex);
      m_output->abandoned = true;
      m_output->bytes.clear();
    }
    m_output->taken.notify_all();
    ClosePseudoConsoleLater(m_console.exchange(nullptr));
    if (m_input) CloseHandle(m_input);
    // With endWithQuarzel this ends the job's processes; without, they go on.
    if (m_job) CloseHandle(m_job);
    CloseHandle(m_process);
  }

  std::string Read() override {
    std::string bytes;
    {
      const std::lock_guard lock(m_output->mutex);
      if (m_output->bytes.size() <= kReadLimit) {
        bytes.swap(m_output->bytes);
        ResetEvent(m_output->event);
      } else {
        bytes = m_output->bytes.substr(0, kReadLimit);
        m_output->bytes.erase(0, kReadLimit);
      }
    }
    m_output->taken.notify_all();
    // The pseudo console speaks UTF-8 and moves the cursor itself; a program writing to a pipe
    // writes its console's code page, and a lone "\n" that a terminal would take as "\r\n".
    if (m_kind != TerminalKind::Pipes) return bytes;
    std::string text;
    for (const char c : PipeBytesToUtf8(std::move(bytes), m_carry, m_codePage)) {
      if (c == '\n' && !m_lastWasReturn) text += '\r';
      text += c;
      m_lastWasReturn = c == '\r';
    }
    return text;
  }

  bool Write(std::string_view bytes) override {
    if (!m_input) return false;
    while (!bytes.empty()) {
      DWORD written = 0;
      if (!WriteFile(m_input, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr))
        return false;
      bytes.remove_prefix(written);
    }
    return true;
  }

  std::optional<int> Poll() override {
    if (m_exit) return m_exit;
    if (WaitForSingleObject(m_process, 0) != WAIT_OBJECT_0) return std::nullopt;
    DWORD code = 0;
    GetExitCodeProcess(m_process, &code);
    m_exit = static_cast<int>(code);
    // The pseudo console hands on its last output and closes its pipe once it is closed.
    ClosePseudoConsoleLater(m_console.exchange(nullptr));
    return m_exit;
  }

  void LowerStartedPrograms(bool lower) override {
    if (!lower || !m_job) return;
    constexpr DWORD kMost = 256;
    std::vector<unsigned char> buffer(sizeof(JOBOBJECT_BASIC_PROCESS_ID_LIST) +
                                      kMost * sizeof(ULONG_PTR));
    auto* list = reinterpret_cast<JOBOBJECT_BASIC_PROCESS_ID_LIST*>(buffer.data());
    list->NumberOfAssignedProcesses = kMost;
    if (!QueryInformationJobObject(m_job, JobObjectBasicProcessIdList, list,
                                   static_cast<DWORD>(buffer.size()), nullptr))
      return;
    const ULONG_PTR* ids = list->ProcessIdList;
    for (DWORD i = 0; i < list->NumberOfProcessIdsInList && i < kMost; ++i) {
      const DWORD id = static_cast<DWORD>(ids[i]);
      if (id == m_id) continue;  // cmd: what it starts next (the game) runs normally
      if (const HANDLE process =
              OpenProcess(PROCESS_SET_INFORMATION | PROCESS_QUERY_LIMITED_INFORMATION, FALSE, id)) {
        if (GetPriorityClass(process) == NORMAL_PRIORITY_CLASS)
          SetPriorityClass(process, BELOW_NORMAL_PRIORITY_CLASS);
        CloseHandle(process);
      }
    }
  }

  void Stop(std::chrono::milliseconds grace) override {
    // Windows has no polite ending for a console program that is not ours to signal: the job's
    // processes are ended at once; `grace` bounds the wait for them.
    if (m_job) {
      TerminateJobObject(m_job, 1);
    } else {
      TerminateProcess(m_process, 1);
    }
    const auto until = std::chrono::steady_clock::now() + grace + std::chrono::seconds(1);
    WaitForSingleObject(m_process, static_cast<DWORD>((grace + std::chrono::seconds(1)).count()));
    while (m_job && ActiveProcesses() > 0 && std::chrono::steady_clock::now() < until) Sleep(20);
    Poll();
  }

  std::int64_t ProcessId() const override { return m_id; }
  std::intptr_t NativeHandle() const override {
    return reinterpret_cast<std::intptr_t>(m_output->event);
  }
  TerminalKind Kind() const override { return m_kind; }

 private:
  DWORD ActiveProcesses() const {
    JOBOBJECT_BASIC_ACCOUNTING_INFORMATION info{};
    if (!QueryInformationJobObject(m_job, JobObjectBasicAccountingInformation, &info, sizeof info,
                                   nullptr))
      return 0;
    return info.ActiveProcesses;
  }

  HANDLE m_process;
  DWORD m_id;
  HANDLE m_job;
  HANDLE m_input;
  std::atomic<void*> m_console;
  std::shared_ptr<Output> m_output;
  TerminalKind m_kind;
  UINT m_codePage;
  std::string m_carry;
  bool m_lastWasReturn = false;
  std::optional<int> m_exit;
};

// The handles of one start, closed unless handed on.
struct Handles {
  HANDLE inputRead = nullptr, inputWrite = nullptr, outputRead = nullptr, outputWrite = nullptr;
  HANDLE job = nullptr;
  void* console = nullptr;
  ~Handles() {
    CloseAllButJob();
    if (job) CloseHandle(job);
  }
  void CloseAllButJob() {
    for (HANDLE* h : {&inputRead, &inputWrite, &outputRead, &outputWrite})
      if (*h) CloseHandle(std::exchange(*h, nullptr));
    if (console) PseudoConsole().close(std::exchange(console, nullptr));
  }
};

class AttributeList {
 public:
  explicit AttributeList(DWORD count) {
    SIZE_T bytes = 0;
    InitializeProcThreadAttributeList(nullptr, count, 0, &bytes);
    m_storage.resize(bytes);
    m_list = reinterpret_cast<LPPROC_THREAD_ATTRIBUTE_LIST>(m_storage.data());
    if (!InitializeProcThreadAttributeList(m_list, count, 0, &bytes)) m_list = nullptr;
  }
  ~AttributeList() {
    if (m_list) DeleteProcThreadAttributeList(m_list);
  }
  LPPROC_THREAD_ATTRIBUTE_LIST get() const { return m_list; }

 private:
  std::vector<char> m_storage;
  LPPROC_THREAD_ATTRIBUTE_LIST m_list = nullptr;
};

struct Launch {
  PROCESS_INFORMATION info{};
  DWORD error = 0;
};

Launch CreateInJob(std::wstring commandLine, std::wstring& environment, const std::wstring& dir,
                   STARTUPINFOEXW& startup, BOOL inherit, DWORD flags, HANDLE job) {
  Launch launch;
  if (!CreateProcessW(
          nullptr, commandLine.data(), nullptr, nullptr, inherit,
          flags | CREATE_SUSPENDED | CREATE_UNICODE_ENVIRONMENT | EXTENDED_STARTUPINFO_PRESENT,
          environment.data(), dir.empty() ? nullptr : dir.c_str(), &startup.StartupInfo,
          &launch.info)) {
    launch.error = GetLastError();
    return launch;
  }
  // In the job before it runs, so that everything it starts is in the job too.
  if (job) AssignProcessToJobObject(job, launch.info.hProcess);
  ResumeThread(launch.info.hThread);
  return launch;
}

// A program on a pseudo console: `handles` get its pipes' other ends and the console.
Launch StartOnPseudoConsole(const std::wstring& commandLine, std::wstring& environment,
                            const std::wstring& dir, int rows, int columns, Handles& handles) {
  Launch failed;
  if (!CreatePipe(&handles.inputRead, &handles.inputWrite, nullptr, 0) ||
      !CreatePipe(&handles.outputRead, &handles.outputWrite, nullptr, 0)) {
    failed.error = GetLastError();
    return failed;
  }
  const COORD size{static_cast<SHORT>(columns), static_cast<SHORT>(rows)};
  const HRESULT made =
      PseudoConsole().create(size, handles.inputRead, handles.outputWrite, 0, &handles.console);
  if (FAILED(made)) {
    handles.console = nullptr;
    failed.error = static_cast<DWORD>(made);
    return failed;
  }
  // The pseudo console holds its own copies.
  CloseHandle(handles.inputRead);
  CloseHandle(handles.outputWrite);
  handles.inputRead = handles.outputWrite = nullptr;

  AttributeList attributes(1);
  STARTUPINFOEXW startup{};
  startup.StartupInfo.cb = sizeof startup;
  // No standard handles of Quarzel's: the program's are the pseudo console's.
  startup.StartupInfo.dwFlags = STARTF_USESTDHANDLES;
  startup.lpAttributeList = attributes.get();
  if (!attributes.get() ||
      !UpdateProcThreadAttribute(attributes.get(), 0, kPseudoConsoleAttribute, handles.console,
                                 sizeof handles.console, nullptr, nullptr)) {
    failed.error = GetLastError();
    return failed;
  }
  return CreateInJob(commandLine, environment, dir, startup, FALSE, 0, handles.job);
}

// A program whose standard handles are pipes: input from one, output and errors into another.
Launch StartOnPipes(const std::wstring& commandLine, std::wstring& environment,
                    const std::wstring& dir, Handles& handles) {
  Launch failed;
  SECURITY_ATTRIBUTES inheritable{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
  if (!CreatePipe(&handles.inputRead, &handles.inputWrite, &inheritable, 0) ||
      !CreatePipe(&handles.outputRead, &handles.outputWrite, &inheritable, 0)) {
    failed.error = GetLastError();
    return failed;
  }
  // Quarzel's ends stay with Quarzel.
  SetHandleInformation(handles.inputWrite, HANDLE_FLAG_INHERIT, 0);
  SetHandleInformation(handles.outputRead, HANDLE_FLAG_INHERIT, 0);

  AttributeList attributes(1);
  STARTUPINFOEXW startup{};
  startup.StartupInfo.cb = sizeof startup;
  startup.StartupInfo.dwFlags = STARTF_USESTDHANDLES;
  startup.StartupInfo.hStdInput = handles.inputRead;
  startup.StartupInfo.hStdOutput = handles.outputWrite;
  startup.StartupInfo.hStdError = handles.outputWrite;
  // Only these two are inherited, not every inheritable handle Quarzel has.
  HANDLE inherited[] = {handles.inputRead, handles.outputWrite};
  if (attributes.get() &&
      UpdateProcThreadAttribute(attributes.get(), 0, PROC_THREAD_ATTRIBUTE_HANDLE_LIST, inherited,
                                sizeof inherited, nullptr, nullptr))
    startup.lpAttributeList = attributes.get();
  // A console of its own, without a window.
  Launch launch =
      CreateInJob(commandLine, environment, dir, startup, TRUE, CREATE_NO_WINDOW, handles.job);
  CloseHandle(handles.inputRead);
  CloseHandle(handles.outputWrite);
  handles.inputRead = handles.outputWrite = nullptr;
  return launch;
}

bool ProbePseudoConsole() {
  if (!PseudoConsole().create) return false;
  Handles handles;
  std::wstring environment = EnvironmentBlock({});
  wchar_t system[MAX_PATH];
  const UINT length = GetSystemDirectoryW(system, MAX_PATH);
  if (length == 0 || length >= MAX_PATH) return false;
  const std::wstring command =
      L"\"" + std::wstring(system, length) + L"\\cmd.exe\" /d /c echo quarzel-probe";
  Launch launch = StartOnPseudoConsole(command, environment, {}, 25, 80, handles);
  if (launch.error) return false;
  std::string seen;
  bool works = false;
  for (int i = 0; i < 150 && !works; ++i) {  // up to 3 s
    DWORD available = 0;
    if (!PeekNamedPipe(handles.outputRead, nullptr, 0, nullptr, &available, nullptr)) break;
    if (available > 0) {
      std::string chunk(available, '\0');
      DWORD n = 0;
      if (!ReadFile(handles.outputRead, chunk.data(), available, &n, nullptr)) break;
      seen.append(chunk.data(), n);
      works = seen.find("quarzel-probe") != std::string::npos;
    } else {
      Sleep(20);
    }
  }
  TerminateProcess(launch.info.hProcess, 0);
  CloseHandle(launch.info.hProcess);
  CloseHandle(launch.info.hThread);
  // Closed with nobody reading: the pipe first, so that ClosePseudoConsole does not wait.
  CloseHandle(handles.outputRead);
  handles.outputRead = nullptr;
  ClosePseudoConsoleLater(std::exchange(handles.console, nullptr));
  return works;
}

Message NotStarted(const std::string& program, DWORD error) {
  if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND)
    return ProgramNotOnPath(program);
  return ProgramNotStarted(program, SystemText(error));
}

}  // namespace

bool PseudoConsoleWorks() {
  static const bool works = ProbePseudoConsole();
  return works;
}

Result<std::unique_ptr<TerminalProcess>> TerminalProcess::Start(const TerminalCommand& command) {
  if (command.argv.empty() || command.argv.front().empty())
    return NoProgramNamed();
  const std::string& name = command.argv.front();
  std::error_code ec;
  if (!command.workingDirectory.empty() &&
      !std::filesystem::is_directory(command.workingDirectory, ec))
    return NoSuchFolder(PathToUtf8(command.workingDirectory), name);

  const std::wstring commandLine = CommandLine(command.argv);
  std::wstring environment = EnvironmentBlock(command.environment);
  const std::wstring dir = command.workingDirectory.wstring();

  Handles handles;
  // Every process the program starts is in the job: Stop ends the job.
  handles.job = CreateJobObjectW(nullptr, nullptr);
  if (handles.job && command.endWithQuarzel) {
    JOBOBJECT_EXTENDED_LIMIT_INFORMATION limits{};
    limits.BasicLimitInformation.LimitFlags = JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE;
    SetInformationJobObject(handles.job, JobObjectExtendedLimitInformation, &limits, sizeof limits);
  }

  // Wine's pseudo console takes the program but passes none of its output on (Wine 8): pipes.
  const bool pseudoConsole =
      !command.pipesOnly && PseudoConsole().create && !UnderWine() && PseudoConsoleWorks();
  Launch launch;
  TerminalKind kind = TerminalKind::Pipes;
  if (pseudoConsole) {
    launch =
        StartOnPseudoConsole(commandLine, environment, dir, command.rows, command.columns, handles);
    kind = TerminalKind::PseudoConsole;
    if (launch.error == ERROR_FILE_NOT_FOUND || launch.error == ERROR_PATH_NOT_FOUND)
      return NotStarted(name, launch.error);
    // The pseudo console itself failed: the pipes still carry the output.
    if (launch.error) handles.CloseAllButJob();
  }
  if (!pseudoConsole || launch.error) {
    launch = StartOnPipes(commandLine, environment, dir, handles);
    kind = TerminalKind::Pipes;
  }
  if (launch.error) return NotStarted(name, launch.error);

  auto output = std::make_shared<Output>();
  StartReader(std::exchange(handles.outputRead, nullptr), output);
  return std::unique_ptr<TerminalProcess>(std::make_unique<WinTerminalProcess>(
      launch.info, std::exchange(handles.job, nullptr), std::exchange(handles.inputWrite, nullptr),
      std::exchange(handles.console, nullptr), std::move(output), kind));
}

}  // namespace quarzel::console
