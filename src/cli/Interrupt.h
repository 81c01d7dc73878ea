#pragma once

// Ctrl+C stops a run as the window's Stop does: the signal handler only sets a flag, and the
// run turns it into StopRequested at its next test, so what was written stays whole. A
// service manager's SIGTERM stops it alike, with nothing half written and nothing left
// running.
namespace Interrupt {

// Installs the handler for SIGINT and SIGTERM.
void install();
// A SIGINT or SIGTERM has arrived since install().
bool requested();

// The exit code of a run ended by SIGINT, as shells report it.
constexpr int ExitCode = 130;
// The exit code of a run ended by the signal that came first: 130 for SIGINT, 143 for
// SIGTERM.
int exitCode();

} // namespace Interrupt
