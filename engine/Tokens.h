// The engine's alphabet: the value format, the operand tokens, the function names and the
// letters they become, and the overflow every pass throws. Below the passes (engine/Unit2.h)
// and the compiled programs (engine/CompiledExpression.h), which both use it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>
#include <stdexcept>
#include <string_view>

static_assert(std::numeric_limits<long double>::digits == 64 &&
                  std::numeric_limits<long double>::max_exponent == 16384,
              "Plotvane computes in the x87 80-bit extended format");

// Thrown when a number text or one of + - * / leaves the extended range. It ends the running
// command; the next evaluation works normally.
class ArithmeticOverflow : public std::overflow_error {
public:
    ArithmeticOverflow() : std::overflow_error("Floating point overflow") {}
};

// Operand tokens: "A" to "Z", then the bytes 0x80 to 0xFF, which no text that passes the
// character test can contain.
constexpr int kValueTableSize = 26 + 128;

constexpr bool IsOperandToken(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || c >= 0x80;
}

// The 18 names the engine knows, in the order they are replaced; entry n becomes the n-th small
// letter, except the two constants, which become number texts.
struct FunctionName {
    std::string_view name;
    std::string_view replacement;
};
inline constexpr FunctionName FunctionNames[18] = {
    {"ATG", "a"},  {"ACTG", "b"},          {"ASIN", "c"},        {"ACOS", "d"}, {"LG", "e"},
    {"SIN", "f"},  {"COS", "g"},           {"CTG", "h"},         {"TG", "i"},   {"EXP", "j"},
    {"FRAC", "k"}, {"INT", "l"},           {"LN", "m"},          {"SQRT", "n"}, {"SQR", "o"},
    {"ABS", "p"},  {"PI", "3.1415926536"}, {"E", "2.718281828"},
};
