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
    for (unsigned i = 0; i < helpers; ++i)
        threads_.emplace_back([this, i] { Loop(i); });
}

Workers::~Workers() {
    {
        const std::lock_guard lock(mutex_);
        stop_ = true;
    }
    wake_.notify_all();
    for (std::thread& t : threads_)
        t.join();
}

void Workers::Loop(unsigned index) {
    unsigned seen = 0;
    for (;;) {
        const std::function<void(unsigned)>* part;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [&] { return stop_ || round_ != seen; });
            if (stop_) return;
            seen = round_;
            part = part_;
        }
        try {
            (*part)(index);
        } catch (...) {
            errors_[index] = std::current_exception();
        }
        {
            const std::lock_guard lock(mutex_);
            if (--pending_ == 0) done_.notify_one();
        }
    }
}

void Workers::Run(const std::function<void(unsigned)>& part) {
    const unsigned helpers = unsigned(threads_.size());
    for (std::exception_ptr& e : errors_)
        e = nullptr;
    if (helpers != 0) {
        {
            const std::lock_guard lock(mutex_);
            part_ = &part;
            pending_ = helpers;
            ++round_;
        }
        wake_.notify_all();
    }
    try {
        part(helpers);
    } catch (...) {
        errors_[helpers] = std::current_exception();
    }
    if (helpers != 0) {
        std::unique_lock lock(mutex_);
        done_.wait(lock, [&] { return pending_ == 0; });
    }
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
