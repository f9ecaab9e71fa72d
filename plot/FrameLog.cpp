/*
 * Measures redraws and paints and writes one tab-separated line for each paint. Redraws add to
 * running sums, since several may come before one paint; EndPaint writes the sums with the paint's
 * own times and clears them. Each End call measures from the Start call before it, and without an
 * open file they all return at once.
 */
#include "plot/FrameLog.h"

#include <QRegion>
#include <cstdlib>

#include "core/drawing/KeptPlot.h"

namespace {
timespec Now(clockid_t clock) {
    timespec t{};
    clock_gettime(clock, &t);
    return t;
}
// Both readings must come from the same clock. A negative nanosecond part evens out: from 1 s
// 900000000 ns to 3 s 100000000 ns is 2000000000 - 800000000 = 1200000000 ns.
std::int64_t Since(const timespec& start, clockid_t clock) {
    const timespec t = Now(clock);
    return std::int64_t(t.tv_sec - start.tv_sec) * 1000000000 + (t.tv_nsec - start.tv_nsec);
}
} // namespace

FrameLog::FrameLog() {
    const char* path = std::getenv("PLOTVANE_FRAME_LOG");
    if (path == nullptr || *path == '\0') return;
    file_ = std::fopen(path, "w");
    if (file_ == nullptr) std::fprintf(stderr, "plotvane: cannot write the frame log %s\n", path);
    if (file_ != nullptr)
        std::fputs("frame\tredraws\tredraw_cpu_us\tredraw_wall_us\tpaint_cpu_us\tpaint_wall_us"
                   "\tpainted_pixels\twhole\n",
                   file_);
}

FrameLog::~FrameLog() {
    if (file_ != nullptr) std::fclose(file_);
}

void FrameLog::StartRedraw() {
    if (!On()) return;
    redrawCpu_ = Now(CLOCK_PROCESS_CPUTIME_ID);
    redrawWall_ = Now(CLOCK_MONOTONIC);
}

void FrameLog::EndRedraw(const PictureDamage& damage) {
    if (!On()) return;
    redrawCpuNs_ += Since(redrawCpu_, CLOCK_PROCESS_CPUTIME_ID);
    redrawWallNs_ += Since(redrawWall_, CLOCK_MONOTONIC);
    ++redraws_;
    whole_ |= damage.whole;
}

void FrameLog::StartPaint() {
    if (!On()) return;
    paintCpu_ = Now(CLOCK_THREAD_CPUTIME_ID);
    paintWall_ = Now(CLOCK_MONOTONIC);
}

void FrameLog::EndPaint(const QRegion& painted) {
    if (!On()) return;
    // Both clocks are read before the pixels are counted and the line is written, so that the
    // log's own work stays out of the paint's times.
    const std::int64_t cpu = Since(paintCpu_, CLOCK_THREAD_CPUTIME_ID);
    const std::int64_t wall = Since(paintWall_, CLOCK_MONOTONIC);
    std::int64_t pixels = 0;
    for (const QRect& r : painted)
        pixels += std::int64_t(r.width()) * r.height();
    std::fprintf(file_, "%lld\t%lld\t%.1f\t%.1f\t%.1f\t%.1f\t%lld\t%d\n", (long long)frame_++,
                 (long long)redraws_, double(redrawCpuNs_) / 1000, double(redrawWallNs_) / 1000,
                 double(cpu) / 1000, double(wall) / 1000, (long long)pixels, whole_ ? 1 : 0);
    std::fflush(file_); // a window closed by a signal still leaves its frames
    redraws_ = redrawCpuNs_ = redrawWallNs_ = 0;
    whole_ = false;
}
