/*
 * Integrates a function numerically outwards from the anchor, adding signed pieces to a running
 * sum and their errors to a bound. At and Columns cut the way into steps; Step compares the
 * branches and poles at a step's two ends, stops or splits it where they differ, and hands the
 * smooth pieces to Smooth, which halves them until the error estimate is small enough.
 * DerivativeProgram tells the branches and where f is defined, while the batch gives the values
 * that are summed. Both work in buffers of the object, so calls on one object must not overlap.
 */
#include "core/sampling/Antiderivative.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

#include "engine/Codes.h"
#include "engine/Unit2.h"

namespace {

// Gauss-Kronrod: the 7 Kronrod points on [-1, 1] (the 3 Gauss points among them, at 0 and
// +-0.7745...), their weights, and the Gauss weights.
constexpr long double kNodes[4] = {0.960491268708020283423507092629080L,
                                   0.774596669241483377035853079956480L,
                                   0.434243749346802558002071502844628L, 0};
// In the order of kNodes, the last one for the centre. Counted over all seven points they add up
// to 2, the length of [-1, 1], which is why Smooth takes half the Kronrod sum as the mean of f.
constexpr long double kKronrod[4] = {
    0.104656226026467265193823857192073L, 0.268488089868333440728569280666710L,
    0.401397414775962222905051818618432L, 0.450916538658474142345110087045571L};
constexpr long double kGaussOuter = 0.555555555555555555555555555555556L; // at +-0.7745...
constexpr long double kGaussMiddle = 0.888888888888888888888888888888889L;

constexpr int kMaxDepth = 12;   // halvings of a column's piece, at the most
constexpr int kBisections = 64; // to find where a branch changes
constexpr long double kRelative = 1e-13L;
constexpr long double kStepsFar = 4096; // the most steps from the anchor to the first column

} // namespace

Antiderivative::Antiderivative(const SampleText& text, long double anchor, long double value)
    : anchor_(anchor), value_(value) {
    // Slot 0 serves X from 0 up, slot 1 X below 0. A side without a program stays empty, and f
    // counts as undefined there. Both programs share one scratch buffer, so it gets the larger
    // register count.
    const auto compiled = text.Programs();
    std::size_t registers = 0;
    for (std::size_t k = 0; k < 2; ++k)
        if (compiled[k]) {
            programs_[k].emplace(*compiled[k], k == 1);
            registers = std::max(registers, programs_[k]->RegisterCount());
            values_[k] = batch_.Add(*compiled[k]);
        }
    scratch_.resize(registers);
}

std::optional<long double> Antiderivative::F(long double x) {
    const bool negative = x < 0;
    if (!values_[negative]) return std::nullopt;
    try {
        // The batch takes the size of X, the sign being in the choice of program: -2 runs slot 1
        // at 2. Branches hands its program X with the sign.
        batch_.SetX(fabsl(x));
        std::int32_t error = 0;
        const long double v = batch_.Run(*values_[negative], error);
        if (error != 0) return std::nullopt;
        return v;
    } catch (const ArithmeticOverflow&) {
        return std::nullopt;
    }
}

Antiderivative::Node Antiderivative::Branches(long double x) {
    const std::optional<DerivativeProgram>& p = programs_[x < 0];
    // The error stays 0 in this empty node, so Step reports a side without a program as Undefined
    // and not as a Pole.
    if (!p) return {};
    const DerivativeProgram::Result r = p->Run(x, 1, scratch_);
    // Only f is needed for the integral, so a point where just the derivative fails still counts
    // as defined.
    const bool defined = r.error == 0 || r.error == DerivativeProgram::kNoDerivative;
    return {r.function, defined, r.branches, r.poles, r.error};
}

bool Antiderivative::Smooth(long double a, long double b, int depth, long double& sum,
                            long double& error, long double& where) {
    const long double centre = (a + b) / 2, half = (b - a) / 2;
    long double f[7];
    for (int i = 0; i < 7; ++i) {
        // The points run from left to right, so f[i] and f[6 - i] mirror each other and share a
        // weight. For i = 5 the node is kNodes[1] on the right, the partner of i = 1.
        const long double x = i < 3    ? centre - half * kNodes[i]
                              : i == 3 ? centre
                                       : centre + half * kNodes[6 - i];
        const std::optional<long double> v = F(x);
        if (!v) {
            where = x;
            return false;
        }
        f[i] = *v;
    }
    long double kronrod = kKronrod[3] * f[3], gauss = kGaussMiddle * f[3], absolute = 0;
    for (int i = 0; i < 3; ++i) {
        kronrod += kKronrod[i] * (f[i] + f[6 - i]);
        absolute += kKronrod[i] * (fabsl(f[i]) + fabsl(f[6 - i]));
    }
    // The Gauss points are among the seven already evaluated, so the second estimate costs no
    // further calls of F.
    gauss += kGaussOuter * (f[1] + f[5]);
    absolute += kKronrod[3] * fabsl(f[3]);
    // How far f strays from its mean: the scale of the Kronrod-Gauss difference.
    const long double mean = kronrod / 2;
    long double spread = kKronrod[3] * fabsl(f[3] - mean);
    for (int i = 0; i < 3; ++i)
        spread += kKronrod[i] * (fabsl(f[i] - mean) + fabsl(f[6 - i] - mean));
    long double estimate = fabsl(kronrod - gauss) * half;
    spread *= fabsl(half);
    if (spread != 0 && estimate != 0) {
        // With a spread of 1, a difference of 1e-10 gives r = 2e-8 and an estimate of about
        // 2.8e-12, while one of 0.005 or more gives r = 1 and the whole spread.
        const long double r = std::min(1.0L, 200 * estimate / spread);
        estimate = spread * r * sqrtl(r); // r^1.5, as QUADPACK scales it
    }
    // The sums' rounding.
    estimate = std::max(estimate, 50 * LDBL_EPSILON * absolute * fabsl(half));
    // The second term is a floor for pieces where f is nearly 0, which would otherwise be halved
    // for nothing: a piece 0.02 wide gets at least 2e-18.
    const long double tolerance =
        kRelative * std::max(absolute * fabsl(half), 1e-3L * fabsl(b - a));
    // At the depth limit a piece is accepted as it is; its larger estimate goes into the error and
    // is not reported as a failure.
    if (estimate <= tolerance || depth >= kMaxDepth || !std::isfinite(estimate)) {
        sum += kronrod * half;
        error += estimate;
        return std::isfinite(kronrod * half);
    }
    // If a half fails, what earlier pieces added stays in sum. Step passes a local for it and
    // drops that on failure.
    return Smooth(a, centre, depth + 1, sum, error, where) &&
           Smooth(centre, b, depth + 1, sum, error, where);
}

Antiderivative::Stop Antiderivative::Step(long double from, long double to, Node& atFrom,
                                          long double& sum, long double& bound,
                                          long double& stopX) {
    // Happens when At is asked for the anchor itself; Smooth needs two different ends.
    if (from == to) return Stop::None;
    Node end = Branches(to);
    // Where the branches change between the two: found by bisection, from `from`'s side.
    auto change = [&](bool poles, long double& near, long double& far) {
        near = from;
        far = to;
        for (int i = 0; i < kBisections; ++i) {
            const long double middle = near + (far - near) / 2;
            // No number is left between the two, so further halving would change nothing.
            if (middle == near || middle == far) break;
            const Node m = Branches(middle);
            const bool same =
                m.defined && (poles ? m.poles == atFrom.poles : m.branches == atFrom.branches);
            (same ? near : far) = middle;
        }
    };
    // Poles are looked at before branches, because the split further down carries the integral on
    // past the change, which must not happen at a pole.
    if (!end.defined || end.poles != atFrom.poles) {
        long double near, far;
        change(true, near, far);
        // f undefined or a pole on the way: integrated up to there, no further. A divisor too
        // small for the engine is a pole's edge.
        stopX = far;
        return end.defined || Branches(far).error == kSmallDivisor ? Stop::Pole : Stop::Undefined;
    }
    long double piece = 0, error = 0, where = 0;
    if (end.branches != atFrom.branches) {
        long double near, far;
        change(false, near, far);
        // Up to the change on this branch, then on from beside it (its width left out, with
        // f there in the error).
        const long double a = std::min(from, near), b = std::max(from, near);
        if (!Smooth(a, b, 0, piece, error, where)) {
            stopX = where;
            return Stop::Undefined;
        }
        const Node beside = Branches(far);
        if (!beside.defined) {
            stopX = far;
            return Stop::Undefined;
        }
        error += fabsl(far - near) * std::max(fabsl(beside.f), 1.0L);
        // Smooth works from left to right, so a step to the left is subtracted: f = 1 from 2 to 0
        // gives a piece of 2 and adds -2.
        sum += to < from ? -piece : piece;
        bound += error;
        Node next = beside;
        // The rest starts on the branch beside the change, so further changes are found in turn.
        // For Int(X) from 0.5 to 2.5 the first split is at 1 and the next at 2, and the pieces 0,
        // 1 and 1 add up to 2.
        const Stop rest = Step(far, to, next, sum, bound, stopX);
        if (rest == Stop::None) atFrom = end;
        return rest;
    }
    if (!Smooth(std::min(from, to), std::max(from, to), 0, piece, error, where)) {
        stopX = where;
        return Stop::Undefined;
    }
    sum += to < from ? -piece : piece;
    bound += error + fabsl(sum) * 0x1p-62L; // the sum's own rounding
    // The caller's node moves along, so the next step need not evaluate its starting point again.
    atFrom = end;
    return Stop::None;
}

Antiderivative::Value Antiderivative::At(long double x) {
    Value v;
    Node node = Branches(anchor_);
    if (!node.defined) {
        v.stop = Stop::Undefined;
        v.stopX = anchor_;
        return v;
    }
    const long double distance = fabsl(x - anchor_);
    // 32 steps a unit: a distance of 2.5 takes 80, and beyond 128 the cap holds and the steps grow
    // longer. They are kept short because Step compares only the two ends.
    const long double steps = std::min(kStepsFar, std::max(1.0L, ceill(distance * 32)));
    long double sum = 0, bound = 0, at = anchor_;
    for (long double k = 1; k <= steps; ++k) {
        // The last step lands on x itself, free of the fraction's rounding.
        const long double next = k == steps ? x : anchor_ + (x - anchor_) * (k / steps);
        v.stop = Step(at, next, node, sum, bound, v.stopX);
        // After a stop the value stays 0, so callers must look at `stop` first.
        if (v.stop != Stop::None) return v;
        at = next;
    }
    v.value = value_ + sum;
    v.bound = bound + fabsl(v.value) * 0x1p-63L;
    return v;
}

void Antiderivative::Columns(std::int32_t pixelsPerUnit, std::int64_t originX, int first, int last,
                             std::span<Sample> out) {
    const long double width = 1.0L / pixelsPerUnit;
    auto xOf = [&](int column) {
        return static_cast<long double>(column - originX) / static_cast<long double>(pixelsPerUnit);
    };
    const Node atAnchor = Branches(anchor_);
    // Outwards from the anchor: the columns on its right in order, then those on its left.
    for (int side = 0; side < 2; ++side) {
        Node node = atAnchor;
        long double sum = 0, bound = 0, at = anchor_, stopX = 0;
        // Each side has its own flag, so a stop on one leaves the other running; an undefined
        // anchor stops both.
        bool stopped = !atAnchor.defined;
        const int step = side == 0 ? 1 : -1;
        // The first column on this side.
        int column = side == 0 ? first : last;
        // Passes over the other side's columns. A column exactly at the anchor belongs to the
        // right side, so each column is written once, also when the anchor lies outside the view.
        while (column >= first && column <= last &&
               (side == 0 ? xOf(column) < anchor_ : xOf(column) >= anchor_))
            column += step;
        for (; column >= first && column <= last; column += step) {
            Sample& s = out[std::size_t(column - first)];
            const long double x = xOf(column);
            if (!stopped) {
                // From far off, in steps of at least a column.
                const long double start = at, distance = fabsl(x - start);
                // Neighbouring columns are one width apart and take a single step; only a side's
                // first column can be farther off. At 50 pixels a unit, one 3 units from the
                // anchor takes about 150 steps.
                const long double steps =
                    distance > 2 * width ? std::min(kStepsFar, ceill(distance / width)) : 1;
                for (long double k = 1; k <= steps && !stopped; ++k) {
                    const long double next = k == steps ? x : start + (x - start) * (k / steps);
                    stopped = Step(at, next, node, sum, bound, stopX) != Stop::None;
                    at = next;
                }
            }
            s = Sample{};
            if (stopped) {
                s.error = kStopped;
                continue;
            }
            s.value = value_ + sum;
            s.compiled = true;
        }
    }
}
