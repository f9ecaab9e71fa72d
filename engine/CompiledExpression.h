// An expression compiled for many evaluations that differ only in X: the engine's own passes run
// once over the token text and record the operations they would perform, in their order, over
// value registers. Running the program (ExpressionBatch) applies the same extended-precision
// operations through the same formulas, stops with the same error codes at the same points and
// throws the same overflow, so each result is bit for bit that of EvaluateExpression on the text
// with X's number in place.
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
        Function,   // dst = symbol(a); a domain error sets 1 and gives 0, a failure stops with -1
        Arithmetic, // dst = a symbol b for * / + -; a divisor below 0.0001 stops with -2;
                    // overflow throws
        CheckError, // the end of a group: stops with the error set so far, if any
        Fail,       // stops with `code`; kOverflowCode throws the overflow instead
    };
    static constexpr std::int32_t kOverflowCode = INT32_MIN;

    struct Instruction {
        Op op;
        unsigned char symbol; // the function's token letter, or the operator
        std::int32_t code;
        std::uint32_t dst, a, b;
    };

    // Building, for the compiler. Register 0 is X's number.
    void Clear();
    std::uint32_t Constant(long double value);
    std::uint32_t Emit(Op op, unsigned char symbol, std::uint32_t a, std::uint32_t b);
    void Stop(std::int32_t code) { code_.push_back({Op::Fail, 0, code, 0, 0, 0}); }
    void CheckError() { code_.push_back({Op::CheckError, 0, 0, 0, 0, 0}); }
    void SetResult(std::uint32_t reg) { result_ = reg; }

    static constexpr std::uint32_t kX = 0;
    const std::vector<Instruction>& Code() const { return code_; }
    bool IsConstant(std::uint32_t reg) const { return constant_[reg]; }
    long double ValueOf(std::uint32_t reg) const { return values_[reg]; } // of a constant
    std::uint32_t Result() const { return result_; }
    std::size_t RegisterCount() const { return values_.size(); }

private:
    std::vector<Instruction> code_;
    std::vector<bool> constant_{false};  // per register: a fixed number (X is not)
    std::vector<long double> values_{0}; // the fixed numbers' values
    std::uint32_t result_ = kX;
};

// A program is made by CompileExpression (engine/Unit2.h), which runs the passes recording.

// Compiled programs run on the same X, as the curves of one redraw are at one column.
// Identical operations on identical operands (after folding) are one node, computed once per X
// and shared by every program that reaches it; the sine and cosine of one argument come from one
// sincosl, which gives the bits of sinl and cosl. Each program still stops, fails and throws
// exactly where it would alone: a node's outcome depends only on its operands.
class ExpressionBatch {
public:
    ExpressionBatch();
    // Takes in a program; returns its number for Run.
    std::size_t Add(const CompiledExpression& program);

    // This batch made `other`'s for running, in the storage it already has: a thread's copy,
    // which allocates nothing once it has held as many nodes. Nothing may be added to it.
    void RunCopyOf(const ExpressionBatch& other);

    // Every later Run is at X's number `x`, until the next call.
    void SetX(long double x);
    // Program `k` at the current X: its value, or 0 with its error code; throws
    // ArithmeticOverflow. Allocates nothing. Runs under the floating-point settings the caller
    // has: callers put the defaults in place (engine/FloatEnvironment.h) around many runs.
    long double Run(std::size_t k, std::int32_t& error);

private:
    using Op = CompiledExpression::Op;
    enum Status : std::uint8_t { kValue, kDomain, kFailure, kSmallDivisor, kOverflow };
    // X (node 0) and the fixed numbers are nodes too, whose values are set, never computed.
    struct Node {
        Op op;
        unsigned char symbol;
        std::uint32_t a, b;
    };
    struct Step {
        Op op; // Negate to Arithmetic: evaluate `node`; CheckError; Fail with `code`
        std::int32_t code;
        std::uint32_t node;
    };
    struct Program {
        std::vector<Step> steps;
        std::uint32_t result;
    };
    static constexpr std::uint32_t kFixed = ~0u; // the stamp of a node whose value never changes

    std::uint32_t Intern(const std::array<std::uint64_t, 2>& key, const Node& node,
                         long double value, std::uint32_t stamp);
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
    bool runOnly_ = false; // a copy made to run, without index_
};
