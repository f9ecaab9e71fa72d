// Runs the plot's questions on a thread of their own, one job at a time: a newer job stops the
// one before (which winds down by itself), and only the newest job's answer is delivered,
// queued to the GUI thread. The redraw never waits for a search.
#pragma once

#include <QObject>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

#include "analysis/AnalysisJob.h"

class SearchRunner : public QObject {
public:
    using Deliver = std::function<void(AnalysisAnswer)>;
    // `deliver` gets the newest job's answer, on the GUI thread.
    explicit SearchRunner(Deliver deliver, QObject* parent = nullptr);
    ~SearchRunner() override;

    void Start(AnalysisJob job);
    // The running job's answer is no longer wanted.
    void Stop();
    bool Busy() const { return busy_; }

private:
    struct Running {
        std::jthread thread;
        std::shared_ptr<std::atomic<bool>> done;
    };
    void Arrived(std::uint64_t generation, AnalysisAnswer answer);

    Deliver deliver_;
    std::uint64_t generation_ = 0;
    bool busy_ = false;
    Running current_;
    std::vector<Running> stopping_; // stale searches winding down
};
