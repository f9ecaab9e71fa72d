/*
 * Builds register programs for expressions and runs many of them together at one X after another.
 * Add maps each program's registers to nodes shared by the whole batch, where the same operation
 * on the same nodes is one node. SetX opens a new column by moving on a stamp, and Run then walks
 * one program's steps, computing a node only if its stamp is not the column's. A subexpression
 * common to several programs is thus worked out once per X.
 */
#include "engine/CompiledExpression.h"
#include "engine/RedrawGate.h"

#include <cstring>
#include <stdexcept>

#include "engine/Formulas.h"
#include "engine/Tokens.h"

using namespace engine_formulas;

// One register remains, the one for X. constant_ and values_ must keep equal lengths, since a
// register number indexes both.
void CompiledExpression::Clear() {
    code_.clear();
    constant_.assign(1, false);
    values_.assign(1, 0.0L);
    result_ = kX;
}

// Takes a new register even when an equal number already has one; ExpressionBatch::Add merges them
// later.
std::uint32_t CompiledExpression::Constant(long double value) {
    constant_.push_back(true);
    values_.push_back(value);
    return std::uint32_t(values_.size() - 1);
}

// Each result goes to a fresh register and none is written twice, which lets Add tie a register to
// a single node.
std::uint32_t CompiledExpression::Emit(Op op, unsigned char symbol, std::uint32_t a,
                                       std::uint32_t b) {
    constant_.push_back(false);
    values_.push_back(0);
    const auto dst = std::uint32_t(values_.size() - 1);
    code_.push_back({op, symbol, 0, dst, a, b});
    return dst;
}

namespace {
bool IsTrigonometric(unsigned char f) {
    return f == kSinToken || f == kCosToken || f == kCtgToken || f == kTgToken;
}
} // namespace

ExpressionBatch::ExpressionBatch() {
    // Must be the first node, as SetX writes X to value_[0]. Its key of all ones cannot meet a
    // constant's key, where bit 32 is clear. No step names this node, so its Op::Fail is never
    // run.
    Intern({~0ull, 0}, {Op::Fail, 0, 0, 0}, 0, 0); // X, node 0
}

// Returns the node with this key, or appends a new one. The arrays grow together, so a node's
// number indexes them all; for a known key the node, value and stamp passed in are ignored.
std::uint32_t ExpressionBatch::Intern(const std::array<std::uint64_t, 2>& key, const Node& node,
                                      long double value, std::uint32_t stamp) {
    const auto [it, added] = index_.try_emplace(key, std::uint32_t(nodes_.size()));
    if (!added) return it->second;
    nodes_.push_back(node);
    value_.push_back(value);
    status_.push_back(kValue);
    stamp_.push_back(stamp);
    trigStamp_.push_back(0);
    sine_.push_back(0);
    cosine_.push_back(0);
    trigNeeds_.push_back(0);
    return it->second;
}

// The key index is needed only to find nodes while adding, so the copy goes without it. Add must
// then be refused, since it could no longer recognise the nodes already there.
void ExpressionBatch::RunCopyOf(const ExpressionBatch& other) {
    nodes_ = other.nodes_;
    value_ = other.value_;
    status_ = other.status_;
    stamp_ = other.stamp_;
    trigStamp_ = other.trigStamp_;
    sine_ = other.sine_;
    cosine_ = other.cosine_;
    trigNeeds_ = other.trigNeeds_;
    programs_ = other.programs_; // each program's steps into the storage they had
    currentX_ = other.currentX_;
    index_.clear();
    runOnly_ = true;
}

std::size_t ExpressionBatch::Add(const CompiledExpression& program) {
    if (runOnly_) throw std::logic_error("ExpressionBatch::Add on a copy made to run");
    // Register -> node: X, the fixed numbers, then each operation's result as it comes.
    std::vector<std::uint32_t> node(program.RegisterCount(), 0);
    auto nodeOf = [&](std::uint32_t reg) {
        if (reg != CompiledExpression::kX && program.IsConstant(reg)) {
            // Equal bits, not equal values: 0 and -0 stay apart.
            const long double v = program.ValueOf(reg);
            // Only the ten bytes that hold the number go into the key: eight of mantissa, two of
            // sign and exponent. The padding after them may differ between equal numbers.
            std::uint64_t mantissa = 0, exponent = 0;
            std::memcpy(&mantissa, &v, 8);
            std::memcpy(&exponent, reinterpret_cast<const unsigned char*>(&v) + 8, 2);
            node[reg] = Intern({~1ull << 32 | exponent, mantissa}, {Op::Fail, 0, 0, 0}, v, kFixed);
        }
        return node[reg];
    };

    Program p;
    for (const CompiledExpression::Instruction& i : program.Code()) {
        // These steps depend on how the run has gone so far, not on a value, so they get no node
        // and stay in each program's own order.
        if (i.op == Op::CheckError || i.op == Op::Fail) {
            p.steps.push_back({i.op, i.code, 0});
            continue;
        }
        const bool binary = i.op == Op::Power || i.op == Op::Arithmetic;
        const Node n{i.op, i.symbol, nodeOf(i.a), binary ? nodeOf(i.b) : 0};
        // The operation starts at bit 40, the symbol at bit 32, and the first operand fills the
        // low 32 bits; the second operand is the key's other word. Operand order counts, so X+2
        // and 2+X are two nodes.
        const std::uint64_t key = std::uint64_t(n.op) << 40 | std::uint64_t(n.symbol) << 32 | n.a;
        node[i.dst] = Intern({key, n.b}, n, 0, 0);
        // Bit 1 asks for the argument's sine and bit 2 for its cosine: a sine alone gives 1, a
        // cosine alone 2, a tangent 3, and a sine and a cosine of the same node 1 | 2 = 3.
        if (n.op == Op::Function && IsTrigonometric(n.symbol))
            trigNeeds_[n.a] |= (n.symbol == kCosToken ? 0 : 1) | (n.symbol == kSinToken ? 0 : 2);
        p.steps.push_back({i.op, 0, node[i.dst]});
    }
    // The result can be X or a plain number that no step computes; nodeOf gives the number its
    // node here.
    p.result = nodeOf(program.Result());
    programs_.push_back(std::move(p));
    return programs_.size() - 1;
}

void ExpressionBatch::SetX(long double x) {
    redraw_gate::GiveWay(); // a search waits here while the picture is drawn
    // Moving the number on makes all computed nodes stale at once, without touching them.
    ++currentX_;
    if (currentX_ == kFixed) { // after four billion columns, start the stamps afresh
        currentX_ = 1;
        // No column has number 0, so whatever is reset to it counts as stale; an old stamp left in
        // place could match a later column.
        for (std::size_t n = 0; n < nodes_.size(); ++n) {
            if (stamp_[n] != kFixed) stamp_[n] = 0;
            trigStamp_[n] = 0;
        }
    }
    value_[0] = x;
    stamp_[0] = currentX_;
}

// When trigNeeds_ asks for only one of the two, the other output may be left from an earlier
// column, and the caller must not use it.
void ExpressionBatch::SineCosine(std::uint32_t argument, long double& s, long double& c) {
    if (trigStamp_[argument] != currentX_) {
        const long double x = value_[argument];
        if (fabsl(x) >= kTwoPow63) { // as Sine and Cosine: no phase left
            sine_[argument] = 0;
            cosine_[argument] = 0;
        } else if (trigNeeds_[argument] == 1) {
            sine_[argument] = sinl(x);
        } else if (trigNeeds_[argument] == 2) {
            cosine_[argument] = cosl(x);
        } else { // both, from one argument reduction
            sincosl(x, &sine_[argument], &cosine_[argument]);
        }
        trigStamp_[argument] = currentX_;
    }
    s = sine_[argument];
    c = cosine_[argument];
}

// Does not compute the operands: Run must have reached their steps earlier in the same column. The
// status is kept with the value, so another program sharing a failed node gets the same failure
// without a new computation.
ExpressionBatch::Status ExpressionBatch::Evaluate(std::uint32_t n) {
    if (stamp_[n] == currentX_) return status_[n];
    const Node& node = nodes_[n];
    const long double a = value_[node.a];
    long double v = 0;
    Status status = kValue;
    switch (node.op) {
    case Op::Negate:
        v = -a;
        break;
    case Op::Power:
        if (!Power(a, value_[node.b], v)) status = kFailure;
        break;
    case Op::Function: {
        Outcome outcome;
        if (IsTrigonometric(node.symbol)) {
            long double s, c;
            SineCosine(node.a, s, c);
            if (node.symbol == kSinToken || node.symbol == kCosToken) {
                v = node.symbol == kSinToken ? s : c; // always finite
                outcome = Outcome::Value;
            } else {
                outcome = Quotient(node.symbol, s, c, v);
            }
        } else {
            outcome = Apply(node.symbol, a, v);
        }
        status = outcome == Outcome::Value    ? kValue
                 : outcome == Outcome::Domain ? kDomain
                                              : kFailure;
        // A domain fault does not end the run at once, so later steps may still read this node;
        // they get 0.
        if (status == kDomain) v = 0;
        break;
    }
    default: // Arithmetic
        switch (engine_formulas::Arithmetic(node.symbol, a, value_[node.b], v)) {
        case ArithmeticOutcome::Value:
            break;
        case ArithmeticOutcome::SmallDivisor:
            status = kSmallDivisor;
            break;
        case ArithmeticOutcome::Overflow:
            status = kOverflow;
            break;
        }
        break;
    }
    value_[n] = v;
    status_[n] = status;
    stamp_[n] = currentX_;
    return status;
}

long double ExpressionBatch::Run(std::size_t k, std::int32_t& error) {
    const Program& p = programs_[k];
    // Holds a domain fault until the next CheckError. A harder failure on the way there wins: a
    // domain fault followed by a small divisor gives -2, not 1.
    std::int32_t pending = 0;
    for (const Step& step : p.steps) {
        switch (step.op) {
        case Op::CheckError:
            if (pending != 0) {
                error = pending;
                return 0;
            }
            break;
        case Op::Fail:
            // Overflow leaves as an exception, here as from a computed node, and `error` is then
            // not set.
            if (step.code == CompiledExpression::kOverflowCode) throw ArithmeticOverflow();
            error = step.code;
            return 0;
        default:
            switch (Evaluate(step.node)) {
            case kValue:
                break;
            case kDomain:
                pending = 1;
                break;
            case kFailure:
                error = -1;
                return 0;
            case kSmallDivisor:
                error = -2;
                return 0;
            case kOverflow:
                throw ArithmeticOverflow();
            }
            break;
        }
    }
    error = 0;
    return value_[p.result];
}
