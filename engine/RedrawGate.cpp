/*
 * Blocks callers until the redraw count is zero.
 */
#include "engine/RedrawGate.h"

namespace redraw_gate {

std::atomic<int> running{0};
thread_local bool behind = false;

void WaitForRedraws() {
    // Rechecks after waking: another redraw may have started meanwhile.
    for (int now = running.load(); now != 0; now = running.load())
        running.wait(now);
}

} // namespace redraw_gate
