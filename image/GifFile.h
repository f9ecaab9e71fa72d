// A GIF file of the plot's frames, one frame at a time: one palette for the whole file, of the
// colours its frames have (a frame with colours past it gets its own), each frame only the
// rectangle that changed with its unchanged pixels transparent, each left in place for the next.
// The same frames give the same bytes.
#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>
#include <cstdint>
#include <memory>
#include <vector>

#include "core/animation/GifFrames.h"

class GifWriter {
public:
    // Frames of `width` x `height`, each shown `delayCentiseconds`; `loop` plays the file again
    // and again, otherwise once. `palette`: the colours of the frames to come, found by a pass
    // over them, so the file's table is no larger than they need (its size sets the width of
    // every code in the file).
    GifWriter(int width, int height, int delayCentiseconds, bool loop, const GifPalette& palette);
    ~GifWriter();
    GifWriter(const GifWriter&) = delete;
    GifWriter& operator=(const GifWriter&) = delete;

    // The next frame, an image of the writer's size in a 32-bit format; false when it could
    // not be encoded (Finish then gives the reason).
    bool Add(const QImage& frame);
    // The whole file after the last frame; empty with `reason` when it could not be made.
    QByteArray Finish(QString& reason);

    std::size_t Frames() const { return frames_; }

private:
    bool Start();
    bool PutFrame(FrameRect rect, const PixelRows& current, const PixelRows* previous);
    void Fail(const char* what);

    int width_, height_, delay_;
    bool loop_;
    QByteArray bytes_; // before the encoder, which may still write into it as it closes
    struct Encoder;
    std::unique_ptr<Encoder> encoder_;
    GifPalette palette_;
    QImage previous_;
    std::vector<std::uint8_t> indices_;
    std::size_t frames_ = 0;
    QString reason_;
};
