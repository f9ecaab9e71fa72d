// The main window's plot records: one plotted function, one free parameter.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

// A line pinned to a curve at one X: the tangent there, or the normal. Only the curve and X
// are kept; the line itself is worked out anew from the curve as the parameters now are.
enum class LineKind : std::uint8_t { Tangent, Normal };
struct PinnedLine {
    long double x = 0;
    LineKind kind = LineKind::Tangent;
    bool operator==(const PinnedLine&) const = default;
};
// Far more than a picture can tell apart; the pin commands and plot files take no more.
inline constexpr std::size_t kMaxPinnedLines = 32;

// What a curve draws: its function, or a derivative of another curve of the list, whose text
// it holds (kept in step with that curve's).
enum class Derivation : std::uint8_t { None, First, Second, Antiderivative };

struct funct1 {
    std::string FunctionText;     // as typed: case and spaces kept
    std::uint32_t CurveColor = 0; // red in the lowest byte
    std::int32_t PenWidth = 0;
    bool OnInterval = false;
    std::int32_t FirstColumn = 0;
    std::int32_t LastColumn = 0;
    bool DrawLines = false;
    bool Hidden = false;           // kept in the list, not drawn
    std::vector<PinnedLine> Lines; // pinned to this curve, in the order pinned
    Derivation Derived = Derivation::None;
    std::int32_t Source = -1; // a derived curve's source: its index in the list
    // An antiderivative's point: it takes AnchorValue at X = Anchor.
    long double Anchor = 0;
    long double AnchorValue = 0;
};

// The order of a curve's derivative: 0 for the function itself, kAntiderivative for its
// antiderivative.
inline constexpr int kAntiderivative = -1;
inline int OrderOf(const funct1& f) {
    switch (f.Derived) {
    case Derivation::First:
        return 1;
    case Derivation::Second:
        return 2;
    case Derivation::Antiderivative:
        return kAntiderivative;
    default:
        return 0;
    }
}
// The curve as lists and legends name it: the text as typed, a derivative as "(text)′", an
// antiderivative as "∫(text)" and its point when that is not (0, 0).
inline std::string CurveName(const funct1& f) {
    switch (f.Derived) {
    case Derivation::None:
        return f.FunctionText;
    case Derivation::First:
        return "(" + f.FunctionText + ")\xE2\x80\xB2";
    case Derivation::Second:
        return "(" + f.FunctionText + ")\xE2\x80\xB3";
    default:
        break;
    }
    std::string name = "\xE2\x88\xAB(" + f.FunctionText + ")";
    if (f.Anchor != 0 || f.AnchorValue != 0) {
        char point[96];
        std::snprintf(point, sizeof point, ", a = %.10Lg, c = %.10Lg", f.Anchor, f.AnchorValue);
        name += point;
    }
    return name;
}

struct ParameterRecord {
    bool Present = false;
    long double ParamValue = 0;
};

// A, B, C, D, E, F, G, H, I, K: there is no J, which would read like an index.
inline constexpr std::size_t kParameterCount = 10;
inline constexpr char kParameterLetters[kParameterCount] = {'A', 'B', 'C', 'D', 'E',
                                                            'F', 'G', 'H', 'I', 'K'};
using Parameters = std::array<ParameterRecord, kParameterCount>;

// The index of parameter `letter` (either case), or kParameterCount for any other character.
constexpr std::size_t ParameterIndex(char letter) {
    if (letter >= 'a' && letter <= 'z') letter = char(letter - 'a' + 'A');
    for (std::size_t k = 0; k < kParameterCount; ++k)
        if (kParameterLetters[k] == letter) return k;
    return kParameterCount;
}
inline constexpr int kMaxFunctions = 200;
