// The texts a function is evaluated from during one redraw: X and the present parameters
// replaced by their number texts (width 20, 10 places). The free letters are found once, since
// the number texts put in their place hold no letters and so cannot free or hide another one.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/PlotTypes.h"
#include "engine/CompiledExpression.h"

class SampleText {
public:
    SampleText(std::string_view functionText, const Parameters& parameters);

    // The text for the sample at x; valid until the next call.
    std::string_view For(long double x);
    // The text with `x` in X's places as it is written (a table's exact decimal, which the
    // engine then reads as typed); valid until the next call.
    std::string_view ForXText(std::string_view x);

    // The function compiled into `batch`, from this text with X's number left as kXMarker:
    // one program for a non-negative and one for a negative X text, their numbers in the
    // batch. None where only the text path gives the text's results: a parameter written with
    // an exponent (whose "E" a later parameter would replace), the marker in the text itself,
    // or a text CompileExpression declines.
    std::array<std::optional<std::size_t>, 2> AddTo(ExpressionBatch& batch) const;
    // The same two programs themselves.
    std::array<std::optional<CompiledExpression>, 2> Programs() const;

    // Everything the samples depend on besides X: two functions with equal keys give the same
    // sample at every X.
    std::string Key() const;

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

    const Parameters& parameters_;
    std::string upper_;
    std::array<std::string, 10> values_;
    std::vector<Slot> slots_;
    std::string text_;
    bool literal_ = false;
};
