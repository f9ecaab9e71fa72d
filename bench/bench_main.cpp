// Plotvane benchmarks. One binary, so every figure is measured in the same run as its floor:
// read the engine's costs as ratios to the same computation written directly in C++.
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include <benchmark/benchmark.h>

#include "analysis/Area.h"
#include "analysis/CurveFunction.h"
#include "analysis/DerivedSamples.h"
#include "analysis/Extrema.h"
#include "analysis/Findings.h"
#include "analysis/Zeros.h"
#include "bench/AnalysisCurves.h"
#include "core/sampling/RedrawSamples.h"
#include "engine/CompiledExpression.h"
#include "engine/FloatEnvironment.h"
#include "engine/NumberText.h"
#include "engine/Unit2.h"

namespace {

// --- The calculator page ------------------------------------------------------------------

void BM_EvaluateShort(benchmark::State& state) {
    const char* texts[] = {"1+2*3", "(2+3)*SIN(PI/2)", "2^3^2", "SQRT(2)/LG(100)",
                           "-(1.5+2.25)*4/3-ABS(-7)"};
    for (auto _ : state)
        for (const char* t : texts)
            benchmark::DoNotOptimize(EvaluateExpression(t));
    state.SetItemsProcessed(state.iterations() * std::size(texts));
}
BENCHMARK(BM_EvaluateShort);

// A pasted megabyte: 100,000 nested functions around one number.
void BM_EvaluateMegabyte(benchmark::State& state) {
    std::string text;
    const int depth = 1 << 20 >> 4;
    for (int i = 0; i < depth; ++i)
        text += "ABS( -  SQRT( ";
    text += "4";
    text += std::string(2 * depth, ')');
    for (auto _ : state)
        benchmark::DoNotOptimize(EvaluateExpression(text));
    state.SetBytesProcessed(state.iterations() * text.size());
    state.counters["bytes"] = double(text.size());
}
BENCHMARK(BM_EvaluateMegabyte)->Unit(benchmark::kMillisecond);

// --- The plot-sample mix ------------------------------------------------------------------
//
// The texts the plot driver builds for five functions at the 1920 columns of a full-HD image,
// 20 pixels per unit, with A = 0.5, B = -1.25, C = 3. Each round is one column of all five.

constexpr int kColumns = 1920;
constexpr long double kPixelsPerUnit = 20;
constexpr long double kA = 0.5L, kB = -1.25L, kC = 3;

long double ColumnX(int column) {
    return (column - kColumns / 2) / kPixelsPerUnit;
}

const char* const kMix[] = {"X", "SIN(X)", "A*X^2+B*X+C", "SQRT(ABS(X))*COS(3*X)+LN(X^2+1)",
                            "TG(X)"};

// What the plot driver does per sample: the X text formatted and put in place along with the
// parameters' texts (formatted once per redraw), then the evaluation.
Parameters MixParameters() {
    Parameters parameters{};
    parameters[0] = {true, kA};
    parameters[1] = {true, kB};
    parameters[2] = {true, kC};
    return parameters;
}

void BM_MixTextPath(benchmark::State& state) {
    const auto parameters = MixParameters();
    std::vector<SampleText> texts;
    for (const char* m : kMix)
        texts.emplace_back(m, parameters);
    int column = 0;
    for (auto _ : state) {
        const long double x = ColumnX(column);
        for (SampleText& t : texts)
            benchmark::DoNotOptimize(EvaluateExpression(t.For(x)));
        column = column + 1 == kColumns ? 0 : column + 1;
    }
    state.SetItemsProcessed(state.iterations() * std::size(kMix));
}
BENCHMARK(BM_MixTextPath);

// The compiled path as the plot driver takes it: X's number computed once per column, the five
// programs in one batch that shares their common work (X^2, the sine and cosine of X).
void BM_MixCompiled(benchmark::State& state) {
    const auto parameters = MixParameters();
    const DefaultFloatEnvironment floatEnvironment;
    const SampleColumns columns(int(kPixelsPerUnit), kColumns / 2, 0, kColumns - 1);
    ExpressionBatch batch;
    std::vector<std::array<std::optional<std::size_t>, 2>> programs;
    for (const char* m : kMix) {
        programs.push_back(SampleText(m, parameters).AddTo(batch));
        if (!programs.back()[0] || !programs.back()[1]) std::abort();
    }
    int column = 0;
    std::int32_t error = 0;
    for (auto _ : state) {
        const SampleColumns::Column& c = columns.At(column);
        batch.SetX(c.number);
        for (const auto& p : programs)
            benchmark::DoNotOptimize(batch.Run(*p[c.negative], error));
        column = column + 1 == kColumns ? 0 : column + 1;
    }
    state.SetItemsProcessed(state.iterations() * std::size(kMix));
}
BENCHMARK(BM_MixCompiled);

// Each function's program alone, nothing shared.
void BM_MixCompiledAlone(benchmark::State& state) {
    const auto parameters = MixParameters();
    const DefaultFloatEnvironment floatEnvironment;
    const SampleColumns columns(int(kPixelsPerUnit), kColumns / 2, 0, kColumns - 1);
    std::vector<FunctionSampler> samplers;
    for (const char* m : kMix)
        samplers.emplace_back(m, parameters);
    int column = 0;
    for (auto _ : state) {
        const SampleColumns::Column& c = columns.At(column);
        for (FunctionSampler& s : samplers)
            benchmark::DoNotOptimize(s.At(c));
        column = column + 1 == kColumns ? 0 : column + 1;
    }
    state.SetItemsProcessed(state.iterations() * std::size(kMix));
}
BENCHMARK(BM_MixCompiledAlone);

// The engine's own formulas: a power is e^(X ln |B|) with the sign of an odd whole exponent.
long double EnginePower(long double b, long double e) {
    if (b == 0) return e == 0 ? 1 : 0;
    const long double p = expl(e * logl(fabsl(b)));
    return b < 0 && std::fmod(std::round(e), 2.0L) != 0 ? -p : p;
}

void BM_MixFloor(benchmark::State& state) {
    int column = 0;
    for (auto _ : state) {
        const long double x = ColumnX(column);
        benchmark::DoNotOptimize(x);
        benchmark::DoNotOptimize(sinl(x));
        benchmark::DoNotOptimize(kA * EnginePower(x, 2) + kB * x + kC);
        benchmark::DoNotOptimize(sqrtl(fabsl(x)) * cosl(3 * x) + logl(EnginePower(x, 2) + 1));
        const long double c = cosl(x);
        benchmark::DoNotOptimize(truncl(c * 1e9L) == 0 ? 0 : sinl(x) / c);
        column = column + 1 == kColumns ? 0 : column + 1;
    }
    state.SetItemsProcessed(state.iterations() * std::size(kMix));
}
BENCHMARK(BM_MixFloor);

// The parts of the text path on their own.
void BM_FormatSample(benchmark::State& state) {
    std::vector<long double> xs(kColumns);
    for (int c = 0; c < kColumns; ++c)
        xs[c] = ColumnX(c);
    char buffer[kFixedTextCapacity];
    int column = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(FormatFixed(buffer, xs[column], 20, 10));
        benchmark::ClobberMemory();
        column = column + 1 == kColumns ? 0 : column + 1;
    }
}
BENCHMARK(BM_FormatSample);

// What the C library takes for the same text, for scale.
void BM_FormatSampleSnprintf(benchmark::State& state) {
    std::vector<long double> xs(kColumns);
    for (int c = 0; c < kColumns; ++c)
        xs[c] = ColumnX(c);
    char buffer[64];
    int column = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(std::snprintf(buffer, sizeof buffer, "%20.10Lf", xs[column]));
        benchmark::ClobberMemory();
        column = column + 1 == kColumns ? 0 : column + 1;
    }
}
BENCHMARK(BM_FormatSampleSnprintf);

// Results of 10^1000 and beyond as plotvane-calc writes them (-p 6), spread evenly over the
// binary exponents up to the largest finite value.
std::vector<long double> HugeValues() {
    std::mt19937_64 random(7);
    std::vector<long double> values(256);
    for (long double& v : values) {
        const std::uint64_t mantissa = random() | std::uint64_t(1) << 63;
        const int exponent = 3322 + int(random() % (16384 - 3322)); // 2^3322 > 10^1000
        v = std::ldexp(static_cast<long double>(mantissa), exponent - 63);
    }
    return values;
}

void FormatHuge(benchmark::State& state, Reduction reduction) {
    const std::vector<long double> values = HugeValues();
    char buffer[kFixedTextCapacity];
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(FormatFixed(buffer, values[i], 0, 6, reduction));
        benchmark::ClobberMemory();
        i = (i + 1) % values.size();
    }
}

// The table of powers of ten, with the long division only near a half...
void BM_FormatHuge(benchmark::State& state) {
    FormatHuge(state, Reduction::Table);
}
BENCHMARK(BM_FormatHuge);

// ...and the long division for every value, its yardstick.
void BM_FormatHugeByDivision(benchmark::State& state) {
    FormatHuge(state, Reduction::Division);
}
BENCHMARK(BM_FormatHugeByDivision);

void BM_EvaluateMixTexts(benchmark::State& state) {
    const auto parameters = MixParameters();
    std::vector<std::string> texts;
    for (const char* m : kMix) {
        SampleText t(m, parameters);
        texts.emplace_back(t.For(ColumnX(1234)));
    }
    for (auto _ : state)
        for (const std::string& t : texts)
            benchmark::DoNotOptimize(EvaluateExpression(t));
    state.SetItemsProcessed(state.iterations() * texts.size());
}
BENCHMARK(BM_EvaluateMixTexts);

// --- The curve analysis -------------------------------------------------------------------
//
// Ten curves on a full-HD window (1920 columns, 20 pixels per unit): their roots, extrema and
// areas, each against the floor of one redraw's samples of the same curves.

constexpr AnalysisRange kAnalysisRange{-kColumns / 2 / kPixelsPerUnit,
                                       kColumns / 2 / kPixelsPerUnit, kColumns};

// The ten curves spanning every column, as their own functions or as derived curves of them.
std::vector<funct1> AnalysisFunctions(Derivation derived = Derivation::None) {
    std::vector<funct1> functions;
    for (const char* c : kAnalysisCurves) {
        funct1 f;
        f.FunctionText = c;
        f.FirstColumn = 0;
        f.LastColumn = kColumns - 1;
        f.Derived = derived;
        functions.push_back(f);
    }
    return functions;
}

void BM_AnalysisRedrawSamples(benchmark::State& state) {
    const DefaultFloatEnvironment floatEnvironment;
    const auto parameters = MixParameters();
    const std::vector<funct1> functions = AnalysisFunctions();
    for (auto _ : state) {
        const RedrawSamples samples(functions, parameters, std::int32_t(kPixelsPerUnit),
                                    kColumns / 2);
        benchmark::DoNotOptimize(samples.At(0, 0));
    }
}
BENCHMARK(BM_AnalysisRedrawSamples)->Unit(benchmark::kMillisecond);

// The same ten curves' values at every column one X at a time, as the analysis takes them,
// against their derived curves' samples: f' and f'' by forward mode with enclosures.
template <typename Sampler> void RunColumns(benchmark::State& state, std::vector<Sampler>& curves) {
    const DefaultFloatEnvironment floatEnvironment;
    long double sum = 0;
    for (auto _ : state)
        for (Sampler& f : curves)
            for (int c = 0; c < kColumns; ++c)
                sum += f.At((c - kColumns / 2) / kPixelsPerUnit).value;
    benchmark::DoNotOptimize(sum);
}

void BM_ColumnValues(benchmark::State& state) {
    const auto parameters = MixParameters();
    std::vector<CurveFunction> curves;
    for (const char* c : kAnalysisCurves)
        curves.emplace_back(c, parameters);
    RunColumns(state, curves);
}
BENCHMARK(BM_ColumnValues)->Unit(benchmark::kMillisecond);

void BM_DerivedColumns(benchmark::State& state) {
    const auto parameters = MixParameters();
    std::vector<DerivedSampler> curves;
    for (const char* c : kAnalysisCurves)
        curves.emplace_back(c, parameters, int(state.range(0)));
    RunColumns(state, curves);
}
BENCHMARK(BM_DerivedColumns)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

// The derived curves' samples as a redraw takes them (the point forward mode of the drawn
// program), against the same curves' own: N = 0 the functions, 1 their f', 2 their f'', 3 their
// antiderivatives from 0 (by Gauss-Kronrod, column by column).
void BM_CurveSamples(benchmark::State& state) {
    const DefaultFloatEnvironment floatEnvironment;
    const auto parameters = MixParameters();
    const std::vector<funct1> functions =
        AnalysisFunctions(state.range(0) == 0   ? Derivation::None
                          : state.range(0) == 1 ? Derivation::First
                          : state.range(0) == 2 ? Derivation::Second
                                                : Derivation::Antiderivative);
    for (auto _ : state) {
        const RedrawSamples samples(functions, parameters, std::int32_t(kPixelsPerUnit),
                                    kColumns / 2);
        benchmark::DoNotOptimize(samples.At(0, 0));
    }
    state.SetItemsProcessed(state.iterations() * std::int64_t(functions.size()) * kColumns);
}
BENCHMARK(BM_CurveSamples)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);

template <typename Search> void RunAnalysis(benchmark::State& state, Search search) {
    const auto parameters = MixParameters();
    std::vector<CurveFunction> curves;
    for (const char* c : kAnalysisCurves)
        curves.emplace_back(c, parameters);
    std::size_t findings = 0;
    for (auto _ : state)
        for (CurveFunction& f : curves)
            findings += search(f).findings.size();
    state.counters["findings"] = double(findings) / double(state.iterations());
}

void BM_Roots(benchmark::State& state) {
    RunAnalysis(state, [](CurveFunction& f) { return FindRoots(f, kAnalysisRange); });
}
BENCHMARK(BM_Roots)->Unit(benchmark::kMillisecond);
// The same, curve by curve (N the curve's place in kAnalysisCurves): where the search's time goes.
void BM_RootsOfCurve(benchmark::State& state) {
    CurveFunction f(kAnalysisCurves[state.range(0)], MixParameters());
    std::size_t findings = 0;
    for (auto _ : state)
        findings += FindRoots(f, kAnalysisRange).findings.size();
    state.counters["findings"] = double(findings) / double(state.iterations());
}
BENCHMARK(BM_RootsOfCurve)->DenseRange(0, 9)->Unit(benchmark::kMillisecond);

void BM_Extrema(benchmark::State& state) {
    RunAnalysis(state, [](CurveFunction& f) { return FindExtrema(f, kAnalysisRange); });
}
BENCHMARK(BM_Extrema)->Unit(benchmark::kMillisecond);

void BM_Area(benchmark::State& state) {
    RunAnalysis(state, [](CurveFunction& f) { return FindArea(f, kAnalysisRange); });
}
BENCHMARK(BM_Area)->Unit(benchmark::kMillisecond);

} // namespace
