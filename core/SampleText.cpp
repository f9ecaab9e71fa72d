/*
 * Computes curves' values at pixel columns by two routes. One compiles a function's text once per
 * sign of x and runs it with x as a number; the other writes x's digits into the text and
 * evaluates that, for columns or texts the first cannot take. SampleText prepares both forms and
 * SampleColumns the x of each column; FunctionSampler answers for one column at a time, and
 * RedrawSamples fills every curve's span, split among threads when there are workers.
 */
#include "core/SampleText.h"

#include "core/Substitution.h"

#include "engine/CompiledExpression.h"
#include "engine/FloatEnvironment.h"
#include "engine/NumberText.h"
#include "engine/Unit2.h"
#include <algorithm>

namespace {
constexpr int kValueWidth = 20;
// kSampleScale is 10 to this power: change both together, or the compiled route reads x at another
// scale than the text.
constexpr int kValueDigits = 10;
} // namespace

SampleText::SampleText(std::string_view functionText,
                       const std::array<ParameterRecord, 10>& parameters)
    : parameters_(parameters) {
    upper_.assign(functionText);
    for (char& c : upper_)
        if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
    for (std::size_t i = 0; i < 10; ++i) {
        if (!parameters[i].Present) continue;
        char buffer[kFixedTextCapacity];
        values_[i].assign(buffer,
                          FormatFixed(buffer, parameters[i].ParamValue, kValueWidth, kValueDigits));
        // A value of 10^36 or more is written with an "E", which the literal substitution of a
        // later parameter E would then replace: keep that behaviour on a slow path.
        for (char c : values_[i])
            literal_ |= (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
    }
    // Slots are gathered from left to right, the order Substitute needs. A letter whose parameter
    // is not present gets no slot and stays in the text.
    for (std::size_t i = 0; i < upper_.size(); ++i) {
        if (!IsFreeLetterAt(upper_, i)) continue;
        const int slot = SlotOf(upper_[i]);
        if (slot != kNone) slots_.push_back({i, slot});
    }
}

// The result points into text_, so it holds only until the next call on this object.
std::string_view SampleText::For(long double x) {
    char number[kFixedTextCapacity];
    const std::size_t xLength = FormatFixed(number, x, kValueWidth, kValueDigits);
    if (literal_) return Literal(std::string_view(number, xLength));
    text_.clear();
    Substitute(text_, std::string_view(number, xLength));
    return text_;
}

// Copies the text between slots and puts a value in place of each one-letter slot. With slots at 0
// and 2 of "A*X+1", it appends A's value, "*", x, and then the tail "+1".
void SampleText::Substitute(std::string& out, std::string_view x) const {
    std::size_t from = 0;
    for (const Slot& s : slots_) {
        out.append(upper_, from, s.position - from);
        out.append(s.slot == kX ? x : std::string_view(values_[std::size_t(s.slot)]));
        from = s.position + 1;
    }
    out.append(upper_, from, std::string::npos);
}

std::array<std::optional<std::size_t>, 2> SampleText::AddTo(ExpressionBatch& batch) const {
    std::array<std::optional<std::size_t>, 2> programs;
    // Both entries stay empty, which sends callers to the text route: slots cannot reproduce the
    // literal substitution, and a marker already in the text would pass for X.
    if (literal_ || upper_.find(kXMarker) != std::string::npos) return programs;
    constexpr char kPositive[] = {kXMarker, 0}, kNegative[] = {'-', kXMarker, 0};
    for (int negative = 0; negative < 2; ++negative) {
        std::string source;
        // The minus goes into the source itself, so "X^2" is compiled with the sign where the
        // digits of a negative x would have it. Entry 1 is for negative x, entry 0 for the rest.
        Substitute(source, negative ? kNegative : kPositive);
        CompiledExpression program;
        if (CompileExpression(source, program)) programs[negative] = batch.Add(program);
    }
    return programs;
}

int SampleText::SlotOf(char c) const {
    if (c == 'X') return kX;
    for (int i = 0; i < 10; ++i)
        if (kParameterLetters[i] == c && parameters_[std::size_t(i)].Present) return i;
    return kNone;
}

// X goes first, then the parameters in letter order. Each pass also scans what earlier passes put
// in, so the order is part of the result.
std::string_view SampleText::Literal(std::string_view x) {
    text_ = SubstituteVariable(upper_, x, 'X');
    for (std::size_t i = 0; i < 10; ++i)
        if (parameters_[i].Present)
            text_ = SubstituteVariable(text_, values_[i], kParameterLetters[i]);
    return text_;
}

SampleColumns::SampleColumns(std::int32_t pixelsPerUnit, std::int64_t originX, int first, int last)
    : first_(first) {
    constexpr long double kSampleScale = 1e10L; // 10^kValueDigits
    const long double scale = pixelsPerUnit;
    columns_.resize(std::size_t(last - first + 1));
    for (std::size_t i = 0; i < columns_.size(); ++i) {
        Column& c = columns_[i];
        // At 3 pixels per unit, the column one right of the origin has x = 1/3; its ten decimals
        // read as 3333333333, and number becomes 0.3333333333. The sign is kept apart, since the
        // program chosen by it carries the minus.
        c.x = static_cast<long double>(first + std::int64_t(i) - originX) / scale;
        FixedReading reading;
        c.fast = ReadFixedDigits(c.x, kValueDigits, reading);
        c.negative = reading.negative;
        // As the engine reads the digits back: the whole number, then one division.
        c.number = static_cast<long double>(reading.whole) / kSampleScale;
    }
}

// Members are initialised in the order the class declares them, so batch_ must be declared before
// programs_, whose initialiser fills it.
FunctionSampler::FunctionSampler(std::string_view functionText,
                                 const std::array<ParameterRecord, 10>& parameters)
    : functionText_(functionText), parameters_(parameters),
      programs_(SampleText(functionText, parameters).AddTo(batch_)) {}

long double FunctionSampler::At(const SampleColumns::Column& c, std::int32_t& error) {
    // The choice depends on the sign too: a text that compiled for one sign only still takes the
    // text route for the other.
    if (!c.fast || !programs_[c.negative]) return TextAt(c.x, error);
    batch_.SetX(c.number);
    return batch_.Run(*programs_[c.negative], error);
}

long double FunctionSampler::TextAt(long double x, std::int32_t& error) {
    if (!text_) text_.emplace(functionText_, parameters_);
    const long double value = EvaluateExpression(text_->For(x));
    error = EngineError;
    return value;
}

namespace {
// For an empty span, say first 50 and last 20, this gives 50, so the curve has one sample and
// never a negative size.
int Last(const funct1& f) {
    return std::max(f.FirstColumn, f.LastColumn);
}
} // namespace

RedrawSamples::RedrawSamples(std::span<const funct1> functions,
                             const std::array<ParameterRecord, 10>& parameters,
                             std::int32_t pixelsPerUnit, std::int64_t originX, Workers* workers) {
    const std::size_t n = functions.size();
    samples_.resize(n);
    first_.resize(n);
    if (n == 0) return;
    // One batch holds every curve's programs, so a single SetX per column serves them all.
    ExpressionBatch batch;
    // Per curve: its programs' numbers in the batch (none: the text path) and its texts.
    std::vector<std::array<std::optional<std::size_t>, 2>> programs(n);
    std::vector<std::optional<SampleText>> texts(n);
    int from = functions[0].FirstColumn, to = Last(functions[0]);
    for (std::size_t k = 0; k < n; ++k) {
        const funct1& f = functions[k];
        // A curve always takes its first column, also when its span is empty (an interval
        // from right to left): that sample may still overflow.
        const int last = Last(f);
        first_[k] = f.FirstColumn;
        samples_[k].resize(std::size_t(last - f.FirstColumn + 1));
        from = std::min(from, f.FirstColumn);
        to = std::max(to, last);
        programs[k] = SampleText(f.FunctionText, parameters).AddTo(batch);
    }

    const SampleColumns columns(pixelsPerUnit, originX, from, to);
    // The columns in contiguous parts, one per thread, each with its own batch (the nodes'
    // values are per X), its own evaluator and its own texts.
    const unsigned parts = workers != nullptr ? workers->Parts() : 1;
    // Each part counts in its own entry, so threads share no counter; the sum is taken after all
    // have run.
    std::vector<std::size_t> compiled(parts, 0);
    std::vector<ExpressionBatch> copies(parts - 1, batch); // made before any part runs
    auto part = [&](unsigned p) {
        const DefaultFloatEnvironment floatEnvironment; // each thread has its own settings
        // The last part uses the original batch, which is why there is one copy fewer than parts.
        ExpressionBatch& b = p + 1 == parts ? batch : copies[p];
        Evaluator evaluator;
        std::vector<std::optional<SampleText>> texts(n);
        const int span = to - from + 1;
        // Ten columns in three parts split as 0-2, 3-5 and 6-9. Each part begins where the
        // previous one ends, so no two threads write the same sample.
        const int begin = from + int(std::int64_t(span) * p / parts);
        const int end = from + int(std::int64_t(span) * (p + 1) / parts);
        for (int column = begin; column < end; ++column) {
            const SampleColumns::Column& c = columns.At(column);
            if (c.fast) b.SetX(c.number);
            for (std::size_t k = 0; k < n; ++k) {
                const funct1& f = functions[k];
                if (column < f.FirstColumn || column > Last(f)) continue;
                Sample& s = samples_[k][std::size_t(column - f.FirstColumn)];
                s.overflow = false;
                s.error = 0;
                try {
                    if (c.fast && programs[k][c.negative]) {
                        s.value = b.Run(*programs[k][c.negative], s.error);
                        ++compiled[p];
                    } else {
                        // Made when first needed, and per part, because For writes into its
                        // object's own buffer.
                        if (!texts[k]) texts[k].emplace(f.FunctionText, parameters);
                        s.value = evaluator.Evaluate(texts[k]->For(c.x), s.error);
                    }
                } catch (const ArithmeticOverflow&) {
                    // The 0 is only a filler: check overflow before using value. Catching it per
                    // sample lets the other curves and columns go on.
                    s.value = 0;
                    s.overflow = true;
                }
            }
        }
    };
    if (workers != nullptr)
        workers->Run(part);
    else
        part(0);
    for (std::size_t c : compiled)
        compiled_ += c;
}
