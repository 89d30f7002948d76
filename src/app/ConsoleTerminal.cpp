// build.bat with its output read by Quarzel, through the console library: Wine's cmd (POSIX) or
// cmd.exe (Windows) on pipes, or for live output on a pseudo-terminal or pseudo console.
#include "app/BuildTerminal.h"
#include "app/Services.h"

#include "ConsoleCommand.h"
#include "console/LiveLines.h"
#include "console/OutputLines.h"
#include "console/TerminalProcess.h"

#include <memory>
#include <optional>
#include <string>
#include <variant>

namespace quarzel {

namespace {

// Wide enough that a script line with its prompt rarely goes on in a second row; a row that
// does is joined again by the terminal's own record of it.
constexpr int kColumns = 400;
constexpr int kRows = 50;

// The process gives bytes and the variant holds the one reader for them, chosen at construction
// and kept from then on. Pump carries bytes from the first to the second.
class ConsoleTerminal final : public BuildTerminal {
 public:
  ConsoleTerminal(std::unique_ptr<console::TerminalProcess> process,
                  std::optional<console::HighHalf> highHalf)
      : m_process(std::move(process)) {
    // The kind that did start decides here, not the runner's liveOutput setting, so the reader
    // fits the bytes that will come.
    if (m_process->Kind() == console::TerminalKind::Pipes ||
        m_process->Kind() == console::TerminalKind::PosixPipes)
      m_text.emplace<console::OutputLines>(console::OutputLines::Limits{}, highHalf);
    else
      m_text.emplace<console::LiveLines>(kRows, kColumns, console::OutputLines::Limits{},
                                         highHalf);
  }

  bool Pump() override {
    const std::string bytes = m_process->Read();
    // False says only that this read gave nothing; whether the script has ended is Poll's to tell.
    if (bytes.empty()) return false;
    if (auto* lines = std::get_if<console::OutputLines>(&m_text))
      lines->Feed(bytes);
    else
      std::get<console::LiveLines>(m_text).Feed(bytes);
    return true;
  }
  const console::OutputLines& Output() const override {
    if (const auto* lines = std::get_if<console::OutputLines>(&m_text)) return *lines;
    return std::get<console::LiveLines>(m_text).Output();
  }
  bool Write(std::string_view keys) override { return m_process->Write(keys); }
  std::optional<script::ScriptEnd> Poll() override {
    // An end once seen is kept and given again without asking the process.
    if (m_end) return m_end;
    const std::optional<int> code = m_process->Poll();
    // Tests whether there is a code, not its value: exit code 0 goes on and becomes Exited with 0.
    if (!code) return std::nullopt;
    m_end = script::ScriptEnd{script::ScriptEnd::Kind::Exited, *code};
    return m_end;
  }
  void Stop() override { m_process->Stop(); }
  void Close() override {
    if (auto* lines = std::get_if<console::OutputLines>(&m_text))
      lines->Close();
    else
      std::get<console::LiveLines>(m_text).Close();
  }
  std::intptr_t NativeHandle() const override { return m_process->NativeHandle(); }
  void LowerStartedPrograms(bool lower) override { m_process->LowerStartedPrograms(lower); }

 private:
  std::unique_ptr<console::TerminalProcess> m_process;
  // Empty only until the constructor's body knows the process's kind; the std::get calls rely on
  // one of the two readers being there afterwards.
  std::variant<std::monostate, console::OutputLines, console::LiveLines> m_text;
  std::optional<script::ScriptEnd> m_end;
};

}  // namespace

Result<std::unique_ptr<BuildTerminal>> StartBuildTerminal(const script::WrittenScript& script,
                                                         const script::ScriptRunner& runner) {
  Result<console::TerminalCommand> command = TerminalCommandFor(script, runner);
  if (!command.ok()) return command.error();
  // The same size LiveLines is built with: were the two to differ, it would take rows to end where
  // the terminal does not end them.
  command.value().rows = kRows;
  command.value().columns = kColumns;
  command.value().pipesOnly = !runner.liveOutput;
  Result<std::unique_ptr<console::TerminalProcess>> started =
      console::TerminalProcess::Start(command.value());
  if (!started.ok()) {
    Message message = started.error();
    return message;
  }
  // Made a base pointer explicitly, since a return allows one implicit user-defined conversion and
  // the Result takes that.
  return std::unique_ptr<BuildTerminal>(
      std::make_unique<ConsoleTerminal>(std::move(started).value(), PipeHighHalf()));
}

}  // namespace quarzel
