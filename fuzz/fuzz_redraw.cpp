// Whole redraws of a small image with arbitrary function texts, parameters, scales and origins.
// Everything drawn must stay within the margins the plot core promises, and the only exception
// that may leave is the engine's overflow.
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "FuzzCheck.h"
#include "FuzzReader.h"
#include "core/drawing/PlotDriver.h"
#include "engine/Unit2.h"

namespace {

constexpr int kWidth = 48;
constexpr int kHeight = 32;

// Checks every drawing call against the image and its margins.
class BoundsCanvas : public Canvas {
public:
    // The size reported here is the one CheckPoint measures against, so the limits follow the
    // image the redraw believes it has.
    int Width() const override { return kWidth; }
    int Height() const override { return kHeight; }
    void SetPen(ColorValue color, int width) override {
        // The upper limit matches the widest pen the input can ask for, 1 + 6.
        FUZZ_CHECK(width >= 1 && width <= 7, "pen width %d", width);
        // The pen colour is the only sign of what is being drawn, so this flag holds until the
        // next SetPen and decides whether LineTo checks its points.
        curves_ = color == kCurveColor; // grid and axes may lie anywhere
    }
    void SetFillColor(ColorValue) override {}
    void SetFont(ColorValue, bool, int) override {}
    void MoveTo(int x, int y) override { x_ = x, y_ = y; }
    void LineTo(int x, int y) override {
        // MoveTo checks nothing by itself; its point is checked here as the start of the segment,
        // so a move that no line follows may go anywhere.
        if (curves_) CheckPoint(x, y), CheckPoint(x_, y_);
        x_ = x, y_ = y;
    }
    void Rectangle(int x1, int y1, int x2, int y2) override {
        // Rectangles are accepted only under the curve pen, and only the centre is held to the
        // margins, so a dot's own size does not count against it.
        FUZZ_CHECK(curves_, "a dot outside a curve");
        CheckPoint((x1 + x2) / 2, (y1 + y2) / 2);
    }
    void TextOut(int, int, std::string_view) override {}
    void FillRect(int, int, int, int) override {}

    static constexpr ColorValue kCurveColor = Rgb(1, 2, 3);

private:
    bool curves_ = false;
    static void CheckPoint(int x, int y) {
        FUZZ_CHECK(x >= -kSpanMargin - 1 && x <= kWidth + kSpanMargin + 1, "column %d", x);
        // Rows are held tighter than columns: for a height of 32 they may run from -10 to 34.
        FUZZ_CHECK(y >= -10 && y <= kHeight + 2, "row %d", y);
    }
    int x_ = 0, y_ = 0;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Reader in{data, size};
    PlotView view;
    // The remainder is taken unsigned before the cast, giving 3 to 1000002, never zero or
    // negative.
    view.PixelsPerUnit = 3 + int(in.Take<std::uint32_t>() % 1000000);
    view.OriginX = in.Take<std::int32_t>() % 100000;
    view.OriginY = in.Take<std::int32_t>() % 100000;
    Parameters parameters{};
    const auto present = in.Take<std::uint16_t>();
    for (std::size_t i = 0; i < 10; ++i) {
        parameters[i].Present = present >> i & 1;
        parameters[i].ParamValue = in.Take<std::int32_t>() / 64.0L;
    }
    std::vector<funct1> functions(1 + in.Take<std::uint8_t>() % 3);
    for (funct1& f : functions) {
        const auto flags = in.Take<std::uint8_t>();
        f.DrawLines = flags & 1;
        f.OnInterval = flags & 2;
        // The two low bits are already used as switches, so the width comes from the rest: flags
        // 27 gives 27 / 4 = 6 and a width of 7, flags 31 gives 7 % 7 = 0 and a width of 1.
        f.PenWidth = 1 + flags / 4 % 7;
        // Every function must carry this colour, or the canvas would take its curve for grid or
        // axes and skip the checks.
        f.CurveColor = BoundsCanvas::kCurveColor;
        f.FunctionText = in.Text(64);
    }
    const std::string from = in.Text(16), to = in.Text(16);

    BoundsCanvas canvas;
    const RedrawReport report = RedrawPlot(canvas, view, functions, parameters, {from, to});
    FUZZ_CHECK(report.overflowedCurves <= functions.size(), "%zu overflowed curves",
               report.overflowedCurves);
    for (const funct1& f : functions) {
        // The column limits are asserted only for functions confined to the interval; this harness
        // never sets the columns itself.
        if (!f.OnInterval) continue;
        FUZZ_CHECK(f.FirstColumn >= -kSpanMargin && f.FirstColumn <= kWidth + kSpanMargin,
                   "first column %d", f.FirstColumn);
        FUZZ_CHECK(f.LastColumn >= -kSpanMargin && f.LastColumn <= kWidth + kSpanMargin,
                   "last column %d", f.LastColumn);
    }
    return 0;
}
