// The expression engine: one expression text in, one 80-bit value (or an error code) out.
//
// An Evaluator keeps its working buffers between calls so that evaluating allocates nothing
// once they have grown; separate evaluators may run on separate threads. EvaluateExpression is
// the program's own evaluator, for the user-interface thread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/Tokens.h"

class CompiledExpression;

// Result code of the last evaluation:
//   0 success
//   1 an operator or function without its operand, or an argument outside a function's domain
//   2 a missing operation sign or an invalid character
//   3 brackets missing or out of order
//   4 a number written wrongly (more than one point)
//  -1 a power or function failed (out of range, or a negative base to a fractional power)
//  -2 division by a number whose magnitude is below 0.0001
extern std::int32_t EngineError;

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

// Compiles `text` into `program` by the same passes, recording instead of computing (see
// engine/CompiledExpression.h, kXMarker). Returns false when the program could not be shown to
// give the text's results: X's digits would join a neighbouring number once spaces go ("2X",
// "X2", "PI X", "X X"), or the text holds bytes the engine uses for its own tokens (0x80 and
// above).
bool CompileExpression(std::string_view text, CompiledExpression& program);
