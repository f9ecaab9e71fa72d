// Gesture sequences chosen by the input (slider steps, pans, zooms, interval changes, curves
// added, hidden, restyled, cleared) through the kept redraw, with and without worker threads,
// at pixel ratios 1 and 2: after every gesture the kept picture must be the full redraw's,
// pixel for pixel. This is where scrolling, bands and kept rows meet the threads.
#include <QGuiApplication>
#include <QImage>
#include <cstddef>
#include <cstdint>
#include <limits>

#include "FuzzCheck.h"
#include "FuzzReader.h"
#include "core/drawing/KeptPlot.h"
#include "core/drawing/PlotDriver.h"
#include "core/sampling/Workers.h"
#include "image/ImageCanvas.h"
#include "tests/GestureScript.h"

namespace {

// The input's bytes as a uniform random bit generator. Past their end a fixed sequence takes
// over: a distribution may ask again and again for bits it can use, and zeros would never do.
struct InputBits {
    using result_type = std::uint32_t;
    static constexpr result_type min() { return 0; }
    static constexpr result_type max() { return std::numeric_limits<result_type>::max(); }
    Reader& in;
    result_type after = 1;
    result_type operator()() {
        if (in.size >= sizeof(result_type)) return in.Take<result_type>();
        return after = after * 1664525u + 1013904223u;
    }
};

QImage Blank(const GestureScene& scene, int ratio) {
    QImage image(scene.width * ratio, scene.height * ratio, QImage::Format_RGB32);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::black); // what neither redraw leaves anywhere
    return image;
}

QImage FullRedraw(const GestureScene& scene, int ratio) {
    QImage image = Blank(scene, ratio);
    ImageCanvas canvas(image);
    canvas.SetFillColor(clWhite);
    canvas.FillRect(0, 0, scene.width, scene.height);
    std::vector<funct1> functions = scene.functions;
    RedrawPlot(canvas, scene.view, functions, scene.parameters, {scene.from, scene.to});
    return image;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    // The axes' labels need the toolkit's fonts; no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication app(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static Workers workers; // kept, as the window keeps its own
    Reader in{data, size};
    const auto mode = in.Take<std::uint8_t>();
    const int ratio = 1 + (mode & 1);
    Workers* threads = mode & 2 ? &workers : nullptr;
    InputBits bits{in};
    GestureScene scene;
    QImage image = Blank(scene, ratio);
    ImageCanvas canvas(image);
    KeptPlot kept;
    for (int step = 0; step < 24 && in.size > 0; ++step) {
        const char* gesture = step == 0 ? "the start" : scene.Step(bits);
        kept.Redraw(canvas, scene.view, scene.functions, scene.parameters, {scene.from, scene.to},
                    threads);
        canvas.Settle();
        FUZZ_CHECK(image == FullRedraw(scene, ratio),
                   "step %d after %s: the kept picture is not the full redraw's (ratio %d, %s)",
                   step, gesture, ratio, threads ? "threads" : "one thread");
    }
    return 0;
}
