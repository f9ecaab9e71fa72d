// The expression engine: one expression text in, one 80-bit value (or an error code) out.
//
// An Evaluator keeps its working buffers between calls so that evaluating allocates nothing
// once they have grown; separate evaluators may run on separate threads. EvaluateExpression is
// the program's own evaluator, for the user-interface thread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>
#include <stdexcept>
#include <string_view>
#include <vector>

static_assert(std::numeric_limits<long double>::digits == 64 &&
                  std::numeric_limits<long double>::max_exponent == 16384,
              "Plotvane computes in the x87 80-bit extended format");

// Result code of the last evaluation:
//   0 success
//   1 an operator or function without its operand, or an argument outside a function's domain
//   2 a missing operation sign or an invalid character
//   3 brackets missing or out of order
//   4 a number written wrongly (more than one point)
//  -1 a power or function failed (out of range, or a negative base to a fractional power)
//  -2 division by a number whose magnitude is below 0.0001
extern std::int32_t EngineError;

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

class Evaluator {
public:
    // Evaluates `text` as EvaluateExpression does, with `error` in the place of EngineError.
    long double Evaluate(std::string_view text, std::int32_t& error);

private:
    long double values_[kValueTableSize] = {};
    std::vector<unsigned char> tokenText_, nameRun_;
    std::vector<std::size_t> openBrackets_;
};

// Evaluates `text`. Sets EngineError; returns 0 whenever EngineError is not 0.
// Throws ArithmeticOverflow as described above. Computes under the default floating-point
// settings whatever the caller's are, and leaves the caller's in place (engine/FloatEnvironment.h).
long double EvaluateExpression(std::string_view text);
