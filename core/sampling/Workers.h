// A few threads kept for the life of their owner, to share out work that splits into
// independent parts (the columns of a redraw). Toolkit-free.
#pragma once

#include <atomic>
#include <exception>
#include <functional>
#include <memory>
#include <semaphore>
#include <thread>
#include <vector>

class Workers {
public:
    // `helpers` threads besides the caller's; by default one per further processor core.
    explicit Workers(unsigned helpers = DefaultHelpers());
    ~Workers();
    Workers(const Workers&) = delete;
    Workers& operator=(const Workers&) = delete;

    // Parts of the work: the helpers and the caller.
    unsigned Parts() const { return unsigned(helpers_.size()) + 1; }
    // Runs part(0) .. part(Parts() - 1), the last on the caller's thread, and returns when all
    // have ended. An exception from a part is rethrown here (the first one, by part number).
    void Run(const std::function<void(unsigned)>& part) { Run(part, Parts()); }
    // The same in `parts` parts (1 to Parts()): only as many helpers are woken, since waking a
    // thread costs more than a small part of the work saves.
    void Run(const std::function<void(unsigned)>& part, unsigned parts);
    // The parts worth waking helpers for: one per `perPart` (above 0) units of `work`, at most
    // Parts().
    unsigned PartsFor(std::size_t work, std::size_t perPart) const;

    // One fewer than the processors the program may use.
    static unsigned DefaultHelpers();

private:
    struct Helper {
        std::binary_semaphore go{0}; // released for each round this helper takes part in
        std::thread thread;
    };
    void Loop(unsigned index);

    std::vector<std::unique_ptr<Helper>> helpers_;
    std::binary_semaphore done_{0}; // released by the last helper of a round
    const std::function<void(unsigned)>* part_ = nullptr;
    unsigned taking_ = 0; // the helpers in this round
    std::vector<std::exception_ptr> errors_;
    std::atomic<unsigned> pending_{0}; // helpers still at this round's work
    bool stop_ = false;
};

// The processors the program may use: PLOTVANE_THREADS when it is set to a count (1 to 256),
// else those of the calling thread's affinity mask (what taskset or a container allows, as
// nproc counts them).
unsigned UsableProcessors();

// Puts the calling thread behind the redraw's threads (a lower scheduling priority where the
// system has one per thread, and a wait at its next evaluation while a redraw runs): a search
// that follows the picture must not slow the picture down.
void BehindRedraws();
