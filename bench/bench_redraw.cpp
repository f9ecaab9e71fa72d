// Full redraws of a 1920 x 1080 plot image: what a navigator click or a slider step costs.
#include <array>
#include <vector>

#include <QGuiApplication>
#include <QImage>
#include <benchmark/benchmark.h>

#include "core/PlotDriver.h"
#include "core/ViewMath.h"
#include "core/Workers.h"
#include "plot/ImageCanvas.h"

namespace {

const char* const kMix[] = {"X", "SIN(X)", "A*X^2+B*X+C", "SQRT(ABS(X))*COS(3*X)+LN(X^2+1)",
                            "TG(X)"};

struct Scene {
    QImage image{1920, 1080, QImage::Format_RGB32};
    ImageCanvas canvas{image};
    PlotView view{20, 960, 540};
    Parameters parameters{};
    std::vector<funct1> functions;

    explicit Scene(int curves) {
        // Two parameters present, A and B; C is used by the mix but stays a letter's value 0.
        parameters[0] = {true, 0.5L};
        parameters[1] = {true, -1.25L};
        parameters[2] = {true, 3};
        for (int i = 0; i < curves; ++i) {
            funct1 f;
            f.FunctionText = kMix[i % 5];
            f.CurveColor = Rgb(40 * (i % 6), 0, 255);
            f.PenWidth = 1 + i % 3;
            f.DrawLines = true;
            functions.push_back(f);
        }
    }
    void Redraw(Workers* workers = nullptr) {
        canvas.FillRect(0, 0, 1920, 1080);
        RedrawPlot(canvas, view, functions, parameters, {"-5", "5"}, workers);
    }
};

void BM_Redraw(benchmark::State& state) {
    Scene scene(int(state.range(0)));
    for (auto _ : state)
        scene.Redraw();
    // One sample per column per curve (the first column once more).
    const double samples = double(state.range(0)) * 1920;
    state.counters["ns_per_sample"] =
        benchmark::Counter(samples * double(state.iterations()),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_Redraw)->Arg(1)->Arg(10)->Arg(50)->Arg(200)->Unit(benchmark::kMillisecond);

// The same with the samples shared out over one thread per core.
void BM_RedrawThreads(benchmark::State& state) {
    Scene scene(int(state.range(0)));
    Workers workers;
    for (auto _ : state)
        scene.Redraw(&workers);
    const double samples = double(state.range(0)) * 1920;
    state.counters["ns_per_sample"] =
        benchmark::Counter(samples * double(state.iterations()),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["threads"] = workers.Parts();
}
BENCHMARK(BM_RedrawThreads)->Arg(10)->Arg(200)->Unit(benchmark::kMillisecond);

// A slider step with 10 curves: the value text, the parameter, then the whole redraw.
void BM_SliderStep10(benchmark::State& state) {
    Scene scene(10);
    std::string box = "0";
    int position = 0;
    for (auto _ : state) {
        const ParameterChange change = StepParameter(box, position + 1, position, 0.1);
        ++position;
        box = change.box;
        scene.parameters[0].ParamValue = change.value;
        scene.Redraw();
    }
}
BENCHMARK(BM_SliderStep10)->Unit(benchmark::kMillisecond);

// A step of a drag with 10 curves: the origin moves, then the whole redraw (on both cores, as
// the plot window does it).
void BM_PanStep10(benchmark::State& state) {
    Scene scene(10);
    Workers workers;
    int step = 0;
    for (auto _ : state) {
        scene.view.OriginX = 960 + (step % 40) - 20;
        scene.view.OriginY = 540 + (step % 30) - 15;
        ++step;
        scene.Redraw(&workers);
    }
}
BENCHMARK(BM_PanStep10)->Unit(benchmark::kMillisecond);

} // namespace
