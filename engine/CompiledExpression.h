// An expression compiled for many evaluations that differ only in X: the engine's own passes run
// once over the token text and record the operations they would perform, in their order, over
// value registers. Running the program applies the same extended-precision operations through
// the same formulas, stops with the same error codes at the same points and throws the same
// overflow, so each result is bit for bit that of EvaluateExpression on the text with X's number
// in place.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

// In a text to compile, this byte stands for X's number: the digits of X's fixed-point text,
// without its sign. A negative X's text is compiled as "-" followed by the byte.
inline constexpr char kXMarker = '\x01';

class CompiledExpression {
public:
    enum class Op : std::uint8_t {
        Negate,     // dst = -a
        Power,      // dst = a ^ b; a failure stops with -1
        Function,   // dst = function(a); a domain error sets 1 and gives 0, a failure stops with -1
        Multiply,   // dst = a * b; overflow throws
        Divide,     // dst = a / b; a divisor below 0.0001 stops with -2; overflow throws
        Add,        // dst = a + b; overflow throws
        Subtract,   // dst = a - b; overflow throws
        CheckError, // the end of a group: stops with the error set so far, if any
        Fail,       // stops with `code`; kOverflowCode throws the overflow instead
    };
    static constexpr std::int32_t kOverflowCode = INT32_MIN;

    struct Instruction {
        Op op;
        unsigned char function; // the function's token letter
        std::int32_t code;
        std::uint32_t dst, a, b;
    };

    // The value and error code for X's number `x`; throws ArithmeticOverflow. Allocates nothing.
    // Runs under the floating-point settings the caller has: callers put the defaults in place
    // (engine/FloatEnvironment.h) around a whole batch of runs.
    long double Run(long double x, std::int32_t& error);

    // Building, for the compiler.
    void Clear();
    std::uint32_t Constant(long double value);
    std::uint32_t NewRegister();
    std::uint32_t XRegister() const { return kX; }
    void Emit(const Instruction& instruction) { code_.push_back(instruction); }
    void SetResult(std::uint32_t reg) { result_ = reg; }
    const std::vector<Instruction>& Code() const { return code_; }

private:
    static constexpr std::uint32_t kX = 0;
    std::vector<Instruction> code_;
    std::vector<long double> registers_{0.0L}; // X, then constants and results as they come
    std::uint32_t result_ = 0;
};

// Compiles `text` (see kXMarker). Returns false when the program could not be shown to give
// the text's results: X's digits would join a neighbouring number once spaces go ("2X", "X2",
// "PI X"), or the text holds bytes the engine uses for its own tokens (0x80 and above).
bool CompileExpression(std::string_view text, CompiledExpression& program);
