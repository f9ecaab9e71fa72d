// The redraw's claim on the processors. A search that follows the picture runs on threads
// marked as behind redraws; while a redraw runs, such a thread waits at its next evaluation
// instead of taking a core (or a core's other half) the redraw's threads need. Nothing else
// waits: an unmarked thread passes with one relaxed load.
#pragma once

#include <atomic>

namespace redraw_gate {

extern std::atomic<int> running; // redraws running now
extern thread_local bool behind; // this thread gives way to them

void WaitForRedraws();

// At every evaluation: cheap, and allocation-free.
inline void GiveWay() {
    if (running.load(std::memory_order_relaxed) != 0 && behind) WaitForRedraws();
}

// A redraw, from construction to destruction. One drawn by a thread that is behind redraws
// itself holds nothing up (it would wait for itself).
class Redrawing {
public:
    Redrawing() : counted_(!behind) {
        if (counted_) running.fetch_add(1);
    }
    ~Redrawing() {
        if (counted_ && running.fetch_sub(1) == 1) running.notify_all();
    }
    Redrawing(const Redrawing&) = delete;
    Redrawing& operator=(const Redrawing&) = delete;

private:
    bool counted_;
};

} // namespace redraw_gate
