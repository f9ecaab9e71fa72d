// Redraws of the plot image: what a navigator click, a slider step or a step of a drag costs,
// the plain full redraw next to the plot window's kept one.
#include <array>
#include <cstring>
#include <memory>
#include <stop_token>
#include <string>
#include <thread>
#include <vector>

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QRegion>
#include <benchmark/benchmark.h>

#include "analysis/CurveFunction.h"
#include "analysis/Tangent.h"
#include "analysis/Zeros.h"
#include "bench/AnalysisCurves.h"
#include "core/ViewMath.h"
#include "core/animation/Animation.h"
#include "core/animation/GifFrames.h"
#include "core/drawing/KeptPlot.h"
#include "core/drawing/PinnedLineDrawing.h"
#include "core/drawing/PlotDriver.h"
#include "core/model/ParameterStep.h"
#include "core/model/PlotFunction.h"
#include "core/model/PlotSession.h"
#include "core/sampling/Workers.h"
#include "image/AnimationFile.h"
#include "image/GifFile.h"
#include "image/ImageCanvas.h"
#include "image/PicturePaint.h"
#include "image/PlotFile.h"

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

// One round of the workers that does nothing, in N parts: what waking helpers costs, in wall
// time and in the process's CPU, the floor under every redraw split that many ways.
void BM_WorkersRound(benchmark::State& state) {
    Workers workers;
    std::vector<long> counts(std::size_t(workers.Parts()) * 16); // a cache line apart
    const unsigned parts = std::min(unsigned(state.range(0)), workers.Parts());
    for (auto _ : state)
        workers.Run([&](unsigned p) { ++counts[p * 16]; }, parts);
    benchmark::DoNotOptimize(counts.data());
}
BENCHMARK(BM_WorkersRound)->Arg(2)->Arg(4)->Arg(15)->MeasureProcessCPUTime()->UseRealTime();

// --- Full redraws against kept ones, the same scene in the same run -------------------------
// N = 0: 1366 x 768; 1: 1920 x 1080; 2: 1920 x 1080 at pixel ratio 2 (3840 x 2160 device
// pixels). "Full" is the plain redraw over a cleared image, "Kept" the plot window's, which
// keeps samples and scrolls; both on every core, as the window draws.

struct Screen {
    int width, height;
    qreal ratio;
};
constexpr Screen kScreens[] = {{1366, 768, 1}, {1920, 1080, 1}, {1920, 1080, 2}};

// 200 curves that differ: one in ten uses A, the others B, C or no letter.
std::string Curve200(int i) {
    if (i % 10 == 0) return "A*SIN(X)+" + std::to_string(i / 10);
    static const char* const kOthers[] = {"X", "SIN(X)", "B*X^2+C",
                                          "SQRT(ABS(X))*COS(3*X)+LN(X^2+1)", "TG(X)"};
    return std::string(kOthers[i % 5]) + "+" + std::to_string(i % 37) + "/10";
}

struct SizedScene {
    QImage image;
    ImageCanvas canvas{image};
    PlotView view;
    Parameters parameters{};
    std::vector<funct1> functions;
    Workers workers;
    KeptPlot kept;

    SizedScene(const Screen& screen, int curves)
        : image(qRound(screen.width * screen.ratio), qRound(screen.height * screen.ratio),
                QImage::Format_RGB32),
          view{20, screen.width / 2, screen.height / 2} {
        image.setDevicePixelRatio(screen.ratio);
        parameters[0] = {true, 0.5L};
        parameters[1] = {true, -1.25L};
        parameters[2] = {true, 3};
        for (int i = 0; i < curves; ++i) {
            funct1 f;
            f.FunctionText = curves == 200 ? Curve200(i) : kMix[i % 5];
            f.CurveColor = Rgb(40 * (i % 6), 0, 255);
            f.PenWidth = 1 + i % 3;
            f.DrawLines = true;
            functions.push_back(f);
        }
    }
    // What the plot window did before samples were kept: the clear, then the whole redraw.
    void Full() {
        canvas.SetFillColor(clWhite);
        canvas.FillRect(0, 0, canvas.Width(), canvas.Height());
        RedrawPlot(canvas, view, functions, parameters, {"-5", "5"}, &workers);
    }
    void Kept() { kept.Redraw(canvas, view, functions, parameters, {"-5", "5"}, &workers); }
    void Draw(bool full) { full ? Full() : Kept(); }
};

// Each iteration: the gesture's next step, then the redraw.
template <class Move> void Steps(benchmark::State& state, SizedScene& scene, bool full, Move move) {
    int step = 0;
    for (auto _ : state) {
        move(step++);
        scene.Draw(full);
    }
}

// A's slider one step further each time, its box and value as the panel sets them.
struct Slider {
    std::string box = "0";
    int position = 0;
    void Step(Parameters& parameters) {
        const ParameterChange change = StepParameter(box, position + 1, position, 0.1);
        ++position;
        box = change.box;
        parameters[0].ParamValue = change.value;
    }
};

void SliderSteps(benchmark::State& state, const Screen& screen, int curves, bool full) {
    SizedScene scene(screen, curves);
    Slider slider;
    Steps(state, scene, full, [&](int) { slider.Step(scene.parameters); });
}
void BM_SliderStep10_Full(benchmark::State& state) {
    SliderSteps(state, kScreens[state.range(0)], 10, true);
}
void BM_SliderStep10_Kept(benchmark::State& state) {
    SliderSteps(state, kScreens[state.range(0)], 10, false);
}
BENCHMARK(BM_SliderStep10_Full)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SliderStep10_Kept)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

// A drag in both directions: every step moves the origin across and up or down.
void PanSteps(benchmark::State& state, const Screen& screen, int curves, bool full) {
    SizedScene scene(screen, curves);
    Steps(state, scene, full, [&](int step) {
        scene.view.OriginX = screen.width / 2 + (step % 40) - 20;
        scene.view.OriginY = screen.height / 2 + (step % 30) - 15;
    });
}
void BM_PanStep10_Full(benchmark::State& state) {
    PanSteps(state, kScreens[state.range(0)], 10, true);
}
void BM_PanStep10_Kept(benchmark::State& state) {
    PanSteps(state, kScreens[state.range(0)], 10, false);
}
BENCHMARK(BM_PanStep10_Full)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PanStep10_Kept)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

// A drag across: a few pixels a step, to and fro.
void HorizontalDrag(benchmark::State& state, bool full) {
    const Screen& screen = kScreens[state.range(0)];
    SizedScene scene(screen, 10);
    Steps(state, scene, full, [&](int step) {
        scene.view.OriginX = screen.width / 2 + 3 * ((step % 40) < 20 ? step % 20 : 20 - step % 20);
    });
}
void BM_HDrag10_Full(benchmark::State& state) {
    HorizontalDrag(state, true);
}
void BM_HDrag10_Kept(benchmark::State& state) {
    HorizontalDrag(state, false);
}
BENCHMARK(BM_HDrag10_Full)->Arg(2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HDrag10_Kept)->Arg(2)->Unit(benchmark::kMillisecond);

// 200 curves at 1920 x 1080. A whole redraw, the plain one against the kept one when nothing
// can be kept (the scale changes every time).
void Rescales200(benchmark::State& state, bool full) {
    SizedScene scene(kScreens[1], 200);
    Steps(state, scene, full, [&](int step) { scene.view.PixelsPerUnit = 20 + step % 2; });
}
void BM_Curves200_Plain(benchmark::State& state) {
    Rescales200(state, true);
}
BENCHMARK(BM_Curves200_Plain)->Unit(benchmark::kMillisecond);
void BM_Curves200_Full(benchmark::State& state) {
    Rescales200(state, false);
}
BENCHMARK(BM_Curves200_Full)->Unit(benchmark::kMillisecond);
void BM_Curves200_Pan(benchmark::State& state) {
    PanSteps(state, kScreens[1], 200, false);
}
BENCHMARK(BM_Curves200_Pan)->Unit(benchmark::kMillisecond);
// A slider step of the letter one curve in ten uses, plain and kept.
void BM_Curves200_SliderPlain(benchmark::State& state) {
    SliderSteps(state, kScreens[1], 200, true);
}
BENCHMARK(BM_Curves200_SliderPlain)->Unit(benchmark::kMillisecond);
void BM_Curves200_Slider(benchmark::State& state) {
    SliderSteps(state, kScreens[1], 200, false);
}
BENCHMARK(BM_Curves200_Slider)->Unit(benchmark::kMillisecond);

// The analysis's curves drawn whole at 1920 x 1080 (20 pixels a unit, both cores): what their
// roots' search (BM_Roots) is measured against.
void BM_AnalysisCurvesRedraw(benchmark::State& state) {
    SizedScene scene(kScreens[1], 0);
    for (const char* text : kAnalysisCurves) {
        funct1 f;
        f.FunctionText = text;
        f.PenWidth = 1;
        f.DrawLines = true;
        scene.functions.push_back(f);
    }
    for (auto _ : state)
        scene.Full();
}
BENCHMARK(BM_AnalysisCurvesRedraw)->Unit(benchmark::kMillisecond);

// A slider step while the ten curves' roots are searched again and again behind it, as the
// results panel searches after every redraw: the redraw should not notice.
void BM_SliderStep10_WithRoots(benchmark::State& state) {
    SizedScene scene(kScreens[state.range(0)], 10);
    const Parameters asked = scene.parameters; // the search's own copy, as the panel's job has
    std::jthread search([&](std::stop_token stop) {
        BehindRedraws();
        std::vector<CurveFunction> curves;
        for (const funct1& f : scene.functions)
            curves.emplace_back(f.FunctionText, asked);
        while (!stop.stop_requested())
            for (CurveFunction& f : curves)
                FindRoots(f, {-48, 48, 1920}, stop);
    });
    Slider slider;
    Steps(state, scene, false, [&](int) { slider.Step(scene.parameters); });
}
BENCHMARK(BM_SliderStep10_WithRoots)->Arg(1)->Unit(benchmark::kMillisecond);

// 200 curves at 1366 x 768: a slider step of the letter one curve in ten uses, plain and kept.
void BM_Curves200_SliderPlain1366(benchmark::State& state) {
    SliderSteps(state, kScreens[0], 200, true);
}
BENCHMARK(BM_Curves200_SliderPlain1366)->Unit(benchmark::kMillisecond);
void BM_Curves200_Slider1366(benchmark::State& state) {
    SliderSteps(state, kScreens[0], 200, false);
}
BENCHMARK(BM_Curves200_Slider1366)->Unit(benchmark::kMillisecond);

// --- The frame the user sees: the redraw and the window's paint -----------------------------
// Their CPU is the process's, every worker thread's with the caller's, as the window's frame
// log counts a redraw (PLOTVANE_FRAME_LOG, tools/measure-window-frames.py): the two compare.
// The window's backing store: an image of the screen's device pixels at its ratio, which Qt
// scrolls in memory as the window asks (as the offscreen platform's does) and which the plot
// image paints its damaged rectangles into through the window's own painter.
struct BackingStore {
    QImage image;
    PicturePainter painter;
    explicit BackingStore(const QImage& picture)
        : image(picture.size(), QImage::Format_ARGB32_Premultiplied) {
        image.setDevicePixelRatio(picture.devicePixelRatio());
    }
    void Scroll(int dx) {
        const int d = qRound(dx * image.devicePixelRatio()), w = image.width();
        if (d == 0 || d >= w || -d >= w) return;
        for (int y = 0; y < image.height(); ++y) {
            uchar* row = image.scanLine(y);
            if (d > 0)
                std::memmove(row + 4 * d, row, std::size_t(4 * (w - d)));
            else
                std::memmove(row, row - 4 * d, std::size_t(4 * (w + d)));
        }
    }
    // What the plot window does with a redraw's damage: the scroll, then one paint event.
    void Show(const PictureDamage& damage, const ImageCanvas& canvas, const QImage& picture) {
        QRegion region;
        if (damage.whole) {
            region = QRect(0, 0, canvas.Width(), canvas.Height());
        } else {
            Scroll(damage.dx);
            for (const PixelRect& r : damage.rects)
                region += QRect(r.x1, r.y1, r.x2 - r.x1, r.y2 - r.y1);
        }
        QPainter p(&image);
        painter.Paint(p, picture, canvas.Phase(), region);
    }
};

template <class Move> void Frames(benchmark::State& state, SizedScene& scene, Move move) {
    BackingStore store(scene.image);
    scene.Kept();
    store.Show(scene.kept.Damage(), scene.canvas, scene.image);
    int step = 0;
    for (auto _ : state) {
        move(step++);
        scene.Kept();
        store.Show(scene.kept.Damage(), scene.canvas, scene.image);
    }
}

// A slider step of ten curves, N as for the redraws above.
void BM_FrameSliderStep10(benchmark::State& state) {
    SizedScene scene(kScreens[state.range(0)], 10);
    Slider slider;
    Frames(state, scene, [&](int) { slider.Step(scene.parameters); });
}
BENCHMARK(BM_FrameSliderStep10)
    ->DenseRange(0, 2)
    ->MeasureProcessCPUTime()
    ->Unit(benchmark::kMillisecond);

// The same slider step with an f' of each of the ten curves drawn too (twenty curves).
void BM_FrameSliderStep10Derived(benchmark::State& state) {
    SizedScene scene(kScreens[state.range(0)], 10);
    for (std::size_t i = 0; i < 10; ++i) {
        funct1 d = scene.functions[i];
        d.Derived = Derivation::First;
        d.Source = std::int32_t(i);
        d.CurveColor = Rgb(255, 40 * (i % 6), 0);
        scene.functions.push_back(d);
    }
    Slider slider;
    Frames(state, scene, [&](int) { slider.Step(scene.parameters); });
}
BENCHMARK(BM_FrameSliderStep10Derived)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

// A drag across of ten curves, a few pixels a step.
void BM_FrameHDrag10(benchmark::State& state) {
    const Screen& screen = kScreens[state.range(0)];
    SizedScene scene(screen, 10);
    Frames(state, scene, [&](int step) {
        scene.view.OriginX = screen.width / 2 + 3 * ((step % 40) < 20 ? step % 20 : 20 - step % 20);
    });
}
BENCHMARK(BM_FrameHDrag10)
    ->DenseRange(0, 2)
    ->MeasureProcessCPUTime()
    ->Unit(benchmark::kMillisecond);

// 200 curves at 1366 x 768: the slider step of BM_Curves200_Slider1366, and a diagonal drag.
void BM_FrameCurves200_Slider(benchmark::State& state) {
    SizedScene scene(kScreens[0], 200);
    Slider slider;
    Frames(state, scene, [&](int) { slider.Step(scene.parameters); });
}
BENCHMARK(BM_FrameCurves200_Slider)->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond);
void BM_FrameCurves200_Drag(benchmark::State& state) {
    SizedScene scene(kScreens[0], 200);
    Frames(state, scene, [&](int step) {
        scene.view.OriginX = kScreens[0].width / 2 + (step % 40) - 20;
        scene.view.OriginY = kScreens[0].height / 2 + (step % 30) - 15;
    });
}
BENCHMARK(BM_FrameCurves200_Drag)->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond);

// The paint of a whole picture, as the window paints it after a full redraw: in one piece or,
// after a scroll, in two.
void Blit(benchmark::State& state, bool ring) {
    const Screen& screen = kScreens[state.range(0)];
    SizedScene scene(screen, 10);
    scene.Kept();
    BackingStore store(scene.image);
    const int phase = ring ? scene.image.width() / 3 : 0;
    const QRegion all(0, 0, screen.width, screen.height);
    for (auto _ : state) {
        QPainter p(&store.image);
        store.painter.Paint(p, scene.image, phase, all);
    }
}
void BM_Blit(benchmark::State& state) {
    Blit(state, false);
}
void BM_BlitRing(benchmark::State& state) {
    Blit(state, true);
}
BENCHMARK(BM_Blit)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BlitRing)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

// --- Pinned lines: the window's redraw with two tangents and a normal on the curve of A ------
// Against BM_SliderStep10_Kept and _Full at N: a slider step works the lines out anew, and the
// kept redraw draws them where they were or are with the curves; a pan, whose lines' ends move
// along the picture's edges, draws the picture whole.
struct LinedScene : SizedScene {
    std::vector<analysis::ResolvedLine> resolved;
    std::vector<LineGeometry> geometry;
    explicit LinedScene(const Screen& screen) : SizedScene(screen, 10) {
        functions[2].Lines = {
            {0.5L, LineKind::Tangent}, {-1, LineKind::Tangent}, {1.5L, LineKind::Normal}};
        Resolve();
    }
    void Resolve() {
        resolved = analysis::ResolveLines(functions, parameters);
        analysis::LineGeometries(functions, resolved, geometry);
    }
    void Draw() {
        kept.Redraw(canvas, view, functions, parameters, {"-5", "5"}, &workers, std::nullopt,
                    geometry);
    }
};
void BM_SliderStep10_Lines(benchmark::State& state) {
    LinedScene scene(kScreens[state.range(0)]);
    Slider slider;
    for (auto _ : state) {
        slider.Step(scene.parameters);
        scene.Resolve();
        scene.Draw();
    }
}
BENCHMARK(BM_SliderStep10_Lines)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);
void BM_PanStep10_Lines(benchmark::State& state) {
    const Screen& screen = kScreens[state.range(0)];
    LinedScene scene(screen);
    int step = 0;
    for (auto _ : state) {
        scene.view.OriginX = screen.width / 2 + (step % 40) - 20;
        scene.view.OriginY = screen.height / 2 + (step++ % 30) - 15;
        scene.Draw();
    }
}
BENCHMARK(BM_PanStep10_Lines)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);
// The lines alone: their geometry and dashes over a 1366 x 768 picture.
void BM_DrawPinnedLines(benchmark::State& state) {
    LinedScene scene(kScreens[0]);
    for (auto _ : state)
        DrawPinnedLines(scene.canvas, scene.view, scene.geometry);
}
BENCHMARK(BM_DrawPinnedLines)->Unit(benchmark::kMicrosecond);
// The lines worked out anew, as after every slider step.
void BM_ResolvePinnedLines(benchmark::State& state) {
    LinedScene scene(kScreens[0]);
    for (auto _ : state)
        scene.Resolve();
}
BENCHMARK(BM_ResolvePinnedLines)->Unit(benchmark::kMicrosecond);

} // namespace

// --- Playing the parameters: a frame of play and a GIF frame --------------------------------
// Ten curves that all follow A, so every frame of A's play redraws every curve.
namespace {

constexpr Screen kPlayScreens[] = {{1366, 768, 1}, {1366, 768, 2}};

PlotSession PlayScene(int width, int height) {
    PlotSession session;
    ViewReset(session.View, width, height);
    for (int k = 1; k <= 10; ++k) {
        const std::string text = "SIN(X*A+" + std::to_string(k) + ")*" + std::to_string(k) + "/3";
        AddFunction(session, text, CheckPlotFunction(text),
                    {Rgb(40 * (k % 6), 0, 255), 1 + k % 3, true}, false, width);
    }
    return session;
}

// A from 0 to 100 by 0.1: more frames than any run plays.
const AnimatedLetter kPlayed[] = {{0, "0", "100", "0.1"}};

// The window's frame of play: the frame's values into the session, its kept redraw, and the
// paint of the damage, N: 0 at 1366 x 768, 1 at pixel ratio 2.
void BM_FramePlay10(benchmark::State& state) {
    const Screen& screen = kPlayScreens[state.range(0)];
    SizedScene scene(screen, 0);
    PlotSession session = PlayScene(screen.width, screen.height);
    scene.functions.assign(session.Functions().begin(), session.Functions().end());
    const AnimationPlan plan = PlanAnimation(kPlayed);
    FrameSchedule schedule(plan.frames, AnimationMode::Loop);
    scene.parameters = session.Parameters;
    Frames(state, scene, [&](int) {
        schedule.Advance();
        ShowAnimationFrame(session, plan, schedule.Frame());
        scene.parameters = session.Parameters;
    });
}
// Its floor: the same scene's slider step of 0.1, which a frame of play should cost.
void BM_FrameSliderPlay10(benchmark::State& state) {
    const Screen& screen = kPlayScreens[state.range(0)];
    SizedScene scene(screen, 0);
    PlotSession session = PlayScene(screen.width, screen.height);
    scene.functions.assign(session.Functions().begin(), session.Functions().end());
    scene.parameters = session.Parameters;
    Slider slider;
    Frames(state, scene, [&](int) { slider.Step(scene.parameters); });
}
BENCHMARK(BM_FramePlay10)->DenseRange(0, 1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FrameSliderPlay10)->DenseRange(0, 1)->Unit(benchmark::kMillisecond);

// The frames of the play at 1366 x 768 as an export draws them, and their palette.
struct PlayFrames {
    static constexpr std::size_t kCount = 50;
    std::vector<QImage> frames;
    GifPalette palette;
    PlayFrames() {
        const PlotSession session = PlayScene(1366, 768);
        const AnimationPlan plan = PlanAnimation(kPlayed);
        AnimationPictures pictures(session, 1366, 768, plan, Language::English);
        ColourCounts counts;
        for (std::size_t k = 0; k < kCount; ++k) {
            frames.push_back(pictures.Draw(k).copy());
            const QImage& f = frames.back();
            const PixelRows rows{reinterpret_cast<const std::uint32_t*>(f.constBits()),
                                 std::ptrdiff_t(f.bytesPerLine() / 4), f.width(), f.height()};
            counts.Add(rows, {0, 0, rows.width, rows.height});
        }
        palette = counts.Palette();
    }
};

// A GIF frame of that play: the changed rectangle found, its pixels indexed and compressed
// (a file of kCount frames begun again once it has them all).
void BM_GifFrame(benchmark::State& state) {
    const PlayFrames play;
    auto writer = std::make_unique<GifWriter>(1366, 768, 4, true, play.palette);
    std::size_t k = 0;
    for (auto _ : state) {
        if (k == PlayFrames::kCount) {
            state.PauseTiming();
            QString reason;
            benchmark::DoNotOptimize(writer->Finish(reason));
            writer = std::make_unique<GifWriter>(1366, 768, 4, true, play.palette);
            k = 0;
            state.ResumeTiming();
        }
        if (!writer->Add(play.frames[k++])) state.SkipWithError("GIF frame refused");
    }
}
BENCHMARK(BM_GifFrame)->Unit(benchmark::kMillisecond);
// Its floor: the same frame as one of the PNG frames an export writes instead.
void BM_PngFrame(benchmark::State& state) {
    const PlayFrames play;
    std::size_t k = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(PngBytes(play.frames[k++ % PlayFrames::kCount]));
}
BENCHMARK(BM_PngFrame)->Unit(benchmark::kMillisecond);
// And the frame's picture itself, the other half of an export's frame, on every core as
// plotvane-plot draws it.
void BM_ExportPicture(benchmark::State& state) {
    const PlotSession session = PlayScene(1366, 768);
    const AnimationPlan plan = PlanAnimation(kPlayed);
    Workers workers;
    AnimationPictures pictures(session, 1366, 768, plan, Language::English, &workers);
    std::size_t k = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(pictures.Draw(k++ % plan.frames).constBits());
}
BENCHMARK(BM_ExportPicture)->Unit(benchmark::kMillisecond);

} // namespace
