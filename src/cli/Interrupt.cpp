#include "cli/Interrupt.h"

#include <csignal>

namespace {

volatile std::sig_atomic_t g_requested = 0;   // the signal's number, 0 while none came

extern "C" void onInterrupt(int signalNumber)
{
    if (g_requested == 0)
        g_requested = signalNumber;
}

} // namespace

namespace Interrupt {

void install()
{
    struct sigaction action = {};
    action.sa_handler = onInterrupt;
    sigemptyset(&action.sa_mask);
    // Restarted calls: a write to a slow pipe goes on instead of failing half done.
    action.sa_flags = SA_RESTART;
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
}

bool requested()
{
    return g_requested != 0;
}

int exitCode()
{
    return g_requested == SIGTERM ? 128 + SIGTERM : ExitCode;
}

} // namespace Interrupt
