// build.bat on a terminal of Quarzel's own, through the console library: Wine's cmd on a
// pseudo-terminal (POSIX), cmd.exe on a pseudo console or pipes (Windows).
#include "app/BuildTerminal.h"
#include "app/Services.h"

#include "ConsoleCommand.h"
#include "console/Pump.h"
#include "console/TerminalProcess.h"
#include "console/TerminalText.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace quarzel {

namespace {

// Wide enough that a script line with its prompt rarely goes on in a second line.
constexpr int kColumns = 400;
constexpr int kRows = 50;

// Keeps its own copy of the text in m_lines, which only Pump updates, so Lines shows the state at
// the last Pump and not what has arrived since.
class ConsoleTerminal final : public BuildTerminal {
 public:
  explicit ConsoleTerminal(std::unique_ptr<console::TerminalProcess> process)
      : m_process(std::move(process)), m_text(kRows, kColumns) {}

  std::optional<std::size_t> Pump() override {
    // Takes everything that is waiting before looking at the text, so several reads are reported
    // as one change.
    bool any = false;
    while (console::Pump(*m_process, m_text)) any = true;
    if (!any) return std::nullopt;
    const console::TextChange change = m_text.TakeChange();
    const std::size_t before = m_lines.size();
    m_lines.resize(change.lineCount);
    for (std::size_t i = change.firstChanged; i < change.lineCount; ++i) m_lines[i] = m_text.Line(i);
    if (change.firstChanged >= change.lineCount && change.lineCount == before) return std::nullopt;
    // After a shrink firstChanged may lie past the end, so it is capped: 12 lines cut to 9 with
    // firstChanged 12 gives 9.
    return std::min(change.firstChanged, change.lineCount);
  }
  const std::vector<std::string>& Lines() const override { return m_lines; }
  std::size_t Columns() const override { return kColumns; }
  bool Write(std::string_view keys) override { return m_process->Write(keys); }
  std::optional<script::ScriptEnd> Poll() override {
    // The end is remembered, so later calls give the same answer without asking the process again.
    if (m_end) return m_end;
    const std::optional<int> code = m_process->Poll();
    if (!code) return std::nullopt;
    m_end = script::ScriptEnd{script::ScriptEnd::Kind::Exited, *code};
    return m_end;
  }
  void Stop() override { m_process->Stop(); }
  std::intptr_t NativeHandle() const override { return m_process->NativeHandle(); }

 private:
  std::unique_ptr<console::TerminalProcess> m_process;
  console::TerminalText m_text;
  std::vector<std::string> m_lines;
  std::optional<script::ScriptEnd> m_end;
};

}  // namespace

Result<std::unique_ptr<BuildTerminal>> StartBuildTerminal(const script::WrittenScript& script,
                                                         const script::ScriptRunner& runner) {
  Result<console::TerminalCommand> command = TerminalCommandFor(script, runner);
  if (!command.ok()) return command.error();
  // The same size as ConsoleTerminal gives m_text; if they differed, the script's terminal and the
  // text kept here would break lines at different columns.
  command.value().rows = kRows;
  command.value().columns = kColumns;
  Result<std::unique_ptr<console::TerminalProcess>> started =
      console::TerminalProcess::Start(command.value());
  if (!started.ok()) {
    Message message = started.error();
    return message;
  }
  return std::unique_ptr<BuildTerminal>(
      std::make_unique<ConsoleTerminal>(std::move(started).value()));
}

}  // namespace quarzel
