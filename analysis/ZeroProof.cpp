#include "analysis/ZeroProof.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <queue>
#include <string>
#include <utility>
#include <vector>

#include "analysis/Narrow.h"
#include "analysis/ProvenDigits.h"
#include "engine/NumberText.h"

namespace analysis {
namespace {

struct Piece {
    Point a, b;
    Real Width() const { return b.x - a.x; }
};

struct Interval {
    Real a, b;
};

bool IsZeroKind(FindingKind k) {
    return k == FindingKind::Root || k == FindingKind::TouchingRoot ||
           k == FindingKind::Intersection || k == FindingKind::TouchingIntersection;
}

bool IsTouching(FindingKind k) {
    return k == FindingKind::TouchingRoot || k == FindingKind::TouchingIntersection;
}

// Where a piece is cut in two: at 0 when it lies on both sides (the two programs meet there),
// in the arithmetic middle within a range of magnitudes, else at the middle place, so that a
// range over many binades (or from 0 to far beyond the columns) is cut into binades first.
Real Split(Real a, Real b, Real column) {
    if (a < 0 && b > 0) return 0;
    const Real lo = std::min(fabsl(a), fabsl(b)), hi = std::max(fabsl(a), fabsl(b));
    const bool near = lo == 0 ? hi <= column * 0x1p20L : hi <= lo * 0x1p20L;
    return near ? Middle(a, b) : Between(a, b);
}

// Sorted intervals; whether x lies strictly inside one of them.
bool StrictlyInside(const std::vector<Interval>& sorted, Real x) {
    auto it = std::upper_bound(sorted.begin(), sorted.end(), x,
                               [](Real v, const Interval& i) { return v < i.a; });
    if (it == sorted.begin()) return false;
    --it;
    return x > it->a && x < it->b;
}

// Crossings narrowed to every digit in one search.
constexpr std::size_t kNarrowed = 256;

class Prover {
public:
    explicit Prover(Survey& s)
        : s_(s), probe_(s.Function()), budget_(s.Points().size() * 4 + 4096),
          margin_(s.Column() / 128) {}

    void Run() {
        if (!(s_.From() < s_.To())) return;
        if (!probe_.Provable()) { // nothing here is proven: the samples' findings only
            s_.Found().Add(IntervalFinding(FindingKind::Unresolved, s_.From(),
                                           FullDigits(s_.From()), s_.To(), FullDigits(s_.To())));
            return;
        }
        for (const Finding& f : s_.Found().List())
            if (f.kind == FindingKind::ZeroInterval || f.kind == FindingKind::Coincide ||
                f.kind == FindingKind::Gap)
                covering_.push_back({f.x, f.xEnd});
        auto narrower = [](const Piece& l, const Piece& r) { return l.Width() < r.Width(); };
        // The widest piece first, so that the budget is shared out over the range and what it
        // leaves are the smallest pieces around the places that need it.
        std::priority_queue<Piece, std::vector<Piece>, decltype(narrower)> queue(narrower);
        queue.push({probe_.PointAt(s_.From()), probe_.PointAt(s_.To())});
        while (!queue.empty()) {
            if (s_.Done()) return; // cancelled or capped: nothing more is claimed
            const Piece p = queue.top();
            queue.pop();
            if (budget_ == 0) {
                unresolved_.push_back({p.a.x, p.b.x});
                continue;
            }
            --budget_;
            Look(p, queue);
        }
        if (s_.Done()) return;
        Settle();
    }

private:
    template <typename Q> void Look(const Piece& p, Q& queue) {
        const Real a = p.a.x, b = p.b.x;
        if (Covered(a, b)) return;
        const Enclosure e = probe_.Enclose(a, b);
        if (e.alwaysFails) {
            undefined_.push_back(p);
            return;
        }
        if (!e.mayFail) {
            if (e.value.ExcludesZero() || (e.Smooth() && CentredExcludesZero(a, b, e))) {
                free_.push_back({a, b});
                if (!e.mayStep) smooth_.push_back({a, b});
                return;
            }
            if (!e.mayStep && e.slope.ExcludesZero()) {
                monotone_.push_back(p);
                smooth_.push_back({a, b});
                return;
            }
        }
        const Real m = Split(a, b, s_.Column());
        if (!(m > a && m < b) || Finest(a, b, e.mayFail)) {
            (e.mayFail ? edges_ : leaves_).push_back(p);
            return;
        }
        const Point pm = probe_.PointAt(m);
        queue.push({p.a, pm});
        queue.push({pm, p.b});
    }

    // The mean value form: f(c) + f'([a, b]) ([a, b] - c) holds f wherever it is smooth, and
    // keeps what interval arithmetic loses when one X enters twice (X - (X + 1E-10)). The
    // engine's values stray from f by their rounding, a few times the centre's own.
    bool CentredExcludesZero(Real a, Real b, const Enclosure& e) {
        const Real c = Middle(a, b);
        const Real reach = std::max(c - a, b - c);
        const Real swing = std::max(fabsl(e.slope.lo), fabsl(e.slope.hi)) * reach;
        if (!std::isfinite(swing)) return false;
        // f(c) lies in e.value too: a swing past all of it leaves 0 inside whatever f(c) is,
        // and the centre need not be worked out (Sin(1/X) near 0, piece after piece).
        if (swing >= std::max(fabsl(e.value.lo), fabsl(e.value.hi))) return false;
        const Enclosure at = probe_.Enclose(c, c);
        if (at.mayFail) return false;
        const Real rounding = 2 * (at.value.hi - at.value.lo) +
                              std::max(fabsl(at.value.lo), fabsl(at.value.hi)) * 0x1p-60L;
        return at.value.lo - swing - rounding > 0 || at.value.hi + swing + rounding < 0;
    }

    // As fine as a piece is cut: far below a column, or near the last digits of X. Where f may
    // be undefined, further, so that a stretch narrower than that (Tg's, 2E-9 wide) is met and
    // named.
    bool Finest(Real a, Real b, bool mayFail) const {
        const Real w = b - a;
        return w <= s_.Column() * (mayFail ? 0x1p-30L : 0x1p-20L) ||
               w <= std::max(fabsl(a), fabsl(b)) * 0x1p-52L;
    }

    // Inside an interval the findings already say all about: a zero stretch, a gap.
    bool Covered(Real a, Real b) const {
        return std::any_of(covering_.begin(), covering_.end(),
                           [&](const Interval& i) { return i.a <= a && b <= i.b; });
    }

    // A finding at the piece's place: a zero inside it, or a pole, step, touching point, edge
    // or stretch beside it (the pieces close in on those without resolving them). The edges of
    // the stretch a pole stands for lie up to two columns from it (1/(X-1) is undefined for
    // |X-1| < 0.0001), so a piece where f may fail is explained by a pole that near.
    bool Explained(Real a, Real b, bool mayFail = false) const {
        for (const Finding& f : s_.Found().List()) {
            if (f.kind == FindingKind::Area || f.kind == FindingKind::Unresolved) continue;
            const bool crossing =
                f.kind == FindingKind::Root || f.kind == FindingKind::Intersection;
            const Real room = crossing                                 ? 0
                              : mayFail && f.kind == FindingKind::Pole ? 2 * s_.Column() + margin_
                                                                       : margin_;
            if (f.xEnd >= a - room && f.x <= b + room) return true;
        }
        return false;
    }

    bool HasZeroIn(Real a, Real b) const {
        return std::any_of(
            s_.Found().List().begin(), s_.Found().List().end(), [&](const Finding& f) {
                return (IsZeroKind(f.kind) || f.kind == FindingKind::Jump) && f.x >= a && f.x <= b;
            });
    }

    // An exact zero at a piece's end that no finding names yet: crossed or touched there.
    void ZeroAt(const Point& p) {
        if (HasZeroIn(p.x, p.x)) return;
        // The signs beside it: at the numbers next to it, or a little further where those
        // underflow to 0 ((-X)^2 at 0).
        auto beside = [&](Real towards) {
            const Real far = fabsl(p.x) * 0x1p-40L + s_.Column() * 0x1p-30L;
            for (const Real x : {nextafterl(p.x, towards), p.x + (towards > 0 ? far : -far)}) {
                const Value v = probe_.At(x);
                if (!v.defined || v.v != 0) return v.defined ? Sign(v.v) : 0;
            }
            return 0;
        };
        const int below = beside(-HUGE_VALL), above = beside(HUGE_VALL);
        const bool touched = below != 0 && below == above;
        AddZero(s_, touched ? ZeroShape::Touching : ZeroShape::Crossing, p.x, FullDigits(p.x));
    }

    void Settle() {
        auto byStart = [](const auto& l, const auto& r) { return l.a < r.a; };
        // Monotone pieces: exactly one crossing where the ends' signs differ, none where not.
        // The first ones found are narrowed to every digit; past that budget (Sin(1/X) near 0
        // has more than any list holds) a root is given to the digits its piece proves, and
        // narrowed still where the piece proves not even one (Tg(X) on one column of 3000
        // units: a piece from 2.9 to 4.4 would have read "4"). The list's cap bounds those.
        std::size_t narrowed = 0;
        for (const Piece& p : monotone_) {
            if (s_.Done()) return;
            if (p.a.p.v == 0) ZeroAt(p.a);
            if (p.b.p.v == 0) ZeroAt(p.b);
            if (Sign(p.a.p.v) * Sign(p.b.p.v) >= 0 || HasZeroIn(p.a.x, p.b.x)) continue;
            if (narrowed >= kNarrowed) {
                std::string digits = ProvenDigits(p.a.x, p.b.x);
                if (Holds(digits, p.a.x, p.b.x)) {
                    AddZero(s_, ZeroShape::Crossing, Middle(p.a.x, p.b.x), std::move(digits));
                    continue;
                }
            }
            ++narrowed;
            SignChange(s_, p.a, p.b);
        }
        // What the proofs contradict: a zero where f is proven not 0, a touching point where f
        // is proven monotone, a jump where it is proven smooth.
        std::vector<Interval> monotone;
        for (const Piece& p : monotone_)
            monotone.push_back({p.a.x, p.b.x});
        std::sort(free_.begin(), free_.end(), byStart);
        std::sort(monotone.begin(), monotone.end(), byStart);
        std::sort(smooth_.begin(), smooth_.end(), byStart);
        s_.Found().Drop([&](const Finding& f) {
            if (IsZeroKind(f.kind) && StrictlyInside(free_, f.x)) return true;
            if (IsTouching(f.kind) && StrictlyInside(monotone, f.x)) return true;
            return f.kind == FindingKind::Jump && StrictlyInside(smooth_, f.x);
        });
        // The pieces cut as finely as allowed: each is explained by a finding at its place,
        // looked at once more (a sign change, a touching point), or left unresolved.
        for (const Piece& p : leaves_) {
            if (s_.Done()) return;
            if (Explained(p.a.x, p.b.x)) continue;
            if (p.a.p.defined && p.b.p.defined) {
                if (p.a.p.v == 0) ZeroAt(p.a);
                if (p.b.p.v == 0) ZeroAt(p.b);
                if (Sign(p.a.p.v) * Sign(p.b.p.v) < 0) {
                    SignChange(s_, p.a, p.b);
                } else if (p.a.p.v != 0 && p.b.p.v != 0) {
                    const Point m = probe_.PointAt(Middle(p.a.x, p.b.x));
                    if (m.p.defined && Sign(m.p.v) == Sign(p.a.p.v)) Touch(s_, p.a, m, p.b);
                }
                if (Explained(p.a.x, p.b.x)) continue;
            }
            unresolved_.push_back({p.a.x, p.b.x});
        }
        // Where f is or may be undefined, run by run: what the samples named already, else
        // named now from the defined points on either side, as the samples would have.
        struct Marked {
            Piece p;
            bool edge; // f may be undefined somewhere in it, not everywhere
        };
        std::vector<Marked> undefined;
        for (const Piece& p : undefined_)
            undefined.push_back({p, false});
        for (const Piece& p : edges_)
            undefined.push_back({p, true});
        std::sort(undefined.begin(), undefined.end(),
                  [](const Marked& l, const Marked& r) { return l.p.a.x < r.p.a.x; });
        for (std::size_t i = 0; i < undefined.size() && !s_.Done();) {
            std::size_t j = i;
            while (j + 1 < undefined.size() && undefined[j + 1].p.a.x <= undefined[j].p.b.x)
                ++j;
            if (!Explained(undefined[i].p.a.x, undefined[j].p.b.x, true)) {
                std::vector<Piece> run;
                for (std::size_t k = i; k <= j; ++k)
                    run.push_back(undefined[k].p);
                Name(run);
            }
            for (std::size_t k = i; k <= j; ++k) {
                const Piece& p = undefined[k].p;
                if (undefined[k].edge && !Explained(p.a.x, p.b.x, true))
                    unresolved_.push_back({p.a.x, p.b.x});
            }
            i = j + 1;
        }
        // What is left, as ranges.
        std::sort(unresolved_.begin(), unresolved_.end(), byStart);
        for (std::size_t i = 0; i < unresolved_.size();) {
            std::size_t j = i;
            Real b = unresolved_[i].b;
            while (j + 1 < unresolved_.size() && unresolved_[j + 1].a <= b)
                b = std::max(b, unresolved_[++j].b);
            const Real a = unresolved_[i].a;
            const Real room = std::max((b - a) / 1024, std::max(fabsl(a), fabsl(b)) * 1e-17L);
            s_.Found().Add(IntervalFinding(FindingKind::Unresolved, a,
                                           OutwardDigits(a, room, false), b,
                                           OutwardDigits(b, room, true)));
            i = j + 1;
        }
    }

    // A run of pieces where f may be undefined, between defined points where there are any: a
    // pole, a gap or an end of the domain, as UndefinedStretch tells them apart.
    void Name(const std::vector<Piece>& run) {
        const std::size_t i = 0, j = run.size() - 1;
        std::optional<Point> inside;
        for (std::size_t k = i; k <= j && !inside; ++k) {
            if (!run[k].a.p.defined) inside = run[k].a;
            if (!run[k].b.p.defined) inside = run[k].b;
        }
        if (!inside) {
            const Point m = probe_.PointAt(Middle(run[i].a.x, run[j].b.x));
            if (m.p.defined) return;
            inside = m;
        }
        // An end of the run that is undefined must be the range's own end (f is undefined up to
        // it); elsewhere the piece beside it was left unresolved, and so is the run's name.
        const Point &left = run[i].a, &right = run[j].b;
        if ((!left.p.defined && left.x != s_.From()) || (!right.p.defined && right.x != s_.To()))
            return;
        UndefinedStretch(s_, left.p.defined ? &left : nullptr, *inside,
                         right.p.defined ? &right : nullptr);
    }

    Survey& s_;
    Probe& probe_;
    std::size_t budget_;
    Real margin_;
    std::vector<Piece> monotone_, leaves_, edges_;
    std::vector<Piece> undefined_;
    std::vector<Interval> free_, smooth_, unresolved_;
    std::vector<Interval> covering_; // the samples' zero stretches and gaps
};

} // namespace

void ProveZeros(Survey& s) {
    Prover(s).Run();
}

} // namespace analysis
