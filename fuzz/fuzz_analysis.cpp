// The curve analysis on arbitrary functions, parameters and ranges: enclosures hold the values
// at their points; every search returns (the run's timeout catches one that would not), its
// findings lie in the range, in order, within the cap, with texts; a root's bracket holds a sign
// change of a defined f; an area that is not refused is one finite number with an error bound.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "FuzzCheck.h"
#include "FuzzReader.h"
#include "analysis/Area.h"
#include "analysis/CurveFunction.h"
#include "analysis/Extrema.h"
#include "analysis/Findings.h"
#include "analysis/ProvenDigits.h"
#include "analysis/Zeros.h"
#include "engine/FloatEnvironment.h"
#include "engine/NumberText.h"

namespace {

long double RangeEnd(Reader& in) {
    const long double scale = powl(10, in.Take<std::int8_t>() % 13);
    return in.Take<std::int32_t>() / 1024.0L * scale;
}

bool Defined(const Sample& s) {
    return s.error == 0 && !s.overflow;
}

int Sign(long double v) {
    return (v > 0) - (v < 0);
}

void CheckFindings(const AnalysisResult& r, long double from, long double to) {
    FUZZ_CHECK(r.findings.size() <= kMaxFindings, "%zu findings", r.findings.size());
    for (std::size_t k = 0; k < r.findings.size(); ++k) {
        const Finding& f = r.findings[k];
        FUZZ_CHECK(!f.xText.empty(), "finding %zu without its X", k);
        if (f.kind == FindingKind::Area) continue;
        FUZZ_CHECK(f.x >= from && f.xEnd <= to && f.x <= f.xEnd, "finding %zu at [%Lg, %Lg]", k,
                   f.x, f.xEnd);
        if (k > 0 && r.findings[k - 1].kind != FindingKind::Area)
            FUZZ_CHECK(r.findings[k - 1].x <= f.x, "finding %zu out of order", k);
    }
}

// A root is where f is 0, or one end of a bracket of adjacent numbers across which the defined
// f changes sign, or (past the roots a search narrows to every digit) where f changes sign
// within half a unit of its digits.
void CheckRoots(CurveFunction& f, const AnalysisResult& r) {
    if (!f.ExactX()) return; // the text path's brackets are its 10-place texts'
    for (const Finding& root : r.findings) {
        if (root.kind != FindingKind::Root) continue;
        const Sample at = f.At(root.x);
        FUZZ_CHECK(Defined(at), "a root at %Lg where f is undefined", root.x);
        if (at.value == 0) continue;
        bool crossed = false;
        for (long double towards : {-HUGE_VALL, HUGE_VALL}) {
            const Sample beside = f.At(nextafterl(root.x, towards));
            crossed |= Defined(beside) && Sign(beside.value) != Sign(at.value);
        }
        // A root given only the digits of its piece: f changes sign within half a unit of them.
        const long double shown = ParseNumberText(root.xText),
                          half = analysis::HalfUnit(root.xText);
        int previous = 0;
        for (int k = 0; k <= 64 && !crossed; ++k) {
            const Sample s = f.At(shown - half + 2 * half * k / 64);
            if (!Defined(s)) continue;
            crossed = previous * Sign(s.value) < 0 || s.value == 0;
            if (s.value != 0) previous = Sign(s.value);
        }
        FUZZ_CHECK(crossed, "a root at %Lg (%s) without a sign change beside it", root.x,
                   root.xText.c_str());
    }
}

// Every defined value at a point of an interval lies in the interval's enclosure; a promise of
// "defined throughout" or "undefined throughout" holds at every point.
void CheckEnclosure(CurveFunction& f, long double a, long double b) {
    if (!(a <= b)) return;
    const analysis::Enclosure e = f.Enclose(a, b);
    for (int k = 0; k <= 16; ++k) {
        const long double x = k == 16 ? b : a + (b - a) * k / 16;
        if (!(x >= a && x <= b)) continue;
        const Sample s = f.At(x);
        if (!Defined(s)) {
            FUZZ_CHECK(e.mayFail, "undefined at %Lg inside [%Lg, %Lg], said defined", x, a, b);
            continue;
        }
        FUZZ_CHECK(!e.alwaysFails, "defined at %Lg inside [%Lg, %Lg], said undefined", x, a, b);
        FUZZ_CHECK(e.value.Contains(s.value), "%Lg at %Lg outside [%Lg, %Lg] over [%Lg, %Lg]",
                   s.value, x, e.value.lo, e.value.hi, a, b);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Reader in{data, size};
    const auto questions = in.Take<std::uint8_t>();
    const int columns = 1 + int(in.Take<std::uint16_t>() % 600);
    Parameters parameters{};
    const auto present = in.Take<std::uint16_t>();
    for (std::size_t i = 0; i < kParameterCount; ++i) {
        parameters[i].Present = present >> i & 1;
        parameters[i].ParamValue = in.Take<std::int32_t>() / 64.0L;
    }
    const long double from = RangeEnd(in), to = RangeEnd(in);
    const std::string text = in.Text(64), other = in.Text(32);
    const long double low = std::fmin(from, to), high = std::fmax(from, to);

    const DefaultFloatEnvironment floatEnvironment;
    CurveFunction f(text, parameters);
    const AnalysisRange range{from, to, columns};
    if (questions & 16) {
        CheckEnclosure(f, low, high);
        const long double middle = low / 2 + high / 2;
        CheckEnclosure(f, low, middle);
        CheckEnclosure(f, middle, middle);
    }
    if (questions & 1) {
        const AnalysisResult r = FindRoots(f, range);
        CheckFindings(r, low, high);
        CheckRoots(f, r);
    }
    if (questions & 2) CheckFindings(FindExtrema(f, range), low, high);
    if (questions & 4) {
        CurveFunction g(other, parameters);
        CheckFindings(FindIntersections(f, g, range), low, high);
    }
    if (questions & 8) {
        const AnalysisResult r = FindArea(f, range);
        CheckFindings(r, low, high);
        std::size_t areas = 0;
        for (const Finding& a : r.findings) {
            if (a.kind != FindingKind::Area) continue;
            ++areas;
            FUZZ_CHECK(std::isfinite(a.y) && a.error >= 0, "area %Lg with error %Lg", a.y, a.error);
        }
        FUZZ_CHECK(areas == (r.refused ? 0u : 1u), "%zu areas, refused %d", areas, r.refused);
    }
    return 0;
}
