// An expression compiled for many evaluations that differ only in X: the engine's own passes run
// once over the token text and record the operations they would perform, in their order, over
// value registers. Running the program applies the same extended-precision operations through
// the same formulas, stops with the same error codes at the same points and throws the same
// overflow, so each result is bit for bit that of EvaluateExpression on the text with X's number
// in place.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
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
    const std::vector<long double>& Registers() const { return registers_; }
    std::uint32_t Result() const { return result_; }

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

// Many compiled programs run on the same X, as the curves of one redraw are at one column.
// Identical operations on identical operands (after folding) are one node, computed once per X
// and shared by every program that reaches it; the sine and cosine of one argument come from one
// sincosl, which gives the bits of sinl and cosl. Each program still stops, fails and throws
// exactly where it would alone: a node's outcome depends only on its operands.
class ExpressionBatch {
public:
    ExpressionBatch();
    // Takes in a program; returns its number for Run.
    std::size_t Add(const CompiledExpression& program);

    // Every later Run is at X's number `x`, until the next call.
    void SetX(long double x);
    // Program `k` at the current X: as CompiledExpression::Run. Allocates nothing.
    long double Run(std::size_t k, std::int32_t& error);

    std::size_t NodeCount() const { return nodes_.size(); }

private:
    enum class Kind : std::uint8_t {
        X,
        Constant,
        Negate,
        Power,
        Function,
        Multiply,
        Divide,
        Add,
        Subtract
    };
    enum Status : std::uint8_t { kValue, kDomain, kFailure, kSmallDivisor, kOverflow };
    struct Node {
        Kind kind;
        unsigned char function;
        std::uint32_t a, b;
    };
    struct Step {
        enum : std::uint8_t { Evaluate, CheckError, Fail } what;
        std::int32_t code;
        std::uint32_t node;
    };
    struct Program {
        std::vector<Step> steps;
        std::uint32_t result;
    };

    std::uint32_t Intern(const Node& node, long double constant);
    Status Evaluate(std::uint32_t n);
    void SineCosine(std::uint32_t argument, long double& s, long double& c);

    std::vector<Node> nodes_;
    std::vector<long double> value_;
    std::vector<Status> status_;
    std::vector<std::uint32_t> stamp_;     // the X a node's value belongs to
    std::vector<std::uint32_t> trigStamp_; // the X a node's sine and cosine (as argument) belong to
    std::vector<long double> sine_, cosine_;
    std::vector<std::uint8_t> trigNeeds_; // per argument node: 1 its sine, 2 its cosine
    std::vector<Program> programs_;
    std::uint32_t currentX_ = 1;
    std::map<std::array<std::uint64_t, 2>, std::uint32_t> index_; // node -> its number
};
