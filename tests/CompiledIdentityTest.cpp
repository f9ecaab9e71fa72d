// The compiled sample path against the text path, bit for bit: the value's ten bytes, the error
// code and the overflow, for random and damaged functions at many views.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "RandomFunctions.h"
#include "core/sampling/RedrawSamples.h"
#include "core/sampling/Substitution.h"
#include "core/sampling/Workers.h"
#include "engine/FloatEnvironment.h"
#include "engine/NumberText.h"
#include "engine/Unit2.h"

namespace {

struct Outcome {
    unsigned char bytes[10] = {};
    std::int32_t error = 0;
    bool overflow = false;

    bool operator==(const Outcome& o) const {
        return std::memcmp(bytes, o.bytes, 10) == 0 && error == o.error && overflow == o.overflow;
    }
};

template <typename F> Outcome Take(F evaluate) {
    Outcome o;
    try {
        const long double v = evaluate(o.error);
        std::memcpy(o.bytes, &v, 10);
    } catch (const ArithmeticOverflow&) {
        o.overflow = true;
        o.error = 0;
    }
    return o;
}

// A sample as an evaluation would have ended: its value and code, or the overflow thrown.
long double Unpack(const Sample& s, std::int32_t& error) {
    if (s.overflow) throw ArithmeticOverflow();
    error = s.error;
    return s.value;
}

std::string Show(const Outcome& o) {
    long double v;
    std::memcpy(&v, o.bytes, 10);
    return o.overflow ? "overflow" : FormatFixed(v, 0, 20) + " error " + std::to_string(o.error);
}

struct View {
    std::int32_t scale;
    std::int64_t originX;
};
constexpr View kViews[] = {
    {20, 960}, {1, 960}, {3, -400}, {137, 2000}, {999999, 960}, {20, -3000000}, {7, 2000000000},
};

// Compares every sampled column; returns how many took the compiled path.
int Compare(const std::string& function, const Parameters& parameters, const View& view, int step) {
    const DefaultFloatEnvironment floatEnvironment;
    FunctionSampler sampler(function, parameters);
    const SampleColumns columns(view.scale, view.originX, -10, 1930);
    int compiled = 0;
    for (int column = -10; column <= 1930; column += step) {
        const SampleColumns::Column& c = columns.At(column);
        const Outcome fast = Take([&](std::int32_t& e) { return Unpack(sampler.At(c), e); });
        const Outcome text = Take([&](std::int32_t& e) { return Unpack(sampler.TextAt(c.x), e); });
        compiled += c.fast && sampler.Compiled(c.negative);
        EXPECT_EQ(fast, text) << function << " at X = " << FormatFixed(c.x, 0, 20) << ": "
                              << Show(fast) << " against " << Show(text);
        if (!(fast == text)) return compiled; // one report per function is enough
    }
    return compiled;
}

// A whole redraw's samples, with the curves sharing their common work, against each curve's
// texts evaluated alone.
int CompareRedraw(const std::vector<std::string>& texts, const Parameters& parameters,
                  const View& view, Workers* workers) {
    const DefaultFloatEnvironment floatEnvironment;
    std::vector<funct1> functions(texts.size());
    for (std::size_t k = 0; k < texts.size(); ++k) {
        functions[k].FunctionText = texts[k];
        functions[k].FirstColumn = -10 + int(k) * 13;
        functions[k].LastColumn = k % 7 == 6 ? functions[k].FirstColumn - 5 : 1930 - int(k) * 7;
    }
    const RedrawSamples samples(functions, parameters, view.scale, view.originX, workers);
    for (std::size_t k = 0; k < texts.size(); ++k) {
        SampleText text(texts[k], parameters);
        const int last = std::max(functions[k].FirstColumn, functions[k].LastColumn);
        for (int column = functions[k].FirstColumn; column <= last; column += 11) {
            const long double x = static_cast<long double>(column - view.originX) / view.scale;
            const Outcome fast =
                Take([&](std::int32_t& e) { return Unpack(samples.At(k, column), e); });
            const Outcome slow = Take([&](std::int32_t& e) {
                const long double v = EvaluateExpression(text.For(x));
                e = EngineError;
                return v;
            });
            EXPECT_EQ(fast, slow) << texts[k] << " at X = " << FormatFixed(x, 0, 20) << ": "
                                  << Show(fast) << " against " << Show(slow);
            if (!(fast == slow)) break;
        }
    }
    return int(samples.CompiledCount());
}

TEST(CompiledSamples, RedrawsOfManyCurvesMatchTheTextPath) {
    std::mt19937_64 rng(151226);
    Functions functions(2026);
    Workers workers(2); // three parts, whatever the machine
    int compiled = 0;
    for (int round = 0; round < 40; ++round) {
        std::vector<std::string> texts;
        for (int k = 0; k < 12; ++k)
            texts.push_back(functions.Next());
        // The same function twice and the trigonometric family of one argument: shared nodes.
        texts.push_back(texts[0]);
        for (const char* t : {"SIN(X)", "COS(X)", "TG(X)", "CTG(X)", "SIN(X)*TG(X)"})
            texts.push_back(t);
        compiled += CompareRedraw(texts, RandomParameters(rng, round % 10 == 9),
                                  kViews[std::size_t(round) % std::size(kViews)],
                                  round % 2 ? &workers : nullptr);
    }
    EXPECT_GT(compiled, 40 * 18 * 1000);
}

TEST(CompiledSamples, RandomFunctionsMatchTheTextPathBitForBit) {
    std::mt19937_64 rng(20261215);
    Functions functions(1215);
    int compiled = 0, samples = 0;
    for (int i = 0; i < 600; ++i) {
        const std::string f = functions.Next();
        const auto parameters = RandomParameters(rng, i % 50 == 0);
        const View& view = kViews[std::size_t(i) % std::size(kViews)];
        compiled += Compare(f, parameters, view, 97);
        samples += 1941 / 97 + 1;
    }
    // Most samples must really have taken the compiled path, or the test proves nothing.
    EXPECT_GT(compiled, samples / 2);
}

// Texts where the two paths could part: X's digits next to other digits, signs before X,
// X = 0 under a division, fixed parameters of 10^36 or more, failing and overflowing EXP.
TEST(CompiledSamples, EdgeTextsMatchTheTextPath) {
    Parameters parameters{};
    parameters[0] = {true, 2.5L};
    parameters[1] = {true, 1e36L};
    parameters[4] = {true, -3};
    const char* const kTexts[] = {
        "2X",
        "X2",
        "PI X",
        "2 X",
        "X.5",
        "X PI",
        "-X^2",
        "2--X",
        "1/X",
        "X^X",
        "A*X",
        "B*X",
        "E*X",
        "EXP(X)",
        "EXP(X*100000)",
        "EXP(11000)*EXP(11000)*X",
        "10^4000*10^4000",
        "LN(X)",
        "SQRT(X)",
        "TG(X)*CTG(X)",
        "X-X",
        "(X",
        "X)",
        "SIN X",
        "XX",
        "ASIN(X/100)",
        "1/(X-X)",
        "-(-X)",
        "---X^--2",
        "INT(X)+FRAC(X)",
    };
    for (const char* text : kTexts)
        for (const View& view : kViews)
            Compare(text, parameters, view, 1);
}

// The shared sine and cosine of TG, CTG, SIN and COS come from one sincosl: it must give the
// bits of sinl and cosl for every argument the engine passes (below 2^63 in magnitude).
TEST(CompiledSamples, SincoslGivesTheBitsOfSinlAndCosl) {
    std::mt19937_64 rng(63);
    std::vector<long double> xs = {0.0L,
                                   -0.0L,
                                   1e-4000L,
                                   1.5707963267948966192L,
                                   3.1415926535897932385L,
                                   1e18L,
                                   9.2233720368547758e18L};
    for (int i = 0; i < 200000; ++i) {
        // Random significands at every scale from 2^-70 to 2^62, both signs.
        const long double m = static_cast<long double>(rng() >> 1) / 9223372036854775808.0L;
        const int e = int(rng() % 133) - 70;
        xs.push_back((i % 2 ? -1 : 1) * ldexpl(m, e));
    }
    for (int k = -100000; k <= 100000; k += 7) // near the multiples of pi/2 plot columns reach
        xs.push_back(k * 1.5707963267948966192L + (k % 3) * 1e-12L);
    int differences = 0;
    for (const long double x : xs) {
        long double s, c;
        sincosl(x, &s, &c);
        const long double s1 = sinl(x), c1 = cosl(x);
        differences += std::memcmp(&s, &s1, 10) != 0 || std::memcmp(&c, &c1, 10) != 0;
    }
    EXPECT_EQ(differences, 0);
}

// The compiled path takes the joins and exponent texts to the text path instead of guessing.
TEST(CompiledSamples, FallsBackWhereIdentityCannotBeShown) {
    Parameters huge{};
    huge[0] = {true, 1e40L}; // written with an "E"
    EXPECT_FALSE(FunctionSampler("A+X", huge).Compiled(false));
    Parameters parameters{};
    parameters[0] = {true, 1e35L};
    EXPECT_TRUE(FunctionSampler("A+X", parameters).Compiled(false));
    for (const char* joined : {"2X", "X2", "PI X", "X.5", "X X"})
        EXPECT_FALSE(FunctionSampler(joined, parameters).Compiled(false)) << joined;
    EXPECT_TRUE(FunctionSampler("2-X", parameters).Compiled(true)); // the sign parts them
    EXPECT_TRUE(FunctionSampler("SIN(X)*2", parameters).Compiled(false));
    // X's text beyond 19 digits (|X| of 10^9 or more) is not read back exactly in 64 bits.
    const SampleColumns far(1, -2000000000LL, 0, 0);
    EXPECT_FALSE(far.At(0).fast);
    const SampleColumns near(20, 960, 0, 0);
    EXPECT_TRUE(near.At(0).fast);
    EXPECT_TRUE(near.At(0).negative);
}

// A sample's text drops the function's spaces once, keeping letters apart: it evaluates to the
// same bits as the text with every space, substituted letter by letter as typed.
TEST(SampleTexts, SpacesDroppedOnceChangeNoResult) {
    const DefaultFloatEnvironment floatEnvironment;
    Parameters parameters{};
    parameters[0] = {true, 2.5L};   // A
    parameters[8] = {true, -1.25L}; // I
    parameters[4] = {true, 1e40L};  // E, written with an exponent: the slow path
    const char* texts[] = {
        "x + 1", "2 *  x",    "A  *  X", "x   ^ 2", "S I N ( X )", "P I * X",
        "A X",   "sin (x)  ", "  -x",    "E * X",   "X   E",       "A * E + I",
    };
    for (const char* text : texts) {
        SampleText sample(text, parameters);
        for (long double x : {-1.5L, 0.0L, 0.37L, 12.0L}) {
            // As typed: X, then each present parameter, replaced in the spaced text.
            std::string slow = SubstituteVariable(text, FormatFixed(x, 20, 10), 'X');
            for (std::size_t k = 0; k < kParameterCount; ++k)
                if (parameters[k].Present)
                    slow = SubstituteVariable(slow, FormatFixed(parameters[k].ParamValue, 20, 10),
                                              kParameterLetters[k]);
            std::int32_t fastError = 0, slowError = 0;
            long double fast = 0, expected = 0;
            bool fastOverflow = false, slowOverflow = false;
            try {
                fast = EvaluateExpression(sample.For(x));
                fastError = EngineError;
            } catch (const ArithmeticOverflow&) {
                fastOverflow = true;
            }
            try {
                expected = EvaluateExpression(slow);
                slowError = EngineError;
            } catch (const ArithmeticOverflow&) {
                slowOverflow = true;
            }
            EXPECT_EQ(std::memcmp(&fast, &expected, 10), 0) << text << " at " << double(x);
            EXPECT_EQ(fastError, slowError) << text;
            EXPECT_EQ(fastOverflow, slowOverflow) << text;
        }
    }
    // Spaces cost nothing per sample: a long run of them is gone from the text.
    SampleText padded("X" + std::string(100000, ' ') + "+1", parameters);
    EXPECT_LT(padded.For(1).size(), 40u);
}

} // namespace
