// The ten curves whose roots, extrema and areas the benchmarks search: a line, waves, a
// parabola with parameters, poles, jumps, a gap and a curve that swings ever faster near 0.
#pragma once

inline const char* const kAnalysisCurves[] = {
    "X",        "SIN(X)",  "A*X^2+B*X+C", "SQRT(ABS(X))*COS(3*X)+LN(X^2+1)",
    "TG(X)",    "1/(X-1)", "INT(X)",      "FRAC(X)-0.5",
    "SIN(1/X)", "EXP(X)-2"};
