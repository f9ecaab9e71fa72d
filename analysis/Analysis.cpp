#include "analysis/Analysis.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <optional>
#include <queue>
#include <utility>

#include "analysis/ValueTable.h"
#include "core/SampleText.h"
#include "engine/CompiledExpression.h"
#include "engine/FloatEnvironment.h"
#include "engine/NumberText.h"
#include "engine/Unit2.h"

struct CurveFunction::State {
    State(std::string_view functionText, const Parameters& p) : text(functionText), parameters(p) {
        programs = SampleText(text, parameters).AddTo(batch);
    }
    std::string text;
    Parameters parameters; // SampleText keeps a reference: they live here, with it
    ExpressionBatch batch;
    CurvePrograms programs;
    std::optional<SampleText> sampleText;
    Evaluator evaluator;
};

CurveFunction::CurveFunction(std::string_view functionText, const Parameters& parameters)
    : state_(std::make_unique<State>(functionText, parameters)) {}
CurveFunction::~CurveFunction() = default;
CurveFunction::CurveFunction(CurveFunction&&) noexcept = default;
CurveFunction& CurveFunction::operator=(CurveFunction&&) noexcept = default;

Sample CurveFunction::At(long double x) {
    State& s = *state_;
    Sample sample;
    // X's text for 0 (and -0) is "0.0000000000": the program of a non-negative X.
    const bool negative = x < 0;
    try {
        if (s.programs[negative]) {
            // The program reads X's digits without their sign: the magnitude, unrounded.
            s.batch.SetX(fabsl(x));
            sample.value = s.batch.Run(*s.programs[negative], sample.error);
            sample.compiled = true;
        } else {
            if (!s.sampleText) s.sampleText.emplace(s.text, s.parameters);
            sample.value = s.evaluator.Evaluate(s.sampleText->For(x), sample.error);
        }
    } catch (const ArithmeticOverflow&) {
        sample = Sample{};
        sample.overflow = true;
    }
    return sample;
}

bool CurveFunction::ExactX() const {
    return state_->programs[0].has_value() && state_->programs[1].has_value();
}

namespace {

using Real = long double;

constexpr int kSignificant = 19;         // the most digits an 80-bit number is written with
constexpr int kMaxColumns = 1 << 20;     // more columns than any screen has
constexpr int kMaxDepth = 10;            // a column is split into at most 1024 parts
constexpr std::size_t kBisections = 200; // adjacent numbers from any bracket take about 80
constexpr Real kRootShrink = 1e-3L;      // |f| at a root's final bracket against its column's
constexpr Real kPoleGrowth = 2;          // |f| grew this much while its bracket shrank: a pole
constexpr Real kJumpShare = 0.25L;       // the share of a column's step left at adjacent numbers
constexpr Real kRoundingSteps = 1e-12L;  // steps of a relative size below this are rounding
constexpr Real kSteepness = 8;           // a column this much steeper than both neighbours

int Sign(Real v) {
    return (v > 0) - (v < 0);
}

bool Defined(const Sample& s) {
    return s.error == 0 && !s.overflow;
}

// The magnitude's place among the extended numbers: the exponent field and the mantissa
// without its explicit leading bit, as one integer, so that the middle of two places halves
// the numbers between them across any number of binades (subnormals, whose field is 0 and
// whose leading bit is clear, continue the order below). Read from the bits: this is the
// bisection's inner step.
__extension__ typedef __int128 Place;
static_assert(std::numeric_limits<Real>::digits == 64, "the x87 extended format");
constexpr std::uint64_t kLeadingBit = 1ULL << 63;
Place PlaceOf(Real magnitude) {
    unsigned char bytes[sizeof(Real)] = {};
    std::memcpy(bytes, &magnitude, sizeof(Real));
    std::uint64_t mantissa = 0;
    std::uint16_t exponent = 0;
    std::memcpy(&mantissa, bytes, 8);
    std::memcpy(&exponent, bytes + 8, 2);
    return (Place(exponent & 0x7FFF) << 63) + Place(mantissa & ~kLeadingBit);
}
Real MagnitudeAt(Place place) {
    const auto exponent = static_cast<std::uint16_t>(place >> 63);
    const auto mantissa =
        static_cast<std::uint64_t>(place & Place(~kLeadingBit)) | (exponent != 0 ? kLeadingBit : 0);
    unsigned char bytes[sizeof(Real)] = {};
    std::memcpy(bytes, &mantissa, 8);
    std::memcpy(bytes + 8, &exponent, 2);
    Real magnitude;
    std::memcpy(&magnitude, bytes, sizeof(Real));
    return magnitude;
}

// A point between a and b for bisection: 0 first when they lie on either side of it (so a root
// or an edge at 0 is met exactly), else the middle place, which reaches adjacent numbers within
// about 80 steps from any bracket (the arithmetic middle takes thousands from 0 to 10^490).
Real Between(Real a, Real b) {
    if ((a < 0 && b > 0) || (a > 0 && b < 0)) return 0;
    const Real sign = a < 0 || b < 0 ? -1 : 1;
    const Place pa = PlaceOf(fabsl(a)), pb = PlaceOf(fabsl(b));
    return sign * MagnitudeAt(pa + (pb - pa) / 2);
}

// The number with the fewest significant digits strictly between a and b, if one is found
// quickly: whole numbers and short decimals are where Int and Frac step and where many roots
// lie (0, 0.5), and probing there first meets them at once.
std::optional<Real> ShortestBetween(Real a, Real b) {
    const Real lo = std::min(a, b), hi = std::max(a, b);
    if (!(lo < hi) || !std::isfinite(lo) || !std::isfinite(hi)) return std::nullopt;
    if (lo < 0 && hi > 0) return Real(0);
    // From the place of the larger end's leading digit down, a power of ten at a time.
    Real unit = std::pow(Real(10), std::floor(std::log10(std::max(fabsl(lo), fabsl(hi)))));
    for (int tries = 0; tries < 24; ++tries, unit /= 10) {
        if (!(unit > 0) || !std::isfinite(unit)) return std::nullopt;
        const Real c = std::ceil(lo / unit) * unit;
        if (c > lo && c < hi) return c;
    }
    return std::nullopt;
}

// The points a bracket is narrowed at: first the shortest decimal inside it and the number
// beside it (a step at a whole number or an exact root is then met in two evaluations); for a
// sign change, regula falsi with the Illinois halving while it keeps cutting the bracket down
// (a smooth root in a few steps); else, and when that stalls at a pole or a jump, the middle
// place, which reaches adjacent numbers within about 80 steps from any bracket. The bracket
// stays proven whichever point is taken: only where the next point lies changes.
class Narrowing {
public:
    Narrowing(Real a, Real b, bool secant) : secant_(secant), width_(fabsl(b - a)) {
        if (const std::optional<Real> c = ShortestBetween(a, b)) {
            shortest_ = *c;
            hasShortest_ = true;
        }
    }

    // The next point strictly inside (a, b), given the weights of regula falsi at the ends; a
    // or b itself when they are adjacent.
    Real Next(Real a, Real fa, Real b, Real fb) {
        const Real lo = std::min(a, b), hi = std::max(a, b);
        auto inside = [&](Real m) { return m > lo && m < hi; };
        if (hasShortest_) {
            hasShortest_ = false;
            if (inside(shortest_)) {
                besideShortest_ = true;
                return shortest_;
            }
        }
        if (besideShortest_) {
            // The number just beside the short one, towards the end it did not replace.
            besideShortest_ = false;
            const Real c = shortest_;
            const Real m = c == a ? nextafterl(c, b) : c == b ? nextafterl(c, a) : lo;
            if (inside(m)) return m;
        }
        if (secant_) {
            if (++steps_ % 4 == 0) {
                // Four steps that did not cut the bracket to an eighth: not a smooth root.
                if (fabsl(b - a) > width_ / 8) secant_ = false;
                width_ = fabsl(b - a);
            }
            const Real m = (a * fb - b * fa) / (fb - fa);
            if (secant_ && inside(m)) return m;
        }
        return Between(a, b);
    }

private:
    Real shortest_ = 0;
    bool hasShortest_ = false;
    bool besideShortest_ = false;
    bool secant_;
    Real width_;
    int steps_ = 0;
};

// The arithmetic middle, for sampling and for the area's pieces.
Real Middle(Real a, Real b) {
    const Real d = b - a;
    return std::isfinite(d) ? a + d / 2 : a / 2 + b / 2;
}

// `value` rounded to `digits` significant digits as printf writes it ("1.41e+00").
std::string Scientific(Real value, int digits) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.*Le", digits - 1, value);
    return buffer;
}

// "-1.4142e+00" as a plain decimal ("-1.4142"), trailing zeros of the fraction dropped as the
// calculator drops them; beyond 10^±30, as "1.4142E+40".
std::string Plain(const std::string& scientific) {
    const std::size_t e = scientific.find('e');
    const bool negative = scientific[0] == '-';
    std::string mantissa = scientific.substr(negative ? 1 : 0, e - (negative ? 1 : 0));
    const int exponent = std::atoi(scientific.c_str() + e + 1);
    std::string digits;
    for (char c : mantissa)
        if (c != '.') digits += c;
    while (digits.size() > 1 && digits.back() == '0')
        digits.pop_back();
    std::string out;
    if (exponent > 30 || exponent < -30) {
        out = digits.substr(0, 1);
        if (digits.size() > 1) out += "." + digits.substr(1);
        char ex[16];
        std::snprintf(ex, sizeof ex, "E%+05d", exponent);
        out += ex;
    } else if (exponent >= 0) {
        const std::size_t whole = std::size_t(exponent) + 1;
        if (digits.size() <= whole) {
            out = digits + std::string(whole - digits.size(), '0');
        } else {
            out = digits.substr(0, whole) + "." + digits.substr(whole);
        }
    } else {
        out = "0." + std::string(std::size_t(-exponent - 1), '0') + digits;
    }
    if (out == "0") return out;
    return negative ? "-" + out : out;
}

// The digits a bracket [a, b] proves: its ends rounded to as many significant digits as they
// still agree on. A bracket of one number gives that number to kSignificant digits.
std::string ProvenDigits(Real a, Real b) {
    if (a > b) std::swap(a, b);
    for (int digits = kSignificant; digits >= 1; --digits) {
        const std::string sa = Scientific(a, digits);
        if (sa == Scientific(b, digits)) return Plain(sa);
    }
    if (a <= 0 && b >= 0) return "0";
    return Plain(Scientific(Middle(a, b), 1));
}

std::string FullDigits(Real v) {
    return Plain(Scientific(v, kSignificant));
}

// One value of the function searched: f, or f - g for intersections (`f` then keeps f's own
// value, the y of an intersection).
struct Value {
    bool defined = false;
    Real v = 0;
    Real f = 0;
};

struct Point {
    Real x;
    Value p;
};

class Probe {
public:
    Probe(CurveFunction& f, CurveFunction* g, std::stop_token stop)
        : f_(f), g_(g), stop_(std::move(stop)) {}

    Value At(Real x) {
        ++evaluations;
        const Sample a = f_.At(x);
        if (!Defined(a)) return {};
        if (g_ == nullptr) return {true, a.value, a.value};
        const Sample b = g_->At(x);
        if (!Defined(b)) return {};
        const Real d = a.value - b.value;
        if (!std::isfinite(d)) return {};
        return {true, d, a.value};
    }
    Point PointAt(Real x) { return {x, At(x)}; }

    bool Cancelled() {
        if (!cancelled_ && stop_.stop_requested()) cancelled_ = true;
        return cancelled_;
    }

    std::size_t evaluations = 0;

private:
    CurveFunction& f_;
    CurveFunction* g_;
    std::stop_token stop_;
    bool cancelled_ = false;
};

// The column samples, with more points where the curve bends as far as it is from zero
// (roots may hide there: Sin(1/X) near 0), down to 1/1024 of a column and within a budget of
// evaluations, so that the search stays bounded.
class Sampler {
public:
    Sampler(Probe& probe, std::size_t budget) : probe_(probe), budget_(budget) {}

    std::vector<Point> Run(Real from, Real to, int columns) {
        // The columns first; then each column is split where it or the column beside it looks
        // unresolved, so a smooth curve costs one evaluation per column, as its drawing does.
        std::vector<Point> column;
        column.reserve(std::size_t(columns) + 1);
        const Real span = to - from;
        column.push_back(probe_.PointAt(from));
        for (int i = 1; i <= columns && !probe_.Cancelled(); ++i) {
            const Real x = i == columns ? to : from + span * i / columns;
            if (x > column.back().x) column.push_back(probe_.PointAt(x));
        }
        const std::size_t n = column.size();
        // Whether the triple centred on each column looks unresolved, each asked once.
        std::vector<char> triple(n, 0);
        for (std::size_t i = 1; i + 1 < n; ++i) {
            const Point &a = column[i - 1], &m = column[i], &b = column[i + 1];
            triple[i] = a.p.defined && m.p.defined && b.p.defined && Unresolved(a, m, b);
        }
        auto unresolved = [&](std::size_t i) { return i < n && triple[i] != 0; };
        std::vector<Point> points;
        points.reserve(n * 2);
        points.push_back(column[0]);
        for (std::size_t i = 0; i + 1 < n && !probe_.Cancelled(); ++i) {
            const Point &a = column[i], &b = column[i + 1];
            // Ends of one sign with nothing between: a column of its own says nothing more
            // than the triples around it, unless they swing or an end is undefined.
            const bool look = a.p.defined != b.p.defined || unresolved(i) || unresolved(i + 1) ||
                              n <= 2 || (a.p.defined && b.p.defined && (i == 0 || i + 2 == n));
            if (look) Refine(points, a, b, 0, true);
            points.push_back(b);
        }
        return points;
    }

    bool deepest = false;
    // Where a column was split as finely as allowed while the curve still swung; `beyond`
    // when the budget ran out or there were more places than are kept.
    std::vector<Real> deepAt;
    bool beyond = false;

private:
    static constexpr std::size_t kDeepPlaces = 4096;

    // `doubted`: the level above looked unresolved. One resolved look is not enough to stop
    // there: three samples of a fast swing can fall on a line by chance, so the halves are
    // looked at once more.
    void Refine(std::vector<Point>& points, const Point& a, const Point& b, int depth,
                bool doubted) {
        if (budget_ == 0) {
            deepest = beyond = true;
            return;
        }
        const Real m = Middle(a.x, b.x);
        if (!(m > a.x && m < b.x)) return;
        --budget_;
        const Point pm = probe_.PointAt(m);
        bool left = false, right = false, unresolved = false;
        bool doubtLeft = false, doubtRight = false;
        if (a.p.defined && b.p.defined && pm.p.defined) {
            unresolved = Unresolved(a, pm, b);
            left = right = unresolved || doubted;
            doubtLeft = doubtRight = unresolved;
        } else if (a.p.defined != b.p.defined) {
            // Towards the edge of the domain, so that what lies just inside it is sampled too
            // (Sin(1/X) beside 1/X's gap); and the half defined at both ends is looked at as any
            // column is, since the curve may swing there.
            const bool towardsA = pm.p.defined != a.p.defined;
            left = towardsA || pm.p.defined;
            right = !towardsA || pm.p.defined;
            doubtLeft = left && !towardsA;
            doubtRight = right && towardsA;
        }
        if ((left || right) && depth + 1 >= kMaxDepth) {
            if (unresolved) {
                deepest = true;
                if (deepAt.size() < kDeepPlaces)
                    deepAt.push_back(m);
                else
                    beyond = true;
            }
            left = right = false;
        }
        if (left) Refine(points, a, pm, depth + 1, doubtLeft);
        points.push_back(pm);
        if (right) Refine(points, pm, b, depth + 1, doubtRight);
    }

    // Whether three defined samples may hide roots between them: the curve bends by more than
    // an eighth of its size there (it swings), or the parabola through them comes back towards
    // zero by more than its bend between them (a pair of roots in one column).
    static bool Unresolved(const Point& a, const Point& m, const Point& b) {
        const Real bend = fabsl(m.p.v - (a.p.v / 2 + b.p.v / 2));
        const Real top = std::max({fabsl(a.p.v), fabsl(b.p.v), fabsl(m.p.v)});
        if (bend > top / 8) return true;
        const int s = Sign(m.p.v);
        if (s == 0 || Sign(a.p.v) != s || Sign(b.p.v) != s) return false;
        const Real ya = s * a.p.v, ym = s * m.p.v, yb = s * b.p.v;
        const Real d1 = (ym - ya) / (m.x - a.x), d2 = (yb - ym) / (b.x - m.x);
        const Real curvature = (d2 - d1) / (b.x - a.x);
        if (!(curvature > 0)) return false;
        const Real slope = d1 + curvature * (m.x - a.x); // at m
        const Real vertexX = m.x - slope / (2 * curvature);
        if (!(vertexX > a.x && vertexX < b.x)) return false;
        return ym - slope * slope / (4 * curvature) < bend;
    }

    Probe& probe_;
    std::size_t budget_;
};

// Brent's minimisation (golden section with parabolic steps) of `g` on [a, b]: the best point
// and the final bracket, about sqrt(epsilon) wide relative to x.
struct Minimum {
    Real x, gx, a, b;
};
template <typename G> Minimum BrentMinimum(G&& g, Real a, Real b, std::stop_token* stop) {
    const Real golden = 0.3819660112501051517954131656343618822796908L;
    const Real relative = sqrtl(LDBL_EPSILON);
    const Real absolute = (b - a) * 1e-20L + LDBL_MIN;
    Real x = a + golden * (b - a), w = x, v = x;
    Real gx = g(x), gw = gx, gv = gx;
    Real d = 0, e = 0;
    for (int iteration = 0; iteration < 200; ++iteration) {
        if (stop != nullptr && stop->stop_requested()) break;
        const Real m = a / 2 + b / 2;
        const Real tol = relative * fabsl(x) + absolute, tol2 = 2 * tol;
        if (fabsl(x - m) <= tol2 - (b - a) / 2) break;
        bool parabolic = false;
        if (fabsl(e) > tol) {
            Real r = (x - w) * (gx - gv);
            Real q = (x - v) * (gx - gw);
            Real p = (x - v) * q - (x - w) * r;
            q = 2 * (q - r);
            if (q > 0)
                p = -p;
            else
                q = -q;
            r = e;
            e = d;
            if (fabsl(p) < fabsl(q * r / 2) && p > q * (a - x) && p < q * (b - x)) {
                d = p / q;
                const Real u = x + d;
                if (u - a < tol2 || b - u < tol2) d = x < m ? tol : -tol;
                parabolic = true;
            }
        }
        if (!parabolic) {
            e = (x < m ? b : a) - x;
            d = golden * e;
        }
        const Real u = x + (fabsl(d) >= tol ? d : (d > 0 ? tol : -tol));
        const Real gu = g(u);
        if (gu <= gx) {
            (u < x ? b : a) = x;
            v = w, gv = gw, w = x, gw = gx, x = u, gx = gu;
        } else {
            (u < x ? a : b) = u;
            if (gu <= gw || w == x) {
                v = w, gv = gw, w = u, gw = gu;
            } else if (gu <= gv || v == x || v == w) {
                v = u, gv = gu;
            }
        }
    }
    return {x, gx, a, b};
}

// An extremum's X: f is flat there to second order, so values tell X apart only to about the
// square root of the precision, relative to X or, near 0, to the column; and where rounding
// makes f exactly flat, Brent's bracket may not even hold the extremum. The digits are those
// of that wider bracket.
std::string ExtremumDigits(const Minimum& m, Real column) {
    const Real w = sqrtl(LDBL_EPSILON) * std::max(fabsl(m.x), fabsl(column));
    return ProvenDigits(std::min(m.a, m.x - w), std::max(m.b, m.x + w));
}

// The Gauss-Kronrod 7-15 rule on [-1, 1]: the Kronrod nodes (every second one a Gauss node)
// and weights, from the published tables to 33 digits; a test holds them to the polynomials
// the rules integrate exactly.
constexpr Real kKronrodNodes[8] = {
    0.991455371120812639206854697526329L, 0.949107912342758524526189684047851L,
    0.864864423359769072789712788640926L, 0.741531185599394439863864773280788L,
    0.586087235467691130294144845693013L, 0.405845151377397166906606412076961L,
    0.207784955007898467600689403773245L, 0.000000000000000000000000000000000L,
};
constexpr Real kKronrodWeights[8] = {
    0.022935322010529224963732008058970L, 0.063092092629978553290700663189204L,
    0.104790010322250183839876322541518L, 0.140653259715525918745189590510238L,
    0.169004726639267902826583426598550L, 0.190350578064785409913256402421014L,
    0.204432940075298892414161999234649L, 0.209482141084727828012999174891714L,
};
constexpr Real kGaussWeights[4] = {
    0.129484966168869693270611432679082L,
    0.279705391489276667901467771423780L,
    0.381830050505118944950369775488975L,
    0.417959183673469387755102040816327L,
};

// What a search finds, in the order found; sorted by x at the end.
class Search {
public:
    Search(Probe& probe, Real from, Real to, bool difference)
        : probe_(probe), from_(from), to_(to), difference_(difference) {}

    void Add(Finding f) {
        obstacle |= f.kind == FindingKind::Pole || f.kind == FindingKind::Gap ||
                    f.kind == FindingKind::DomainEnd;
        if (result.findings.size() >= kMaxFindings) {
            result.capped = true;
            // The area is the answer: it takes the place of the last of the steps found.
            if (f.kind != FindingKind::Area) return;
            result.findings.pop_back();
        }
        result.findings.push_back(std::move(f));
    }

    static Finding PointFinding(FindingKind kind, Real x, std::string xText) {
        Finding f;
        f.kind = kind;
        f.x = f.xEnd = x;
        f.xText = std::move(xText);
        return f;
    }
    static Finding IntervalFinding(FindingKind kind, Real x, std::string xText, Real xEnd,
                                   std::string xEndText) {
        Finding f;
        f.kind = kind;
        f.x = x;
        f.xEnd = xEnd;
        f.xText = std::move(xText);
        f.xEndText = std::move(xEndText);
        return f;
    }

    // The last point where `inside` holds, from `in` (where it holds) towards `out`.
    template <typename P> std::pair<::Point, ::Point> Boundary(::Point in, ::Point out, P inside) {
        for (std::size_t i = 0; i < kBisections && !probe_.Cancelled(); ++i) {
            const Real m = Between(in.x, out.x);
            if (m == in.x || m == out.x) break;
            const ::Point pm = probe_.PointAt(m);
            (inside(pm.p) ? in : out) = pm;
        }
        return {in, out};
    }
    std::pair<::Point, ::Point> Edge(const ::Point& defined, const ::Point& undefined) {
        return Boundary(defined, undefined, [](const Value& v) { return v.defined; });
    }

    // f undefined at `inside`, between the defined `left` and `right` (either may be missing:
    // the range ends there). A narrow stretch that f crosses or grows towards is a pole, a
    // stretch at an end of the range an end of the domain, any other a gap.
    void UndefinedStretch(const ::Point* left, const ::Point& inside, const ::Point* right,
                          Real column) {
        if (left == nullptr && right == nullptr) {
            Add(IntervalFinding(FindingKind::Gap, from_, FullDigits(from_), to_, FullDigits(to_)));
            return;
        }
        std::pair<::Point, ::Point> l, r;
        if (left != nullptr) l = Edge(*left, inside);
        if (right != nullptr) r = Edge(*right, inside);
        if (left == nullptr) {
            Add(PointFinding(FindingKind::DomainEnd, r.first.x,
                             ProvenDigits(r.second.x, r.first.x)));
            ExactZeroAtEdge(r.first, r.second);
            return;
        }
        if (right == nullptr) {
            Add(PointFinding(FindingKind::DomainEnd, l.first.x,
                             ProvenDigits(l.first.x, l.second.x)));
            ExactZeroAtEdge(l.first, l.second);
            return;
        }
        const Real a = l.second.x, b = r.second.x; // the stretch's first and last undefined X
        const Real la = fabsl(l.first.p.v), rb = fabsl(r.first.p.v);
        const bool crosses = Sign(l.first.p.v) * Sign(r.first.p.v) < 0;
        const bool grows = la > fabsl(left->p.v) && rb > fabsl(right->p.v);
        if (b - a <= 2 * column && (crosses || grows)) {
            Add(PointFinding(FindingKind::Pole, Between(a, b), ProvenDigits(a, b)));
        } else {
            Add(IntervalFinding(FindingKind::Gap, a, ProvenDigits(l.first.x, a), b,
                                ProvenDigits(b, r.first.x)));
        }
    }

    // Sqrt(X) at 0: the domain's edge lies between numbers that straddle 0, and f(0) = 0.
    void ExactZeroAtEdge(const ::Point& defined, const ::Point& undefined) {
        if (defined.p.v == 0) {
            AddZero(defined.x);
        } else if (Sign(defined.x) * Sign(undefined.x) < 0) {
            const Value zero = probe_.At(0);
            if (zero.defined && zero.v == 0) AddZero(0);
        }
    }

    void AddZero(Real x) {
        Finding f = PointFinding(difference_ ? FindingKind::Intersection : FindingKind::Root, x,
                                 FullDigits(x));
        SetY(f, x);
        Add(std::move(f));
    }

    void SetY(Finding& f, Real x) {
        if (!difference_) {
            f.y = 0;
            f.yText = "0";
            return;
        }
        const Value v = probe_.At(x);
        f.y = v.f;
        f.yText = FullDigits(v.f);
    }

    // a and b defined, of opposite signs: a root, a jump or a pole between them.
    void SignChange(::Point a, ::Point b, Real column) {
        const ::Point left = a, right = b;
        const Real initial = std::max(fabsl(a.p.v), fabsl(b.p.v));
        Narrowing narrowing(a.x, b.x, true);
        Real fa = a.p.v, fb = b.p.v; // regula falsi's weights, halved at an end kept twice
        int kept = 0;                // -1: a was kept last time, 1: b
        for (std::size_t i = 0; i < kBisections && !probe_.Cancelled(); ++i) {
            const Real m = narrowing.Next(a.x, fa, b.x, fb);
            if (m == a.x || m == b.x) break;
            const ::Point pm = probe_.PointAt(m);
            if (!pm.p.defined) {
                UndefinedStretch(&left, pm, &right, column);
                return;
            }
            if (pm.p.v == 0) {
                // Met exactly: a root unless f steps onto 0 there.
                const Value below = probe_.At(nextafterl(m, a.x));
                const Value above = probe_.At(nextafterl(m, b.x));
                const Real near = std::max(below.defined ? fabsl(below.v) : initial,
                                           above.defined ? fabsl(above.v) : initial);
                AddZero(m);
                if (near > initial * kRootShrink) {
                    Add(PointFinding(FindingKind::Jump, m, FullDigits(m)));
                    jumps.push_back(m);
                }
                return;
            }
            if (Sign(pm.p.v) == Sign(a.p.v)) {
                a = pm;
                fa = pm.p.v;
                if (kept == 1) fb /= 2;
                kept = 1;
            } else {
                b = pm;
                fb = pm.p.v;
                if (kept == -1) fa /= 2;
                kept = -1;
            }
        }
        const Real final = std::max(fabsl(a.p.v), fabsl(b.p.v));
        const Real x = fabsl(a.p.v) <= fabsl(b.p.v) ? a.x : b.x;
        if (final <= initial * kRootShrink) {
            Finding f = PointFinding(difference_ ? FindingKind::Intersection : FindingKind::Root, x,
                                     ProvenDigits(a.x, b.x));
            SetY(f, x);
            Add(std::move(f));
        } else if (final > initial * kPoleGrowth) {
            Add(PointFinding(FindingKind::Pole, x, ProvenDigits(a.x, b.x)));
        } else {
            Add(PointFinding(FindingKind::Jump, b.x, ProvenDigits(a.x, b.x)));
            jumps.push_back(b.x);
        }
    }

    // A column much steeper than its neighbours: a jump if the step stays as the bracket
    // shrinks. Returns true when it found one.
    bool Step(::Point a, ::Point b, Real column) {
        const ::Point left = a, right = b;
        const Real initial = fabsl(b.p.v - a.p.v);
        Narrowing narrowing(a.x, b.x, false);
        for (std::size_t i = 0; i < kBisections && !probe_.Cancelled(); ++i) {
            const Real m = narrowing.Next(a.x, 0, b.x, 0);
            if (m == a.x || m == b.x) break;
            const ::Point pm = probe_.PointAt(m);
            if (!pm.p.defined) {
                UndefinedStretch(&left, pm, &right, column);
                return true;
            }
            (fabsl(pm.p.v - a.p.v) >= fabsl(b.p.v - pm.p.v) ? b : a) = pm;
        }
        // A step of a few units of the last place is rounding (Exp(X)-2 far left), not a jump.
        const Real step = fabsl(b.p.v - a.p.v);
        if (step < initial * kJumpShare ||
            step <= kRoundingSteps * std::max(fabsl(a.p.v), fabsl(b.p.v)))
            return false;
        Add(PointFinding(FindingKind::Jump, b.x, ProvenDigits(a.x, b.x)));
        jumps.push_back(b.x);
        // An exact 0 at the step (Frac(X) at whole numbers) is a root too.
        if (zeros && (a.p.v == 0 || b.p.v == 0)) AddZero(a.p.v == 0 ? a.x : b.x);
        return true;
    }

    // Where |f| has a local minimum without a sign change: a touching root when the minimum
    // reaches 0 within rounding, or two roots close together when it crosses.
    void Touch(const ::Point& a, const ::Point& c, const ::Point& b, Real column) {
        const int sign = Sign(c.p.v);
        std::optional<::Point> undefined;
        auto g = [&](Real x) {
            const Value v = probe_.At(x);
            if (!v.defined) {
                if (!undefined) undefined = ::Point{x, v};
                return Real(HUGE_VALL);
            }
            return sign * v.v;
        };
        const Minimum m = BrentMinimum(g, a.x, b.x, nullptr);
        if (undefined) {
            UndefinedStretch(&a, *undefined, &b, column);
            return;
        }
        const ::Point best = probe_.PointAt(m.x);
        if (!best.p.defined) return;
        if (Sign(best.p.v) == -sign) {
            SignChange(a, best, column);
            SignChange(best, b, column);
            return;
        }
        if (best.p.v == 0) {
            Finding f = PointFinding(difference_ ? FindingKind::TouchingIntersection
                                                 : FindingKind::TouchingRoot,
                                     m.x, ExtremumDigits(m, column));
            SetY(f, m.x);
            Add(std::move(f));
            return;
        }
        // The parabola through the minimum and two points beside it: its vertex is 0 within
        // rounding at a touching root, and clearly above 0 at a mere minimum of |f|.
        const Real d = std::max(m.b - m.a, fabsl(m.x) * 1e-9L);
        const Value lo = probe_.At(m.x - d), hi = probe_.At(m.x + d);
        if (!lo.defined || !hi.defined) return;
        const Real gl = sign * lo.v, g0 = sign * best.p.v, gh = sign * hi.v;
        const Real curvature = gl - 2 * g0 + gh;
        if (!(curvature > 0)) return;
        const Real vertex = g0 - (gh - gl) * (gh - gl) / (8 * curvature);
        if (vertex <= 0x1p-50L * std::max(gl, gh)) {
            Finding f = PointFinding(difference_ ? FindingKind::TouchingIntersection
                                                 : FindingKind::TouchingRoot,
                                     m.x, ExtremumDigits(m, column));
            SetY(f, m.x);
            Add(std::move(f));
        }
    }

    AnalysisResult result;
    std::vector<Real> jumps;
    bool zeros = true; // an exact zero met at a step is reported (roots and intersections)
    // Past the cap, nothing more is looked for; the area still looks for what would refuse it.
    bool stopAtCap = true;
    // The area stops at the first pole, gap or end of the domain: one is enough to refuse it.
    bool stopAtObstacle = false;
    bool obstacle = false;
    bool Done() {
        return probe_.Cancelled() || (stopAtCap && result.capped) || (stopAtObstacle && obstacle);
    }

private:
    Probe& probe_;
    Real from_, to_;
    bool difference_;
};

// The range as searched: ordered, columns within bounds; false when it cannot be searched.
bool Prepare(const AnalysisRange& range, Real& from, Real& to, int& columns) {
    from = std::min(range.from, range.to);
    to = std::max(range.from, range.to);
    if (!std::isfinite(to - from)) return false;
    columns = std::clamp(range.columns, 1, kMaxColumns);
    return true;
}

std::size_t Budget(int columns) {
    return std::size_t(columns) * 32 + 4096;
}

// Whether the parabola through three samples of one sign comes near 0 between them: only
// then is a local minimum of |f| worth a closer look for a touching root.
bool MayReachZero(const Point& a, const Point& b, const Point& c) {
    const Real s = Sign(b.p.v);
    const Real ya = s * a.p.v, yb = s * b.p.v, yc = s * c.p.v;
    const Real d1 = (yb - ya) / (b.x - a.x), d2 = (yc - yb) / (c.x - b.x);
    const Real curvature = (d2 - d1) / (c.x - a.x); // half the second derivative
    if (!(curvature > 0)) return false;
    // The vertex of y = yb + slope (x - b) + curvature (x - b)^2.
    const Real slope = d1 + curvature * (b.x - a.x);
    const Real vertex = yb - slope * slope / (4 * curvature);
    return vertex < yb / 2;
}

// The pairs of samples with a step between them: a pair much steeper than the pairs beside it,
// whose change stays as its bracket shrinks (Int, Frac). Pairs of opposite signs are left to
// the sign change's search when `signChanges` says it runs.
// The samples i..j, where `inside` holds, as an interval finding whose ends are refined to
// where it stops holding (a stretch at the range's end keeps that end).
template <typename P>
Finding StretchFinding(Search& search, const std::vector<Point>& pts, std::size_t i, std::size_t j,
                       FindingKind kind, P inside) {
    Real a = pts[i].x, b = pts[j].x;
    std::string aText = FullDigits(a), bText = FullDigits(b);
    if (i > 0) {
        const auto [in, out] = search.Boundary(pts[i], pts[i - 1], inside);
        a = in.x;
        aText = ProvenDigits(out.x, in.x);
    }
    if (j + 1 < pts.size()) {
        const auto [in, out] = search.Boundary(pts[j], pts[j + 1], inside);
        b = in.x;
        bText = ProvenDigits(in.x, out.x);
    }
    return Search::IntervalFinding(kind, a, aText, b, bText);
}

std::vector<bool> Steps(Search& search, const std::vector<Point>& pts, Real column,
                        bool signChanges) {
    const std::size_t n = pts.size();
    std::vector<bool> step(n, false); // pair k, k + 1
    auto slope = [&](std::size_t k) -> Real {
        if (k + 1 >= n || !pts[k].p.defined || !pts[k + 1].p.defined) return -1;
        return fabsl(pts[k + 1].p.v - pts[k].p.v) / (pts[k + 1].x - pts[k].x);
    };
    for (std::size_t k = 0; k + 1 < n && !search.Done(); ++k) {
        const Point &a = pts[k], &b = pts[k + 1];
        if (!a.p.defined || !b.p.defined || a.p.v == b.p.v) continue;
        if (signChanges && Sign(a.p.v) * Sign(b.p.v) < 0) continue;
        const Real around = std::max(k > 0 ? slope(k - 1) : -1, slope(k + 1));
        if (around >= 0 && slope(k) > kSteepness * around) step[k] = search.Step(a, b, column);
    }
    return step;
}

// The undefined samples from i on, told to the search with their defined neighbours; the index
// after them.
std::size_t UndefinedRun(Search& search, const std::vector<Point>& pts, std::size_t i,
                         Real column) {
    const std::size_t n = pts.size();
    std::size_t j = i;
    while (j + 1 < n && !pts[j + 1].p.defined)
        ++j;
    search.UndefinedStretch(i > 0 ? &pts[i - 1] : nullptr, pts[i],
                            j + 1 < n ? &pts[j + 1] : nullptr, column);
    return j + 1;
}

// Everything along the samples that roots, intersections and the area need: undefined
// stretches, zeros, sign changes, steps; touching points when `touch`.
void ClassifyColumns(Search& search, const std::vector<Point>& pts, Real column, bool touch,
                     bool difference) {
    const std::size_t n = pts.size();
    auto isZero = [](const Value& v) { return v.defined && v.v == 0; };
    const std::vector<bool> step = Steps(search, pts, column, true);
    for (std::size_t i = 0; i < n && !search.Done();) {
        const Point& p = pts[i];
        if (!p.p.defined) {
            i = UndefinedRun(search, pts, i, column);
            continue;
        }
        if (p.p.v == 0) {
            std::size_t j = i;
            while (j + 1 < n && isZero(pts[j + 1].p))
                ++j;
            if (j > i) {
                // Zero on a stretch: its ends where f stops being exactly 0.
                search.Add(StretchFinding(
                    search, pts, i, j,
                    difference ? FindingKind::Coincide : FindingKind::ZeroInterval, isZero));
            } else {
                // One exact zero: crossed or touched there.
                const bool besideStep = (i > 0 && step[i - 1]) || step[i];
                const bool touched = i > 0 && j + 1 < n && pts[i - 1].p.defined &&
                                     pts[j + 1].p.defined &&
                                     Sign(pts[i - 1].p.v) == Sign(pts[j + 1].p.v) && !besideStep;
                if (!besideStep) {
                    if (touched) {
                        Finding f =
                            Search::PointFinding(difference ? FindingKind::TouchingIntersection
                                                            : FindingKind::TouchingRoot,
                                                 p.x, FullDigits(p.x));
                        search.SetY(f, p.x);
                        search.Add(std::move(f));
                    } else {
                        search.AddZero(p.x);
                    }
                }
            }
            i = j + 1;
            continue;
        }
        if (i + 1 < n && pts[i + 1].p.defined && Sign(pts[i + 1].p.v) == -Sign(p.p.v))
            search.SignChange(p, pts[i + 1], column);
        if (touch && i > 0 && i + 1 < n && pts[i - 1].p.defined && pts[i + 1].p.defined &&
            !step[i - 1] && !step[i] && Sign(pts[i - 1].p.v) == Sign(p.p.v) &&
            Sign(pts[i + 1].p.v) == Sign(p.p.v) && fabsl(p.p.v) < fabsl(pts[i - 1].p.v) &&
            fabsl(p.p.v) <= fabsl(pts[i + 1].p.v) && MayReachZero(pts[i - 1], p, pts[i + 1]))
            search.Touch(pts[i - 1], p, pts[i + 1], column);
        ++i;
    }
}

void Tidy(AnalysisResult& result, Probe& probe) {
    std::stable_sort(result.findings.begin(), result.findings.end(),
                     [](const Finding& a, const Finding& b) { return a.x < b.x; });
    // A zero met at the edge of a zero stretch belongs to the stretch.
    std::vector<Finding> kept;
    for (const Finding& f : result.findings) {
        const bool point = f.kind == FindingKind::Root || f.kind == FindingKind::Intersection;
        const bool covered =
            point && std::any_of(result.findings.begin(), result.findings.end(), [&](auto& z) {
                return (z.kind == FindingKind::ZeroInterval || z.kind == FindingKind::Coincide) &&
                       f.x >= z.x && f.x <= z.xEnd;
            });
        // Two searches that meet the same pole or edge bisect it to the same digits.
        const bool twice = std::any_of(kept.begin(), kept.end(), [&](const Finding& k) {
            return k.kind == f.kind && k.xText == f.xText && k.xEndText == f.xEndText;
        });
        if (!covered && !twice) kept.push_back(f);
    }
    result.findings = std::move(kept);
    result.cancelled = probe.Cancelled();
}

// Whether a place where the sampling went as deep as it may lies away from every finding that
// explains it: a touching point, a step, a pole, a gap, an end of the domain or a stretch. Those
// are where a curve bends without limit as one closes in (the deep splits close in on them), not
// where roots may hide; a column
// that still swung away from them (Sin(1/X) near 0) may hide roots closer than the search went.
bool SwingsUnexplained(const Sampler& sampler, const AnalysisResult& result, Real column) {
    if (sampler.beyond) return true;
    for (const Real x : sampler.deepAt) {
        const bool explained =
            std::any_of(result.findings.begin(), result.findings.end(), [&](const Finding& f) {
                const bool special =
                    f.kind != FindingKind::Root && f.kind != FindingKind::Intersection;
                return special && x >= std::min(f.x, f.xEnd) - column / 128 &&
                       x <= std::max(f.x, f.xEnd) + column / 128;
            });
        if (!explained) return true;
    }
    return false;
}

AnalysisResult FindZeros(CurveFunction& f, CurveFunction* g, const AnalysisRange& range,
                         std::stop_token stop) {
    const DefaultFloatEnvironment floatEnvironment;
    Real from, to;
    int columns;
    if (!Prepare(range, from, to, columns)) return {};
    Probe probe(f, g, std::move(stop));
    Sampler sampler(probe, Budget(columns));
    const std::vector<Point> pts = sampler.Run(from, to, columns);
    Search search(probe, from, to, g != nullptr);
    const Real column = (to - from) / columns;
    ClassifyColumns(search, pts, column, true, g != nullptr);
    Tidy(search.result, probe);
    search.result.deepest = sampler.deepest && SwingsUnexplained(sampler, search.result, column);
    return std::move(search.result);
}

} // namespace

AnalysisResult FindRoots(CurveFunction& f, const AnalysisRange& range, std::stop_token stop) {
    return FindZeros(f, nullptr, range, std::move(stop));
}

AnalysisResult FindIntersections(CurveFunction& f, CurveFunction& g, const AnalysisRange& range,
                                 std::stop_token stop) {
    return FindZeros(f, &g, range, std::move(stop));
}

AnalysisResult FindExtrema(CurveFunction& f, const AnalysisRange& range, std::stop_token stop) {
    const DefaultFloatEnvironment floatEnvironment;
    Real from, to;
    int columns;
    if (!Prepare(range, from, to, columns)) return {};
    Probe probe(f, nullptr, std::move(stop));
    Sampler sampler(probe, Budget(columns));
    const std::vector<Point> pts = sampler.Run(from, to, columns);
    Search search(probe, from, to, false);
    search.zeros = false; // the note about close roots belongs to the roots' search
    const Real column = (to - from) / columns;
    const std::size_t n = pts.size();
    // Steps first: an extremum beside a step is the step's, not the curve's.
    const std::vector<bool> step = Steps(search, pts, column, false);
    // Equal within a few units of the last place: Exp(X)-2 far left is -2, whatever its
    // rounding does.
    auto close = [](Real a, Real b) {
        return fabsl(a - b) <= 8 * LDBL_EPSILON * std::max(fabsl(a), fabsl(b));
    };
    auto equal = [&](const Value& a, const Value& b) {
        return a.defined && b.defined && close(a.v, b.v);
    };
    for (std::size_t i = 0; i < n && !search.Done();) {
        const Point& p = pts[i];
        if (!p.p.defined) {
            i = UndefinedRun(search, pts, i, column);
            continue;
        }
        // Constant on a stretch of at least three samples: a plateau, its ends refined.
        std::size_t j = i;
        while (j + 1 < n && equal(pts[j + 1].p, p.p))
            ++j;
        if (j >= i + 2) {
            const Real c = p.p.v;
            auto same = [&](const Value& v) { return v.defined && close(v.v, c); };
            Finding f = StretchFinding(search, pts, i, j, FindingKind::Plateau, same);
            f.y = c;
            f.yText = FullDigits(c);
            search.Add(std::move(f));
            i = j + 1;
            continue;
        }
        if (i > 0 && i + 1 < n && pts[i - 1].p.defined && pts[i + 1].p.defined && !step[i - 1] &&
            !step[i]) {
            const Real l = pts[i - 1].p.v, c = p.p.v, r = pts[i + 1].p.v;
            const int kind = c > l && c >= r ? 1 : c < l && c <= r ? -1 : 0;
            if (kind != 0) {
                std::optional<Point> undefined;
                auto g = [&](Real x) {
                    const Value v = probe.At(x);
                    if (!v.defined) {
                        if (!undefined) undefined = Point{x, v};
                        return Real(HUGE_VALL);
                    }
                    return kind > 0 ? -v.v : v.v;
                };
                const Minimum m = BrentMinimum(g, pts[i - 1].x, pts[i + 1].x, nullptr);
                if (undefined) {
                    search.UndefinedStretch(&pts[i - 1], *undefined, &pts[i + 1], column);
                } else {
                    // At a bracket's end the extremum is not inside: a step or the range's end.
                    const Real margin = (pts[i + 1].x - pts[i - 1].x) * 1e-6L;
                    if (m.x - pts[i - 1].x > margin && pts[i + 1].x - m.x > margin) {
                        Finding f = Search::PointFinding(kind > 0 ? FindingKind::Maximum
                                                                  : FindingKind::Minimum,
                                                         m.x, ExtremumDigits(m, column));
                        // The extreme value: at the best X or at the X shown, whichever is
                        // more extreme (-X^2's minimum is 0 at the "0" shown).
                        const Real best = kind > 0 ? -m.gx : m.gx;
                        const Value shown = probe.At(ParseNumberText(f.xText));
                        f.y = !shown.defined ? best
                              : kind > 0     ? std::max(best, shown.v)
                                             : std::min(best, shown.v);
                        f.yText = FullDigits(f.y);
                        search.Add(std::move(f));
                    }
                }
            }
        }
        ++i;
    }
    Tidy(search.result, probe);
    return std::move(search.result);
}

namespace {

struct Piece {
    Real a, b, value, error;
    Real absolute; // the integral of |f|, the scale of the rounding
    bool operator<(const Piece& o) const { return error < o.error; }
};

// The 15-point rule on [a, b]; an undefined node is put in `undefined`.
Piece Kronrod(Probe& probe, Real a, Real b, std::optional<Point>& undefined) {
    const Real centre = a / 2 + b / 2, half = b / 2 - a / 2;
    Real f[15];
    Real xs[15];
    for (int k = 0; k < 7; ++k) {
        xs[2 * k] = centre - half * kKronrodNodes[k];
        xs[2 * k + 1] = centre + half * kKronrodNodes[k];
    }
    xs[14] = centre;
    for (int k = 0; k < 15; ++k) {
        const Value v = probe.At(xs[k]);
        if (!v.defined) {
            if (!undefined) undefined = Point{xs[k], v};
            return {a, b, 0, 0, 0};
        }
        f[k] = v.v;
    }
    Real kronrod = kKronrodWeights[7] * f[14];
    Real gauss = kGaussWeights[3] * f[14];
    Real absolute = fabsl(kronrod);
    for (int k = 0; k < 7; ++k) {
        const Real sum = f[2 * k] + f[2 * k + 1];
        kronrod += kKronrodWeights[k] * sum;
        absolute += kKronrodWeights[k] * (fabsl(f[2 * k]) + fabsl(f[2 * k + 1]));
        if (k % 2 == 1) gauss += kGaussWeights[k / 2] * sum;
    }
    const Real mean = kronrod / 2;
    Real spread = kKronrodWeights[7] * fabsl(f[14] - mean);
    for (int k = 0; k < 7; ++k)
        spread += kKronrodWeights[k] * (fabsl(f[2 * k] - mean) + fabsl(f[2 * k + 1] - mean));
    const Real h = fabsl(half);
    Real error = fabsl((kronrod - gauss) * half);
    spread *= h;
    absolute *= h;
    // The usual scaling of the difference of the two rules, and the rounding's floor.
    if (spread != 0 && error != 0)
        error = spread * std::min(1.0L, powl(200 * error / spread, 1.5L));
    error = std::max(error, 50 * LDBL_EPSILON * absolute);
    // The nodes themselves are rounded to the numbers near X, so each value is f a little off
    // its node: up to the variation of f across the piece times that rounding (Frac(1000*X)
    // far from 0 loses its last digits so).
    constexpr int kOrder[15] = {0, 2, 4, 6, 8, 10, 12, 14, 13, 11, 9, 7, 5, 3, 1};
    Real variation = 0;
    for (int k = 0; k + 1 < 15; ++k)
        variation += fabsl(f[kOrder[k + 1]] - f[kOrder[k]]);
    error += LDBL_EPSILON * std::max(fabsl(a), fabsl(b)) * variation;
    return {a, b, kronrod * half, error, absolute};
}

constexpr std::size_t kMaxPieces = 4000;

} // namespace

AnalysisResult FindArea(CurveFunction& f, const AnalysisRange& range, std::stop_token stop) {
    const DefaultFloatEnvironment floatEnvironment;
    Real from, to;
    int columns;
    if (!Prepare(range, from, to, columns)) {
        AnalysisResult r;
        r.refused = true;
        return r;
    }
    const Real sign = range.from <= range.to ? 1 : -1;
    Probe probe(f, nullptr, std::move(stop));
    Sampler sampler(probe, Budget(columns));
    const std::vector<Point> pts = sampler.Run(from, to, columns);
    Search search(probe, from, to, false);
    search.zeros = false;
    search.stopAtCap = false;
    search.stopAtObstacle = true;
    const Real column = (to - from) / columns;
    ClassifyColumns(search, pts, column, false, false);
    // Only what stands in the way stays: undefined stretches refuse the area, steps split it.
    std::vector<Finding> obstacles;
    bool blocked = false;
    for (const Finding& x : search.result.findings) {
        const bool undefined = x.kind == FindingKind::Pole || x.kind == FindingKind::Gap ||
                               x.kind == FindingKind::DomainEnd;
        blocked |= undefined;
        if (undefined || x.kind == FindingKind::Jump) obstacles.push_back(x);
    }
    search.result.findings = std::move(obstacles);
    if (!blocked && from < to) {
        std::vector<Real> cuts = search.jumps;
        cuts.push_back(from);
        cuts.push_back(to);
        std::sort(cuts.begin(), cuts.end());
        cuts.erase(std::unique(cuts.begin(), cuts.end()), cuts.end());
        std::priority_queue<Piece> pieces;
        Real value = 0, error = 0, absolute = 0;
        std::optional<Point> undefined;
        for (std::size_t k = 0; k + 1 < cuts.size() && !undefined; ++k) {
            const Piece p = Kronrod(probe, cuts[k], cuts[k + 1], undefined);
            value += p.value;
            error += p.error;
            absolute += p.absolute;
            pieces.push(p);
        }
        std::size_t splits = 0; // beyond the pieces between the steps
        while (!undefined && splits < kMaxPieces && !probe.Cancelled() && !pieces.empty() &&
               error > std::max(1e-16L * std::max(fabsl(value), absolute), LDBL_MIN)) {
            const Piece p = pieces.top();
            const Real m = Middle(p.a, p.b);
            if (!(m > p.a && m < p.b)) break; // as fine as the numbers go
            pieces.pop();
            const Piece l = Kronrod(probe, p.a, m, undefined);
            const Piece r = Kronrod(probe, m, p.b, undefined);
            if (undefined) break;
            value += l.value + r.value - p.value;
            error += l.error + r.error - p.error;
            absolute += l.absolute + r.absolute - p.absolute;
            pieces.push(l);
            pieces.push(r);
            ++splits;
        }
        if (undefined) {
            // A stretch the samples stepped over: find it from the nearest defined samples.
            const auto after = std::upper_bound(pts.begin(), pts.end(), undefined->x,
                                                [](Real x, const Point& q) { return x < q.x; });
            const Point* right = nullptr;
            const Point* left = nullptr;
            for (auto it = after; it != pts.end(); ++it)
                if (it->p.defined) {
                    right = &*it;
                    break;
                }
            for (auto it = after; it != pts.begin();) {
                --it;
                if (it->p.defined) {
                    left = &*it;
                    break;
                }
            }
            search.UndefinedStretch(left, *undefined, right, column);
            blocked = true;
        } else if (!probe.Cancelled()) {
            // The pieces summed again with compensation (Neumaier), so that the sum's own
            // rounding stays at a few units of the last place of the area of |f|.
            Real total = 0, compensation = 0;
            error = 0;
            while (!pieces.empty()) {
                const Real v = pieces.top().value;
                const Real t = total + v;
                compensation += fabsl(total) >= fabsl(v) ? (total - t) + v : (v - t) + total;
                total = t;
                error += pieces.top().error;
                pieces.pop();
            }
            total += compensation;
            error += 2 * LDBL_EPSILON * absolute;
            // An area beyond the number range has no value to show: refused, with nothing in
            // the way to name but its size.
            blocked = !std::isfinite(total) || !std::isfinite(error);
            Finding a =
                Search::IntervalFinding(FindingKind::Area, range.from, FullDigits(range.from),
                                        range.to, FullDigits(range.to));
            a.y = sign * total;
            a.error = error;
            a.yText = ProvenDigits(a.y - error, a.y + error);
            if (!blocked) search.Add(std::move(a));
        }
    } else if (!blocked) {
        Finding a = Search::IntervalFinding(FindingKind::Area, range.from, FullDigits(range.from),
                                            range.to, FullDigits(range.to));
        a.yText = "0";
        search.Add(std::move(a));
    }
    search.result.refused = blocked;
    Tidy(search.result, probe);
    // The area last, after the steps it was split at.
    std::stable_partition(search.result.findings.begin(), search.result.findings.end(),
                          [](const Finding& f) { return f.kind != FindingKind::Area; });
    return std::move(search.result);
}

std::string_view FindingWord(Language language, FindingKind kind) {
    static_assert(static_cast<std::size_t>(FindingKind::Area) + 1 == kFindingWordCount);
    return FindingWords()[static_cast<std::size_t>(kind)][static_cast<std::size_t>(language) - 1];
}

std::string FindingLine(Language language, const Finding& finding) {
    std::string line(FindingWord(language, finding.kind));
    line += '\t';
    line += finding.xText;
    if (!finding.xEndText.empty()) {
        line += '\t';
        line += finding.xEndText;
    }
    if (!finding.yText.empty()) {
        line += '\t';
        line += finding.yText;
    }
    if (finding.kind == FindingKind::Area) {
        char error[32];
        std::snprintf(error, sizeof error, "%.2Lg", finding.error);
        line += "\t±";
        line += error;
    }
    return line;
}

std::string ValueText(Language language, const Sample& sample, int digits) {
    return CellText({sample.value, sample.error, sample.overflow}, digits, language);
}
