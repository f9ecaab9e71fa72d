// EvaluateExpression on arbitrary bytes.
//
// Every call must end in a known code, a zero value with any nonzero code, a finite value on
// success, or ArithmeticOverflow; any other exception escapes and crashes the run. The engine
// keeps buffers and a value table between calls, so the same text evaluated twice in a row must
// give the same bits and the same code.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "engine/Unit2.h"
#include "fuzz/FuzzCheck.h"

namespace {

struct Result {
    bool overflow = false;
    long double value = 0;
    std::int32_t code = 0;
};

Result Evaluate(std::string_view text) {
    Result r;
    try {
        r.value = EvaluateExpression(text);
        r.code = EngineError;
    } catch (const ArithmeticOverflow&) {
        r.overflow = true;
    }
    return r;
}

bool SameBits(long double a, long double b) {
    // The ten bytes of the extended format; the rest of the object is padding.
    return std::memcmp(&a, &b, 10) == 0;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const Result first = Evaluate(text);
    if (!first.overflow) {
        const std::int32_t c = first.code;
        FUZZ_CHECK(c == 0 || c == 1 || c == 2 || c == 3 || c == 4 || c == -1 || c == -2,
                   "unknown code %d", int(c));
        if (c != 0)
            FUZZ_CHECK(first.value == 0, "code %d with value %Lg", int(c), first.value);
        else
            FUZZ_CHECK(std::isfinite(first.value), "success with value %Lg", first.value);
    }
    const Result second = Evaluate(text);
    FUZZ_CHECK(first.overflow == second.overflow, "overflow %d then %d", first.overflow,
               second.overflow);
    if (!first.overflow) {
        FUZZ_CHECK(first.code == second.code, "code %d then %d", int(first.code), int(second.code));
        FUZZ_CHECK(SameBits(first.value, second.value), "value %La then %La", first.value,
                   second.value);
    }
    return 0;
}
