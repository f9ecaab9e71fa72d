// EvaluateExpression on arbitrary bytes.
//
// Every call must end in a known code, a zero value with any nonzero code, a finite value on
// success, or ArithmeticOverflow; any other exception escapes and crashes the run. The engine
// keeps buffers and a value table between calls, so the same text evaluated twice in a row must
// give the same bits and the same code. Spaces are dropped and letters raised before anything
// else, so the text without its spaces and with its letters in lower case must give the same
// result too: that compares the paths the engine takes for runs of spaces, numbers and names.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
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

void CheckSame(const Result& a, const Result& b, const char* what) {
    FUZZ_CHECK(a.overflow == b.overflow, "%s: overflow %d then %d", what, a.overflow, b.overflow);
    if (a.overflow) return;
    FUZZ_CHECK(a.code == b.code, "%s: code %d then %d", what, int(a.code), int(b.code));
    FUZZ_CHECK(SameBits(a.value, b.value), "%s: value %La then %La", what, a.value, b.value);
}

std::string Squeezed(std::string_view text) {
    std::string s;
    for (char c : text)
        if (c != ' ') s += c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
    return s;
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
    CheckSame(first, Evaluate(text), "the same text again");
    CheckSame(first, Evaluate(Squeezed(text)), "without spaces, in lower case");
    return 0;
}
