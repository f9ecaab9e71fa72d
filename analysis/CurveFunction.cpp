#include "analysis/CurveFunction.h"

#include <cmath>
#include <optional>
#include <string>

#include "core/sampling/SampleText.h"
#include "engine/CompiledExpression.h"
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
