// Number texts: the fixed-point formatting every number shown or substituted goes through, the
// tidying of calculator results, and the reading of numbers typed into edit fields.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// Fixed-point text of `value` with at least `width` characters and `digits` digits after the
// point. Magnitudes below 10^36 are written "[-]int[.frac]"; larger ones in exponent form
// (" 1.0E+0040"); "Nan", "+Inf", "-Inf" otherwise. The value is first reduced to 17 places after
// the point (below 10) or 18-19 significant digits (rounded half to even), then the last written
// digit is rounded half up from the next one. Spaces pad the text on the left up to `width`.
//
// `width` is clamped to 0..kMaxFixedWidth and `digits` to 0..kMaxFixedDigits; the text is then
// never longer than kFixedTextCapacity (39 + digits in fixed form, width or 26 otherwise).
constexpr int kMaxFixedWidth = 128;
constexpr int kMaxFixedDigits = 64;
constexpr std::size_t kFixedTextCapacity = 128;

// Writes the text into `out` (room for kFixedTextCapacity characters, no terminator) and returns
// its length. Allocates nothing: the plot driver formats every sample this way. Works on the
// value's bits in integers, so the floating-point settings in force do not matter.
std::size_t FormatFixed(char* out, long double value, int width, int digits);
std::string FormatFixed(long double value, int width, int digits);

// The fixed-point text of `value` with `digits` places as a number reader sees it: its sign
// ("-0.0000000000" included) and all its digits without the point (the "0" before the point of
// a magnitude below 1 included) as one whole number. False when the text would be in exponent
// form, "Nan" or "Inf", or would hold more than 19 digits. Exactly the digits FormatFixed writes.
struct FixedReading {
    bool negative = false;
    std::uint64_t whole = 0;
};
bool ReadFixedDigits(long double value, int digits, FixedReading& reading);

// How the first rounding above finds the digits of a magnitude of 10^18 or more. Table: 10^-k
// from a table of 128-bit powers, with an exact long division only for the rare value whose
// fraction lies too near one half for the table to tell; what FormatFixed and ReadFixedDigits
// use. Division: the long division for every value, up to hundreds of microseconds each near the
// top of the range. Both give the same digits for every value: tests hold the table to the
// division, and benchmarks measure one against the other.
enum class Reduction { Table, Division };
std::size_t FormatFixed(char* out, long double value, int width, int digits, Reduction reduction);

// The whole number of that first rounding for a finite value, before any digit is written: 17
// places after the point below 10, else 18 or 19 significant digits. 0 for Nan and Inf.
std::uint64_t ReducedDigits(long double value, Reduction reduction);

// Drops trailing zeros after a point (and then the point) unless the text is in exponent form,
// and turns "-0" into "0".
std::string TrimNumberText(std::string_view text);

// Reads the longest number at the start of an edit field's text: leading spaces, an optional
// sign, digits with an optional "." and fraction, an optional exponent. Anything after it is
// ignored; a text without a number gives 0. The point is always "." whatever the locale.
// Values beyond the extended range give the largest finite value of that sign. Rounds to nearest
// whatever rounding mode the caller has set.
long double ParseNumberText(std::string_view text);
