#include "core/sampling/Workers.h"

#include "engine/RedrawGate.h"

#include <algorithm>
#include <cstdlib>

#if defined(__linux__)
#include <pthread.h>
#include <sched.h>
#endif

unsigned UsableProcessors() {
    if (const char* set = std::getenv("PLOTVANE_THREADS")) {
        char* end = nullptr;
        const long n = std::strtol(set, &end, 10);
        if (end != set && *end == '\0' && n >= 1 && n <= 256) return unsigned(n);
    }
#if defined(__linux__)
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    if (sched_getaffinity(0, sizeof allowed, &allowed) == 0 && CPU_COUNT(&allowed) > 0)
        return unsigned(CPU_COUNT(&allowed));
#endif
    return std::max(1u, std::thread::hardware_concurrency());
}

unsigned Workers::DefaultHelpers() {
    return UsableProcessors() - 1;
}

Workers::Workers(unsigned helpers) : errors_(helpers + 1) {
    helpers_.reserve(helpers);
    for (unsigned i = 0; i < helpers; ++i)
        helpers_.push_back(std::make_unique<Helper>());
    for (unsigned i = 0; i < helpers; ++i)
        helpers_[i]->thread = std::thread([this, i] { Loop(i); });
}

Workers::~Workers() {
    stop_ = true; // seen by each helper after its semaphore, which orders it
    for (const auto& h : helpers_)
        h->go.release();
    for (const auto& h : helpers_)
        h->thread.join();
}

void Workers::Loop(unsigned index) {
    Helper& self = *helpers_[index];
    for (;;) {
        self.go.acquire();
        if (stop_) return;
        // Waking a thread takes the waker tens of microseconds: the round's helpers wake one
        // another as a tree (the caller 0 and 1, helper i 2i + 2 and 2i + 3), not all in turn
        // from the caller.
        for (const unsigned child : {2 * index + 2, 2 * index + 3})
            if (child < taking_) helpers_[child]->go.release();
        try {
            (*part_)(index);
        } catch (...) {
            errors_[index] = std::current_exception();
        }
        // The last helper to end tells the caller; what the parts wrote is seen with it.
        if (pending_.fetch_sub(1, std::memory_order_acq_rel) == 1) done_.release();
    }
}

unsigned Workers::PartsFor(std::size_t work, std::size_t perPart) const {
    return unsigned(std::clamp<std::size_t>(work / perPart, 1, Parts()));
}

void Workers::Run(const std::function<void(unsigned)>& part, unsigned parts) {
    const unsigned helpers = std::clamp(parts, 1u, Parts()) - 1;
    for (std::exception_ptr& e : errors_)
        e = nullptr;
    if (helpers != 0) {
        part_ = &part;
        taking_ = helpers;
        pending_.store(helpers, std::memory_order_relaxed);
        for (unsigned i = 0; i < std::min(helpers, 2u); ++i)
            helpers_[i]->go.release(); // publishes part_, taking_ and pending_ to the helper
    }
    try {
        part(helpers);
    } catch (...) {
        errors_[helpers] = std::current_exception();
    }
    if (helpers != 0) done_.acquire();
    for (const std::exception_ptr& e : errors_)
        if (e) std::rethrow_exception(e);
}

void BehindRedraws() {
    redraw_gate::behind = true; // and waits while a redraw runs
#if defined(__linux__)
    // The idle class runs only on a core nothing else wants, and gives way at once when a
    // redraw's thread wakes. The other threads keep their class.
    const sched_param none{};
    pthread_setschedparam(pthread_self(), SCHED_IDLE, &none);
#endif
}
