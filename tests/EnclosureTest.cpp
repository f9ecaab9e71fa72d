// Enclosures against the engine itself: every defined value the curve's program gives at a point
// of an interval lies in the interval's enclosure, a promise of "defined throughout" is never
// broken by an error, and a smooth enclosure's slope holds every difference quotient.
#include <cfloat>
#include <cmath>
#include <random>
#include <string>

#include <gtest/gtest.h>

#include "RandomFunctions.h"
#include "analysis/CurveFunction.h"
#include "engine/FloatEnvironment.h"
#include "engine/NumberText.h"

namespace {

using analysis::Enclosure;

bool Defined(const Sample& s) {
    return s.error == 0 && !s.overflow;
}

std::string Show(long double v) {
    return FormatFixed(v, 0, 20);
}

// Checks one interval at the points `at` gives; false after the first broken promise.
template <typename At>
bool CheckInterval(const std::string& text, CurveFunction& f, long double a, long double b, At at) {
    const Enclosure e = f.Enclose(a, b);
    const std::string where = text + " on [" + Show(a) + ", " + Show(b) + "]";
    long double px = 0, pv = 0, pw = 0;
    bool previous = false;
    for (int k = 0; k <= 40; ++k) {
        const long double x = k == 0 ? a : k == 40 ? b : at(a, b);
        if (!(x >= a && x <= b)) continue;
        const Sample s = f.At(x);
        if (!Defined(s)) {
            EXPECT_TRUE(e.mayFail) << where << ": undefined at " << Show(x);
            if (!e.mayFail) return false;
            continue;
        }
        EXPECT_FALSE(e.alwaysFails) << where << ": defined at " << Show(x);
        EXPECT_TRUE(e.value.Contains(s.value))
            << where << ": " << Show(s.value) << " at " << Show(x) << " outside ["
            << Show(e.value.lo) << ", " << Show(e.value.hi) << "]";
        if (e.alwaysFails || !e.value.Contains(s.value)) return false;
        // The mean value theorem holds for the function the program approximates; the values
        // the engine gives differ from it by at most their own point enclosures' widths.
        const Enclosure here = f.Enclose(x, x);
        if (e.Smooth() && previous && x - px > fabsl(x) * 1e-12L) {
            const long double q = (s.value - pv) / (x - px);
            const long double room = (here.value.hi - here.value.lo + pw) / (x - px);
            EXPECT_TRUE(q >= e.slope.lo - room && q <= e.slope.hi + room)
                << where << ": quotient " << Show(q) << " between " << Show(px) << " and "
                << Show(x) << " outside the slope [" << Show(e.slope.lo) << ", " << Show(e.slope.hi)
                << "]";
            if (!(q >= e.slope.lo - room && q <= e.slope.hi + room)) return false;
        }
        if (e.Smooth()) {
            previous = true;
            px = x;
            pv = s.value;
            pw = here.value.hi - here.value.lo;
        }
    }
    return true;
}

TEST(Enclosure, HoldsEveryValueOfRandomFunctions) {
    const DefaultFloatEnvironment floatEnvironment;
    Functions functions(20270103);
    std::mt19937_64 rng(4711);
    std::uniform_real_distribution<long double> unit(0, 1);
    const long double kPlaces[] = {0,       1,  -1, 1.5707963267948966192L, 3.1415926535897932385L,
                                   0.0001L, 100};
    int failures = 0, smooth = 0, checked = 0;
    for (int i = 0; i < 20000 && failures < 5; ++i) {
        const std::string text = functions.Whole();
        CurveFunction f(text, RandomParameters(rng, i % 97 == 0));
        if (!f.ExactX()) continue;
        for (int j = 0; j < 6; ++j) {
            // Intervals at every scale, some around the places where functions break.
            const long double scale = powl(10, int(rng() % 12) - 5);
            const long double centre = j < 2
                                           ? kPlaces[rng() % 7] + (unit(rng) - 0.5L) * scale * 1e-3L
                                           : (unit(rng) - 0.5L) * powl(10, int(rng() % 10) - 3);
            const long double a = centre - unit(rng) * scale, b = centre + unit(rng) * scale;
            const bool sorted = j % 2 == 0;
            std::vector<long double> pts;
            const bool held = CheckInterval(text, f, a, b, [&](long double l, long double h) {
                const long double t = sorted ? (pts.size() + 1) / 40.0L : unit(rng);
                pts.push_back(t);
                return l + (h - l) * t;
            });
            failures += !held;
            ++checked;
            smooth += f.Enclose(a, b).Smooth();
        }
    }
    EXPECT_EQ(failures, 0);
    // Most intervals of most functions are proven defined and smooth: the test looks at slopes.
    EXPECT_GT(smooth, checked / 5);
}

// What the enclosure promises where the engine's own rules decide.
TEST(Enclosure, FollowsTheEnginesRules) {
    const DefaultFloatEnvironment floatEnvironment;
    const Parameters none{};
    struct Case {
        const char* text;
        long double a, b;
        bool mayFail, alwaysFails, mayStep;
        long double lo, hi; // the value span must lie within [lo, hi] and reach past both
    };
    const Case cases[] = {
        // A divisor that may fall below 0.0001, and one that always does.
        {"1/(X-1)", 0.5L, 1.5L, true, false, false, -1e5L, 1e5L},
        {"1/(X-1)", 1 - 1e-5L, 1 + 1e-5L, true, true, false, 0, 0},
        // Tg at its pole, and away from it.
        {"TG(X)", 1.5L, 1.6L, true, false, false, -1.1e9L, 1.1e9L},
        {"TG(X)", 0, 0.7853981633974483096L, false, false, false, -1e-18L, 1 + 1e-16L},
        // Out of a domain everywhere, partly, and at its edge.
        {"SQRT(X)", -2, -1, true, true, false, 0, 0},
        {"LN(X)", -1, 1, true, false, false, -11400, 1e-17L},
        {"ASIN(X)", 0.5L, 1, false, false, true, 0.5L, 1.5707963268L + 1e-17L},
        // Steps.
        {"INT(X)", 0.5L, 1.5L, false, false, true, 0, 1},
        {"FRAC(X)", -2.5L, -2.25L, false, false, false, 0.5L - 1e-18L, 0.75L + 1e-18L},
        {"FRAC(X)", -2.5L, -1.5L, false, false, true, 0, 1},
        // Powers of a negative base: whole exponents only.
        {"X^3", -2, -1, false, false, false, -8 - 1e-15L, -1 + 1e-17L},
        {"X^0.5", -2, -1, true, true, false, 0, 0},
        // Near 0 the reciprocal overflows, and 0^-1 is 0.
        {"X^(-1)", -1, 1, true, false, true, -LDBL_MAX, LDBL_MAX},
        // An overflow.
        {"EXP(X)", 11000, 12000, true, false, false, 0, LDBL_MAX},
    };
    for (const Case& c : cases) {
        CurveFunction f(c.text, none);
        const Enclosure e = f.Enclose(c.a, c.b);
        const std::string where =
            std::string(c.text) + " on [" + Show(c.a) + ", " + Show(c.b) + "]";
        EXPECT_EQ(e.mayFail, c.mayFail) << where;
        EXPECT_EQ(e.alwaysFails, c.alwaysFails) << where;
        EXPECT_EQ(e.mayStep, c.mayStep) << where;
        if (!c.alwaysFails) {
            EXPECT_TRUE(e.value.lo >= c.lo && e.value.hi <= c.hi)
                << where << ": [" << Show(e.value.lo) << ", " << Show(e.value.hi) << "]";
        }
    }
}

// Near an extremum the enclosure is tight enough to prove its value's digits: Cos reaches
// exactly 1 at 0 and -1 at pi, and nothing beyond.
TEST(Enclosure, ProvesExtremeValues) {
    const DefaultFloatEnvironment floatEnvironment;
    const Parameters none{};
    CurveFunction cosine("COS(X)", none);
    const Enclosure top = cosine.Enclose(-1e-10L, 1e-10L);
    EXPECT_EQ(top.value.hi, 1);
    EXPECT_GT(top.value.lo, 1 - 1e-17L);
    const Enclosure bottom = cosine.Enclose(3.14159265358L, 3.14159265360L);
    EXPECT_EQ(bottom.value.lo, -1);
    EXPECT_LT(bottom.value.hi, -1 + 1e-17L);
    // Monotone stretches have slopes of one sign: a root there is the only one.
    const Enclosure falling = cosine.Enclose(1, 2);
    EXPECT_TRUE(falling.Smooth());
    EXPECT_LT(falling.slope.hi, 0);
    // Two parallel lines: their difference is smooth and never 0.
    CurveFunction x("X", none), y("X+0.0000000001", none);
    const Enclosure ex = x.Enclose(0.999L, 1.001L), ey = y.Enclose(0.999L, 1.001L);
    EXPECT_TRUE(ex.Smooth() && ey.Smooth());
    EXPECT_GT(ex.slope.lo, 0.99L);
}

} // namespace
