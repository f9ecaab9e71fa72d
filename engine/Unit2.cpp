#include "engine/Unit2.h"

#include "engine/FloatEnvironment.h"

#include <array>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <iterator>
#include <vector>

std::int32_t EngineError = 0;

namespace {

using Byte = unsigned char;

// The ten-decimal constants are part of the calculator's documented results (ASIN(1) is
// 1.5707963268); only the arc cotangent uses pi/2 at full precision.
constexpr long double kHalfPiShort = 1.5707963268L;
constexpr long double kPiShort = 3.1415926536L;
constexpr long double kHalfPi = 1.57079632679489661923132169163975144L;
constexpr long double kLn10 = 2.30258509299404568401799145468436421L;
constexpr long double kWholeTolerance = 0.000001L;
constexpr long double kSmallestDivisor = 0.0001L;
constexpr long double kTrigTestScale = 1e9L;
constexpr long double kTwoPow63 = 9223372036854775808.0L;

long double ValueTable[kValueTableSize];

inline long double& Slot(Byte token) {
    return ValueTable[token >= 0x80 ? 26 + (token - 0x80) : token - 'A'];
}

inline Byte TokenForNumber(int n) {
    return n < 26 ? Byte('A' + n) : Byte(0x80 + (n - 26));
}

inline bool IsOperand(Byte c) {
    return IsOperandToken(c);
}
inline bool IsFunctionToken(Byte c) {
    return c >= 'a' && c <= 'p';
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

class Preparer {
public:
    Preparer(std::vector<Byte>& out, std::vector<Byte>& run) : out_(out), run_(run) {}

    void Run(std::string_view text);

    long balance = 0;
    bool outOfOrder = false;
    bool badCharacter = false;
    NumberFault numberFault = NumberFault::None;
    bool neighbourFault = false;
    std::size_t length = 0;

private:
    void FlushRun();
    void ReplaceNames(const Byte* s, std::size_t n, int entry, std::uint32_t mask);
    void EmitReplacement(std::string_view replacement);
    std::size_t ScanNumber(std::string_view text, std::size_t i);
    void EmitOther(Byte c);
    void FinishNumber();
    void EmitToken(Byte c);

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

constexpr std::uint32_t LetterMask(std::string_view s) {
    std::uint32_t m = 0;
    for (char c : s)
        if (c >= 'A' && c <= 'Z') m |= 1u << (c - 'A');
    return m;
}

void Preparer::Run(std::string_view text) {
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
        if (IsDigit(c) || c == '.') { // the bulk of a substituted plot text
            if (runLength_ != 0) FlushRun();
            i = ScanNumber(text, i) - 1;
            continue;
        }
        if (c >= 'a' && c <= 'z') c = Byte(c - 'a' + 'A');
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

// No name contains a name that is replaced before it, so a run of capitals that is exactly one
// name, the usual case, becomes that name's replacement without the general search.
constexpr bool NoNameContainsAnEarlierOne() {
    for (std::size_t i = 0; i < std::size(FunctionNames); ++i)
        for (std::size_t j = 0; j < i; ++j)
            if (FunctionNames[i].name.find(FunctionNames[j].name) != std::string_view::npos)
                return false;
    return true;
}
static_assert(NoNameContainsAnEarlierOne());

// Up to four capitals packed into one number, for comparing a run with every name at once.
constexpr std::uint32_t PackName(std::string_view s) {
    std::uint32_t key = 0;
    for (char c : s)
        key = key << 8 | static_cast<Byte>(c);
    return key;
}

void Preparer::FlushRun() {
    static constexpr auto kKeys = [] {
        std::array<std::uint32_t, std::size(FunctionNames)> k{};
        for (std::size_t i = 0; i < k.size(); ++i)
            k[i] = PackName(FunctionNames[i].name);
        return k;
    }();
    if (runLength_ <= 4) {
        const std::uint32_t key =
            PackName(std::string_view(reinterpret_cast<const char*>(run_.data()), runLength_));
        for (std::size_t i = 0; i < kKeys.size(); ++i) {
            if (kKeys[i] != key) continue; // capitals only, so equal keys mean equal names
            EmitReplacement(FunctionNames[i].replacement);
            runLength_ = 0;
            runMask_ = 0;
            return;
        }
    }
    ReplaceNames(run_.data(), runLength_, 0, runMask_);
    runLength_ = 0;
    runMask_ = 0;
}

// Replaces the names of entries `entry`.. in a run of capitals, entry by entry and each from
// the left, as plain text substitution does. A replacement never contains a capital, so the
// pieces between occurrences are independent and are finished with the later entries.
void Preparer::ReplaceNames(const Byte* s, std::size_t n, int entry, std::uint32_t mask) {
    static constexpr auto kMasks = [] {
        std::array<std::uint32_t, 18> m{};
        for (std::size_t i = 0; i < m.size(); ++i)
            m[i] = LetterMask(FunctionNames[i].name);
        return m;
    }();
    for (; entry < 18; ++entry) {
        if ((kMasks[entry] & mask) != kMasks[entry]) continue;
        const std::string_view name = FunctionNames[entry].name;
        if (name.size() > n) continue;
        const std::string_view piece(reinterpret_cast<const char*>(s), n);
        std::size_t pos = piece.find(name);
        if (pos == std::string_view::npos) continue;
        std::size_t start = 0;
        while (pos != std::string_view::npos) {
            ReplaceNames(s + start, pos - start, entry + 1, mask);
            EmitReplacement(FunctionNames[entry].replacement);
            start = pos + name.size();
            pos = piece.find(name, start);
        }
        ReplaceNames(s + start, n - start, entry + 1, mask);
        return;
    }
    for (std::size_t i = 0; i < n; ++i)
        EmitOther(s[i]); // leftover capitals fail the character test
}

// A function's letter, or a constant's number text, which joins any digits around it.
void Preparer::EmitReplacement(std::string_view replacement) {
    if (IsDigit(Byte(replacement[0])))
        ScanNumber(replacement, 0);
    else
        EmitOther(Byte(replacement[0]));
}

// Reads the digits, points and spaces from text[i] on into the current number, opening one if
// none is open, with its state in registers; returns the index of the first other character.
std::size_t Preparer::ScanNumber(std::string_view text, std::size_t i) {
    const std::size_t n = text.size();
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

void Preparer::EmitOther(Byte c) {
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

void Preparer::FinishNumber() {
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
    Slot(token) = fractionDigits_ == 0 ? whole_ : ScaleDown(whole_, fractionDigits_);
    EmitToken(token);
}

inline void Preparer::EmitToken(Byte c) {
    if (IsOperand(previous_) && (IsOperand(c) || (c >= 'a' && c <= 'r'))) neighbourFault = true;
    if (previous_ == '(' && c == ')') neighbourFault = true;
    *o_++ = c;
    previous_ = c;
}

// --- Group evaluation ----------------------------------------------------------------------
//
// Every pass reads the group once and writes it back compacted. Taking "the first operator from
// the left" each time and deleting what it consumed is the same as one left-to-right scan in
// which the operand before the operator is the last character written.

enum class Flow { Go, Stop };

// A run of "-" directly before an operand is folded into it from its right end; the first "-"
// of the run stays when an operand stands before the run (it is then a subtraction).
std::size_t FoldSigns(Byte* g, std::size_t n) {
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
            if (folded % 2 != 0) Slot(g[end]) = -Slot(g[end]);
            kept -= folded;
        }
        for (std::size_t i = 0; i < kept; ++i)
            g[w++] = '-';
        r = end;
    }
    return w;
}

bool Power(long double base, long double exponent, long double& result) {
    if (base == 0) {
        result = exponent == 0 ? 1.0L : 0.0L;
        return true;
    }
    bool negate = false;
    if (base < 0) {
        if (fabsl(exponent - truncl(exponent)) >= kWholeTolerance) return false;
        const long double nearest = roundl(exponent);
        if (!(nearest >= -kTwoPow63 && nearest < kTwoPow63)) return false;
        negate = (static_cast<std::int64_t>(nearest) & 1) != 0;
        base = -base;
    }
    const long double t = exponent * logl(base);
    if (!std::isfinite(t)) return false;
    const long double p = expl(t);
    if (!std::isfinite(p)) return false;
    result = negate ? -p : p;
    return true;
}

Flow Powers(Byte* g, std::size_t& n) {
    std::size_t w = 0;
    for (std::size_t r = 0; r < n; ++r) {
        if (g[r] != '^') {
            g[w++] = g[r];
            continue;
        }
        if (w == 0 || r + 1 >= n || !IsOperand(g[w - 1]) || !IsOperand(g[r + 1])) {
            EngineError = 1;
            return Flow::Stop;
        }
        long double p = 0;
        if (!Power(Slot(g[w - 1]), Slot(g[r + 1]), p)) {
            EngineError = -1;
            return Flow::Stop;
        }
        Slot(g[r + 1]) = p;
        g[w - 1] = g[r + 1]; // the exponent's token now stands for the power
        ++r;
    }
    n = w;
    return Flow::Go;
}

// Sine and cosine give 0 from 2^63 on, where the argument has no meaningful phase left.
inline long double Sine(long double x) {
    return fabsl(x) >= kTwoPow63 ? 0.0L : sinl(x);
}
inline long double Cosine(long double x) {
    return fabsl(x) >= kTwoPow63 ? 0.0L : cosl(x);
}

enum class Outcome { Value, Domain, Failure };

Outcome Apply(Byte function, long double x, long double& v) {
    switch (function) {
    case 'a':
        v = atanl(x);
        break;
    case 'b':
        v = kHalfPi - atanl(x);
        break;
    case 'c':
    case 'd': {
        if (x < -1 || x > 1) return Outcome::Domain;
        const bool sine = function == 'c';
        if (x == -1)
            v = sine ? -kHalfPiShort : kPiShort;
        else if (x == 1)
            v = sine ? kHalfPiShort : 0.0L;
        else {
            const long double a = atanl(x / sqrtl(1 - x * x));
            v = sine ? a : kHalfPiShort - a;
        }
        break;
    }
    case 'e':
        if (x <= 0) return Outcome::Domain;
        v = logl(x) / kLn10;
        break;
    case 'f':
        v = Sine(x);
        break;
    case 'g':
        v = Cosine(x);
        break;
    case 'h': {
        const long double s = Sine(x);
        if (truncl(s * kTrigTestScale) == 0) return Outcome::Domain;
        v = Cosine(x) / s;
        break;
    }
    case 'i': {
        const long double c = Cosine(x);
        if (truncl(c * kTrigTestScale) == 0) return Outcome::Domain;
        v = Sine(x) / c;
        break;
    }
    case 'j':
        v = expl(x);
        break;
    case 'k':
        v = x >= 0 ? x - truncl(x) : x - truncl(x) + 1;
        break;
    case 'l':
        v = x > 0 ? truncl(x) : x < 0 ? truncl(x) - 1 : 0.0L;
        break;
    case 'm':
        if (x <= 0) return Outcome::Domain;
        v = logl(x);
        break;
    case 'n':
        if (x < 0) return Outcome::Domain;
        v = sqrtl(x);
        break;
    case 'o':
        v = x * x;
        break;
    default:
        v = fabsl(x);
        break; // 'p'
    }
    return std::isfinite(v) ? Outcome::Value : Outcome::Failure;
}

Flow Functions(Byte* g, std::size_t& n) {
    std::size_t w = 0;
    for (std::size_t r = 0; r < n; ++r) {
        if (!IsFunctionToken(g[r])) {
            g[w++] = g[r];
            continue;
        }
        if (r + 1 >= n || !IsOperand(g[r + 1])) {
            EngineError = 1;
            return Flow::Stop;
        }
        long double& x = Slot(g[r + 1]);
        long double v = 0;
        switch (Apply(g[r], x, v)) {
        case Outcome::Value:
            break;
        case Outcome::Domain: // reported, but the group goes on with the value 0
            EngineError = 1;
            v = 0;
            break;
        case Outcome::Failure:
            EngineError = -1;
            return Flow::Stop;
        }
        x = v;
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

Flow Arithmetic(Byte* g, std::size_t& n, Byte first, Byte second) {
    std::size_t w = 0;
    for (std::size_t r = 0; r < n; ++r) {
        const Byte op = g[r];
        if (op != first && op != second) {
            g[w++] = op;
            continue;
        }
        if (w == 0 || r + 1 >= n || !IsOperand(g[w - 1]) || !IsOperand(g[r + 1])) {
            EngineError = 1;
            return Flow::Stop;
        }
        long double& left = Slot(g[w - 1]);
        const long double right = Slot(g[r + 1]);
        long double v;
        switch (op) {
        case '*':
            v = left * right;
            break;
        case '/':
            if (fabsl(right) < kSmallestDivisor) {
                EngineError = -2;
                return Flow::Stop;
            }
            v = left / right;
            break;
        case '+':
            v = left + right;
            break;
        default:
            v = left - right;
            break;
        }
        // Operands are always finite, so a non-finite result can only be an overflow.
        if (!std::isfinite(v)) throw ArithmeticOverflow();
        left = v;
        ++r;
    }
    n = w;
    return Flow::Go;
}

// Evaluates one bracket-free group in place; returns its new length (0 after a stopping code).
// A pass whose characters do not occur in the group would change nothing and is skipped.
std::size_t ReduceGroup(Byte* g, std::size_t n) {
    bool minus = false, plus = false, power = false, function = false, product = false;
    for (std::size_t i = 0; i < n; ++i) {
        const Byte c = g[i];
        minus |= c == '-';
        plus |= c == '+';
        power |= c == '^';
        function |= IsFunctionToken(c);
        product |= c == '*' || c == '/';
    }
    if (minus) n = FoldSigns(g, n);
    if (power && Powers(g, n) == Flow::Stop) return 0;
    if (function && Functions(g, n) == Flow::Stop) return 0;
    if (plus) n = DropLeadingPlus(g, n);
    if (plus || minus) {
        n = MergeSignPairs(g, n);
        n = FoldSigns(g, n);
    }
    if (product && Arithmetic(g, n, '*', '/') == Flow::Stop) return 0;
    if ((plus || minus) && Arithmetic(g, n, '+', '-') == Flow::Stop) return 0;
    return n;
}

// Working buffers, kept between calls so that evaluation does not allocate once they have grown.
std::vector<Byte> tokenText;
std::vector<Byte> nameRun;
std::vector<std::size_t> openBrackets;

} // namespace

long double EvaluateExpression(std::string_view text) {
    const DefaultFloatEnvironment floatEnvironment;
    EngineError = 0;
    Preparer prep(tokenText, nameRun);
    prep.Run(text);

    if (prep.balance != 0 || prep.outOfOrder) {
        EngineError = 3;
        return 0;
    }
    if (prep.badCharacter) {
        EngineError = 2;
        return 0;
    }
    switch (prep.numberFault) {
    case NumberFault::None:
        break;
    case NumberFault::Invalid:
        EngineError = 4;
        return 0;
    case NumberFault::TooMany:
        EngineError = 2;
        return 0;
    case NumberFault::Overflow:
        throw ArithmeticOverflow();
    }
    if (prep.neighbourFault) {
        EngineError = 2;
        return 0;
    }

    // Innermost groups first, from the left: with brackets known to be nested properly, the
    // group a ")" closes is the one opened by the last unclosed "(".
    Byte* t = tokenText.data();
    std::size_t w = 0;
    openBrackets.clear();
    for (std::size_t r = 0; r < prep.length; ++r) {
        const Byte c = t[r];
        if (c == '(') {
            openBrackets.push_back(w);
            t[w++] = c;
        } else if (c == ')') {
            const std::size_t open = openBrackets.back();
            openBrackets.pop_back();
            const std::size_t reduced = ReduceGroup(t + open + 1, w - open - 1);
            if (EngineError != 0) return 0;
            if (reduced != 1 || !IsOperand(t[open + 1])) {
                EngineError = 2;
                return 0;
            }
            t[open] = t[open + 1];
            w = open + 1;
        } else {
            t[w++] = c;
        }
    }
    return Slot(t[0]);
}
