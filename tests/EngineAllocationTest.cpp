// The plot driver evaluates thousands of texts per redraw: once its buffers have grown, the
// engine and the formatter must not touch the heap.
#include <atomic>
#include <cstdlib>
#include <new>
#include <string>

#include <gtest/gtest.h>

#include "engine/NumberText.h"
#include "engine/Unit2.h"

namespace {
std::atomic<long> allocations{0};
}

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
    for (const std::string& t : texts)
        EvaluateExpression(t); // let the buffers grow
    char buffer[kFixedTextCapacity];
    const long before = allocations.load();
    long double sum = 0;
    for (int i = 0; i < 100; ++i) {
        for (const std::string& t : texts)
            sum += EvaluateExpression(t);
        sum += FormatFixed(buffer, i * 0.37L - 20, 20, 10);
        sum += FormatFixed(buffer, 1e300L * i, 0, 20); // the long-division path too
    }
    EXPECT_EQ(allocations.load() - before, 0);
    EXPECT_NE(sum, 0);
}

} // namespace
