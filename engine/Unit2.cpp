#include "engine/Unit2.h"

#include "engine/Ascii.h"
#include "engine/CompiledExpression.h"
#include "engine/FloatEnvironment.h"
#include "engine/Formulas.h"
#include "engine/Names.h"
#include "engine/RedrawGate.h"

#include <array>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <iterator>
#include <vector>

std::int32_t EngineError = 0;

namespace {

using Byte = unsigned char;

using namespace engine_formulas;

// The value slot of an operand token.
inline std::size_t SlotIndex(Byte token) {
    return token >= 0x80 ? 26 + std::size_t(token - 0x80) : std::size_t(token - 'A');
}

inline Byte TokenForNumber(int n) {
    return n < 26 ? Byte('A' + n) : Byte(0x80 + (n - 26));
}

inline bool IsOperand(Byte c) {
    return IsOperandToken(c);
}
inline bool IsDigit(Byte c) {
    return c >= '0' && c <= '9';
}

// Powers of ten that the extended format holds exactly (5^27 < 2^64).
constexpr int kExactPowers = 28;
constexpr auto kPowersOfTen = [] {
    std::array<long double, kExactPowers> p{};
    long double v = 1.0L;
    for (auto& e : p) {
        e = v;
        v *= 10.0L;
    }
    return p;
}();

long double ScaleDown(long double whole, std::size_t digits) {
    if (digits < kExactPowers) return whole / kPowersOfTen[digits];
    // Beyond the range of one power, divide in two steps so that a long run of leading zeros
    // still yields its (tiny) value instead of 0 / infinity.
    constexpr std::size_t kStep = 4900;
    if (digits > kStep) {
        whole /= powl(10.0L, static_cast<long double>(kStep));
        digits -= kStep;
    }
    return whole / powl(10.0L, static_cast<long double>(digits));
}

// --- Preparation: steps 3 to 8 in one pass -------------------------------------------------
//
// Spaces are dropped, letters raised, names replaced, characters tested, numbers turned into
// tokens and neighbours tested while the text is read once. Faults are only recorded here;
// the caller reports the first one in the order the steps define, so the single pass gives
// exactly the results of running the steps one after the other.

enum class NumberFault { None, Invalid, TooMany, Overflow };

// B is the backend that receives the numbers: the values themselves, or a recording.
template <class B> class Preparer {
public:
    Preparer(B& backend, std::vector<Byte>& out, std::vector<Byte>& run)
        : b_(backend), out_(out), run_(run) {}

    void Run(std::string_view text);

    long balance = 0;
    bool outOfOrder = false;
    bool badCharacter = false;
    NumberFault numberFault = NumberFault::None;
    bool neighbourFault = false;
    // Recording only: X's digits would join a neighbouring number.
    bool joinFault = false;
    std::size_t length = 0;

private:
    void FlushRun();
    void EmitReplacement(std::string_view replacement);
    std::size_t ScanNumber(std::string_view text, std::size_t i);
    void EmitOther(Byte c);
    void FinishNumber();
    void EmitToken(Byte c);
    void EmitX();

    B& b_;
    std::vector<Byte>& out_;
    std::vector<Byte>& run_;
    Byte* o_ = nullptr;
    std::size_t runLength_ = 0;
    std::uint32_t runMask_ = 0;
    // Once the result is a fault of steps 6 or 7, only brackets and characters matter.
    bool tokensDone_ = false;
    bool inNumber_ = false;
    // The whole-number reading of the digits: exact in 64 bits for the first 19 digits (as it is
    // in the extended format, whose significand holds every integer below 2^64), then continued
    // in extended precision.
    std::uint64_t wholeDigits_ = 0;
    int exactDigits_ = 0;
    long double whole_ = 0;
    bool wide_ = false;
    std::size_t points_ = 0;
    std::size_t fractionDigits_ = 0;
    int numbers_ = 0;
    Byte previous_ = 0;
    bool afterX_ = false;
};

// Index of the first character at or after i that is not a space, eight bytes at a time.
std::size_t SkipSpaces(std::string_view text, std::size_t i) {
    constexpr std::uint64_t kSpaces = 0x2020202020202020u;
    for (; i + 8 <= text.size(); i += 8) {
        std::uint64_t word;
        std::memcpy(&word, text.data() + i, 8);
        if (const std::uint64_t diff = word ^ kSpaces; diff != 0)
            return i + std::size_t(__builtin_ctzll(diff) / 8);
    }
    while (i < text.size() && text[i] == ' ')
        ++i;
    return i;
}

template <class B> void Preparer<B>::Run(std::string_view text) {
    // The token text is never longer than the wrapped input: a name becomes at most as many
    // characters, and a constant's number text collapses into one token.
    if (out_.size() < text.size() + 2) out_.resize(text.size() + 2);
    if (run_.size() < text.size()) run_.resize(text.size());
    o_ = out_.data();

    EmitToken('(');
    const std::size_t n = text.size();
    for (std::size_t i = 0; i < n; ++i) {
        Byte c = static_cast<Byte>(text[i]);
        if (c == ' ') { // substituted numbers come padded with spaces
            i = SkipSpaces(text, i) - 1;
            continue;
        }
        if constexpr (B::kRecords) {
            if (c == Byte(kXMarker)) {
                if (runLength_ != 0) FlushRun();
                EmitX();
                continue;
            }
        }
        if (IsDigit(c) || c == '.') { // the bulk of a substituted plot text
            if (runLength_ != 0) FlushRun();
            i = ScanNumber(text, i) - 1;
            continue;
        }
        c = Byte(AsciiUpper(char(c)));
        if (c >= 'A' && c <= 'Z') {
            run_[runLength_++] = c;
            runMask_ |= 1u << (c - 'A');
            continue;
        }
        if (c == '(') {
            ++balance;
        } else if (c == ')') {
            if (balance == 0) outOfOrder = true;
            --balance;
        }
        if (runLength_ != 0) FlushRun();
        EmitOther(c);
    }
    if (runLength_ != 0) FlushRun();
    EmitOther(')');
    length = static_cast<std::size_t>(o_ - out_.data());
}

template <class B> void Preparer<B>::FlushRun() {
    const std::string_view run(reinterpret_cast<const char*>(run_.data()), runLength_);
    if (const auto entry = engine_names::WholeName(run))
        EmitReplacement(FunctionNames[*entry].replacement);
    else
        engine_names::SplitNames(
            run, 0, 0, runMask_,
            [this](std::size_t entry, std::size_t) {
                EmitReplacement(FunctionNames[entry].replacement);
            },
            [this, run](std::size_t i) { EmitOther(Byte(run[i])); }); // fails the character test
    runLength_ = 0;
    runMask_ = 0;
}

// A function's letter, or a constant's number text, which joins any digits around it.
template <class B> void Preparer<B>::EmitReplacement(std::string_view replacement) {
    if (IsDigit(Byte(replacement[0])))
        ScanNumber(replacement, 0);
    else
        EmitOther(Byte(replacement[0]));
}

// Reads the digits, points and spaces from text[i] on into the current number, opening one if
// none is open, with its state in registers; returns the index of the first other character.
template <class B> std::size_t Preparer<B>::ScanNumber(std::string_view text, std::size_t i) {
    const std::size_t n = text.size();
    if constexpr (B::kRecords) {
        if (afterX_ && !inNumber_) joinFault = true; // digits right after X's
    }
    if (tokensDone_) {
        while (i < n && (IsDigit(Byte(text[i])) || text[i] == '.' || text[i] == ' '))
            ++i;
        return i;
    }
    if (!inNumber_) {
        inNumber_ = true;
        wholeDigits_ = 0;
        exactDigits_ = 0;
        wide_ = false;
        points_ = 0;
        fractionDigits_ = 0;
    }
    std::uint64_t digits = wholeDigits_;
    int exact = exactDigits_;
    std::size_t points = points_;
    std::size_t fraction = fractionDigits_;
    for (; i < n; ++i) {
        const Byte c = Byte(text[i]);
        if (IsDigit(c)) {
            if (exact < 19) {
                digits = digits * 10 + (c - '0');
                ++exact;
            } else { // past 19 digits the reading goes on in extended precision
                if (!wide_) {
                    whole_ = static_cast<long double>(digits);
                    wide_ = true;
                }
                // Once infinite the reading stays infinite: further digits change nothing,
                // and arithmetic on infinity is slow on the x87.
                if (std::isfinite(whole_)) whole_ = whole_ * 10 + (c - '0');
            }
            fraction += points != 0;
        } else if (c == '.') {
            ++points;
        } else if (c != ' ') {
            break;
        }
    }
    wholeDigits_ = digits;
    exactDigits_ = exact;
    points_ = points;
    fractionDigits_ = fraction;
    return i;
}

template <class B> void Preparer<B>::EmitOther(Byte c) {
    if (inNumber_) FinishNumber();
    switch (c) {
    case '(':
    case ')':
    case '*':
    case '+':
    case '-':
    case '/':
    case '^':
        break;
    default:
        if (c >= 'a' && c <= 'r') break;
        badCharacter = true;
        tokensDone_ = true;
        return;
    }
    if (!tokensDone_) EmitToken(c);
}

template <class B> void Preparer<B>::FinishNumber() {
    inNumber_ = false;
    if (tokensDone_) return;
    if (!wide_) whole_ = static_cast<long double>(wholeDigits_);
    const int n = numbers_++;
    NumberFault fault = NumberFault::None;
    if (n >= kValueTableSize) {
        fault = NumberFault::TooMany;
    } else if (points_ > 1) {
        fault = NumberFault::Invalid;
    } else if (wide_ && !std::isfinite(whole_)) {
        fault = NumberFault::Overflow;
    }
    if (fault != NumberFault::None) {
        numberFault = fault;
        tokensDone_ = true;
        return;
    }
    const Byte token = TokenForNumber(n);
    b_.Number(token, fractionDigits_ == 0 ? whole_ : ScaleDown(whole_, fractionDigits_));
    EmitToken(token);
}

template <class B> inline void Preparer<B>::EmitToken(Byte c) {
    if (IsOperand(previous_) && (IsOperand(c) || (c >= 'a' && c <= 'r'))) neighbourFault = true;
    if (previous_ == '(' && c == ')') neighbourFault = true;
    *o_++ = c;
    previous_ = c;
    afterX_ = false;
}

// X's number, in a recording: an operand like any number, counted like one.
template <class B> void Preparer<B>::EmitX() {
    // Digits, a constant or another X right before it: once spaces go, their digits join.
    if (inNumber_ || afterX_) joinFault = true;
    if (tokensDone_) return;
    const int n = numbers_++;
    if (n >= kValueTableSize) {
        numberFault = NumberFault::TooMany;
        tokensDone_ = true;
        return;
    }
    const Byte token = TokenForNumber(n);
    b_.NumberX(token);
    EmitToken(token);
    afterX_ = true;
}

// --- Group evaluation ----------------------------------------------------------------------
//
// Every pass reads the group once and writes it back compacted. Taking "the first operator from
// the left" each time and deleting what it consumed is the same as one left-to-right scan in
// which the operand before the operator is the last character written.

enum class Flow { Go, Stop };

// The backends of the passes. Compute performs each operation on the values; Record notes it in
// a compiled program, folding operations whose operands are fixed numbers where that changes no
// outcome. Every operation that may stop on a value is decided at run time in the program.

class Compute {
public:
    static constexpr bool kRecords = false;

    Compute(long double* values, std::int32_t& error) : v_(values), error_(error) {}

    long double& Value(Byte token) { return v_[SlotIndex(token)]; }
    void Number(Byte token, long double value) { Value(token) = value; }
    void NumberX(Byte) {}
    void Negate(Byte token) { Value(token) = -Value(token); }
    Flow Fail(std::int32_t code) {
        error_ = code;
        return Flow::Stop;
    }
    [[noreturn]] void Overflow() { throw ArithmeticOverflow(); }

    Flow Power(Byte base, Byte exponent) {
        long double p = 0;
        if (!engine_formulas::Power(Value(base), Value(exponent), p)) return Fail(kFunctionFailed);
        Value(exponent) = p; // the exponent's token now stands for the power
        return Flow::Go;
    }

    Flow Function(Byte function, Byte argument) {
        long double& x = Value(argument);
        long double v = 0;
        switch (Apply(function, x, v)) {
        case Outcome::Value:
            break;
        case Outcome::Domain: // reported, but the group goes on with the value 0
            error_ = kMissingOperand;
            v = 0;
            break;
        case Outcome::Failure:
            return Fail(kFunctionFailed);
        }
        x = v;
        return Flow::Go;
    }

    Flow Arithmetic(Byte op, Byte leftToken, Byte rightToken) {
        long double& left = Value(leftToken);
        long double v;
        switch (engine_formulas::Arithmetic(op, left, Value(rightToken), v)) {
        case ArithmeticOutcome::Value:
            break;
        case ArithmeticOutcome::SmallDivisor:
            return Fail(kSmallDivisor);
        case ArithmeticOutcome::Overflow:
            throw ArithmeticOverflow();
        }
        left = v;
        return Flow::Go;
    }

    void GroupEnd() {}
    bool Stopped() const { return error_ != 0; }

private:
    long double* v_;
    std::int32_t& error_;
};

class Record {
public:
    static constexpr bool kRecords = true;
    using Op = CompiledExpression::Op;

    explicit Record(CompiledExpression& program) : p_(program) { p_.Clear(); }

    void Number(Byte token, long double value) { Slot(token) = p_.Constant(value); }
    void NumberX(Byte token) { Slot(token) = CompiledExpression::kX; }
    void Negate(Byte token) {
        std::uint32_t& r = Slot(token);
        r = Fixed(r) ? p_.Constant(-p_.ValueOf(r)) : p_.Emit(Op::Negate, 0, r, 0);
    }
    Flow Fail(std::int32_t code) {
        p_.Stop(code);
        stopped_ = true;
        return Flow::Stop;
    }
    void Overflow() { Fail(CompiledExpression::kOverflowCode); }

    Flow Power(Byte base, Byte exponent) {
        std::uint32_t& e = Slot(exponent);
        const std::uint32_t b = Slot(base);
        long double v = 0;
        if (Fixed(b) && Fixed(e) && engine_formulas::Power(p_.ValueOf(b), p_.ValueOf(e), v))
            e = p_.Constant(v);
        else
            e = p_.Emit(Op::Power, 0, b, e);
        return Flow::Go;
    }

    Flow Function(Byte function, Byte argument) {
        std::uint32_t& x = Slot(argument);
        long double v = 0;
        if (Fixed(x) && Apply(function, p_.ValueOf(x), v) == Outcome::Value) {
            x = p_.Constant(v);
        } else {
            x = p_.Emit(Op::Function, function, x, 0);
            groupMayFail_ = true;
        }
        return Flow::Go;
    }

    Flow Arithmetic(Byte op, Byte leftToken, Byte rightToken) {
        std::uint32_t& left = Slot(leftToken);
        const std::uint32_t right = Slot(rightToken);
        long double v = 0;
        if (Fixed(left) && Fixed(right) &&
            engine_formulas::Arithmetic(op, p_.ValueOf(left), p_.ValueOf(right), v) ==
                ArithmeticOutcome::Value)
            left = p_.Constant(v);
        else
            left = p_.Emit(Op::Arithmetic, op, left, right);
        return Flow::Go;
    }

    void GroupEnd() {
        if (groupMayFail_ && !stopped_) p_.CheckError();
        groupMayFail_ = false;
    }
    bool Stopped() const { return stopped_; }
    void Finish(Byte result) { p_.SetResult(Slot(result)); }

private:
    std::uint32_t& Slot(Byte token) { return slot_[SlotIndex(token)]; }
    bool Fixed(std::uint32_t reg) const {
        return reg != CompiledExpression::kX && p_.IsConstant(reg);
    }

    CompiledExpression& p_;
    std::uint32_t slot_[kValueTableSize] = {}; // per operand token: its register
    bool groupMayFail_ = false;
    bool stopped_ = false;
};

// A run of "-" directly before an operand is folded into it from its right end; the first "-"
// of the run stays when an operand stands before the run (it is then a subtraction).
template <class B> std::size_t FoldSigns(B& b, Byte* g, std::size_t n) {
    std::size_t w = 0;
    std::size_t r = 0;
    while (r < n) {
        if (g[r] != '-') {
            g[w++] = g[r++];
            continue;
        }
        std::size_t end = r;
        while (end < n && g[end] == '-')
            ++end;
        std::size_t kept = end - r;
        if (end < n && IsOperand(g[end])) {
            const bool afterOperand = w > 0 && IsOperand(g[w - 1]);
            const std::size_t folded = afterOperand ? kept - 1 : kept;
            if (folded % 2 != 0) b.Negate(g[end]);
            kept -= folded;
        }
        for (std::size_t i = 0; i < kept; ++i)
            g[w++] = '-';
        r = end;
    }
    return w;
}

template <class B> Flow Powers(B& b, Byte* g, std::size_t& n) {
    std::size_t w = 0;
    for (std::size_t r = 0; r < n; ++r) {
        if (g[r] != '^') {
            g[w++] = g[r];
            continue;
        }
        if (w == 0 || r + 1 >= n || !IsOperand(g[w - 1]) || !IsOperand(g[r + 1]))
            return b.Fail(kMissingOperand);
        if (b.Power(g[w - 1], g[r + 1]) == Flow::Stop) return Flow::Stop;
        g[w - 1] = g[r + 1]; // the exponent's token now stands for the power
        ++r;
    }
    n = w;
    return Flow::Go;
}

template <class B> Flow Functions(B& b, Byte* g, std::size_t& n) {
    std::size_t w = 0;
    for (std::size_t r = 0; r < n; ++r) {
        if (!IsFunctionToken(g[r])) {
            g[w++] = g[r];
            continue;
        }
        if (r + 1 >= n || !IsOperand(g[r + 1])) return b.Fail(kMissingOperand);
        if (b.Function(g[r], g[r + 1]) == Flow::Stop) return Flow::Stop;
    }
    n = w;
    return Flow::Go;
}

std::size_t DropLeadingPlus(Byte* g, std::size_t n) {
    std::size_t skip = 0;
    while (skip < n && g[skip] == '+')
        ++skip;
    for (std::size_t i = skip; i < n; ++i)
        g[i - skip] = g[i];
    return n - skip;
}

// Merging sign pairs from the right reduces every run of "+" and "-" to one sign, "-" exactly
// when the run holds an odd number of "-".
std::size_t MergeSignPairs(Byte* g, std::size_t n) {
    std::size_t w = 0;
    std::size_t r = 0;
    while (r < n) {
        if (g[r] != '+' && g[r] != '-') {
            g[w++] = g[r++];
            continue;
        }
        bool minus = false;
        for (; r < n && (g[r] == '+' || g[r] == '-'); ++r)
            minus ^= g[r] == '-';
        g[w++] = minus ? '-' : '+';
    }
    return w;
}

template <class B> Flow Arithmetic(B& b, Byte* g, std::size_t& n, Byte first, Byte second) {
    std::size_t w = 0;
    for (std::size_t r = 0; r < n; ++r) {
        const Byte op = g[r];
        if (op != first && op != second) {
            g[w++] = op;
            continue;
        }
        if (w == 0 || r + 1 >= n || !IsOperand(g[w - 1]) || !IsOperand(g[r + 1]))
            return b.Fail(kMissingOperand);
        if (b.Arithmetic(op, g[w - 1], g[r + 1]) == Flow::Stop) return Flow::Stop;
        ++r;
    }
    n = w;
    return Flow::Go;
}

// Evaluates one bracket-free group in place; returns its new length (0 after a stopping code).
// A pass whose characters do not occur in the group would change nothing and is skipped.
template <class B> std::size_t ReduceGroup(B& b, Byte* g, std::size_t n) {
    bool minus = false, plus = false, power = false, function = false, product = false;
    for (std::size_t i = 0; i < n; ++i) {
        const Byte c = g[i];
        minus |= c == '-';
        plus |= c == '+';
        power |= c == '^';
        function |= IsFunctionToken(c);
        product |= c == '*' || c == '/';
    }
    if (minus) n = FoldSigns(b, g, n);
    if (power && Powers(b, g, n) == Flow::Stop) return 0;
    if (function && Functions(b, g, n) == Flow::Stop) return 0;
    if (plus) n = DropLeadingPlus(g, n);
    if (plus || minus) {
        n = MergeSignPairs(g, n);
        n = FoldSigns(b, g, n);
    }
    if (product && Arithmetic(b, g, n, '*', '/') == Flow::Stop) return 0;
    if ((plus || minus) && Arithmetic(b, g, n, '+', '-') == Flow::Stop) return 0;
    return n;
}

// The faults the preparation found, in the order the steps define; false after the first.
template <class B> bool Prepared(B& b, const Preparer<B>& prep) {
    if (prep.balance != 0 || prep.outOfOrder) return b.Fail(kBracketFault), false;
    if (prep.badCharacter) return b.Fail(kMissingOperator), false;
    switch (prep.numberFault) {
    case NumberFault::None:
        break;
    case NumberFault::Invalid:
        return b.Fail(kNumberFault), false;
    case NumberFault::TooMany:
        return b.Fail(kMissingOperator), false;
    case NumberFault::Overflow:
        b.Overflow();
        return false;
    }
    if (prep.neighbourFault) return b.Fail(kMissingOperator), false;
    return true;
}

// Innermost groups first, from the left: with brackets known to be nested properly, the group a
// ")" closes is the one opened by the last unclosed "(". Returns the result's token, or 0 after
// a stop.
template <class B>
Byte ReduceGroups(B& b, Byte* t, std::size_t length, std::vector<std::size_t>& openBrackets) {
    std::size_t w = 0;
    openBrackets.clear();
    for (std::size_t r = 0; r < length; ++r) {
        const Byte c = t[r];
        if (c == '(') {
            openBrackets.push_back(w);
            t[w++] = c;
        } else if (c == ')') {
            const std::size_t open = openBrackets.back();
            openBrackets.pop_back();
            const std::size_t reduced = ReduceGroup(b, t + open + 1, w - open - 1);
            b.GroupEnd();
            if (b.Stopped()) return 0;
            if (reduced != 1 || !IsOperand(t[open + 1])) {
                b.Fail(kMissingOperator);
                return 0;
            }
            t[open] = t[open + 1];
            w = open + 1;
        } else {
            t[w++] = c;
        }
    }
    return t[0];
}

} // namespace

long double Evaluator::Evaluate(std::string_view text, std::int32_t& error) {
    redraw_gate::GiveWay(); // a search waits here while the picture is drawn
    const DefaultFloatEnvironment floatEnvironment;
    error = 0;
    Compute b(values_, error);
    Preparer<Compute> prep(b, tokenText_, nameRun_);
    prep.Run(text);
    if (!Prepared(b, prep)) return 0;
    const Byte result = ReduceGroups(b, tokenText_.data(), prep.length, openBrackets_);
    return result != 0 ? b.Value(result) : 0;
}

namespace {
// The evaluator behind EvaluateExpression: the program's one user-interface thread.
Evaluator defaultEvaluator;
} // namespace

long double EvaluateExpression(std::string_view text) {
    return defaultEvaluator.Evaluate(text, EngineError);
}

bool CompileExpression(std::string_view text, CompiledExpression& program) {
    for (char c : text)
        if (Byte(c) >= 0x80) return false;
    const DefaultFloatEnvironment floatEnvironment; // constants fold as they would compute
    Record b(program);
    std::vector<Byte> tokens, run;
    std::vector<std::size_t> openBrackets;
    Preparer<Record> prep(b, tokens, run);
    prep.Run(text);
    if (prep.joinFault) return false;
    if (Prepared(b, prep)) {
        if (const Byte result = ReduceGroups(b, tokens.data(), prep.length, openBrackets))
            b.Finish(result);
    }
    return true;
}
