// Random functions of X and the parameters for the tests that compare two ways of computing
// one thing: texts over every function and operator, some of them damaged.
#pragma once

#include <cstdint>
#include <iterator>
#include <random>
#include <string>

#include "core/PlotTypes.h"

// Random functions of X and the parameters, some of them damaged.
class Functions {
public:
    // The seed fixes the whole run of texts: Whole() and Next() draw from the same generator, so
    // an extra call to either changes the texts that follow.
    explicit Functions(std::uint64_t seed) : rng_(seed) {}

    // A function as typed, never damaged.
    std::string Whole() { return Expression(0); }

    // About three texts in four come back undamaged. A damaged one may still be well formed, as
    // when "2" is doubled to "22".
    std::string Next() {
        std::string f = Expression(0);
        if (Chance(4)) Damage(f);
        return f;
    }

private:
    bool Chance(int oneIn) { return std::uniform_int_distribution<int>(0, oneIn - 1)(rng_) == 0; }
    // An index from 0 to n - 1; n must be at least 1, since the distribution needs an ordered
    // range.
    int Pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng_); }

    std::string Number() {
        static const char* const kNumbers[] = {"0",
                                               "1",
                                               "2",
                                               "3",
                                               "0.5",
                                               "10",
                                               "0.0001",
                                               "1000000",
                                               "2.5",
                                               "4000",
                                               "123456789",
                                               "0.00001",
                                               "12345678901234567890.123456789"};
        return kNumbers[Pick(int(std::size(kNumbers)))];
    }

    std::string Atom() {
        static const char* const kAtoms[] = {"X", "x", "A", "B", "C",  "D",  "E", "F",
                                             "G", "H", "I", "K", "PI", "Pi", "e"};
        if (Chance(3)) return Number();
        return kAtoms[Pick(int(std::size(kAtoms)))];
    }

    // Both the nested part and the operator's right side go one level deeper. At depth 4 only an
    // atom is taken and no operator follows, so the recursion ends there.
    std::string Expression(int depth) {
        // Pick(16) and Pick(5) below repeat the sizes of these two tables, so change them
        // together.
        static const char* const kFunctions[] = {"SIN", "COS",  "TG",  "CTG",  "ASIN", "ACOS",
                                                 "ATG", "ACTG", "SQR", "SQRT", "LG",   "LN",
                                                 "INT", "FRAC", "ABS", "EXP"};
        static const char* const kOperators[] = {"+", "-", "*", "/", "^"};
        std::string s;
        if (Chance(5)) s += Chance(3) ? "--" : "-";
        // Below depth 4 an atom, a function call and a parenthesised group each come up a third of
        // the time.
        if (depth > 3 || Chance(3))
            s += Atom();
        else if (Chance(2))
            s += std::string(kFunctions[Pick(16)]) + "(" + Expression(depth + 1) + ")";
        else
            s += "(" + Expression(depth + 1) + ")";
        if (Chance(4)) s += " ";
        if (depth < 4 && !Chance(3))
            s += std::string(kOperators[Pick(5)]) + (Chance(6) ? " " : "") + Expression(depth + 1);
        return s;
    }

    void Damage(std::string& f) {
        static const char kPieces[] = "()+-*/^.X2 5ASE";
        // Pick(0) would have an empty range, hence the test for an empty text.
        const std::size_t at = f.empty() ? 0 : std::size_t(Pick(int(f.size())));
        switch (Pick(3)) {
        case 0:
            if (!f.empty()) f.erase(at, 1);
            break;
        case 1:
            // sizeof counts the terminating zero; less 1, it is never inserted.
            f.insert(at, 1, kPieces[Pick(int(sizeof kPieces - 1))]);
            break;
        default:
            if (!f.empty()) f.insert(at, 1, f[at]);
            break;
        }
    }

    std::mt19937_64 rng_;
};

inline Parameters RandomParameters(std::mt19937_64& rng, bool huge) {
    Parameters p{};
    std::uniform_real_distribution<double> value(-1000, 1000);
    // Dividing by 7 keeps values within about 142.9 of zero and gives them long fractions.
    for (ParameterRecord& r : p)
        r = {true, static_cast<long double>(value(rng)) / 7.0L};
    p[3].ParamValue = 0;
    p[5].ParamValue = -0.00000000001L; // written "-0.0000000000"
    // Done last, so the huge value may also replace the zero or the tiny negative one.
    if (huge) p[std::size_t(rng() % 10)].ParamValue = 1e40L;
    return p;
}
