#include "image/ImageCanvas.h"

#include <QFontInfo>
#include <QFontMetricsF>
#include <QPainter>
#include <QString>
#include <algorithm>
#include <utility>

#include "core/drawing/PenPixels.h"
#include "image/QtText.h"

namespace {
QRgb ToRgb(ColorValue c) {
    return qRgb(int(c & 0xFF), int(c >> 8 & 0xFF), int(c >> 16 & 0xFF));
}
} // namespace

void ImageCanvas::SetPen(ColorValue color, int width) {
    penColor_ = color;
    penWidth_ = std::max(width, 1);
}

QFont LabelFont(bool bold, int points) {
    QFont font;
    font.setBold(bold);
    font.setPointSize(points);
    return font;
}

ImageTextFaces::ImageTextFaces() : device_(1, 1, QImage::Format_RGB32) {}

TextFaces::Face ImageTextFaces::FaceOf(int points, bool bold) const {
    const QFont font(LabelFont(bold, points), &device_);
    const QFontInfo info(font);
    const QFontMetricsF metrics(font, &device_);
    // The size the font was found in, which may be rounded from the points asked for.
    return {info.family().toStdString(), info.pointSizeF() * device_.logicalDpiY() / 72,
            metrics.ascent(), metrics.ascent() + metrics.descent()};
}

double ImageTextFaces::Advance(int points, bool bold, std::string_view text) const {
    return QFontMetricsF(LabelFont(bold, points), &device_).horizontalAdvance(QStringOf(text));
}

void ImageCanvas::SetFont(ColorValue color, bool bold, int points) {
    fontColor_ = color;
    font_ = LabelFont(bold, points);
}

void ImageCanvas::MoveTo(int x, int y) {
    x_ = x;
    y_ = y;
}

void ImageCanvas::Place(Pixels& p) const {
    const std::int64_t w = p.width;
    std::int64_t c1 = 0, c2 = w;
    p.top = 0;
    p.bottom = p.height;
    if (clip_) {
        c1 = std::max<std::int64_t>(p.Device(clip_->x1), 0);
        c2 = std::min<std::int64_t>(p.Device(clip_->x2), w);
        p.top = std::clamp<std::int64_t>(p.Device(clip_->y1), 0, p.height);
        p.bottom = std::clamp<std::int64_t>(p.Device(clip_->y2), p.top, p.height);
    }
    p.count = 0;
    auto add = [&](std::int64_t from, std::int64_t to, std::int64_t shift) {
        from = std::max(from, c1);
        to = std::min(to, c2);
        if (from < to) p.pieces[std::size_t(p.count++)] = {from, to, shift};
    };
    add(0, w - phase_, phase_);
    if (phase_ != 0) add(w - phase_, w, phase_ - w);
}

const ImageCanvas::Pixels& ImageCanvas::Take() {
    if (held_) return *held_;
    scratch_ = {reinterpret_cast<QRgb*>(image_.bits()),
                nullptr,
                image_.bytesPerLine() / qsizetype(sizeof(QRgb)),
                image_.width(),
                image_.height(),
                image_.devicePixelRatio(),
                {},
                0,
                0,
                image_.height()};
    Place(scratch_);
    if (marksKey_ && *marksKey_ == KeyOf(scratch_)) scratch_.marks = marks_.data();
    return scratch_;
}

void ImageCanvas::Hold() {
    held_.reset();
    held_ = Take();
}

void ImageCanvas::Replace() {
    if (held_) Place(*held_);
}

namespace {
// A line's or dot's pixel `i` of a row, set as the marking says.
template <Canvas::Marking M>
inline __attribute__((always_inline)) void SetPixel(QRgb* row, std::uint16_t* marks, std::int64_t i,
                                                    QRgb color, std::uint16_t level) {
    if constexpr (M == Canvas::Marking::kPlain) {
        row[i] = color;
    } else if constexpr (M == Canvas::Marking::kRecord) {
        row[i] = color;
        marks[i] = level;
    } else if (marks[i] < level) {
        row[i] = color;
    }
}
} // namespace

template <Canvas::Marking M>
void ImageCanvas::Pixels::Fill(std::int64_t x1, std::int64_t y1, std::int64_t x2, std::int64_t y2,
                               QRgb color, std::uint16_t level) const {
    y1 = std::max(y1, top);
    y2 = std::min(y2, bottom);
    if (y1 >= y2) return;
    for (int i = 0; i < count; ++i) {
        const Piece& piece = pieces[std::size_t(i)];
        const std::int64_t a = std::max(x1, piece.from), b = std::min(x2, piece.to);
        if (a >= b) continue;
        if constexpr (M == Marking::kPlain) {
            if (a == 0 && b == width && piece.shift == 0 && stride == width) { // one run
                std::fill(Row(y1), Row(y2), color);
                continue;
            }
        }
        for (std::int64_t y = y1; y < y2; ++y) {
            QRgb* row = Row(y) + piece.shift;
            if constexpr (M == Marking::kPlain) {
                std::fill(row + a, row + b, color);
            } else {
                std::uint16_t* mark = MarkRow(y) + piece.shift;
                for (std::int64_t x = a; x < b; ++x)
                    SetPixel<M>(row, mark, x, color, level);
            }
        }
    }
}

void ImageCanvas::LineTo(int x, int y) {
    switch (marking_) {
    case Marking::kPlain:
        return LineToMarked<Marking::kPlain>(x, y);
    case Marking::kRecord:
        return LineToMarked<Marking::kRecord>(x, y);
    case Marking::kBelow:
        return LineToMarked<Marking::kBelow>(x, y);
    }
}

template <Canvas::Marking M> void ImageCanvas::LineToMarked(int logicalX, int logicalY) {
    const QRgb color = ToRgb(penColor_);
    const Pixels& pixels = Take();
    const std::int64_t w = std::max<std::int64_t>(pixels.Device(penWidth_), 1);
    const std::int64_t before = PenBefore(w);
    const std::int64_t x = pixels.Device(logicalX), y = pixels.Device(logicalY);
    // Straight lines (the grid, the axes, flat or vertical stretches of a curve) in one fill:
    // the logical pixels from the current point up to, not including, the end, then scaled.
    if (logicalY == y_ && logicalX != x_) {
        const int from = logicalX > x_ ? x_ : logicalX + 1;
        const int to = logicalX > x_ ? logicalX : x_ + 1;
        pixels.Fill<M>(pixels.Device(from), y - before, pixels.Device(to), y - before + w, color,
                       level_);
    } else if (logicalX == x_ && logicalY != y_) {
        const int from = logicalY > y_ ? y_ : logicalY + 1;
        const int to = logicalY > y_ ? logicalY : y_ + 1;
        pixels.Fill<M>(x - before, pixels.Device(from), x - before + w, pixels.Device(to), color,
                       level_);
    } else {
        // Set straight into the rows: a curve is tens of thousands of these short runs.
        for (int k = 0; k < pixels.count; ++k)
            WalkPiece<M>(pixels, pixels.pieces[std::size_t(k)], pixels.Device(x_),
                         pixels.Device(y_), x, y, w, color, level_);
    }
    x_ = logicalX;
    y_ = logicalY;
}

template <Canvas::Marking M>
void ImageCanvas::WalkPiece(const Pixels& pixels, const Piece& piece, std::int64_t x0,
                            std::int64_t y0, std::int64_t x1, std::int64_t y1, std::int64_t pen,
                            QRgb color, std::uint16_t level) {
    // A box of pixels within this piece's columns and the rows drawing may set. A run is small
    // and there is one per step: it must stay inline.
    auto set = [&](const PixelBox& box) __attribute__((always_inline)) {
        const std::int64_t a = std::max(box.x1, piece.from), b = std::min(box.x2, piece.to);
        if (a >= b) return;
        for (std::int64_t y = std::max(box.y1, pixels.top), e = std::min(box.y2, pixels.bottom);
             y < e; ++y) {
            QRgb* row = pixels.Row(y) + piece.shift;
            std::uint16_t* marks = nullptr;
            if constexpr (M != Marking::kPlain) marks = pixels.MarkRow(y) + piece.shift;
            for (std::int64_t i = a; i < b; ++i)
                SetPixel<M>(row, marks, i, color, level);
        }
    };
    // A steep step to the next column, most of a steep curve: the walk's rows in its two
    // columns set as two boxes, the same pixels without a step per row.
    const std::int64_t n = std::abs(y1 - y0);
    if (std::abs(x1 - x0) == 1 && n >= 2 &&
        WalkedAsItLies(x0, y0, x1, y1, pen, pixels.width, pixels.height)) {
        const std::int64_t before = PenBefore(pen), first = SteepStepFirstRows(n);
        // Rows [from, to) of column x.
        auto rows = [&](std::int64_t x, std::int64_t from, std::int64_t to) {
            set({x - before, from, x - before + pen, to});
        };
        if (y1 > y0) {
            rows(x0, y0, y0 + first);
            rows(x1, y0 + first, y1);
        } else {
            rows(x0, y0 - first + 1, y0 + 1);
            rows(x1, y1 + 1, y0 - first + 1);
        }
        return;
    }
    WalkLine(x0, y0, x1, y1, pen, pixels.width, pixels.height, set);
}

void ImageCanvas::Rectangle(int x1, int y1, int x2, int y2) {
    switch (marking_) {
    case Marking::kPlain:
        return RectangleMarked<Marking::kPlain>(x1, y1, x2, y2);
    case Marking::kRecord:
        return RectangleMarked<Marking::kRecord>(x1, y1, x2, y2);
    case Marking::kBelow:
        return RectangleMarked<Marking::kBelow>(x1, y1, x2, y2);
    }
}

template <Canvas::Marking M> void ImageCanvas::RectangleMarked(int x1, int y1, int x2, int y2) {
    // The inside of [left, right) x [top, bottom) filled, then the outline through its edge
    // pixels, a wide pen's sides meeting in square corners.
    const int left = std::min(x1, x2), right = std::max(x1, x2);
    const int top = std::min(y1, y2), bottom = std::max(y1, y2);
    if (left == right || top == bottom) return;
    const Pixels& pixels = Take();
    pixels.Fill<M>(pixels.Device(left + 1), pixels.Device(top + 1), pixels.Device(right - 1),
                   pixels.Device(bottom - 1), ToRgb(fill_), level_);
    const Outline outline = OutlineThrough(pixels.Device(left), pixels.Device(top),
                                           pixels.Device(right - 1), pixels.Device(bottom - 1),
                                           std::max<std::int64_t>(pixels.Device(penWidth_), 1));
    const QRgb color = ToRgb(penColor_);
    for (const PixelBox& band : outline.Bands())
        pixels.Fill<M>(band.x1, band.y1, band.x2, band.y2, color, level_);
}

void ImageCanvas::TextOut(int x, int y, std::string_view text) {
    QPainter p(&image_);
    p.setFont(font_);
    p.setPen(ToQColor(fontColor_));
    p.setBackgroundMode(Qt::OpaqueMode);
    p.setBackground(ToQColor(fill_));
    const QString s = QStringOf(text);
    const QRect place(x, y, 1000, 1000);
    if (phase_ == 0 && !clip_) {
        p.drawText(place, Qt::AlignLeft | Qt::AlignTop, s);
        return;
    }
    // Each piece of the ring on its own, moved to where the image keeps it; the ring and the
    // clip only exist at whole ratios, so the text lands on the same device pixels.
    const Pixels& pixels = Take();
    for (int k = 0; k < pixels.count; ++k) {
        const Piece& piece = pixels.pieces[std::size_t(k)];
        p.save();
        p.translate(double(piece.shift) / pixels.scale, 0);
        p.setClipRect(QRectF(double(piece.from) / pixels.scale, double(pixels.top) / pixels.scale,
                             double(piece.to - piece.from) / pixels.scale,
                             double(pixels.bottom - pixels.top) / pixels.scale));
        p.drawText(place, Qt::AlignLeft | Qt::AlignTop, s);
        p.restore();
    }
}

bool ImageCanvas::WholeRatio() const {
    const qreal r = image_.devicePixelRatio();
    return r >= 1 && r == std::floor(r);
}

bool ImageCanvas::ScrollColumns(int dx) {
    if (!WholeRatio() || image_.isNull()) return false;
    const std::int64_t w = image_.width();
    const std::int64_t d = std::int64_t(dx) * std::llround(image_.devicePixelRatio());
    if (d >= w || -d >= w) return false;
    phase_ = int(((phase_ - d) % w + w) % w);
    Replace();
    return true;
}

void ImageCanvas::ClipColumns(int from, int to) {
    clip_ = Clip{from, to, INT32_MIN / 4, INT32_MAX / 4};
    Replace();
}

bool ImageCanvas::ClipRect(int x1, int y1, int x2, int y2) {
    // At a whole ratio a logical rectangle is whole device pixels, text's clip included.
    if (!WholeRatio() || image_.isNull()) return false;
    clip_ = Clip{x1, x2, y1, y2};
    Replace();
    return true;
}

void ImageCanvas::Unclip() {
    clip_.reset();
    Replace();
}

std::unique_ptr<Canvas> ImageCanvas::Band(int from, int to) {
    if (!held_) return nullptr;
    auto band = std::make_unique<ImageCanvas>(image_);
    band->held_ = held_;
    band->phase_ = phase_;
    band->clip_ =
        clip_ ? Clip{std::max(from, clip_->x1), std::min(to, clip_->x2), clip_->y1, clip_->y2}
              : Clip{from, to, INT32_MIN / 4, INT32_MAX / 4};
    band->Replace();
    band->penColor_ = penColor_;
    band->penWidth_ = penWidth_;
    band->fill_ = fill_;
    band->marking_ = marking_;
    band->level_ = level_;
    return band;
}

bool ImageCanvas::ClearMarks() {
    if (!held_ || !WholeRatio()) return false;
    Pixels& pixels = *held_;
    marks_.assign(std::size_t(pixels.stride * pixels.height), 0);
    marksKey_ = KeyOf(pixels);
    pixels.marks = marks_.data();
    marking_ = Marking::kPlain;
    return true;
}

void ImageCanvas::Mark(Marking how, std::uint16_t level) {
    // Marks are only read and set where they were made; elsewhere lines are drawn plainly,
    // which the caller never asks for (it keeps the marks with the picture they were made on).
    marking_ = held_ && held_->marks != nullptr ? how : Marking::kPlain;
    level_ = level;
}

bool ImageCanvas::KeepLayer() {
    if (!held_ || !WholeRatio()) return false;
    const Pixels& pixels = *held_;
    layer_.assign(pixels.base, pixels.base + pixels.stride * pixels.height);
    layerKey_ = KeyOf(pixels);
    return true;
}

bool ImageCanvas::RestoreLayer(int x1, int y1, int x2, int y2) {
    if (!held_ || !layerKey_ || *layerKey_ != KeyOf(*held_)) return false;
    const Pixels& pixels = *held_;
    const std::int64_t top = std::max(pixels.Device(y1), pixels.top),
                       bottom = std::min(pixels.Device(y2), pixels.bottom);
    for (int k = 0; k < pixels.count; ++k) {
        const Piece& piece = pixels.pieces[std::size_t(k)];
        const std::int64_t a = std::max(pixels.Device(x1), piece.from),
                           b = std::min(pixels.Device(x2), piece.to);
        if (a >= b) continue;
        for (std::int64_t y = top; y < bottom; ++y) {
            const QRgb* from = layer_.data() + qsizetype(y) * pixels.stride + piece.shift;
            std::copy(from + a, from + b, pixels.Row(y) + piece.shift + a);
        }
    }
    return true;
}

void ImageCanvas::Settle() {
    if (phase_ == 0) return;
    held_.reset();
    for (int y = 0; y < image_.height(); ++y) {
        QRgb* row = reinterpret_cast<QRgb*>(image_.scanLine(y));
        std::rotate(row, row + phase_, row + image_.width());
    }
    phase_ = 0;
}

void ImageCanvas::Reset() {
    held_.reset();
    marksKey_.reset();
    layerKey_.reset();
    marking_ = Marking::kPlain;
    clip_.reset();
    phase_ = 0;
}

bool ImageCanvas::SameTemplates(const BackgroundLines& lines, std::int64_t w, std::int64_t h,
                                qreal scale) const {
    if (!templateKey_) return false;
    const TemplateKey& k = *templateKey_;
    return k.width == w && k.height == h && k.scale == scale && k.clear == lines.clear &&
           k.grid == lines.grid && k.axis == lines.axis && k.axisPen == lines.axisPen &&
           k.axisColumn == lines.axisColumn && k.axisRow == lines.axisRow &&
           std::equal(k.columns.begin(), k.columns.end(), lines.columns.begin(),
                      lines.columns.end()) &&
           std::equal(k.rows.begin(), k.rows.end(), lines.rows.begin(), lines.rows.end());
}

bool ImageCanvas::FillBackground(const BackgroundLines& lines) {
    if (!clip_) { // every pixel is written: the ring can start again
        phase_ = 0;
        Replace();
    }
    const Pixels& pixels = Take();
    const std::int64_t w = pixels.width, h = pixels.height;
    // The calls' lines end at the logical width and height; the pass needs them to be the
    // image's.
    if (w == 0 || h == 0 || pixels.Device(Width()) != w || pixels.Device(Height()) != h)
        return false;
    const std::int64_t gridPen = std::max<std::int64_t>(pixels.Device(1), 1);
    const std::int64_t axisPen = std::max<std::int64_t>(pixels.Device(lines.axisPen), 1);
    // [start, start + pen) of a line through logical `at`, clipped to [0, limit).
    auto band = [&](std::int64_t at, std::int64_t pen, std::int64_t limit, auto&& set) {
        const std::int64_t from = pixels.Device(at) - PenBefore(pen);
        for (std::int64_t i = std::max<std::int64_t>(from, 0), e = std::min(from + pen, limit);
             i < e; ++i)
            set(i);
    };
    const QRgb clear = ToRgb(lines.clear), grid = ToRgb(lines.grid), axis = ToRgb(lines.axis);
    // One row for each kind of row: plain (the vertical grid lines and the y axis across it),
    // a horizontal grid line's (the y axis across it) and the x axis'.
    if (!SameTemplates(lines, w, h, pixels.scale)) {
        for (auto& t : templates_)
            t.resize(std::size_t(w));
        std::vector<QRgb>&plain = templates_[0], &gridRow = templates_[1], &axisRow = templates_[2];
        std::fill(plain.begin(), plain.end(), clear);
        for (const std::int64_t x : lines.columns)
            band(x, gridPen, w, [&](std::int64_t i) { plain[std::size_t(i)] = grid; });
        std::fill(gridRow.begin(), gridRow.end(), grid);
        std::fill(axisRow.begin(), axisRow.end(), axis);
        band(lines.axisColumn, axisPen, w, [&](std::int64_t i) {
            plain[std::size_t(i)] = axis;
            gridRow[std::size_t(i)] = axis;
        });
        rowKinds_.assign(std::size_t(h), 0);
        for (const std::int64_t y : lines.rows)
            band(y, gridPen, h, [&](std::int64_t i) { rowKinds_[std::size_t(i)] = 1; });
        band(lines.axisRow, axisPen, h, [&](std::int64_t i) { rowKinds_[std::size_t(i)] = 2; });
        if (!templateKey_) templateKey_.emplace();
        TemplateKey& key = *templateKey_;
        key.columns.assign(lines.columns.begin(), lines.columns.end());
        key.rows.assign(lines.rows.begin(), lines.rows.end());
        key.clear = lines.clear;
        key.grid = lines.grid;
        key.axis = lines.axis;
        key.axisPen = lines.axisPen;
        key.axisColumn = lines.axisColumn;
        key.axisRow = lines.axisRow;
        key.width = w;
        key.height = h;
        key.scale = pixels.scale;
    }
    for (std::int64_t y = pixels.top; y < pixels.bottom; ++y) {
        const QRgb* from = templates_[rowKinds_[std::size_t(y)]].data();
        QRgb* row = pixels.Row(y);
        for (int k = 0; k < pixels.count; ++k) {
            const Piece& piece = pixels.pieces[std::size_t(k)];
            std::copy(from + piece.from, from + piece.to, row + piece.from + piece.shift);
        }
    }
    return true;
}

void ImageCanvas::FillRect(int x1, int y1, int x2, int y2) {
    const Pixels& pixels = Take();
    pixels.Fill(pixels.Device(x1), pixels.Device(y1), pixels.Device(x2), pixels.Device(y2),
                ToRgb(fill_));
}
