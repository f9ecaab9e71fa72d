// Random sequences of what a user does to the plot between redraws: slider steps, pans of every
// direction, zooms, interval changes, curves added, hidden, restyled and cleared. The kept
// redraw must give the full redraw's picture after each of them.
#pragma once

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "core/PlotTypes.h"
#include "core/ViewMath.h"

struct GestureScene {
    int width = 320, height = 200;
    PlotView view{20, 160, 100};
    Parameters parameters{};
    std::vector<funct1> functions;
    std::string from = "-3", to = "4";

    GestureScene() {
        parameters[0] = {true, 0.5L};
        parameters[1] = {true, -1.25L};
        parameters[2] = {true, 3};
        for (int i = 0; i < 4; ++i)
            Add(i);
    }

    void Add(int n) {
        // Poles, gaps, steps, dots, parameters, a curve that overflows far out, a wide pen.
        static const char* const kPool[] = {
            "SIN(X)",    "A*X^2+B*X+C", "TG(X)",      "SQRT(X)*B",
            "INT(X)",    "1/(X-1)",     "B*SIN(A*X)", "10^(4000*X)*10^(4000*X)",
            "X",         "LN(X)*C+A",   "COS(3*X)*A", "X^3/10-X",
            "FRAC(X)*B", "ABS(X)-C"};
        funct1 f;
        f.FunctionText = kPool[std::size_t(n) % std::size(kPool)];
        f.CurveColor = Rgb(unsigned(37 * n % 200), unsigned(91 * n % 256), 255 - unsigned(n % 7));
        f.PenWidth = 1 + n % 4;
        f.DrawLines = n % 5 != 3;
        f.OnInterval = n % 6 == 4;
        // Later curves are now and then a derivative of their function, with its breaks.
        if (n >= 14 && n % 3 == 0) f.Derived = n % 2 != 0 ? Derivation::First : Derivation::Second;
        functions.push_back(f);
    }

    // One gesture; the names say which (for a failure's message). `random` is any uniform
    // random bit generator: the tests' seeded one, or a fuzz input's bytes.
    template <class Random> const char* Step(Random& random) {
        auto pick = [&](int lo, int hi) {
            return std::uniform_int_distribution<int>(lo, hi)(random);
        };
        const int kind = pick(0, 99);
        if (kind < 40) {
            ViewShift(view, pick(-60, 60), 0);
            return "pan across";
        }
        if (kind < 52) {
            const std::size_t letter = std::size_t(pick(0, 2));
            parameters[letter].ParamValue += pick(-3, 3) * 0.1L;
            return "slider";
        }
        // Each pick a statement of its own: arguments are evaluated in no fixed order, and the
        // script must be the same under every compiler.
        if (kind < 60) {
            const int dx = pick(-40, 40);
            const int dy = pick(-40, 40);
            ViewShift(view, dx, dy);
            return "pan";
        }
        if (kind < 64) {
            ViewShift(view, 0, pick(-30, 30));
            return "pan up or down";
        }
        if (kind < 70) {
            const int steps = pick(-1, 1) | 1;
            const int x = pick(0, width - 1);
            const int y = pick(0, height - 1);
            ViewZoomAt(view, steps, {x, y});
            return "zoom";
        }
        if (kind < 74) {
            from = std::to_string(pick(-8, 2));
            to = std::to_string(pick(-1, 9));
            return "interval";
        }
        if (kind < 80) {
            if (functions.size() < 12) Add(pick(0, 40));
            return "add";
        }
        if (kind < 82) {
            functions.clear();
            return "clear";
        }
        if (functions.empty()) return "nothing";
        funct1& f = functions[std::size_t(pick(0, int(functions.size()) - 1))];
        if (kind < 88) {
            f.Hidden = !f.Hidden;
            return "hide";
        }
        if (kind < 94) {
            f.PenWidth = pick(1, 10); // beyond the widest pen a scroll takes, at times
            f.CurveColor ^= 0x102030;
            f.DrawLines = pick(0, 3) != 0;
            return "restyle";
        }
        f.OnInterval = !f.OnInterval;
        return "interval on or off";
    }
};
