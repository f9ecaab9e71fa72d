// The plot core's canvas on a QImage. Lines, dots and fills are rasterised straight into the
// image's pixels: a redraw draws tens of thousands of short segments, and a painter call per
// segment would cost more than evaluating the samples. Text goes through a QPainter. Pen, fill
// colour and font are kept between calls.
#pragma once

#include <QFont>
#include <QImage>
#include <array>
#include <cmath>
#include <cstdint>
#include <optional>
#include <vector>

#include "core/Canvas.h"
#include "core/drawing/SvgCanvas.h"
#include "image/QtText.h"

class ImageCanvas : public Canvas {
public:
    explicit ImageCanvas(QImage& image) : image_(image) {}

    // In logical pixels: an image with a device pixel ratio above 1 (a high-density screen)
    // has more device pixels, and the canvas scales every coordinate and pen width to them.
    int Width() const override { return qRound(image_.width() / image_.devicePixelRatio()); }
    int Height() const override { return qRound(image_.height() / image_.devicePixelRatio()); }
    void SetPen(ColorValue color, int width) override;
    void SetFillColor(ColorValue color) override { fill_ = color; }
    void SetFont(ColorValue color, bool bold, int points) override;
    void MoveTo(int x, int y) override;
    // Like a plain pen: every pixel from the current point up to, not including, (x, y); a wide
    // pen is as wide as its width across the line.
    void LineTo(int x, int y) override;
    void Rectangle(int x1, int y1, int x2, int y2) override;
    void TextOut(int x, int y, std::string_view text) override;
    void FillRect(int x1, int y1, int x2, int y2) override;
    void Hold() override;
    void Release() override {
        held_.reset();
        marking_ = Marking::kPlain;
    }
    bool FillBackground(const BackgroundLines& lines) override;
    // Only at whole device pixel ratios, where a logical column is whole device columns.
    bool ScrollColumns(int dx) override;
    void ClipColumns(int from, int to) override;
    // Only at whole device pixel ratios, as a scroll.
    bool ClipRect(int x1, int y1, int x2, int y2) override;
    void Unclip() override;
    std::unique_ptr<Canvas> Band(int from, int to) override;
    // Only at whole device pixel ratios, as a clip.
    bool ClearMarks() override;
    void Mark(Marking how, std::uint16_t level) override;
    bool KeepLayer() override;
    // False, with nothing put back, when the image changed or moved since it was kept.
    bool RestoreLayer(int x1, int y1, int x2, int y2) override;

    ColorValue FillColor() const { return fill_; }

    // After a scroll the image's columns are a ring: the picture's device column x is the
    // image's column (x + Phase()) mod width. Paint from here; Settle() before reading pixels.
    int Phase() const { return phase_; }
    // The image's columns back in the picture's order.
    void Settle();
    // The image was replaced or written by others: no ring, no clip.
    void Reset();

private:
    // Columns [from, to) of the picture, in device pixels, stored `shift` columns further on.
    struct Piece {
        std::int64_t from, to, shift;
    };
    // The image's pixels, taken once per drawing call or once while held (taking them may detach
    // the image), with the pieces of the picture that drawing may set.
    struct Pixels {
        QRgb* base;
        std::uint16_t* marks; // one per pixel, at the same place as base's; null when none
        qsizetype stride;     // pixels per row
        int width;
        int height;
        qreal scale; // device pixels per logical pixel
        std::array<Piece, 2> pieces;
        int count;
        std::int64_t top, bottom; // the rows drawing may set, [top, bottom)
        QRgb* Row(std::int64_t y) const { return base + qsizetype(y) * stride; }
        std::uint16_t* MarkRow(std::int64_t y) const { return marks + qsizetype(y) * stride; }
        // A logical coordinate or width in device pixels: 64 bits, since a far view's
        // coordinates times the pixel ratio leave 32 bits.
        std::int64_t Device(std::int64_t v) const {
            return scale == 1 ? v : std::llround(double(v) * scale);
        }
        // [x1, x2) x [y1, y2), clipped to the image, its pixels set as `M` says.
        template <Marking M = Marking::kPlain>
        void Fill(std::int64_t x1, std::int64_t y1, std::int64_t x2, std::int64_t y2, QRgb color,
                  std::uint16_t level = 0) const;
    };
    const Pixels& Take();
    // The pixels of a line in one piece of the picture.
    template <Marking M>
    static void WalkPiece(const Pixels& pixels, const Piece& piece, std::int64_t x0,
                          std::int64_t y0, std::int64_t x1, std::int64_t y1, std::int64_t pen,
                          QRgb color, std::uint16_t level);
    template <Marking M> void LineToMarked(int x, int y);
    template <Marking M> void RectangleMarked(int x1, int y1, int x2, int y2);
    // The pieces for the current phase and clip.
    void Place(Pixels& pixels) const;
    void Replace(); // the held pixels' pieces after a change of phase or clip
    bool WholeRatio() const;

    QImage& image_;
    std::optional<Pixels> held_;
    Pixels scratch_{};
    int phase_ = 0; // device columns
    // Logical pixels: columns [x1, x2), rows [y1, y2).
    struct Clip {
        int x1, x2, y1, y2;
    };
    std::optional<Clip> clip_;
    Marking marking_ = Marking::kPlain;
    std::uint16_t level_ = 0;
    std::vector<std::uint16_t> marks_;
    std::vector<QRgb> layer_;
    // What the marks and the layer were made on: they stand only while it stays.
    struct LayerKey {
        const QRgb* base;
        qsizetype stride;
        int height, phase;
        bool operator==(const LayerKey&) const = default;
    };
    std::optional<LayerKey> marksKey_, layerKey_;
    LayerKey KeyOf(const Pixels& pixels) const {
        return {pixels.base, pixels.stride, pixels.height, phase_};
    }
    std::array<std::vector<QRgb>, 3> templates_; // FillBackground's rows
    std::vector<std::uint8_t> rowKinds_;
    // The lines the templates and row kinds were made for: a picture drawn in many clipped
    // pieces makes them once.
    struct TemplateKey {
        std::vector<std::int64_t> columns, rows;
        ColorValue clear, grid, axis;
        int axisPen, axisColumn, axisRow;
        std::int64_t width, height;
        qreal scale;
    };
    std::optional<TemplateKey> templateKey_;
    bool SameTemplates(const BackgroundLines& lines, std::int64_t w, std::int64_t h,
                       qreal scale) const;
    ColorValue penColor_ = clBlack;
    int penWidth_ = 1;
    ColorValue fill_ = clWhite;
    ColorValue fontColor_ = clBlack;
    QFont font_;
    int x_ = 0;
    int y_ = 0;
};

// The font the image canvas writes a text of `points` in.
QFont LabelFont(bool bold, int points);

// The image canvas's fonts measured as it sets them, for the SVG canvas.
class ImageTextFaces : public TextFaces {
public:
    ImageTextFaces();
    Face FaceOf(int points, bool bold) const override;
    double Advance(int points, bool bold, std::string_view text) const override;

private:
    QImage device_; // the plot's images' resolution, which sizes the points
};
