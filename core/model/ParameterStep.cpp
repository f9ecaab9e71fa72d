/*
 * Turns the parameter panel's texts into numbers and back. The step and box readers take whatever
 * ParseNumberText makes of a text, while ReadParameterValue checks the grammar itself first and
 * parses only a text that passes.
 */
#include "core/model/ParameterStep.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/NumberText.h"

double ReadParameterStep(std::string_view text) {
    constexpr long double kMax = std::numeric_limits<double>::max();
    return double(std::clamp(ParseNumberText(text), -kMax, kMax));
}

std::string ParameterBoxText(long double value) {
    return TrimNumberText(FormatFixed(value, 20, 20));
}

ParameterChange StepParameter(std::string_view box, int newPosition, int previousPosition,
                              double step) {
    long double v = ParseNumberText(box);
    const long double delta = step; // the double step widened before the addition
    // Only the direction counts, not the distance: a jump from 3 to 9 adds a single step.
    v = newPosition > previousPosition ? v + delta : v - delta;
    return {v, ParameterBoxText(v)};
}

ParameterValue ReadParameterValue(std::string_view text) {
    while (!text.empty() && text.front() == ' ')
        text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ')
        text.remove_suffix(1);
    std::size_t i = 0;
    auto digits = [&] {
        const std::size_t from = i;
        while (i < text.size() && text[i] >= '0' && text[i] <= '9')
            ++i;
        return i - from;
    };
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    // Digits are counted on both sides of the point together, so "5." and ".5" pass while "." and
    // "+" do not.
    std::size_t mantissa = digits();
    if (i < text.size() && text[i] == '.') {
        ++i;
        mantissa += digits();
    }
    if (mantissa == 0) return {};
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
        if (digits() == 0) return {};
    }
    if (i != text.size()) return {};
    const long double v = ParseNumberText(text);
    // "1e400" is well formed but beyond a double, so it is refused as out of range, not as no
    // number.
    if (!std::isfinite(v) || fabsl(v) > std::numeric_limits<double>::max())
        return {std::nullopt, ValueProblem::OutOfRange};
    return {v, ValueProblem::NotANumber};
}
