// The kept redraw against the full one over random gesture sequences: the same samples, bit for
// bit, the same drawing calls and the same report, with and without threads; and a slider step
// or a pan computes only what changed.
#include <cstring>
#include <random>
#include <sstream>

#include <gtest/gtest.h>

#include "core/drawing/KeptPlot.h"
#include "core/drawing/PlotDriver.h"
#include "core/sampling/KeptSamples.h"
#include "core/sampling/Workers.h"
#include "engine/FloatEnvironment.h"
#include "tests/GestureScript.h"
#include "tests/RecordingCanvas.h"

namespace {

bool SameBits(const Sample& a, const Sample& b) {
    return std::memcmp(&a.value, &b.value, 10) == 0 && a.error == b.error &&
           a.overflow == b.overflow;
}

void ExpectSameReport(const RedrawReport& kept, const RedrawReport& full, const std::string& at) {
    EXPECT_EQ(kept.overflowedCurves, full.overflowedCurves) << at;
    EXPECT_EQ(kept.lastOverflowed, full.lastOverflowed) << at;
    EXPECT_EQ(kept.outOfView, full.outOfView) << at;
}

class KeptPlotTest : public ::testing::TestWithParam<bool> {};

TEST_P(KeptPlotTest, GivesTheFullRedrawsSamplesAndCallsAfterEveryGesture) {
    Workers workers;
    Workers* threads = GetParam() ? &workers : nullptr;
    std::mt19937 random(GetParam() ? 7 : 11);
    GestureScene scene;
    KeptSamples samples;
    KeptPlot kept;
    // The curve that overflows is shown from the start, so the script reaches it whatever
    // the gestures do to it later.
    scene.Add(7);
    ASSERT_EQ(scene.functions.back().FunctionText, "10^(4000*X)*10^(4000*X)");
    std::size_t overflows = 0;
    for (int step = 0; step <= 150; ++step) {
        const std::string at = step == 0 ? std::string("the start")
                                         : std::string("step ") + std::to_string(step) + " after " +
                                               scene.Step(random);
        RecordingCanvas keptCanvas(scene.width, scene.height),
            fullCanvas(scene.width, scene.height);
        const RedrawReport keptReport =
            kept.Redraw(keptCanvas, scene.view, scene.functions, scene.parameters,
                        {scene.from, scene.to}, threads);
        std::vector<funct1> fresh = scene.functions;
        const RedrawReport fullReport =
            RedrawPlot(fullCanvas, scene.view, fresh, scene.parameters, {scene.from, scene.to});
        ExpectSameReport(keptReport, fullReport, at);
        EXPECT_EQ(keptCanvas.segments, fullCanvas.segments) << at;
        EXPECT_EQ(keptCanvas.dots, fullCanvas.dots) << at;
        EXPECT_EQ(keptCanvas.texts, fullCanvas.texts) << at;
        overflows += fullReport.overflowedCurves;

        // The samples alone, at every column of every shown curve's span.
        const DefaultFloatEnvironment environment;
        samples.Update(fresh, scene.parameters, scene.view.PixelsPerUnit, scene.view.OriginX,
                       threads);
        const RedrawSamples reference(fresh, scene.parameters, scene.view.PixelsPerUnit,
                                      scene.view.OriginX);
        for (std::size_t i = 0; i < fresh.size(); ++i) {
            if (fresh[i].Hidden) continue;
            for (int c = fresh[i].FirstColumn;
                 c <= std::max(fresh[i].FirstColumn, fresh[i].LastColumn); ++c)
                ASSERT_TRUE(SameBits(samples.At(i, c), reference.At(i, c)))
                    << at << ", curve " << fresh[i].FunctionText << ", column " << c;
        }
        if (::testing::Test::HasFailure()) return;
    }
    EXPECT_GT(overflows, 0u); // the script reached a curve that overflows
}

INSTANTIATE_TEST_SUITE_P(Threads, KeptPlotTest, ::testing::Bool());

// What a gesture costs in samples: a slider step the curves that use its letter, a pan the
// columns that came into view, a zoom everything.
TEST(KeptSamples, ComputeOnlyWhatAGestureChanged) {
    const DefaultFloatEnvironment environment;
    Parameters parameters{};
    parameters[0] = {true, 1};
    parameters[1] = {true, 2};
    std::vector<funct1> functions(3);
    functions[0].FunctionText = "A*X";
    functions[1].FunctionText = "B*X";
    functions[2].FunctionText = "SIN(X)";
    for (funct1& f : functions) {
        f.FirstColumn = 1;
        f.LastColumn = 100;
    }
    KeptSamples samples;
    samples.Update(functions, parameters, 20, 50);
    EXPECT_EQ(samples.ComputedCount(), 300u);
    samples.Update(functions, parameters, 20, 50);
    EXPECT_EQ(samples.ComputedCount(), 0u);
    parameters[0].ParamValue = 1.1L;
    samples.Update(functions, parameters, 20, 50);
    EXPECT_EQ(samples.ComputedCount(), 100u);
    EXPECT_FALSE(samples.Kept(0));
    EXPECT_TRUE(samples.Kept(1));
    samples.Update(functions, parameters, 20, 57); // seven columns to the right
    EXPECT_EQ(samples.ComputedCount(), 21u);
    samples.Update(functions, parameters, 20, 40); // seventeen to the left
    EXPECT_EQ(samples.ComputedCount(), 51u);
    samples.Update(functions, parameters, 28, 40);
    EXPECT_EQ(samples.ComputedCount(), 300u);
    // A value the drawing rounds to the same text changes nothing.
    parameters[1].ParamValue = 2.00000000000001L;
    samples.Update(functions, parameters, 28, 40);
    EXPECT_EQ(samples.ComputedCount(), 0u);
    functions[1].Hidden = true;
    parameters[1].ParamValue = 3;
    samples.Update(functions, parameters, 28, 40);
    EXPECT_EQ(samples.ComputedCount(), 0u);
}

} // namespace
