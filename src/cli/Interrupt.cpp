#include "cli/Interrupt.h"

#include <csignal>

namespace {

volatile std::sig_atomic_t g_requested = 0;

extern "C" void onInterrupt(int)
{
    g_requested = 1;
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
}

bool requested()
{
    return g_requested != 0;
}

} // namespace Interrupt
