// The texts a function is evaluated from during one redraw: X and the present parameters
// replaced by their number texts (width 20, 10 places). The free letters are found once, since
// the number texts put in their place hold no letters and so cannot free or hide another one.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "core/PlotTypes.h"

class SampleText {
public:
    SampleText(std::string_view functionText, const std::array<ParameterRecord, 10>& parameters);

    // The text for the sample at x; valid until the next call.
    std::string_view For(long double x);

private:
    struct Slot {
        std::size_t position;
        int slot; // kX or a parameter index
    };
    static constexpr int kNone = -2;
    static constexpr int kX = -1;

    int SlotOf(char c) const;
    std::string_view Literal(std::string_view x);

    const std::array<ParameterRecord, 10>& parameters_;
    std::string upper_;
    std::array<std::string, 10> values_;
    std::vector<Slot> slots_;
    std::string text_;
    bool literal_ = false;
};
