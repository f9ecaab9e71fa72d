#include "analysis/CurveFunction.h"

#include <algorithm>
#include <array>
#include <cfloat>
#include <cmath>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/sampling/Antiderivative.h"
#include "core/sampling/SampleText.h"
#include "engine/CompiledExpression.h"
#include "engine/Unit2.h"

struct CurveFunction::State {
    State(std::string_view functionText, const Parameters& p, int order_, long double anchor,
          long double value)
        : text(functionText), parameters(p), order(order_) {
        const SampleText sample(text, parameters);
        const auto compiled = sample.Programs();
        exact = compiled[0] && compiled[1];
        // Only what this order is taken from: an antiderivative's values come from its
        // integral alone, a derivative's from its own programs and f's second-order
        // enclosures, f's from the batch and both enclosures.
        if (order == kAntiderivative) {
            antiderivative.emplace(sample, anchor, value);
            return;
        }
        if (order != 0) {
            derived.emplace(sample, order);
            scratch.resize(derived->registers);
        }
        for (std::size_t k = 0; k < 2; ++k) {
            if (!compiled[k]) continue;
            seconds[k].emplace(*compiled[k], k == 1);
            if (order != 0) continue;
            programs[k] = batch.Add(*compiled[k]);
            enclosures[k].emplace(*compiled[k], k == 1);
        }
    }
    std::string text;
    Parameters parameters; // SampleText keeps a reference: they live here, with it
    ExpressionBatch batch;
    CurvePrograms programs;
    std::array<std::optional<analysis::ProgramEnclosure>, 2> enclosures;
    std::array<std::optional<analysis::SecondOrderEnclosure>, 2> seconds;
    std::optional<SampleText> sampleText;
    Evaluator evaluator;
    int order;
    bool exact = false; // both programs compiled: X's number read exactly
    std::optional<DerivedPrograms> derived;
    std::vector<Jet> scratch;
    std::optional<Antiderivative> antiderivative;
};

CurveFunction::CurveFunction(std::string_view functionText, const Parameters& parameters, int order,
                             long double anchor, long double value)
    : state_(std::make_unique<State>(functionText, parameters, order, anchor, value)) {}
CurveFunction::~CurveFunction() = default;
CurveFunction::CurveFunction(CurveFunction&&) noexcept = default;
CurveFunction& CurveFunction::operator=(CurveFunction&&) noexcept = default;

Sample CurveFunction::At(long double x) {
    State& s = *state_;
    if (s.antiderivative) {
        const Antiderivative::Value v = s.antiderivative->At(x);
        Sample sample;
        sample.value = v.value;
        sample.error = v.stop == Antiderivative::Stop::None ? 0 : Antiderivative::kStopped;
        return sample;
    }
    if (s.derived) return DerivedSampleAt({x, 0, false, false}, *s.derived, s.scratch);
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
    return state_->exact;
}

namespace {

// Nothing promised: where the programs are not compiled.
analysis::Enclosure Unknown() {
    analysis::Enclosure unknown;
    unknown.value = {-LDBL_MAX, LDBL_MAX};
    unknown.slope = {-HUGE_VALL, HUGE_VALL};
    unknown.mayFail = unknown.mayStep = true;
    return unknown;
}

analysis::Enclosure& First(analysis::Enclosure& e) {
    return e;
}
analysis::Enclosure& First(analysis::SecondOrder& e) {
    return e.first;
}

// Over [a, b] with the programs of a non-negative and of a negative X (`programs`'s second).
template <typename Programs> auto EncloseBoth(Programs& programs, long double a, long double b) {
    if (a > b) std::swap(a, b);
    // X's text for 0 (and -0) is the non-negative program's.
    if (!(a < 0)) return programs[0]->Over(a, b);
    if (b < 0) return programs[1]->Over(a, b);
    // The two programs meet between -LDBL_TRUE_MIN and 0: where their values there stand apart
    // (Int(X)), the function steps at 0.
    auto beside = programs[1]->Over(-LDBL_TRUE_MIN, -LDBL_TRUE_MIN);
    auto at = programs[0]->Over(0, 0);
    const analysis::Span u = First(beside).value, v = First(at).value;
    const long double gap = std::max(u.lo - v.hi, v.lo - u.hi);
    const bool apart = gap > 4 * LDBL_MIN; // X itself differs there by LDBL_TRUE_MIN
    auto e = analysis::Hull(programs[1]->Over(a, -LDBL_TRUE_MIN), programs[0]->Over(0, b));
    First(e).mayStep = First(e).mayStep || apart;
    return e;
}

} // namespace

namespace {

// The derivative of order `order` as a function of its own, from f's second-order enclosure:
// where f steps its derivative is undefined, where f's slope may jump its derivative steps,
// and a span without bounds promises nothing.
analysis::SecondOrder Derived(const analysis::SecondOrder& f, int order) {
    constexpr long double kNone = HUGE_VALL;
    analysis::SecondOrder d;
    analysis::Enclosure& e = d.first;
    e.value = order == 1 ? f.first.slope : f.second;
    e.slope = order == 1 ? f.second : analysis::Span{-kNone, kNone};
    d.second = {-kNone, kNone};
    e.alwaysFails = f.first.alwaysFails;
    e.mayFail = f.first.mayFail || f.first.mayStep;
    if (!(e.value.lo >= -LDBL_MAX)) e.value.lo = -LDBL_MAX, e.mayFail = true;
    if (!(e.value.hi <= LDBL_MAX)) e.value.hi = LDBL_MAX, e.mayFail = true;
    if (e.value.lo > e.value.hi) e.value.lo = e.value.hi;
    e.mayStep = f.first.mayKink;
    e.mayKink = true; // nothing is known of the derivative's own slope's jumps
    return d;
}

} // namespace

analysis::Enclosure CurveFunction::Enclose(long double a, long double b) {
    State& s = *state_;
    if (s.antiderivative) return Unknown();
    if (s.order > 0) return EncloseSecond(a, b).first;
    if (!s.enclosures[0] || !s.enclosures[1]) return Unknown();
    return EncloseBoth(s.enclosures, a, b);
}

analysis::SecondOrder CurveFunction::EncloseSecond(long double a, long double b) {
    State& s = *state_;
    if (!s.seconds[0] || !s.seconds[1] || s.antiderivative)
        return {Unknown(), {-HUGE_VALL, HUGE_VALL}};
    if (s.order > 0) return Derived(EncloseBoth(s.seconds, a, b), s.order);
    return EncloseBoth(s.seconds, a, b);
}
