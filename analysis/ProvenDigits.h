// Numbers written with only the digits that are proven: a bracket's ends rounded to as many
// significant digits as they agree on, trailing zeros dropped as the calculator drops them.
#pragma once

#include <string>
#include <string_view>

#include "analysis/Bracket.h"

namespace analysis {

inline constexpr int kSignificant = 19; // the most digits an 80-bit number is written with

// The digits a bracket [a, b] proves: its ends rounded to as many significant digits as they
// still agree on. A bracket of one number gives that number to kSignificant digits.
std::string ProvenDigits(Real a, Real b);
// The same digits with the trailing zeros among them kept: for a sum whose digits are all
// proven, as an area, "0.83805670740500" says more than "0.838056707405".
std::string ProvenDigitsWithZeros(Real a, Real b);

// A short text no greater (`up`: no smaller) than v, within `room` of it: the ends of a range
// named as not resolved must hold all of it.
std::string OutwardDigits(Real v, Real room, bool up);

// Half a unit of the last place a number text written so shows, read generously: without a
// point, a whole number's trailing zeros may be places the digits do not reach ("150" for
// 1.5E+2), so they count as not shown.
Real HalfUnit(std::string_view text);

// Whether `text` (as ProvenDigits wrote it for [a, b]) holds all of [a, b] within half a unit
// of its last place: false where no digit agrees and its fallback ("0", or one digit of the
// middle) says more than the interval proves.
bool Holds(std::string_view text, Real a, Real b);

// One number to kSignificant digits.
std::string FullDigits(Real v);

} // namespace analysis
