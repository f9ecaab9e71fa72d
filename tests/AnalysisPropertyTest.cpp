// The analysis on random functions and ranges, against what it promises: a root planted in a
// random function is found or lies where the result says it could not resolve (or where f
// steps, stops or is undefined), and every digit of a root shown holds for the function itself,
// checked in 113-bit arithmetic with the engine's rules.
#include <algorithm>
#include <cmath>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "QuadReference.h"
#include "RandomFunctions.h"
#include "analysis/CurveFunction.h"
#include "analysis/Extrema.h"
#include "analysis/Findings.h"
#include "analysis/ProvenDigits.h"
#include "analysis/Zeros.h"
#include "engine/FloatEnvironment.h"
#include "engine/NumberText.h"

namespace {

using Quad = QuadReference::Quad;

// Whether the finding says something about x: a zero shown to digits that hold x, or an
// interval (or a place where f stops, steps or is undefined) that holds it.
bool Accounts(const Finding& f, long double x) {
    const long double at = ParseNumberText(f.xText),
                      half = analysis::HalfUnit(f.xText) * (1 + 1e-9L);
    switch (f.kind) {
    case FindingKind::Root:
    case FindingKind::TouchingRoot:
    case FindingKind::Pole:
    case FindingKind::Jump:
    case FindingKind::DomainEnd:
        return fabsl(at - x) <= half;
    case FindingKind::ZeroInterval:
    case FindingKind::Gap:
    case FindingKind::Unresolved:
        return x >= at - half && x <= ParseNumberText(f.xEndText) + analysis::HalfUnit(f.xEndText);
    default:
        return false;
    }
}

TEST(AnalysisProperty, PlantedRootsFoundAndEveryDigitHolds) {
    const DefaultFloatEnvironment floatEnvironment;
    Functions functions(20270104);
    std::mt19937_64 rng(99);
    std::uniform_real_distribution<long double> unit(0, 1);
    int planted = 0, unresolved = 0, lost = 0, digitsChecked = 0, digitsWrong = 0, unprovable = 0;
    for (int i = 0; i < 10000; ++i) {
        const std::string h = functions.Whole();
        const Parameters parameters = RandomParameters(rng, false);
        const long double scale = powl(10, int(rng() % 6) - 2);
        const long double from = -unit(rng) * scale, to = unit(rng) * scale;
        // A short decimal inside the range: (X - r) times the random function.
        const long double r = roundl((from + (to - from) * unit(rng)) / scale * 1000) / 1000;
        const std::string rText = FormatFixed(r * scale, 0, 12);
        const std::string text = "(X-(" + rText + "))*(" + h + ")";
        CurveFunction f(text, parameters);
        if (!f.ExactX()) continue;
        const AnalysisResult result = FindRoots(f, {from, to, 50 + int(rng() % 200)});
        if (result.capped) continue;
        const long double root = ParseNumberText(rText);
        const Sample at = f.At(root);
        if (root >= from && root <= to && at.error == 0 && !at.overflow && at.value == 0) {
            ++planted;
            const bool accounted = std::any_of(result.findings.begin(), result.findings.end(),
                                               [&](const Finding& x) { return Accounts(x, root); });
            const bool found =
                std::any_of(result.findings.begin(), result.findings.end(), [&](const Finding& x) {
                    return x.kind == FindingKind::Root && Accounts(x, root);
                });
            // Named only as not resolved: the proof's own shortfall (a zero stretch or a step at
            // the planted root is an answer).
            unresolved +=
                accounted && !found &&
                std::any_of(result.findings.begin(), result.findings.end(), [&](const Finding& x) {
                    return x.kind == FindingKind::Unresolved && Accounts(x, root);
                });
            if (!accounted) {
                ++lost;
                ADD_FAILURE() << text << " on [" << FormatFixed(from, 0, 20) << ", "
                              << FormatFixed(to, 0, 20) << "]: the root " << rText << " is lost";
            }
        }
        // Every root shown: f changes sign (or is 0) within half a unit of its last digit, in a
        // window around the digits shown that may shrink to the root (another root may lie in
        // the wider one). An exact zero at a step (Frac's at whole numbers) has no sign change
        // to look for.
        const QuadReference reference(text, parameters);
        for (const Finding& x : result.findings) {
            if (x.kind != FindingKind::Root) continue;
            const long double half = analysis::HalfUnit(x.xText);
            if (f.Enclose(x.x - half, x.x + half).mayStep) continue;
            // Where even the point's enclosure may fail (an edge of the domain at the smallest
            // numbers, whose values underflow to 0) its digits are the engine's bracket's only.
            if (f.Enclose(x.x, x.x).mayFail) {
                ++unprovable;
                continue;
            }
            // The decimal shown, exactly as written (its nearest extended number may lie a
            // good part of the half unit away).
            const Quad exact = strtoflt128(x.xText.c_str(), nullptr);
            // f's signs at the window's ends and at points closing in on the root's own X from
            // both sides (a root may sit in a narrow dip off the window's centre): any two
            // neighbours of opposite signs, or a 0, hold a root.
            std::vector<std::pair<Quad, Quad>> signs;
            bool defined = true;
            auto look = [&](Quad at) {
                if (at < exact - Quad(half) || at > exact + Quad(half)) return;
                const auto v = reference.At(at);
                if (!v)
                    defined = false;
                else
                    signs.push_back({at, *v});
            };
            look(exact - Quad(half));
            look(exact + Quad(half));
            look(Quad(x.x));
            for (int k = 0; k < 64; ++k) {
                const Quad d =
                    Quad(half) / Quad(1ULL << std::min(k, 62)) / Quad(1 << std::max(0, k - 62));
                look(Quad(x.x) - d);
                look(Quad(x.x) + d);
            }
            std::sort(signs.begin(), signs.end(),
                      [](const auto& l, const auto& r) { return l.first < r.first; });
            bool holds = false;
            for (std::size_t k = 0; k < signs.size(); ++k)
                holds |= signs[k].second == 0 ||
                         (k > 0 && (signs[k - 1].second < 0) != (signs[k].second < 0));
            if (!defined) continue; // beside where f is undefined
            ++digitsChecked;
            if (!holds) {
                ++digitsWrong;
                ADD_FAILURE() << text << ": the root " << x.xText << " does not hold";
            }
        }
        if (lost + digitsWrong > 5) break;
    }
    EXPECT_EQ(lost, 0);
    EXPECT_EQ(digitsWrong, 0);
    // The test has teeth: most planted roots are real, and few are left unresolved.
    EXPECT_GT(planted, 3000);
    EXPECT_LT(unresolved, planted / 50);
    EXPECT_GT(digitsChecked, 3000);
    EXPECT_LT(unprovable, digitsChecked / 100);
    RecordProperty("planted", planted);
    RecordProperty("unresolved", unresolved);
    RecordProperty("digitsChecked", digitsChecked);
}

// Every extremum shown holds against the 113-bit run: within half a unit of the X shown, f's
// highest (lowest) value lies within half a unit of the value shown, and not at the window's
// ends, so the extremum is there. The old fault, f at an approximate X shown to 19 digits
// (Cos's maximum as 0.9999999999999999996), fails it.
TEST(AnalysisProperty, EveryExtremumShownHolds) {
    const DefaultFloatEnvironment floatEnvironment;
    Functions functions(20270105);
    std::mt19937_64 rng(7);
    std::uniform_real_distribution<long double> unit(0, 1);
    int checked = 0, wrong = 0;
    for (int i = 0; i < 3000 && wrong < 5; ++i) {
        const std::string text = functions.Whole();
        const Parameters parameters = RandomParameters(rng, false);
        CurveFunction f(text, parameters);
        if (!f.ExactX()) continue;
        const long double scale = powl(10, int(rng() % 5) - 1);
        const long double from = -unit(rng) * scale, to = unit(rng) * scale;
        const AnalysisResult result = FindExtrema(f, {from, to, 50 + int(rng() % 200)});
        const QuadReference reference(text, parameters);
        for (const Finding& e : result.findings) {
            if (e.kind != FindingKind::Minimum && e.kind != FindingKind::Maximum) continue;
            const int sign = e.kind == FindingKind::Maximum ? 1 : -1;
            const Quad x = strtoflt128(e.xText.c_str(), nullptr);
            // "0" is written for any bracket about 0 whatever its width: look close to it.
            const Quad xHalf = Quad(e.xText == "0" ? 1e-12L * scale : analysis::HalfUnit(e.xText));
            // The window's most extreme value, from 256 samples and a golden search about the
            // best; nothing where f is undefined anywhere in it.
            constexpr int kSamples = 256;
            Quad best = 0, at = 0;
            bool defined = true;
            int bestK = 0;
            for (int k = 0; k <= kSamples && defined; ++k) {
                const Quad t = x - xHalf + 2 * xHalf * k / kSamples;
                const auto v = reference.At(t);
                defined = v.has_value();
                if (defined && (k == 0 || sign * *v > sign * best)) {
                    best = *v;
                    at = t;
                    bestK = k;
                }
            }
            if (!defined) continue;
            Quad lo = at - 2 * xHalf / kSamples, hi = at + 2 * xHalf / kSamples;
            for (int k = 0; k < 120; ++k) {
                const Quad m1 = lo + (hi - lo) * Quad(0.381966011250105L),
                           m2 = hi - (hi - lo) * Quad(0.381966011250105L);
                const auto v1 = reference.At(m1), v2 = reference.At(m2);
                if (!v1 || !v2) break;
                (sign * *v1 > sign * *v2 ? hi : lo) = sign * *v1 > sign * *v2 ? m2 : m1;
                const Quad v = sign * *v1 > sign * *v2 ? *v1 : *v2;
                if (sign * v > sign * best) best = v;
            }
            ++checked;
            const Quad shown = strtoflt128(e.yText.c_str(), nullptr);
            const Quad yHalf = Quad(analysis::HalfUnit(e.yText));
            // Not at an end of the window, unless the window is flat there to the reference's
            // own resolution (a smooth extremum's window is that narrow).
            const auto left = reference.At(x - xHalf), right = reference.At(x + xHalf);
            const Quad resolution = fabsq(best) * Quad(1e-30L) + Quad(1e-4000L);
            const bool inside =
                (bestK > 0 && bestK < kSamples) ||
                (fabsq(*left - best) <= resolution && fabsq(*right - best) <= resolution);
            const bool holds = fabsq(best - shown) <= yHalf * (1 + Quad(1e-9L)) && inside;
            if (!holds) {
                ++wrong;
                ADD_FAILURE() << text << ": " << FindingLine(Language::English, e)
                              << " does not hold (best " << double(best) << " at sample " << bestK
                              << ")";
            }
        }
    }
    EXPECT_EQ(wrong, 0);
    EXPECT_GT(checked, 1000);
}

} // namespace
