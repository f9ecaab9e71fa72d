// The main window's plot records: one plotted function, one free parameter.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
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
enum class Derivation : std::uint8_t { None, First, Second };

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
};

// The order of a curve's derivative: 0 for the function itself.
inline int OrderOf(const funct1& f) {
    return f.Derived == Derivation::First ? 1 : f.Derived == Derivation::Second ? 2 : 0;
}
// The curve as lists and legends name it: the text as typed, a derivative as "(text)′".
inline std::string CurveName(const funct1& f) {
    if (f.Derived == Derivation::None) return f.FunctionText;
    return "(" + f.FunctionText +
           (f.Derived == Derivation::First ? ")\xE2\x80\xB2" : ")\xE2\x80\xB3");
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
