// The plot's picture painted onto a window's backing store (or any image like one): only the
// rectangles asked for, copied device pixel for device pixel from the image, whose columns may
// be a ring after a scroll. The plot window paints through it, and the frame benchmark too.
#pragma once

#include <QImage>
#include <QRegion>

class QPainter;

class PicturePainter {
public:
    // Paints `region` (logical pixels) of the picture in `image`, whose device column x is the
    // image's column (x + phase) mod its width, at the painter's origin.
    void Paint(QPainter& painter, const QImage& image, int phase, const QRegion& region);

private:
    // The image's pixels seen as device pixels (a ratio of 1), sharing them: at a ratio of 1
    // the painter copies rows as they are instead of scaling each pixel by 1.
    QImage view_;
};
