// The samples of the curves of one redraw: X at every column, and each curve's value there
// through its compiled programs or, where those cannot give the text's result, its texts.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/PlotTypes.h"
#include "core/sampling/SampleText.h"
#include "engine/CompiledExpression.h"
#include "engine/DerivativeProgram.h"
#include "engine/Unit2.h"

class Workers;

// X at every column from `first` to `last`, computed once per redraw for all curves: the value,
// and where its fixed-point text reads back exactly in 64 bits, the number the engine reads from
// that text and the text's sign.
class SampleColumns {
public:
    SampleColumns(std::int32_t pixelsPerUnit, std::int64_t originX, int first, int last);

    struct Column {
        long double x;
        long double number; // when fast
        bool fast;
        bool negative;
    };
    const Column& At(int column) const { return columns_[std::size_t(column - first_)]; }
    // One column alone, as the table holds it.
    static Column Make(std::int32_t pixelsPerUnit, std::int64_t originX, std::int64_t column);

private:
    int first_;
    std::vector<Column> columns_;
};

// One sample: exactly what EvaluateExpression gives for the sample's text, the value and the
// error code, or the overflow it throws (then `overflow` is set and the value is 0).
struct Sample {
    long double value = 0;
    std::int32_t error = 0;
    bool overflow = false;
    bool compiled = false; // taken through a compiled program
    // A derived curve's branches taken (engine/DerivativeProgram.h): columns whose branches
    // differ are not joined. Always 0 for a curve of a function.
    std::uint32_t branches = 0;
};

// A curve's numbers of its two programs in a batch (for a non-negative and a negative X text);
// none where only the text path gives the text's results.
using CurvePrograms = std::array<std::optional<std::size_t>, 2>;

// What a curve is sampled from on one thread: its programs in that thread's batch, and its
// texts, made when a column first needs them.
struct CurveSource {
    std::string_view functionText;
    const Parameters& parameters;
    const CurvePrograms& programs;
    std::optional<SampleText>& text;
};

// The one choice between the paths: the compiled program for the sign of X's text when the
// column's text reads back exactly, else the sample's text through `evaluator`. The batch's X
// must be the column's number when the column is fast. Runs under the engine's floating-point
// settings, which the caller puts in place.
Sample SampleAt(const SampleColumns::Column& column, const CurveSource& curve,
                ExpressionBatch& batch, Evaluator& evaluator);

// What a derived curve is sampled with: the derivative programs of its source's two programs
// (none where only the text path has the text's results: then it is undefined everywhere).
struct DerivedPrograms {
    std::array<std::optional<DerivativeProgram>, 2> programs;
    int order = 1;
    std::size_t registers = 0; // the scratch a run needs
    DerivedPrograms(const SampleText& text, int order);
};

// A derived curve's sample at the column's X unrounded, through the program for X's sign;
// its error is DerivativeProgram's. `scratch` holds at least `programs.registers` jets.
Sample DerivedSampleAt(const SampleColumns::Column& column, const DerivedPrograms& programs,
                       std::span<Jet> scratch);

// The key of a curve's samples: its text's, and the order of its derivative.
std::string SampleKey(const funct1& f, const SampleText& text);

// One function's samples alone, column by column (tests and benchmarks): the same choice as a
// redraw makes, with a batch of its own.
class FunctionSampler {
public:
    FunctionSampler(std::string_view functionText, const Parameters& parameters);

    Sample At(const SampleColumns::Column& column);
    // The text path alone.
    Sample TextAt(long double x);
    bool Compiled(bool negativeX) const { return programs_[negativeX].has_value(); }

private:
    std::string functionText_;
    const Parameters& parameters_;
    ExpressionBatch batch_; // its two programs
    CurvePrograms programs_;
    std::optional<SampleText> text_;
    Evaluator evaluator_;
};

// The samples of every curve of one redraw. They are computed column by column, so that the
// curves share their common work at each X (ExpressionBatch), and then read curve by curve as
// the curves are drawn. The curves' spans must be set. Runs under the engine's floating-point
// settings, which the caller puts in place.
class RedrawSamples {
public:
    // With `workers`, the columns are shared out among their threads.
    RedrawSamples(std::span<const funct1> functions, const Parameters& parameters,
                  std::int32_t pixelsPerUnit, std::int64_t originX, Workers* workers = nullptr);

    const Sample& At(std::size_t curve, int column) const {
        return samples_[curve][std::size_t(column - first_[curve])];
    }
    // How many of the samples took a compiled program.
    std::size_t CompiledCount() const { return compiled_; }

private:
    // Columns [begin, end) of every curve, with `batch` (a copy per thread: the nodes' values are
    // per X) and texts of this part's own.
    std::size_t ComputePart(int begin, int end, const SampleColumns& columns,
                            ExpressionBatch& batch);

    std::span<const funct1> functions_;
    const Parameters& parameters_;
    std::vector<CurvePrograms> programs_;
    std::vector<std::optional<DerivedPrograms>> derived_;
    std::size_t registers_ = 0; // the most any derived curve's run needs
    std::vector<std::vector<Sample>> samples_;
    std::vector<int> first_;
    std::size_t compiled_ = 0;
};
