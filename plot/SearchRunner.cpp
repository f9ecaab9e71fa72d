#include "plot/SearchRunner.h"

#include <utility>

#include "core/sampling/Workers.h"

SearchRunner::SearchRunner(Deliver deliver, QObject* parent)
    : QObject(parent), deliver_(std::move(deliver)) {}

SearchRunner::~SearchRunner() {
    // Every search stops and ends before the runner does.
    current_.thread.request_stop();
    for (Running& r : stopping_)
        r.thread.request_stop();
}

void SearchRunner::Start(AnalysisJob job) {
    const std::uint64_t generation = ++generation_;
    busy_ = true;
    if (current_.thread.joinable()) {
        current_.thread.request_stop();
        stopping_.push_back(std::move(current_));
    }
    std::erase_if(stopping_, [](const Running& r) { return r.done->load(); });
    auto done = std::make_shared<std::atomic<bool>>(false);
    current_.done = done;
    current_.thread =
        std::jthread([this, job = std::move(job), generation, done](std::stop_token stop) {
            BehindRedraws();
            auto answer = std::make_shared<AnalysisAnswer>();
            try {
                *answer = Answer(job, stop);
            } catch (...) {
                // Nothing the search could do: the panel shows no findings rather than a stale
                // list.
                answer = std::make_shared<AnalysisAnswer>();
            }
            if (!stop.stop_requested())
                QMetaObject::invokeMethod(
                    this, [this, generation, answer] { Arrived(generation, std::move(*answer)); },
                    Qt::QueuedConnection);
            done->store(true);
        });
}

void SearchRunner::Stop() {
    ++generation_; // a search still running is stale
    current_.thread.request_stop();
    busy_ = false;
}

void SearchRunner::Arrived(std::uint64_t generation, AnalysisAnswer answer) {
    if (generation != generation_) return; // a newer question, or newer parameters
    busy_ = false;
    deliver_(std::move(answer));
}
