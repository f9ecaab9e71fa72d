/*
 * Computes the samples of one redraw from nothing, and holds the sampling steps that KeptSamples
 * uses as well. A column becomes an x and, where its digits can be read exactly, a number for the
 * compiled programs; SampleAt then chooses between program and text, while derivatives go through
 * DerivedSampleAt. The RedrawSamples constructor does all the work: it compiles the curves into
 * one batch, samples the columns in parts and then integrates the antiderivatives, after which At
 * only reads. Whoever samples a fast column first hands its number to the batch with SetX.
 */
#include "core/sampling/RedrawSamples.h"

#include <algorithm>
#include <cstdio>
#include <limits>

#include "core/sampling/Antiderivative.h"
#include "core/sampling/Workers.h"
#include "engine/FloatEnvironment.h"
#include "engine/NumberText.h"

namespace {
// SampleText.cpp formats X with a constant of its own of the same value. That one, this one and
// kSampleScale must change together, or the programs would be given another number than the text
// holds.
constexpr int kValueDigits = 10; // the places of X's text
} // namespace

SampleColumns::Column SampleColumns::Make(std::int32_t pixelsPerUnit, std::int64_t originX,
                                          std::int64_t column) {
    constexpr long double kSampleScale = 1e10L; // 10^kValueDigits
    Column c;
    // The difference is taken in integers, so only the division rounds. Column 130 with the origin
    // at 100 and 40 pixels per unit gives 0.75; its ten places read as 7500000000, and dividing by
    // the scale gives 0.75 again.
    c.x = static_cast<long double>(column - originX) / static_cast<long double>(pixelsPerUnit);
    FixedReading reading;
    c.fast = ReadFixedDigits(c.x, kValueDigits, reading);
    c.negative = reading.negative;
    // As the engine reads the digits back: the whole number, then one division.
    c.number = static_cast<long double>(reading.whole) / kSampleScale;
    return c;
}

// Needs first <= last; RedrawSamples returns before building the table when no curve is shown.
SampleColumns::SampleColumns(std::int32_t pixelsPerUnit, std::int64_t originX, int first, int last)
    : first_(first) {
    columns_.resize(std::size_t(last - first + 1));
    for (std::size_t i = 0; i < columns_.size(); ++i)
        columns_[i] = Make(pixelsPerUnit, originX, first + std::int64_t(i));
}

Sample SampleAt(const SampleColumns::Column& c, const CurveSource& curve, ExpressionBatch& batch,
                Evaluator& evaluator) {
    Sample s;
    try {
        // The sign picks the program because the negative one is compiled from a text with a minus
        // before X. An empty entry sends that sign to the text path even when the column is fast.
        if (c.fast && curve.programs[c.negative]) {
            s.value = batch.Run(*curve.programs[c.negative], s.error);
            s.compiled = true;
        } else {
            // Made at the first column that needs it and left in the caller's optional, so later
            // columns only substitute X.
            if (!curve.text) curve.text.emplace(curve.functionText, curve.parameters);
            s.value = evaluator.Evaluate(curve.text->For(c.x), s.error);
        }
    } catch (const ArithmeticOverflow&) {
        // Starts afresh because the error may have been written before the throw. An overflow in a
        // program leaves compiled false too.
        s = Sample{};
        s.overflow = true;
    }
    return s;
}

DerivedPrograms::DerivedPrograms(const SampleText& text, int order_) : order(order_) {
    auto compiled = text.Programs();
    for (std::size_t k = 0; k < 2; ++k)
        if (compiled[k]) {
            // Entry 1 is the program for negative X, which the flag passes on. The larger register
            // count is kept, so one scratch buffer fits either program.
            programs[k].emplace(*compiled[k], k == 1);
            registers = std::max(registers, programs[k]->RegisterCount());
        }
}

Sample DerivedSampleAt(const SampleColumns::Column& c, const DerivedPrograms& p,
                       std::span<Jet> scratch) {
    Sample s;
    // Taken from x itself and not from the text's sign, since the program runs on the unrounded x.
    // For the same reason it does not matter here whether the column is fast.
    const bool negative = c.x < 0;
    const std::optional<DerivativeProgram>& program = p.programs[negative];
    if (!program) {
        s.error = DerivativeProgram::kNoDerivative;
        return s;
    }
    const DerivativeProgram::Result r = program->Run(c.x, p.order, scratch);
    s.value = r.value;
    s.error = r.error;
    s.branches = r.branches;
    s.compiled = true;
    return s;
}

std::string SampleKey(const funct1& f, const SampleText& text) {
    std::string key = text.Key();
    if (f.Derived != Derivation::None) key += "\x02" + std::to_string(OrderOf(f));
    if (f.Derived == Derivation::Antiderivative) {
        char point[96];
        // Hexadecimal floats write the values exactly, so anchors that differ only in the last bit
        // still get different keys.
        std::snprintf(point, sizeof point, "%La %La", f.Anchor, f.AnchorValue);
        key += point;
    }
    return key;
}

// AddTo fills batch_, so batch_ must stay declared before programs_. The parameters are held by
// reference and must outlive the sampler.
FunctionSampler::FunctionSampler(std::string_view functionText, const Parameters& parameters)
    : functionText_(functionText), parameters_(parameters),
      programs_(SampleText(functionText, parameters).AddTo(batch_)) {}

Sample FunctionSampler::At(const SampleColumns::Column& c) {
    if (c.fast) batch_.SetX(c.number);
    return SampleAt(c, {functionText_, parameters_, programs_, text_}, batch_, evaluator_);
}

Sample FunctionSampler::TextAt(long double x) {
    // Marking the column as not fast forces the text path, which reads only x; the other fields
    // are placeholders.
    const SampleColumns::Column slow{x, 0, false, false};
    return SampleAt(slow, {functionText_, parameters_, programs_, text_}, batch_, evaluator_);
}

namespace {
// A curve always takes its first column, also when its span is empty (an interval from right
// to left): that sample may still overflow.
int Last(const funct1& f) {
    return std::max(f.FirstColumn, f.LastColumn);
}
} // namespace

RedrawSamples::RedrawSamples(std::span<const funct1> functions, const Parameters& parameters,
                             std::int32_t pixelsPerUnit, std::int64_t originX, Workers* workers)
    : functions_(functions), parameters_(parameters), programs_(functions.size()),
      derived_(functions.size()), samples_(functions.size()), first_(functions.size()) {
    ExpressionBatch batch;
    // The columns of the shown curves; none shown leaves from > to.
    int from = std::numeric_limits<int>::max(), to = std::numeric_limits<int>::min();
    for (std::size_t k = 0; k < functions.size(); ++k) {
        const funct1& f = functions[k];
        first_[k] = f.FirstColumn;
        if (f.Hidden) continue;
        // Sized before the threads start, so the parts write to fixed places. A hidden curve's
        // list stays empty, so At must not be asked for it.
        samples_[k].resize(std::size_t(Last(f) - f.FirstColumn + 1));
        from = std::min(from, f.FirstColumn);
        to = std::max(to, Last(f));
        // The span was already counted in from and to. With only antiderivatives shown the parts
        // still run, but skip every curve.
        if (f.Derived == Derivation::Antiderivative) continue; // after the columns, whole
        const SampleText text(f.FunctionText, parameters);
        if (f.Derived != Derivation::None) {
            derived_[k].emplace(text, OrderOf(f));
            registers_ = std::max(registers_, derived_[k]->registers);
        } else {
            programs_[k] = text.AddTo(batch);
        }
    }
    // Reached with from > to only if no curve is shown, so no antiderivative is missed by
    // returning here.
    if (from > to) return;
    const SampleColumns columns(pixelsPerUnit, originX, from, to);
    // The columns in contiguous parts, one per thread.
    const unsigned parts = workers != nullptr ? workers->Parts() : 1;
    std::vector<std::size_t> compiled(parts, 0);
    // The last part takes the original batch, so 4 parts need 3 copies.
    std::vector<ExpressionBatch> copies(parts - 1, batch); // made before any part runs
    auto part = [&](unsigned p) {
        const DefaultFloatEnvironment floatEnvironment; // each thread has its own settings
        // In 64 bits, so that the products with p do not overflow an int. Columns 0 to 999 in 3
        // parts give 0-333, 333-666 and 666-1000, ends excluded.
        const std::int64_t span = to - from + 1;
        compiled[p] = ComputePart(from + int(span * p / parts), from + int(span * (p + 1) / parts),
                                  columns, p + 1 == parts ? batch : copies[p]);
    };
    if (workers != nullptr)
        workers->Run(part);
    else
        part(0);
    for (std::size_t c : compiled)
        compiled_ += c;
    // Antiderivatives, each whole from its anchor outwards.
    const DefaultFloatEnvironment floatEnvironment;
    for (std::size_t k = 0; k < functions.size(); ++k) {
        const funct1& f = functions[k];
        if (f.Hidden || f.Derived != Derivation::Antiderivative) continue;
        // Done on the calling thread, as a column follows from its neighbour and the span cannot
        // be split like the others.
        Antiderivative(SampleText(f.FunctionText, parameters), f.Anchor, f.AnchorValue)
            .Columns(pixelsPerUnit, originX, f.FirstColumn, Last(f), samples_[k]);
        compiled_ += samples_[k].size();
    }
}

std::size_t RedrawSamples::ComputePart(int begin, int end, const SampleColumns& columns,
                                       ExpressionBatch& batch) {
    const std::size_t n = functions_.size();
    Evaluator evaluator;
    // Not shared between parts: SampleAt fills the entries as it goes, and a SampleText writes
    // each sample's text into its own buffer.
    std::vector<std::optional<SampleText>> texts(n);
    std::vector<Jet> scratch(registers_);
    std::size_t compiled = 0;
    for (int column = begin; column < end; ++column) {
        const SampleColumns::Column& c = columns.At(column);
        if (c.fast) batch.SetX(c.number);
        for (std::size_t k = 0; k < n; ++k) {
            const funct1& f = functions_[k];
            // The table spans all shown curves together, so a column may lie outside this one's
            // span, where samples_ has no place for it.
            if (f.Hidden || column < f.FirstColumn || column > Last(f) ||
                f.Derived == Derivation::Antiderivative)
                continue;
            // Parts cover different columns and so write different elements, without a lock.
            Sample& s = samples_[k][std::size_t(column - f.FirstColumn)];
            s = derived_[k] ? DerivedSampleAt(c, *derived_[k], scratch)
                            : SampleAt(c, {f.FunctionText, parameters_, programs_[k], texts[k]},
                                       batch, evaluator);
            compiled += s.compiled;
        }
    }
    return compiled;
}
