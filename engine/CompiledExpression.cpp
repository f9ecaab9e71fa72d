#include "engine/CompiledExpression.h"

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
