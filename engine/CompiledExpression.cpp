#include "engine/CompiledExpression.h"

#include <cstring>

#include "engine/Formulas.h"
#include "engine/Unit2.h"

using namespace engine_formulas;

namespace {
// Operands are always finite, so a non-finite result can only be an overflow.
inline long double Finite(long double v) {
    if (!std::isfinite(v)) throw ArithmeticOverflow();
    return v;
}
} // namespace

void CompiledExpression::Clear() {
    code_.clear();
    registers_.assign(1, 0.0L);
    result_ = kX;
}

std::uint32_t CompiledExpression::Constant(long double value) {
    registers_.push_back(value);
    return std::uint32_t(registers_.size() - 1);
}

std::uint32_t CompiledExpression::NewRegister() {
    return Constant(0.0L);
}

long double CompiledExpression::Run(long double x, std::int32_t& error) {
    long double* r = registers_.data();
    r[kX] = x;
    std::int32_t pending = 0; // a domain error: the group goes on, then stops with it
    for (const Instruction& i : code_) {
        switch (i.op) {
        case Op::Negate:
            r[i.dst] = -r[i.a];
            break;
        case Op::Power:
            if (!Power(r[i.a], r[i.b], r[i.dst])) {
                error = -1;
                return 0;
            }
            break;
        case Op::Function: {
            long double v = 0;
            switch (Apply(i.function, r[i.a], v)) {
            case Outcome::Value:
                break;
            case Outcome::Domain:
                pending = 1;
                v = 0;
                break;
            case Outcome::Failure:
                error = -1;
                return 0;
            }
            r[i.dst] = v;
            break;
        }
        case Op::Multiply:
            r[i.dst] = Finite(r[i.a] * r[i.b]);
            break;
        case Op::Divide:
            if (fabsl(r[i.b]) < kSmallestDivisor) {
                error = -2;
                return 0;
            }
            r[i.dst] = Finite(r[i.a] / r[i.b]);
            break;
        case Op::Add:
            r[i.dst] = Finite(r[i.a] + r[i.b]);
            break;
        case Op::Subtract:
            r[i.dst] = Finite(r[i.a] - r[i.b]);
            break;
        case Op::CheckError:
            if (pending != 0) {
                error = pending;
                return 0;
            }
            break;
        case Op::Fail:
            if (i.code == kOverflowCode) throw ArithmeticOverflow();
            error = i.code;
            return 0;
        }
    }
    error = 0;
    return r[result_];
}

ExpressionBatch::ExpressionBatch() {
    Intern({Kind::X, 0, 0, 0}, 0); // node 0
}

std::uint32_t ExpressionBatch::Intern(const Node& node, long double constant) {
    std::array<std::uint64_t, 2> key;
    if (node.kind == Kind::Constant) {
        // Equal bits, not equal values: 0 and -0 stay apart.
        unsigned char bytes[16] = {};
        std::memcpy(bytes, &constant, 10);
        std::uint64_t mantissa, exponent = 0;
        std::memcpy(&mantissa, bytes, 8);
        std::memcpy(&exponent, bytes + 8, 2);
        key = {std::uint64_t(Kind::Constant) << 40 | exponent, mantissa};
    } else {
        key = {std::uint64_t(node.kind) << 40 | std::uint64_t(node.function) << 32 | node.a,
               node.b};
    }
    const auto [it, added] = index_.try_emplace(key, std::uint32_t(nodes_.size()));
    if (!added) return it->second;
    nodes_.push_back(node);
    value_.push_back(constant);
    status_.push_back(kValue);
    // Constants and X are always current; other nodes are computed at their first use per X.
    stamp_.push_back(node.kind == Kind::Constant ? ~0u : 0u);
    trigStamp_.push_back(0);
    sine_.push_back(0);
    cosine_.push_back(0);
    trigNeeds_.push_back(0);
    return it->second;
}

std::size_t ExpressionBatch::Add(const CompiledExpression& program) {
    const std::vector<long double>& registers = program.Registers();
    std::vector<bool> computed(registers.size(), false);
    for (const CompiledExpression::Instruction& i : program.Code())
        if (i.op != CompiledExpression::Op::CheckError && i.op != CompiledExpression::Op::Fail)
            computed[i.dst] = true;
    // Register -> node: X, the fixed numbers, then each operation's result as it comes.
    std::vector<std::uint32_t> node(registers.size(), 0);
    for (std::size_t r = 1; r < registers.size(); ++r)
        if (!computed[r]) node[r] = Intern({Kind::Constant, 0, 0, 0}, registers[r]);

    Program p;
    for (const CompiledExpression::Instruction& i : program.Code()) {
        using Op = CompiledExpression::Op;
        Kind kind;
        switch (i.op) {
        case Op::CheckError:
            p.steps.push_back({Step::CheckError, 0, 0});
            continue;
        case Op::Fail:
            p.steps.push_back({Step::Fail, i.code, 0});
            continue;
        case Op::Negate:
            kind = Kind::Negate;
            break;
        case Op::Power:
            kind = Kind::Power;
            break;
        case Op::Function:
            kind = Kind::Function;
            break;
        case Op::Multiply:
            kind = Kind::Multiply;
            break;
        case Op::Divide:
            kind = Kind::Divide;
            break;
        case Op::Add:
            kind = Kind::Add;
            break;
        default:
            kind = Kind::Subtract;
            break;
        }
        const bool binary = kind != Kind::Negate && kind != Kind::Function;
        node[i.dst] = Intern({kind, i.function, node[i.a], binary ? node[i.b] : 0}, 0);
        if (kind == Kind::Function) {
            const unsigned char f = i.function;
            if (f == 'f' || f == 'h' || f == 'i') trigNeeds_[node[i.a]] |= 1;
            if (f == 'g' || f == 'h' || f == 'i') trigNeeds_[node[i.a]] |= 2;
        }
        p.steps.push_back({Step::Evaluate, 0, node[i.dst]});
    }
    p.result = node[program.Result()];
    programs_.push_back(std::move(p));
    return programs_.size() - 1;
}

void ExpressionBatch::SetX(long double x) {
    ++currentX_;
    if (currentX_ == ~0u) { // after four billion columns, start the stamps afresh
        currentX_ = 1;
        for (std::size_t n = 0; n < nodes_.size(); ++n) {
            if (nodes_[n].kind != Kind::Constant) stamp_[n] = 0;
            trigStamp_[n] = 0;
        }
    }
    value_[0] = x;
    stamp_[0] = currentX_;
}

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

ExpressionBatch::Status ExpressionBatch::Evaluate(std::uint32_t n) {
    if (stamp_[n] == currentX_ || stamp_[n] == ~0u) return status_[n];
    const Node& node = nodes_[n];
    const long double a = value_[node.a], b = value_[node.b];
    long double v = 0;
    Status status = kValue;
    switch (node.kind) {
    case Kind::X:
    case Kind::Constant:
        return status_[n];
    case Kind::Negate:
        v = -a;
        break;
    case Kind::Power:
        if (!Power(a, b, v)) status = kFailure;
        break;
    case Kind::Function: {
        const unsigned char f = node.function;
        if (f == 'f' || f == 'g' || f == 'h' || f == 'i') {
            long double s, c;
            SineCosine(node.a, s, c);
            if (f == 'f') {
                v = s;
            } else if (f == 'g') {
                v = c;
            } else if (f == 'h') {
                if (truncl(s * kTrigTestScale) == 0)
                    status = kDomain;
                else
                    v = c / s;
            } else {
                if (truncl(c * kTrigTestScale) == 0)
                    status = kDomain;
                else
                    v = s / c;
            }
            if (status == kValue && !std::isfinite(v)) status = kFailure;
        } else {
            switch (Apply(f, a, v)) {
            case Outcome::Value:
                break;
            case Outcome::Domain:
                status = kDomain;
                break;
            case Outcome::Failure:
                status = kFailure;
                break;
            }
        }
        if (status == kDomain) v = 0;
        break;
    }
    case Kind::Divide:
        if (fabsl(b) < kSmallestDivisor) {
            status = kSmallDivisor;
            break;
        }
        v = a / b;
        if (!std::isfinite(v)) status = kOverflow;
        break;
    case Kind::Multiply:
        v = a * b;
        if (!std::isfinite(v)) status = kOverflow;
        break;
    case Kind::Add:
        v = a + b;
        if (!std::isfinite(v)) status = kOverflow;
        break;
    case Kind::Subtract:
        v = a - b;
        if (!std::isfinite(v)) status = kOverflow;
        break;
    }
    value_[n] = v;
    status_[n] = status;
    stamp_[n] = currentX_;
    return status;
}

long double ExpressionBatch::Run(std::size_t k, std::int32_t& error) {
    const Program& p = programs_[k];
    std::int32_t pending = 0;
    for (const Step& step : p.steps) {
        switch (step.what) {
        case Step::Evaluate:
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
        case Step::CheckError:
            if (pending != 0) {
                error = pending;
                return 0;
            }
            break;
        case Step::Fail:
            if (step.code == CompiledExpression::kOverflowCode) throw ArithmeticOverflow();
            error = step.code;
            return 0;
        }
    }
    error = 0;
    return value_[p.result];
}
