/*
 * Turns SIGHUP into a flag the program can poll; the handler does nothing but set it.
 */
#include "platform/app/QuitSignal.h"

#include <csignal>

namespace ff {
namespace {

volatile std::sig_atomic_t g_hangup = 0;

void OnHangup(int) { g_hangup = 1; }

}  // namespace

void CatchHangup() {
    struct sigaction now {};
    if (::sigaction(SIGHUP, nullptr, &now) != 0 || now.sa_handler == SIG_IGN || now.sa_handler == OnHangup) return;
    struct sigaction sa {};
    sa.sa_handler = OnHangup;
    sigemptyset(&sa.sa_mask);
    // Restartable system calls interrupted by the signal resume instead of failing with EINTR.
    sa.sa_flags = SA_RESTART;
    ::sigaction(SIGHUP, &sa, nullptr);
}

bool HangupReceived() { return g_hangup != 0; }

}  // namespace ff
