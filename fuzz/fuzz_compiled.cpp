// The compiled samples of a redraw against the text path, on arbitrary function texts,
// parameters and views: every sample's value bits, error code and overflow must be the same.
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "FuzzCheck.h"
#include "FuzzReader.h"
#include "core/sampling/RedrawSamples.h"
#include "engine/FloatEnvironment.h"
#include "engine/Unit2.h"

namespace {

// What one path yields for one column. On overflow, bytes and error keep their zeros on both
// sides, so the comparison then rests on the flag alone.
struct Outcome {
    unsigned char bytes[10] = {};
    std::int32_t error = 0;
    bool overflow = false;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Reader in{data, size};
    // Stays within 1 to 999999, so the division by scale below never meets zero.
    const std::int32_t scale = 1 + std::int32_t(in.Take<std::uint32_t>() % 999999);
    const std::int64_t originX = in.Take<std::int32_t>();
    in.Take<std::int32_t>(); // the origin's row: no part of a sample
    Parameters parameters{};
    const auto present = in.Take<std::uint16_t>();
    for (std::size_t i = 0; i < 10; ++i) {
        parameters[i].Present = present >> i & 1;
        // Whole numbers, sixty-fourths and, with the high bits of `present`, huge values.
        parameters[i].ParamValue = in.Take<std::int32_t>() / 64.0L;
        // Bit 10 switches the huge factor on and the five bits above it pick the parameter: 0x1C00
        // has bit 10 set and 3 above it, so only parameters[3] is multiplied.
        if (present >> 10 & 1 && i == (present >> 11) % 10) parameters[i].ParamValue *= 1e40L;
    }
    std::vector<funct1> functions(1 + in.Take<std::uint8_t>() % 3);
    for (funct1& f : functions) {
        const auto first = in.Take<std::int8_t>();
        f.FirstColumn = first % 24;
        // The last column runs from 4 before the first to 35 after it, so reversed ranges occur
        // too.
        f.LastColumn = f.FirstColumn + in.Take<std::uint8_t>() % 40 - 4;
        f.FunctionText = in.Text(64);
    }

    // Declared ahead of both paths and alive until the return, so the samples and the text
    // evaluations run under the same object.
    const DefaultFloatEnvironment floatEnvironment;
    const RedrawSamples samples(functions, parameters, scale, originX);
    for (std::size_t k = 0; k < functions.size(); ++k) {
        SampleText text(functions[k].FunctionText, parameters);
        // A reversed range still has its first column compared: with columns 5 and 1, last becomes
        // 5 and the loop runs once.
        const int last = std::max(functions[k].FirstColumn, functions[k].LastColumn);
        for (int column = functions[k].FirstColumn; column <= last; ++column) {
            // originX is 64-bit, so the subtraction cannot overflow even at the ends of the 32-bit
            // range.
            const long double x = static_cast<long double>(column - originX) / scale;
            Outcome slow;
            try {
                const long double v = EvaluateExpression(text.For(x));
                // Ten bytes are the extended format's value; the rest of a long double is padding
                // and may differ between equal values.
                std::memcpy(slow.bytes, &v, 10);
                slow.error = EngineError;
            } catch (const ArithmeticOverflow&) {
                slow.overflow = true;
            }
            const Sample& s = samples.At(k, column);
            Outcome fast;
            fast.overflow = s.overflow;
            if (!s.overflow) {
                std::memcpy(fast.bytes, &s.value, 10);
                fast.error = s.error;
            }
            FUZZ_CHECK(fast.overflow == slow.overflow && fast.error == slow.error &&
                           std::memcmp(fast.bytes, slow.bytes, 10) == 0,
                       "function %zu at column %d: error %d/%d, overflow %d/%d", k, column,
                       fast.error, slow.error, fast.overflow, slow.overflow);
        }
    }
    return 0;
}
