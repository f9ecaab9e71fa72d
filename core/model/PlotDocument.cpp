/*
 * Carries a plot between the running session, a PlotDocument value and the JSON text of a plot
 * file. Saving goes through DocumentOf and then WritePlotDocument; opening goes through
 * ReadPlotDocument and then ApplyDocument, so the session is not touched while a file is still
 * being judged. The reading helpers share one Reader and one document under construction: the
 * first problem recorded in the Reader is the one reported, and the document is handed out only
 * when there is none. Values that must come back exactly travel as hexadecimal text, and each rule
 * on the reading side has to accept what the writing side produces.
 */
#include "core/model/PlotDocument.h"
#include "core/model/ParameterStep.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

#include <nlohmann/json.hpp>

#include "core/CurveColors.h"
#include "core/calculator/LookAlikes.h"
#include "core/model/ParameterStep.h"
#include "core/model/PlotFunction.h"
#include "engine/Ascii.h"
#include "engine/Unit2.h"

using Json = nlohmann::ordered_json;

namespace {

constexpr int kMaxPrecision = 20;
// Counted in UTF-8 bytes, not characters, and for each text on its own: 1,048,576 bytes.
constexpr std::size_t kMaxTextBytes = 1 << 20;

// Hexadecimal digits spell out the binary value itself, so ValueOf gets back the same bits. A
// short decimal would not do: 0.1, for one, has no finite binary form and could return as a
// neighbouring value.
std::string HexOf(long double v) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%La", v);
    return buffer;
}

// The exact extended value of a hexadecimal (or decimal) text; nothing unless all of it is a
// finite number.
std::optional<long double> ValueOf(const std::string& text) {
    // The empty text needs its own test: strtold would stop at once on the terminator, and the
    // check below would take that for a fully read 0.
    if (text.empty() || text.size() > 64) return std::nullopt;
    char* end = nullptr;
    const long double v = std::strtold(text.c_str(), &end);
    // A text such as "12abc" leaves the end pointer on the "a", and a number too large comes back
    // infinite; both are refused here.
    if (*end != '\0' || !std::isfinite(v)) return std::nullopt;
    return v;
}

// A colour outside the palette is written under the first palette name, so the file holds a name
// that ReadFunction knows.
const char* ColorName(std::uint32_t color) {
    for (const NamedColor& c : kCurveColors)
        if (c.value == color) return c.name;
    return kCurveColors[0].name;
}

// A whole number that fits a long long; nothing for any other value (a fraction, a text, an
// unsigned number beyond the signed range).
std::optional<long long> WholeOf(const Json& j) {
    // Asked first because the library counts unsigned numbers as integers too: 9223372036854775808
    // would otherwise reach the signed read below and come out negative. A number written as 3.0
    // is a float to the parser and gives nothing.
    if (j.is_number_unsigned())
        return j.get<unsigned long long>() <= static_cast<unsigned long long>(LLONG_MAX)
                   ? std::optional(static_cast<long long>(j.get<unsigned long long>()))
                   : std::nullopt;
    if (j.is_number_integer()) return j.get<long long>();
    return std::nullopt;
}

// Whether arrays and objects nest deeper than `limit` anywhere in `bytes`, brackets inside
// strings not counted. Parsing and printing a value both walk its depth, so depth is bounded
// before anything is built.
bool NestsDeeperThan(std::string_view bytes, std::size_t limit) {
    // For [[1],{"a":"[["}] the depth peaks at 2, as the brackets in the string are passed over; a
    // limit of 2 lets it through and a limit of 1 does not. Kinds of bracket are not matched up
    // here, since malformed text is the parser's to refuse.
    std::size_t depth = 0;
    bool inString = false;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const char c = bytes[i];
        if (inString) {
            // Steps over the escaped character, so that \" does not end the string and the
            // brackets after it are not counted.
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > limit) return true;
        } else if ((c == ']' || c == '}') && depth > 0) {
            // The test for a depth above zero keeps a stray closing bracket from wrapping the
            // unsigned count round to a huge number.
            --depth;
        }
    }
    return false;
}

// UTF-8 that a field could hold as typed: valid, and unchanged by the fields' own rule.
bool IsTypedText(std::string_view utf8) {
    // The text is decoded to UTF-16, the form MapAsTyped works on, and passes only if that mapping
    // leaves it as it was.
    std::u16string text;
    for (std::size_t i = 0; i < utf8.size();) {
        const auto lead = static_cast<unsigned char>(utf8[i]);
        const int length = lead < 0x80         ? 1
                           : (lead >> 5) == 6  ? 2
                           : (lead >> 4) == 14 ? 3
                           : (lead >> 3) == 30 ? 4
                                               : 0;
        // Length 0 marks a byte that cannot start a character. The second test keeps the loop
        // below from reading past the end when the last character is cut short.
        if (length == 0 || i + std::size_t(length) > utf8.size()) return false;
        // The shift leaves just the lead byte's payload bits: 0x1F for two bytes, 0x0F for three,
        // 0x07 for four. For the bytes C3 A9 the lead gives 3, and 3 << 6 | 0x29 is 0xE9.
        char32_t c = length == 1 ? lead : lead & (0x7F >> length);
        for (int k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(utf8[i + std::size_t(k)]);
            if ((next & 0xC0) != 0x80) return false;
            c = c << 6 | (next & 0x3F);
        }
        i += std::size_t(length);
        if (c > 0x10FFFF) return false;
        // Characters above 0xFFFF take two UTF-16 units. For 0x1F600 the remainder is 0xF600,
        // whose upper ten bits give 0xD83D and lower ten 0xDE00.
        if (c >= 0x10000) {
            text.push_back(char16_t(0xD800 + ((c - 0x10000) >> 10)));
            text.push_back(char16_t(0xDC00 + ((c - 0x10000) & 0x3FF)));
        } else {
            text.push_back(char16_t(c));
        }
    }
    // MapAsTyped rewrites its argument in place, so the comparison needs this copy. The caret is
    // there only for the call; its value is not read afterwards.
    const std::u16string typed = text;
    std::size_t caret = 0;
    MapAsTyped(text, caret);
    return text == typed;
}

// An empty `where` stands for the root, giving "step" there and "interval.from" further in.
std::string Path(const std::string& where, const char* key) {
    return where.empty() ? std::string(key) : where + "." + key;
}

// Reads fields, remembering the first problem; later reads do nothing once one is found.
class Reader {
public:
    std::optional<PlotFileProblem> problem;

    // The constant false lets a bool reader fail in one statement; readers that return something
    // else drop it with a comma or a cast to void.
    bool Fail(Message message, std::string detail) {
        if (!problem) problem = PlotFileProblem{message, std::move(detail), std::nullopt};
        return false;
    }
    // The pointer leads into the parsed tree and is good only while that tree lives unchanged.
    // Null means that a problem is on record, whether from this read or an earlier one, so callers
    // need not report it again.
    const Json* Field(const Json& object, const char* key, const std::string& where) {
        if (problem) return nullptr;
        if (!object.is_object()) return Fail(Message::PlotFileDamaged, where), nullptr;
        const auto it = object.find(key);
        if (it == object.end()) return Fail(Message::PlotFileDamaged, Path(where, key)), nullptr;
        return &*it;
    }
    // The size is checked through a reference, before the text is copied.
    std::optional<std::string> Text(const Json& object, const char* key, const std::string& where) {
        const Json* j = Field(object, key, where);
        if (!j) return std::nullopt;
        if (!j->is_string() || j->get_ref<const std::string&>().size() > kMaxTextBytes)
            return Fail(Message::PlotFileDamaged, Path(where, key)), std::nullopt;
        return j->get<std::string>();
    }
    // A field's text as the window's fields take it typed or pasted: no line breaks or control
    // characters, no look-alikes (the fields turn those into spaces and ASCII as they come).
    std::optional<std::string> Typed(const Json& object, const char* key,
                                     const std::string& where) {
        auto text = Text(object, key, where);
        if (text && !IsTypedText(*text))
            return Fail(Message::PlotFileDamaged, Path(where, key)), std::nullopt;
        return text;
    }
    // Both bounds are inclusive. Callers pass ranges that fit the type they narrow the result to.
    std::optional<long long> Whole(const Json& object, const char* key, const std::string& where,
                                   long long low, long long high) {
        const Json* j = Field(object, key, where);
        if (!j) return std::nullopt;
        const auto v = WholeOf(*j);
        if (!v || *v < low || *v > high)
            return Fail(Message::PlotFileDamaged, Path(where, key)), std::nullopt;
        return v;
    }
    std::optional<bool> Flag(const Json& object, const char* key, const std::string& where) {
        const Json* j = Field(object, key, where);
        if (!j) return std::nullopt;
        if (!j->is_boolean()) return Fail(Message::PlotFileDamaged, Path(where, key)), std::nullopt;
        return j->get<bool>();
    }
};

// The lines pinned to a function: each its X (exact, as hexadecimal) and its kind. Files from
// before pinned lines have none.
bool ReadLines(Reader& r, const Json& function, const std::string& where,
               std::vector<PinnedLine>& lines) {
    // A plain find, not Field, because a missing key is no problem here. The function is known to
    // be an object by now, as ReadFunction has already read its text.
    const auto all = function.find("lines");
    if (all == function.end()) return true;
    const std::string at = where + ".lines";
    if (!all->is_array() || all->size() > kMaxPinnedLines)
        return r.Fail(Message::PlotFileDamaged, at);
    for (std::size_t k = 0; k < all->size(); ++k) {
        const std::string item = at + "[" + std::to_string(k) + "]";
        const auto x = r.Text((*all)[k], "x", item);
        const auto kind = r.Text((*all)[k], "kind", item);
        // One check covers both reads: without a problem on record, both optionals hold a value
        // and may be dereferenced below.
        if (r.problem) return false;
        const auto exact = ValueOf(*x);
        if (!exact) return r.Fail(Message::PlotFileDamaged, item + ".x");
        if (*kind != "tangent" && *kind != "normal")
            return r.Fail(Message::PlotFileDamaged, item + ".kind");
        lines.push_back({*exact, *kind == "tangent" ? LineKind::Tangent : LineKind::Normal});
    }
    return true;
}

// A derived curve's derivation: its order and its source, an earlier function with its text.
bool ReadDerivation(Reader& r, const Json& j, const std::string& where,
                    const std::vector<PlotDocument::Function>& before, PlotDocument::Function& f) {
    const auto derivative = j.find("derivative");
    const auto antiderivative = j.find("antiderivative");
    if (derivative == j.end() && antiderivative == j.end()) return true;
    // A curve is derived in one way or not at all, so a function with both keys is refused.
    if (derivative != j.end() && antiderivative != j.end())
        return r.Fail(Message::PlotFileDamaged, where + ".antiderivative"), false;
    const bool integral = antiderivative != j.end();
    const Json& d = integral ? *antiderivative : *derivative;
    const std::string here = where + (integral ? ".antiderivative" : ".derivative");
    const auto order =
        integral ? std::optional<long long>(kAntiderivative) : r.Whole(d, "order", here, 1, 2);
    // Only earlier functions may be named: the fourth can have 0 to 2 as its source. For the first
    // the upper bound is -1, so no index passes. This rules out cycles and lets ApplyDocument add
    // the curves in file order.
    const auto of = r.Whole(d, "of", here, 0, (long long)before.size() - 1);
    if (integral) {
        const auto anchor = r.Text(d, "anchor", here);
        const auto value = r.Text(d, "value", here);
        if (r.problem) return false;
        const auto a = ValueOf(*anchor), c = ValueOf(*value);
        if (!a) return r.Fail(Message::PlotFileDamaged, here + ".anchor"), false;
        if (!c) return r.Fail(Message::PlotFileDamaged, here + ".value"), false;
        f.anchor = *a;
        f.value = *c;
    }
    // Has to come before the index is used, as a refused order or source leaves its optional
    // empty.
    if (r.problem) return false;
    const PlotDocument::Function& source = before[std::size_t(*of)];
    // The source must be a typed function, not itself derived, so derivations never form a chain.
    // A derived curve carries its source's text, and a file where the two differ is refused.
    if (source.order != 0 || source.text != f.text)
        return r.Fail(Message::PlotFileDamaged, here + ".of"), false;
    f.order = int(*order);
    f.source = int(*of);
    return true;
}

std::optional<PlotDocument::Function>
ReadFunction(Reader& r, const Json& j, const std::string& where,
             const std::vector<PlotDocument::Function>& before) {
    PlotDocument::Function f;
    const auto text = r.Text(j, "text", where);
    const auto color = r.Text(j, "color", where);
    const auto width = r.Whole(j, "width", where, 1, 7);
    const auto style = r.Text(j, "style", where);
    const auto interval = r.Flag(j, "interval", where);
    // The fields above are read in one go and checked once here; from this point on all five
    // optionals hold a value.
    if (r.problem) return std::nullopt;
    f.text = *text;
    bool known = false;
    for (const NamedColor& c : kCurveColors)
        if (*color == c.name) f.color = c.value, known = true;
    if (!known) return r.Fail(Message::PlotFileDamaged, where + ".color"), std::nullopt;
    if (*style != "lines" && *style != "points")
        return r.Fail(Message::PlotFileDamaged, where + ".style"), std::nullopt;
    f.penWidth = std::int32_t(*width);
    f.lines = *style == "lines";
    f.onInterval = *interval;
    // Files from before curves could be hidden have none hidden.
    if (const auto hidden = j.find("hidden"); hidden != j.end()) {
        if (!hidden->is_boolean())
            return r.Fail(Message::PlotFileDamaged, where + ".hidden"), std::nullopt;
        f.hidden = hidden->get<bool>();
    }
    // Pinned lines and derivation go straight into f, which is dropped whole if either fails.
    if (!ReadLines(r, j, where, f.pinned)) return std::nullopt;
    if (!ReadDerivation(r, j, where, before, f)) return std::nullopt;
    // The plot page's checks and messages, as Execute gives them.
    PlotFunctionCheck check;
    // The check can throw for a text whose numbers overflow. That case has no message of its own,
    // so the third field stays empty and ProblemText puts the exception's text there instead.
    try {
        check = CheckPlotFunction(f.text);
    } catch (const ArithmeticOverflow&) {
        r.problem = PlotFileProblem{Message::PlotFileFunction, f.text, std::nullopt};
        return std::nullopt;
    }
    if (!check.accepted) {
        r.problem = PlotFileProblem{Message::PlotFileFunction, f.text, check.message};
        return std::nullopt;
    }
    return f;
}

void ReadParameters(Reader& r, const Json& root, PlotDocument& d) {
    const Json* all = r.Field(root, "parameters", "");
    if (!all) return;
    if (!all->is_object()) return void(r.Fail(Message::PlotFileDamaged, "parameters"));
    // Letters the file leaves out keep the values a new PlotDocument starts with, which matches
    // the writer's skipping of untouched parameters.
    for (const auto& [letter, p] : all->items()) {
        // The letter as written, in upper case.
        const std::size_t k = letter.size() == 1 && IsAsciiCapital(letter[0])
                                  ? ParameterIndex(letter[0])
                                  : kParameterCount;
        const std::string where = "parameters." + letter;
        // kParameterCount stands for "no such letter": keys like "ab" or "a" get it and are
        // refused, so the index below stays within the array.
        if (k == kParameterCount) return void(r.Fail(Message::PlotFileDamaged, where));
        const auto present = r.Flag(p, "present", where);
        const auto box = r.Text(p, "box", where);
        const auto value = r.Text(p, "value", where);
        if (r.problem) return;
        // Any value the sliders can reach; the box as the panel shows that value, nothing else.
        const auto exact = ValueOf(*value);
        // The box text must be exactly what ParameterBoxText gives for the value, so the two can
        // never disagree after an open. A change to that formatting would make this test refuse
        // files whose boxes were written the former way.
        if (!exact || *box != ParameterBoxText(*exact))
            return void(r.Fail(Message::PlotFileDamaged, where));
        d.parameters[k] = {*present, *box, *exact};
    }
}

void ReadView(Reader& r, const Json& root, PlotDocument& d) {
    const Json* view = r.Field(root, "view", "");
    if (!view) return;
    const auto ppu = r.Whole(*view, "pixelsPerUnit", "view", kMinPixelsPerUnit, kMaxPixelsPerUnit);
    const Json* origin = r.Field(*view, "originFromCentre", "view");
    std::optional<long long> dx, dy;
    // An origin of any other shape leaves both offsets empty, and the test below refuses it
    // together with fractions and values out of reach.
    if (origin && origin->is_array() && origin->size() == 2)
        dx = WholeOf((*origin)[0]), dy = WholeOf((*origin)[1]);
    // A view dragged to the origin's limit is that far from the centre, and half an image.
    constexpr long long kReach = (long long)kMaxOrigin + kMaxImageSide / 2;
    if (origin && (!dx || !dy || std::llabs(*dx) > kReach || std::llabs(*dy) > kReach))
        r.Fail(Message::PlotFileDamaged, "view.originFromCentre");
    // All three fields are set together or not at all. Without a problem on record the scale and
    // both offsets are known to hold values.
    if (!r.problem) {
        d.pixelsPerUnit = std::int32_t(*ppu);
        d.originFromCentreX = std::int32_t(*dx);
        d.originFromCentreY = std::int32_t(*dy);
    }
}

// The picture's size when saved, for the command line; files from before it have none.
void ReadImageSize(Reader& r, const Json& root, PlotDocument& d) {
    const auto size = root.find("imageSize");
    if (size == root.end()) return;
    std::optional<long long> w, h;
    // Anything but an array of two leaves both sides empty, so the single test below covers a
    // wrong shape, a fraction and a side out of range.
    if (size->is_array() && size->size() == 2) w = WholeOf((*size)[0]), h = WholeOf((*size)[1]);
    if (!w || !h || *w < 1 || *h < 1 || *w > kMaxImageSide || *h > kMaxImageSide)
        r.Fail(Message::PlotFileDamaged, "imageSize");
    else
        d.imageSize = {int(*w), int(*h)};
}

// Whether the legend is shown and where; files from before it have none.
void ReadLegend(Reader& r, const Json& root, PlotDocument& d) {
    const auto legend = root.find("legend");
    if (legend == root.end()) return;
    const auto shown = r.Flag(*legend, "shown", "legend");
    const auto corner = r.Text(*legend, "corner", "legend");
    if (r.problem) return;
    const auto place = CornerNamed(*corner);
    if (!place) return void(r.Fail(Message::PlotFileDamaged, "legend.corner"));
    d.legend = {*shown, *place};
}

// The counterpart of ReadLines: the keys and the two kind names must be the ones it accepts. Each
// inner pair of braces starts with a string, which makes the library build an object and not an
// array.
Json LinesJson(const std::vector<PinnedLine>& lines) {
    Json out = Json::array();
    for (const PinnedLine& p : lines)
        out.push_back(
            {{"x", HexOf(p.x)}, {"kind", p.kind == LineKind::Tangent ? "tangent" : "normal"}});
    return out;
}

// The letters "Animate..." set, their mode and speed; files from before it have none. Only
// settings the dialog accepts are taken: each letter once, and a plan that plays.
void ReadAnimation(Reader& r, const Json& root, PlotDocument& d) {
    const auto animation = root.find("animation");
    if (animation == root.end()) return;
    const std::string where = "animation";
    const Json* letters = r.Field(*animation, "letters", where);
    const auto mode = r.Text(*animation, "mode", where);
    // The range comes first so that the narrowing to int below loses nothing; whether the number
    // is one of the speeds on offer is asked separately.
    const auto fps = r.Whole(*animation, "fps", where, 1, kAnimationSpeeds.back());
    if (r.problem) return;
    if (!ModeNamed(*mode)) return void(r.Fail(Message::PlotFileDamaged, "animation.mode"));
    if (!IsAnimationSpeed(int(*fps)))
        return void(r.Fail(Message::PlotFileDamaged, "animation.fps"));
    if (!letters->is_array() || letters->size() > kParameterCount)
        return void(r.Fail(Message::PlotFileDamaged, "animation.letters"));
    AnimationSettings settings{{}, *ModeNamed(*mode), int(*fps)};
    for (std::size_t i = 0; i < letters->size(); ++i) {
        const Json& l = (*letters)[i];
        const std::string at = "animation.letters[" + std::to_string(i) + "]";
        const auto letter = r.Text(l, "letter", at);
        const auto from = r.Typed(l, "from", at);
        const auto to = r.Typed(l, "to", at);
        const auto step = r.Typed(l, "step", at);
        if (r.problem) return;
        const std::size_t k = letter->size() == 1 && IsAsciiCapital((*letter)[0])
                                  ? ParameterIndex((*letter)[0])
                                  : kParameterCount;
        // Compares with the letters taken so far, so the second mention of a letter is the one
        // reported.
        const bool twice = std::any_of(settings.letters.begin(), settings.letters.end(),
                                       [k](const AnimatedLetter& a) { return a.index == k; });
        if (k == kParameterCount || twice)
            return void(r.Fail(Message::PlotFileDamaged, at + ".letter"));
        settings.letters.push_back({k, *from, *to, *step});
    }
    // Settings without any letter are accepted as they are; there is nothing to plan.
    if (!settings.letters.empty()) {
        const AnimationPlan plan = PlanAnimation(settings.letters);
        if (plan.Refused()) {
            // The plan names the refused letter by its parameter index, while the message needs
            // its place in the file's list. Stopping at the last entry keeps the place valid even
            // if no entry matches.
            std::size_t i = 0;
            while (i + 1 < settings.letters.size() && settings.letters[i].index != plan.letter)
                ++i;
            return void(
                r.Fail(Message::PlotFileDamaged, "animation.letters[" + std::to_string(i) + "]"));
        }
    }
    // Stored only at the end, so a refusal above leaves the document's animation as it was.
    d.animation = std::move(settings);
}

} // namespace

PlotDocument DocumentOf(const PlotSession& session, int width, int height,
                        const std::array<std::string, kParameterCount>& boxes,
                        std::string_view step) {
    PlotDocument d;
    // The session's list counts from 1, the document's from 0. Source is copied without a shift,
    // so it has to count from zero like the "of" index in the file.
    for (std::size_t i = 1; i <= session.FunctionCount; ++i) {
        const funct1& f = session.FunctionList[i];
        d.functions.push_back({f.FunctionText, f.CurveColor, f.PenWidth, f.DrawLines, f.OnInterval,
                               f.Hidden, f.Lines, OrderOf(f), int(f.Source), f.Anchor,
                               f.AnchorValue});
    }
    d.intervalFrom = session.IntervalFrom;
    d.intervalTo = session.IntervalTo;
    for (std::size_t k = 0; k < kParameterCount; ++k)
        d.parameters[k] = {session.Parameters[k].Present, boxes[k],
                           session.Parameters[k].ParamValue};
    d.step = std::string(step);
    d.pixelsPerUnit = session.View.PixelsPerUnit;
    // Kept as a distance from the centre so that it can be applied to a window of another size.
    // With a width of 801 and OriginX at 500 it is 500 - 400 = 100. ApplyDocument takes it from
    // there with its own width and height.
    d.originFromCentreX = session.View.OriginX - width / 2;
    d.originFromCentreY = session.View.OriginY - height / 2;
    d.precision = session.Precision;
    d.imageSize = {width, height};
    d.legend = session.Legend;
    d.animation = session.Animation;
    return d;
}

// Replaces what the session holds of a plot. The document should be one that DocumentOf made or
// ReadPlotDocument accepted: the indices and narrowing casts below are not checked again.
void ApplyDocument(const PlotDocument& d, PlotSession& session, int width, int height) {
    ClearFunctions(session);
    session.IntervalFrom = d.intervalFrom;
    session.IntervalTo = d.intervalTo;
    for (std::size_t k = 0; k < kParameterCount; ++k)
        session.Parameters[k] = {d.parameters[k].present, d.parameters[k].value};
    for (std::size_t k = 0; k < kParameterCount; ++k)
        session.Boxes[k] = d.parameters[k].box;
    // The text is kept as typed beside the number read from it, so the field shows what the user
    // wrote even where the number was clamped.
    session.StepText = d.step;
    session.ParameterStep = ReadParameterStep(d.step);
    // The reset has to come first: the shift starts from the origin it leaves, and a reset made
    // later would undo the saved view.
    ViewReset(session.View, width, height);
    session.View.PixelsPerUnit = d.pixelsPerUnit;
    ViewShift(session.View, d.originFromCentreX, d.originFromCentreY);
    session.Precision = std::uint8_t(d.precision);
    session.Legend = d.legend;
    session.Animation = d.animation;
    // Document order matters, because a derived curve names its source by index and that source
    // must be in the list by then.
    for (const PlotDocument::Function& f : d.functions) {
        const CurveStyle style{f.color, f.penWidth, f.lines};
        const std::optional<std::size_t> added =
            f.order != 0 ? AddDerivedCurve(session, std::size_t(f.source), f.order, f.anchor,
                                           f.value, style, width)
                         : AddFunction(session, f.text, CheckPlotFunction(f.text), style,
                                       f.onInterval, width);
        // A curve the session does not take is passed over, with its hidden flag and pinned lines,
        // and the rest are still added.
        if (!added) continue;
        SetHidden(session, *added, f.hidden);
        session.Functions()[*added].Lines = f.pinned;
    }
    // Counted afresh from the flags just set, as the file holds no such number.
    session.ParameterRowCount = PresentCount(session.Parameters);
}

std::string WritePlotDocument(const PlotDocument& d) {
    // This JSON type keeps keys in the order they are added, so the order of the statements below
    // is the order in the file.
    Json root;
    root["format"] = kPlotFormat;
    root["version"] = kPlotFormatVersion;
    Json functions = Json::array();
    for (const PlotDocument::Function& f : d.functions) {
        Json function = {{"text", f.text},           {"color", ColorName(f.color)},
                         {"width", f.penWidth},      {"style", f.lines ? "lines" : "points"},
                         {"interval", f.onInterval}, {"hidden", f.hidden}};
        // At most one of the two keys is written, as ReadDerivation demands. A typed function, of
        // order 0, gets neither, and that absence is what marks it as typed when read.
        if (f.order == kAntiderivative)
            function["antiderivative"] = {
                {"of", f.source}, {"anchor", HexOf(f.anchor)}, {"value", HexOf(f.value)}};
        else if (f.order != 0)
            function["derivative"] = {{"of", f.source}, {"order", f.order}};
        if (!f.pinned.empty()) function["lines"] = LinesJson(f.pinned);
        functions.push_back(std::move(function));
    }
    root["functions"] = std::move(functions);
    root["interval"] = {{"from", d.intervalFrom}, {"to", d.intervalTo}};
    Json parameters = Json::object();
    for (std::size_t k = 0; k < kParameterCount; ++k) {
        const PlotDocument::Parameter& p = d.parameters[k];
        // All three conditions are needed: an absent parameter that still holds a value, say 2.5,
        // is written so that the value survives.
        if (!p.present && p.box == "0" && p.value == 0) continue; // as a new plot has it
        parameters[std::string(1, kParameterLetters[k])] = {
            {"present", p.present}, {"box", p.box}, {"value", HexOf(p.value)}};
    }
    root["parameters"] = std::move(parameters);
    root["step"] = d.step;
    // Braces around two numbers become an array, unlike the pairs that start with a key.
    root["view"] = {{"pixelsPerUnit", d.pixelsPerUnit},
                    {"originFromCentre", {d.originFromCentreX, d.originFromCentreY}}};
    root["precision"] = d.precision;
    // Written only when known; ReadImageSize takes a missing key as no size.
    if (d.imageSize) root["imageSize"] = {d.imageSize->first, d.imageSize->second};
    root["legend"] = {{"shown", d.legend.shown}, {"corner", CornerName(d.legend.corner)}};
    // A plot never animated is written as before there was an animation.
    if (d.animation != AnimationSettings{}) {
        Json letters = Json::array();
        for (const AnimatedLetter& a : d.animation.letters)
            letters.push_back({{"letter", std::string(1, kParameterLetters[a.index])},
                               {"from", a.from},
                               {"to", a.to},
                               {"step", a.step}});
        root["animation"] = {{"letters", std::move(letters)},
                             {"mode", ModeName(d.animation.mode)},
                             {"fps", d.animation.fps}};
    }
    // Invalid UTF-8 in a typed text is written as the replacement character, never refused.
    return root.dump(2, ' ', false, Json::error_handler_t::replace) + "\n";
}

// Gives either a whole document or the first problem, never both. Size and nesting are checked on
// the raw bytes, before the parser builds anything from them.
PlotDocumentReading ReadPlotDocument(std::string_view bytes) {
    PlotDocumentReading reading;
    if (bytes.size() > kMaxPlotFileBytes) {
        reading.problem = PlotFileProblem{Message::PlotFileTooLarge, {}, std::nullopt};
        return reading;
    }
    if (NestsDeeperThan(bytes, kMaxPlotFileDepth)) {
        reading.problem = PlotFileProblem{Message::PlotFileTooDeep, {}, std::nullopt};
        return reading;
    }
    Json root;
    try {
        root = Json::parse(bytes);
    } catch (const Json::parse_error& e) {
        // parse_error derives from the library's general exception, so its handler must stand
        // first, or the byte position reported here would be lost.
        reading.problem =
            PlotFileProblem{Message::PlotFileNotJson, std::to_string(e.byte), std::nullopt};
        return reading;
    } catch (const Json::exception&) { // a number beyond a double, say
        reading.problem = PlotFileProblem{Message::PlotFileDamaged, "JSON", std::nullopt};
        return reading;
    }
    Reader r;
    PlotDocument d;
    // A lone number or an array is valid JSON, but no plot at all, so it gets a message of its
    // own.
    if (!root.is_object()) {
        reading.problem = PlotFileProblem{Message::PlotFileNotAPlot, {}, std::nullopt};
        return reading;
    }
    // Format and version are read before anything else. Since the first problem wins, a file of
    // another version is reported as that, not by some field that version wrote differently.
    if (const auto format = r.Text(root, "format", ""); format && *format != kPlotFormat)
        r.Fail(Message::PlotFileDamaged, "format");
    // A version that is no whole number, such as "1" in quotes or 1.5, gives an empty optional,
    // which differs from the expected one and is refused too.
    if (const Json* version = r.Field(root, "version", "");
        version && WholeOf(*version) != std::optional<long long>(kPlotFormatVersion))
        r.Fail(Message::PlotFileVersion, version->dump());
    if (const Json* functions = r.Field(root, "functions", "")) {
        if (!functions->is_array())
            r.Fail(Message::PlotFileDamaged, "functions");
        else if (functions->size() > std::size_t(kMaxFunctions))
            r.Fail(Message::PlotFileTooManyFunctions, {});
        // The loop condition also covers the two refusals above, so neither a value that is no
        // array nor a list that is too long is walked. d.functions grows as the loop runs, and
        // each function sees just those before it as possible sources.
        for (std::size_t i = 0; !r.problem && i < functions->size(); ++i)
            if (auto f = ReadFunction(r, (*functions)[i], "functions[" + std::to_string(i) + "]",
                                      d.functions))
                d.functions.push_back(std::move(*f));
    }
    if (const Json* interval = r.Field(root, "interval", "")) {
        const auto from = r.Typed(*interval, "from", "interval");
        const auto to = r.Typed(*interval, "to", "interval");
        // Taken as a pair, so that an interval never has one end from the file and one from the
        // defaults.
        if (from && to) d.intervalFrom = *from, d.intervalTo = *to;
    }
    // From here on the readers run even after a problem. Fail keeps the earlier one, and whatever
    // they still write goes into a document that is then dropped.
    ReadParameters(r, root, d);
    if (const auto step = r.Typed(root, "step", "")) d.step = *step;
    ReadView(r, root, d);
    if (const auto precision = r.Whole(root, "precision", "", 0, kMaxPrecision))
        d.precision = int(*precision);
    ReadImageSize(r, root, d);
    ReadLegend(r, root, d);
    ReadAnimation(r, root, d);
    if (r.problem)
        reading.problem = r.problem;
    else
        reading.document = std::move(d);
    return reading;
}

std::string ProblemText(Language language, const PlotFileProblem& problem) {
    // An absent function message stands for the overflow caught in ReadFunction, and the
    // exception's own text fills in for it. The reason is used only in the message about a refused
    // function; for any other problem it is passed as an empty text.
    const std::string why = problem.functionMessage
                                ? std::string(MessageText(language, *problem.functionMessage))
                                : std::string(ArithmeticOverflow().what());
    // A quoted detail is never longer than a line of the message box.
    return FilledText(MessageText(language, problem.message),
                      ShortenedText(problem.detail, kMaxQuotedCharacters),
                      problem.message == Message::PlotFileFunction ? why : std::string());
}
