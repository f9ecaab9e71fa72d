/*
 * Adds plotted functions to the shared session and empties the list, marking the parameters that
 * each added function uses. Functions sit from record 1 up, while callers get an index counted
 * from 0.
 */
#include "core/PlotSession.h"

#include <utility>

#include "core/PlotDriver.h"

PlotSession Session;

std::optional<std::size_t> AddFunction(PlotSession& session, std::string text,
                                       const PlotFunctionCheck& check, const CurveStyle& style,
                                       bool onInterval, int imageWidth) {
    if (session.FunctionCount >= kMaxFunctions) return std::nullopt;
    // The count goes up first, so the first function lands in record 1 and record 0 stays unused;
    // the check above keeps the highest at kMaxFunctions.
    funct1& record = session.FunctionList[++session.FunctionCount];
    record.FunctionText = std::move(text);
    record.CurveColor = style.color;
    record.PenWidth = style.penWidth;
    record.OnInterval = onInterval;
    ComputeSpan(record, session.View, imageWidth, {session.IntervalFrom, session.IntervalTo});
    // Integer and fractional parts jump at every whole number: always points.
    record.DrawLines = !check.alwaysPoints && style.lines;
    // A parameter once used stays present until the screen is cleared.
    for (std::size_t i = 0; i < kParameterCount; ++i)
        session.Parameters[i].Present |= check.parameters[i];
    session.ParameterRowCount = PresentCount(session.Parameters);
    // Functions() starts at record 1, so the third function, in record 3, has index 2.
    return std::size_t(session.FunctionCount - 1);
}

void ClearFunctions(PlotSession& session) {
    session.FunctionCount = 0;
    session.Parameters = {};
}

std::uint8_t PresentCount(const Parameters& parameters) {
    std::uint8_t count = 0;
    for (const ParameterRecord& p : parameters)
        count += p.Present;
    return count;
}
