/*
 * Edits the list of plotted curves and the parameters that go with them, working on the session
 * passed in and not on the global one. Curves sit in a fixed array whose slot 0 is not used, while
 * callers count from 0: Record makes the shift, and Valid has to pass first. A derived curve holds
 * a copy of its function's text and that function's index, so a change of the text must be carried
 * over to it. Nothing here remembers a scene for undo or announces a change; that is left to the
 * caller.
 */
#include "core/model/PlotSession.h"

#include <algorithm>
#include <utility>

#include "core/drawing/PlotDriver.h"
#include "engine/NumberText.h"

PlotSession Session;

namespace {

// A checked function into `record` (its interval flag set by the caller), as Execute puts it.
void Fill(PlotSession& session, funct1& record, std::string text, const PlotFunctionCheck& check,
          const CurveStyle& style, int imageWidth) {
    record.FunctionText = std::move(text);
    record.CurveColor = style.color;
    record.PenWidth = style.penWidth;
    ComputeSpan(record, session.View, imageWidth, {session.IntervalFrom, session.IntervalTo});
    // Integer and fractional parts jump at every whole number: always points.
    record.DrawLines = !check.alwaysPoints && style.lines;
    // A parameter once used stays present until the screen is cleared.
    for (std::size_t i = 0; i < kParameterCount; ++i)
        session.Parameters[i].Present |= check.parameters[i];
    // Counted afresh and not added up, because the flags are or-ed: a parameter used by two
    // functions still makes one row.
    session.ParameterRowCount = PresentCount(session.Parameters);
}

} // namespace

std::optional<std::size_t> AddFunction(PlotSession& session, std::string text,
                                       const PlotFunctionCheck& check, const CurveStyle& style,
                                       bool onInterval, int imageWidth) {
    if (session.FunctionCount >= kMaxFunctions) return std::nullopt;
    // The array has one slot more than kMaxFunctions, so a count below the limit leaves room for
    // this increment. With 2 curves the new record goes into slot 3 and the index returned is 2.
    funct1& record = session.FunctionList[++session.FunctionCount];
    // A clear or an undo leaves the slots past the count as they were: nothing carries over.
    record = funct1{};
    record.OnInterval = onInterval;
    Fill(session, record, std::move(text), check, style, imageWidth);
    return std::size_t(session.FunctionCount - 1);
}

void ClearFunctions(PlotSession& session) {
    session.FunctionCount = 0;
    session.Parameters = {};
    session.Boxes = ZeroBoxes();
}

// Gaps do not matter: with only the first and third parameters present the count is 2, not the
// place of the last one.
std::uint8_t PresentCount(const Parameters& parameters) {
    std::uint8_t count = 0;
    for (const ParameterRecord& p : parameters)
        count += p.Present;
    return count;
}

namespace {
// The index is unsigned, so one bound is enough, and an empty list refuses every index.
bool Valid(const PlotSession& s, std::size_t index) {
    return index < s.FunctionCount;
}
// There is no check here: callers ask Valid first or loop below FunctionCount. The reference is to
// a slot, not to a curve, so after a removal another curve may stand there.
funct1& Record(PlotSession& s, std::size_t index) {
    return s.FunctionList[index + 1];
}
// A derived curve drawn from its source's text, where the source is drawn.
void FollowSource(const PlotSession& s, funct1& derived, const funct1& source, int imageWidth) {
    // The text is copied, so a later edit of the source reaches this curve only when
    // ReplaceFunction calls this again.
    derived.FunctionText = source.FunctionText;
    derived.OnInterval = source.OnInterval;
    ComputeSpan(derived, s.View, imageWidth, {s.IntervalFrom, s.IntervalTo});
}
} // namespace

bool CanDerive(const funct1& f, int order) {
    if (order == kAntiderivative) return f.Derived == Derivation::None;
    // The orders add up: order 1 of a first derivative makes 2 and passes, order 2 of it makes 3
    // and is refused. An antiderivative is ruled out by its own test.
    return order >= 1 && order + OrderOf(f) <= 2 && f.Derived != Derivation::Antiderivative;
}

std::optional<std::size_t> AddDerived(PlotSession& session, std::size_t source, int order,
                                      const CurveStyle& style, int imageWidth) {
    if (!Valid(session, source) || session.FunctionCount >= kMaxFunctions) return std::nullopt;
    const funct1 from = Record(session, source);
    // CanDerive accepts kAntiderivative for a plain function, but there is no anchor point here to
    // give it, so that order is turned away and left to AddAntiderivative.
    if (order == kAntiderivative || !CanDerive(from, order)) return std::nullopt;
    // CanDerive has left only 1 or 2 as the total, which is why two cases are enough for Derived
    // below.
    const int total = order + OrderOf(from);
    funct1& record = session.FunctionList[++session.FunctionCount];
    record = funct1{};
    record.CurveColor = style.color;
    record.PenWidth = style.penWidth;
    // A derivative's jumps are not joined by its lines (its samples' branches), so it may
    // always be drawn with them.
    record.DrawLines = style.lines;
    record.Derived = total == 1 ? Derivation::First : Derivation::Second;
    // Links are one step deep: a derivative of a first derivative takes over that curve's Source
    // and points at the plain function. If curve 1 is the first derivative of curve 0, deriving
    // curve 1 again gives a second derivative with Source 0.
    record.Source = from.Derived == Derivation::None ? std::int32_t(source) : from.Source;
    FollowSource(session, record, from, imageWidth);
    return std::size_t(session.FunctionCount - 1);
}

std::optional<std::size_t> AddAntiderivative(PlotSession& session, std::size_t source,
                                             long double anchor, long double value,
                                             const CurveStyle& style, int imageWidth) {
    if (!Valid(session, source) || !CanDerive(Record(session, source), kAntiderivative))
        return std::nullopt;
    // Made as a first derivative to get the text, interval, span and style, then turned into an
    // antiderivative. The check above has limited the source to a plain function, so only a full
    // list can still fail here.
    const auto added = AddDerived(session, source, 1, style, imageWidth);
    if (!added) return std::nullopt;
    funct1& f = Record(session, *added);
    f.Derived = Derivation::Antiderivative;
    f.Anchor = anchor;
    f.AnchorValue = value;
    return added;
}

std::optional<std::size_t> AddDerivedCurve(PlotSession& session, std::size_t source, int order,
                                           long double anchor, long double value,
                                           const CurveStyle& style, int imageWidth) {
    return order == kAntiderivative
               ? AddAntiderivative(session, source, anchor, value, style, imageWidth)
               : AddDerived(session, source, order, style, imageWidth);
}

// Since links lead to the plain function, a second derivative made from a first one counts for the
// function, and not for the first derivative.
std::size_t DerivedCount(const PlotSession& session, std::size_t index) {
    std::size_t count = 0;
    for (std::size_t i = 1; i <= session.FunctionCount; ++i)
        count += session.FunctionList[i].Derived != Derivation::None &&
                 session.FunctionList[i].Source == std::int32_t(index);
    return count;
}

bool RemoveFunction(PlotSession& session, std::size_t index) {
    if (!Valid(session, index)) return false;
    // The curve and those derived from it go; the sources of the rest are renumbered.
    std::size_t kept = 0;
    for (std::size_t i = 0; i < session.FunctionCount; ++i) {
        funct1 f = Record(session, i);
        if (i == index || (f.Derived != Derivation::None && f.Source == std::int32_t(index)))
            continue;
        if (f.Derived != Derivation::None && f.Source > std::int32_t(index)) --f.Source;
        // `kept` never runs ahead of i, so this writes only to slots already read.
        Record(session, kept++) = std::move(f);
    }
    // Must run before the count is lowered, because the old count is what bounds this loop.
    for (std::size_t i = kept; i < session.FunctionCount; ++i)
        Record(session, i) = funct1{};
    session.FunctionCount = std::uint8_t(kept);
    return true; // the parameters stay present: their rows are never taken away
}

bool SetHidden(PlotSession& session, std::size_t index, bool hidden) {
    if (!Valid(session, index)) return false;
    // Only the flag changes: the curve keeps its slot, so the indexes and links of the others
    // still hold.
    Record(session, index).Hidden = hidden;
    return true;
}

CurveStyle StyleOf(const funct1& f) {
    return {f.CurveColor, f.PenWidth, f.DrawLines};
}

// The text is checked again for jumps only when lines are asked for and the curve is a plain
// function; otherwise the condition is settled before the call.
bool SetStyle(PlotSession& session, std::size_t index, const CurveStyle& style) {
    if (!Valid(session, index)) return false;
    funct1& f = Record(session, index);
    f.CurveColor = style.color;
    f.PenWidth = style.penWidth;
    // A function that jumps stays points; its derivatives' lines break at its jumps.
    f.DrawLines = style.lines && (f.Derived != Derivation::None ||
                                  !CheckPlotFunction(f.FunctionText).alwaysPoints);
    return true;
}

bool ReplaceFunction(PlotSession& session, std::size_t index, std::string text,
                     const PlotFunctionCheck& check, std::optional<CurveStyle> style,
                     int imageWidth) {
    if (!Valid(session, index)) return false;
    funct1& f = Record(session, index);
    // The link is cut before the new text goes in; -1 is no curve's index. OnInterval is left
    // alone, so the edited curve stays on the interval, or off it, as it was.
    f.Derived = Derivation::None;
    f.Source = -1;
    // StyleOf returns a copy, taken before Fill starts to overwrite f.
    Fill(session, f, std::move(text), check, style.value_or(StyleOf(f)), imageWidth);
    for (std::size_t i = 0; i < session.FunctionCount; ++i) {
        funct1& d = Record(session, i);
        if (d.Derived == Derivation::None || d.Source != std::int32_t(index)) continue;
        // Only the text, the interval flag and the span follow; the curve keeps its style and
        // order and, if it is an antiderivative, its anchor and value.
        FollowSource(session, d, f, imageWidth);
    }
    return true;
}

std::optional<ShownLegend> LegendToShow(const PlotSession& session, Language language) {
    if (!session.Legend.shown) return std::nullopt;
    // Starts past slot 0 and ends at the count, so leftover records stay out; hidden curves are
    // passed along.
    const std::span<const funct1> functions(session.FunctionList.data() + 1, session.FunctionCount);
    return ShownLegend{LegendOf(functions, session.Parameters, session.Boxes, language),
                       session.Legend.corner};
}

void ShowAnimationFrame(PlotSession& session, const AnimationPlan& plan, std::size_t frame) {
    for (std::size_t t = 0; t < plan.tracks.size(); ++t) {
        // t is the track's place in the plan, k the parameter it drives, which must be below
        // kParameterCount. Parameters without a track keep their text and value.
        const std::size_t k = plan.tracks[t].index;
        session.Boxes[k] = plan.ValueText(t, frame);
        session.Parameters[k].ParamValue = ParseNumberText(session.Boxes[k]);
    }
}

bool PinLine(PlotSession& session, std::size_t index, PinnedLine line) {
    if (!Valid(session, index) || Record(session, index).Lines.size() >= kMaxPinnedLines)
        return false;
    Record(session, index).Lines.push_back(line);
    return true;
}

bool RemoveLine(PlotSession& session, std::size_t index, std::size_t line) {
    // Valid has to come first, since Record does not check its index. A curve with no lines
    // refuses every line number.
    if (!Valid(session, index) || line >= Record(session, index).Lines.size()) return false;
    std::vector<PinnedLine>& lines = Record(session, index).Lines;
    // The lines after it move down by one, so numbers held for them no longer fit.
    lines.erase(lines.begin() + std::ptrdiff_t(line));
    return true;
}
