#pragma once

namespace quarzel::console {

// Whether a program's output comes through this Windows' pseudo console: CreatePseudoConsole is
// there and a probe's echo came through it (asked once, then remembered). Start uses pipes
// where it does not, and under Wine without asking (its pseudo console passes nothing on).
bool PseudoConsoleWorks();

}  // namespace quarzel::console
