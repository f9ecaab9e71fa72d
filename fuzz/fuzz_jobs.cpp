// The plot's questions as the window runs them: jobs started on threads of their own,
// superseded by newer ones (the old one asked to stop and left to wind down) and stopped, in an
// order and at moments the input chooses. Every thread ends; a job that was never stopped
// answers exactly what the same job answers alone, so stopping one search never leaks into
// another.
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "FuzzCheck.h"
#include "FuzzReader.h"
#include "analysis/AnalysisJob.h"
#include "analysis/Findings.h"
#include "engine/Unit2.h"

namespace {

struct Running {
    AnalysisJob job;
    std::shared_ptr<std::optional<AnalysisAnswer>> answer =
        std::make_shared<std::optional<AnalysisAnswer>>();
    std::jthread thread;
    bool stopped = false;
};

AnalysisJob JobFrom(Reader& in) {
    AnalysisJob job;
    job.question = Question(in.Take<std::uint8_t>() % 4);
    job.function = in.Text(24);
    job.other = in.Text(24);
    for (std::size_t k = 0; k < kParameterCount; ++k)
        job.parameters[k] = {true, in.Take<std::int16_t>() / 64.0L};
    const long double from = in.Take<std::int16_t>() / 16.0L;
    const long double width = 0.01L + in.Take<std::uint16_t>() / 256.0L;
    job.range = {from, from + width, 2 + in.Take<std::uint8_t>() % 255};
    return job;
}

std::optional<AnalysisAnswer> AnswerOf(const AnalysisJob& job, std::stop_token stop) {
    try {
        return Answer(job, stop);
    } catch (const ArithmeticOverflow&) {
        return std::nullopt; // the window shows no findings then
    }
}

void Start(Running& r) {
    r.thread = std::jthread(
        [job = r.job, answer = r.answer](std::stop_token stop) { *answer = AnswerOf(job, stop); });
}

std::vector<std::string> Lines(const std::optional<AnalysisAnswer>& a) {
    std::vector<std::string> lines;
    if (!a) return lines;
    for (const Finding& f : a->result.findings)
        lines.push_back(FindingLine(Language::English, f));
    if (a->result.cancelled) lines.push_back("cancelled");
    return lines;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Reader in{data, size};
    std::vector<Running> runs;
    for (int action = 0; action < 6 && in.size > 0; ++action) {
        const auto what = in.Take<std::uint8_t>();
        // A newer question supersedes the running one, as a slider step does.
        if (what % 3 != 2 || runs.empty()) {
            if (!runs.empty() && !runs.back().stopped) {
                runs.back().thread.request_stop();
                runs.back().stopped = true;
            }
            Running& next = runs.emplace_back();
            next.job = JobFrom(in);
            Start(next);
        } else if (!runs.back().stopped) {
            runs.back().thread.request_stop(); // the question cleared
            runs.back().stopped = true;
        }
        std::this_thread::sleep_for(std::chrono::microseconds(what / 3 * 20));
    }
    for (Running& r : runs)
        r.thread.join();
    for (const Running& r : runs) {
        if (r.stopped) continue;
        FUZZ_CHECK(Lines(*r.answer) == Lines(AnswerOf(r.job, {})),
                   "a job never stopped answered other than alone: %s", r.job.function.c_str());
    }
    return 0;
}
