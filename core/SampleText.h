// The texts a function is evaluated from during one redraw: X and the present parameters
// replaced by their number texts (width 20, 10 places). The free letters are found once, since
// the number texts put in their place hold no letters and so cannot free or hide another one.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/PlotTypes.h"
#include "core/Workers.h"
#include "engine/CompiledExpression.h"

class SampleText {
public:
    SampleText(std::string_view functionText, const std::array<ParameterRecord, 10>& parameters);

    // The text for the sample at x; valid until the next call.
    std::string_view For(long double x);

    // The function compiled into `batch`, from this text with X's number left as kXMarker:
    // one program for a non-negative and one for a negative X text, their numbers in the
    // batch. None where only the text path gives the text's results: a parameter written with
    // an exponent (whose "E" a later parameter would replace), the marker in the text itself,
    // or a text CompileExpression declines.
    std::array<std::optional<std::size_t>, 2> AddTo(ExpressionBatch& batch) const;

private:
    struct Slot {
        std::size_t position;
        int slot; // kX or a parameter index
    };
    static constexpr int kNone = -2;
    static constexpr int kX = -1;

    int SlotOf(char c) const;
    // The text with `x` in X's places and the parameters' texts in theirs, appended to `out`.
    void Substitute(std::string& out, std::string_view x) const;
    std::string_view Literal(std::string_view x);

    const std::array<ParameterRecord, 10>& parameters_;
    std::string upper_;
    std::array<std::string, 10> values_;
    std::vector<Slot> slots_;
    std::string text_;
    bool literal_ = false;
};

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

private:
    int first_;
    std::vector<Column> columns_;
};

// One function's samples during a redraw: through its compiled programs (one for each sign of
// X's text) where they exist and the column is fast, else through its texts. Either way the value,
// the error code and the overflow are those of EvaluateExpression on the sample's text. Runs
// under the engine's floating-point settings, which the caller puts in place.
class FunctionSampler {
public:
    FunctionSampler(std::string_view functionText,
                    const std::array<ParameterRecord, 10>& parameters);

    long double At(const SampleColumns::Column& column, std::int32_t& error);
    // The text path alone.
    long double TextAt(long double x, std::int32_t& error);
    bool Compiled(bool negativeX) const { return programs_[negativeX].has_value(); }

private:
    std::string functionText_;
    const std::array<ParameterRecord, 10>& parameters_;
    ExpressionBatch batch_; // its two programs
    std::array<std::optional<std::size_t>, 2> programs_;
    std::optional<SampleText> text_;
};

// The samples of every curve of one redraw. They are computed column by column, so that the
// curves share their common work at each X (ExpressionBatch), and then read curve by curve as
// the curves are drawn. Each sample is exactly what EvaluateExpression gives for its text: the
// value, the error code, or the overflow it throws. The curves' spans must be set. Runs under the
// engine's floating-point settings, which the caller puts in place.
class RedrawSamples {
public:
    struct Sample {
        long double value;
        std::int32_t error;
        bool overflow;
    };

    // With `workers`, the columns are shared out among their threads.
    RedrawSamples(std::span<const funct1> functions,
                  const std::array<ParameterRecord, 10>& parameters, std::int32_t pixelsPerUnit,
                  std::int64_t originX, Workers* workers = nullptr);

    const Sample& At(std::size_t curve, int column) const {
        return samples_[curve][std::size_t(column - first_[curve])];
    }
    // How many of the samples took a compiled program.
    std::size_t CompiledCount() const { return compiled_; }

private:
    std::vector<std::vector<Sample>> samples_;
    std::vector<int> first_;
    std::size_t compiled_ = 0;
};
