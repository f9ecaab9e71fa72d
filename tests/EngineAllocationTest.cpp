// The plot driver evaluates thousands of texts per redraw: once its buffers have grown, the
// engine and the formatter must not touch the heap.
#include <atomic>
#include <cstdlib>
#include <new>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/drawing/PinnedLineDrawing.h"
#include "engine/CompiledExpression.h"
#include "engine/DerivativeProgram.h"
#include "engine/NumberText.h"
#include "engine/Unit2.h"

namespace {
// Replaces the program's global operator new and delete to count the allocations made through
// them. Each test first does what may allocate, such as building strings, compiling or sizing
// scratch, then reads the counter, runs its loop and requires the counter not to have moved.
std::atomic<long> allocations{0};
}

// The standard new[] forwards here, so its allocations are counted too; direct calls of malloc are
// not. malloc(0) may return null, which would end in bad_alloc, so a size of 0 asks for one byte.
void* operator new(std::size_t size) {
    ++allocations;
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}

namespace {

TEST(EngineAllocation, RepeatedEvaluationsDoNotAllocate) {
    const std::string texts[] = {
        "(SQRT(ABS(        1.2500000000))*COS(3*        1.2500000000)+LN(        "
        "1.2500000000^2+1))",
        "         0.5000000000*X^2",
        "5/0",
        "LN(0)",
        "(1",
        "2(3)",
        "1.2.3",
        "SIN(1)*7",
        "TG(       -1.2500000000)",
    };
    // Texts that fail, such as 5/0 and (1, are warmed up and measured as well, so the error paths
    // must not allocate either.
    for (const std::string& t : texts)
        EvaluateExpression(t); // let the buffers grow
    char buffer[kFixedTextCapacity];
    const long before = allocations.load();
    long double sum = 0;
    for (int i = 0; i < 100; ++i) {
        for (const std::string& t : texts)
            sum += EvaluateExpression(t);
        sum += FormatFixed(buffer, i * 0.37L - 20, 20, 10);
        // i = 0 formats zero; the other steps go from 1e300 to 9.9e301.
        sum += FormatFixed(buffer, 1e300L * i, 0, 20); // the long-division path too
    }
    EXPECT_EQ(allocations.load() - before, 0);
    EXPECT_NE(sum, 0);
}

// Pinned lines are drawn anew at every step of a drag: their clipping and dashes take nothing
// from the heap.
class CountingCanvas : public Canvas {
public:
    int Width() const override { return 1366; }
    int Height() const override { return 768; }
    void SetPen(ColorValue, int) override {}
    void SetFillColor(ColorValue) override {}
    void SetFont(ColorValue, bool, int) override {}
    void MoveTo(int, int) override {}
    void LineTo(int, int) override { ++calls; }
    void Rectangle(int, int, int, int) override { ++calls; }
    void TextOut(int, int, std::string_view) override {}
    void FillRect(int, int, int, int) override {}
    long calls = 0;
};

TEST(EngineAllocation, PinnedLinesDrawWithoutAllocating) {
    const LineGeometry lines[] = {{0.5L, 0.25L, 1, false, 0},
                                  {-1, 0.3L, -2e9L, false, 0},
                                  {2, 0, 0, true, 0},
                                  {0, -3, 0.001L, false, 0}};
    CountingCanvas canvas;
    const long before = allocations.load();
    // 58 steps; dx % 5 takes the sign of dx, so the first value stays between 16 and 24.
    for (int dx = -200; dx <= 200; dx += 7)
        DrawPinnedLines(canvas, {20 + dx % 5, 683 + dx, 384 - dx / 3}, lines);
    EXPECT_EQ(allocations.load() - before, 0);
    // Without this a run that drew nothing would pass: it asks for more than 17 counted calls a
    // step on average.
    EXPECT_GT(canvas.calls, 1000);
}

// A derived curve's samples: the derivative program runs over its scratch alone.
TEST(EngineAllocation, DerivativeRunsDoNotAllocate) {
    std::string function = "SQRT(ABS(@))*COS(3*@)+TG(@)/@+INT(@)^2";
    for (char& c : function)
        if (c == '@') c = kXMarker;
    CompiledExpression program;
    ASSERT_TRUE(CompileExpression(function, program));
    const DerivativeProgram derivative(program, false);
    std::vector<Jet> scratch(derivative.RegisterCount());
    const long before = allocations.load();
    long double sum = 0;
    // x runs from 0 to 13.6863, and at x = 0 the term TG(x)/x divides by zero, so that case is
    // measured too.
    for (int i = 0; i < 1000; ++i)
        for (int order = 1; order <= 2; ++order)
            sum += derivative.Run(i * 0.0137L, order, scratch).value;
    EXPECT_EQ(allocations.load() - before, 0);
    EXPECT_NE(sum, 0);
}

} // namespace
