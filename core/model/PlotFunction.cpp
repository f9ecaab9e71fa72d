/*
 * Judges a typed function by evaluating it once with numbers in place of its letters, and
 * separately strips trailing derivative marks. The check returns at the first refusal, so the
 * flags and parameters are filled in only for an accepted function.
 */
#include "core/model/PlotFunction.h"

#include <algorithm>

#include "core/PlotTypes.h"
#include "core/calculator/Calculator.h"
#include "core/sampling/Substitution.h"
#include "engine/Ascii.h"
#include "engine/Unit2.h"

PlotFunctionCheck CheckPlotFunction(std::string_view typed) {
    // The function as the checks see it: no spaces, Latin letters in upper case.
    std::string f = AsciiUpper(typed);
    f.erase(std::remove(f.begin(), f.end(), ' '), f.end());
    PlotFunctionCheck check;
    // The join check gets the typed text because f has already lost its spaces.
    if (!PassesAdjacencyCheck(f) || !PassesJoinCheck(typed, true)) {
        check.message = Message::InvalidValue;
        return check;
    }
    std::string t = SubstituteVariable(f, "0.001", 'X');
    for (char letter : kParameterLetters)
        t = SubstituteVariable(t, "1", letter);
    EvaluateExpression(t);
    // The evaluation's outcome is read from EngineError, so copy it before anything else
    // evaluates.
    check.engineCode = EngineError;
    if (const auto message = EngineErrorMessage(check.engineCode)) {
        check.message = message;
        return check;
    }
    check.accepted = true;
    check.alwaysPoints = t.find("INT") != std::string::npos || t.find("FRAC") != std::string::npos;
    // Counted in f, since t has had its parameter letters replaced by 1.
    for (std::size_t i = 0; i < check.parameters.size(); ++i)
        check.parameters[i] = CountVariable(kParameterLetters[i], f) > 0;
    return check;
}

int TakeDerivativeMarks(std::string_view& text) {
    constexpr std::string_view kPrime = "\xE2\x80\xB2", kDoublePrime = "\xE2\x80\xB3";
    int order = 0;
    // Marks come off from the end until order reaches 3: four ' give 3 and leave one in the text,
    // while two double primes give 4.
    for (bool more = true; more && order < 3;) {
        more = false;
        for (const auto& [mark, counts] : {std::pair{std::string_view("'"), 1},
                                           std::pair{kPrime, 1}, std::pair{kDoublePrime, 2}})
            if (text.ends_with(mark)) {
                text.remove_suffix(mark.size());
                order += counts;
                more = true;
                break;
            }
    }
    return order;
}
