// What each frame of the plot window costs, written to the file PLOTVANE_FRAME_LOG names (off
// when it is unset or empty): a scripted drag can be held to the frame benchmark in one run.
// A line a paint: the redraws since the paint before (the process's CPU, so every thread of
// the redraw counts, and the wall clock), the paint (this thread's CPU and the wall clock) and
// the logical pixels painted.
#pragma once

#include <cstdint>
#include <cstdio>
#include <ctime>

class QRegion;
struct PictureDamage;

class FrameLog {
public:
    FrameLog();
    ~FrameLog();
    FrameLog(const FrameLog&) = delete;
    FrameLog& operator=(const FrameLog&) = delete;

    bool On() const { return file_ != nullptr; }
    void StartRedraw();
    void EndRedraw(const PictureDamage& damage);
    void StartPaint();
    void EndPaint(const QRegion& painted);

private:
    std::FILE* file_ = nullptr;
    timespec redrawCpu_{}, redrawWall_{}, paintCpu_{}, paintWall_{};
    std::int64_t redraws_ = 0, redrawCpuNs_ = 0, redrawWallNs_ = 0;
    std::int64_t frame_ = 0;
    bool whole_ = false; // a redraw since the last paint changed the whole picture
};
