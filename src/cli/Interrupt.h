#pragma once

// Ctrl+C stops a run as the window's Stop does: the signal handler only sets a flag, and the
// run turns it into StopRequested at its next test, so what was written stays whole.
namespace Interrupt {

// Installs the handler for SIGINT.
void install();
// A SIGINT has arrived since install().
bool requested();

// The exit code of a run ended by SIGINT, as shells report it.
constexpr int ExitCode = 130;

} // namespace Interrupt
