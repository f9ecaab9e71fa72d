// The view's changes, the plot page's operations on the session, and the command-line reader.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/CurveColors.h"
#include "core/ViewMath.h"
#include "core/calculator/CommandLine.h"
#include "core/model/ParameterStep.h"
#include "core/model/PlotDocument.h"
#include "core/model/PlotFunction.h"
#include "core/model/PlotModel.h"
#include "core/model/PlotSession.h"

namespace {

TEST(View, ChangesAsTheNavigatorKeysWheelAndResizeMakeThem) {
    PlotView view;
    ViewReset(view, 1366, 768);
    EXPECT_EQ(view, (PlotView{20, 683, 384}));
    ViewShift(view, kShiftPixels, -kShiftPixels);
    EXPECT_EQ(view, (PlotView{20, 733, 334}));
    // The navigator's zoom keeps the origin; a refused step changes nothing.
    EXPECT_TRUE(ViewZoom(view, 1));
    EXPECT_EQ(view, (PlotView{28, 733, 334}));
    PlotView smallest{kMinPixelsPerUnit, 5, 6};
    EXPECT_FALSE(ViewZoom(smallest, -1));
    EXPECT_EQ(smallest, (PlotView{kMinPixelsPerUnit, 5, 6}));
    // A zoom about a pixel moves the origin so that the point there stays.
    EXPECT_TRUE(ViewZoomAt(view, -1, {733, 334}));
    EXPECT_EQ(view, (PlotView{20, 733, 334}));
    EXPECT_TRUE(ViewZoomAt(view, 1, {783, 334})); // 2.5 units right of the origin
    EXPECT_EQ(view, (PlotView{28, 713, 334}));
    // A new image size keeps the origin's offset from the centre.
    ViewResize(view, {1366, 768}, {1000, 701});
    EXPECT_EQ(view, (PlotView{28, 713 - 183, 334 - 34}));
    ViewReset(view, 1000, 701);
    EXPECT_EQ(view, (PlotView{kDefaultPixelsPerUnit, 500, 350}));
}

TEST(View, PointAtPixel) {
    const PlotView view{20, 100, 50};
    const PlotPoint p = ViewPointAt(view, 130, 10);
    EXPECT_EQ(p.x, 1.5L);
    EXPECT_EQ(p.y, 2.0L);
    EXPECT_EQ(ViewPointAt(view, 100, 50).x, 0.0L);
}

TEST(View, DragFollowsThePointerFromItsStartAndRebases) {
    PlotView view{20, 100, 100};
    ViewDrag drag;
    EXPECT_FALSE(drag.MoveTo(view, {10, 10})); // no drag yet
    drag.Start(view, {10, 10});
    EXPECT_TRUE(drag.MoveTo(view, {15, 7}));
    EXPECT_EQ(view, (PlotView{20, 105, 97}));
    EXPECT_FALSE(drag.MoveTo(view, {15, 7})); // no movement, no redraw
    // A zoom during the drag: it goes on from the new view.
    ViewZoomAt(view, 1, {15, 7});
    const PlotView zoomed = view;
    drag.Rebase(view);
    EXPECT_TRUE(drag.MoveTo(view, {16, 7}));
    EXPECT_EQ(view, (PlotView{zoomed.PixelsPerUnit, zoomed.OriginX + 1, zoomed.OriginY}));
    drag.End();
    EXPECT_FALSE(drag.MoveTo(view, {50, 50}));
}

// "Set value..." reads strictly: what the lenient fields would read as a prefix is refused.
TEST(View, ParameterValuesAreReadStrictly) {
    const struct {
        const char* text;
        std::optional<long double> value;
        ValueProblem problem;
    } cases[] = {
        {"2.5", 2.5L, ValueProblem::NotANumber},
        {" -3 ", -3.0L, ValueProblem::NotANumber},
        {"+.5", 0.5L, ValueProblem::NotANumber},
        {"1e3", 1000.0L, ValueProblem::NotANumber},
        {"1,5", std::nullopt, ValueProblem::NotANumber},
        {"1.5x", std::nullopt, ValueProblem::NotANumber},
        {"", std::nullopt, ValueProblem::NotANumber},
        {".", std::nullopt, ValueProblem::NotANumber},
        {"1e", std::nullopt, ValueProblem::NotANumber},
        {"inf", std::nullopt, ValueProblem::NotANumber},
        {"0x10", std::nullopt, ValueProblem::NotANumber},
        {"1e400", std::nullopt, ValueProblem::OutOfRange},
        {"-1e309", std::nullopt, ValueProblem::OutOfRange},
    };
    for (const auto& c : cases) {
        const ParameterValue read = ReadParameterValue(c.text);
        EXPECT_EQ(read.value, c.value) << c.text;
        if (!c.value) {
            EXPECT_EQ(read.problem, c.problem) << c.text;
        }
    }
}

PlotFunctionCheck Accepted(std::array<bool, kParameterCount> parameters = {},
                           bool alwaysPoints = false) {
    PlotFunctionCheck c;
    c.accepted = true;
    c.parameters = parameters;
    c.alwaysPoints = alwaysPoints;
    return c;
}

TEST(Session, AddFillsTheRecordAndMarksParameters) {
    PlotSession s;
    s.View = {20, 50, 50};
    s.IntervalFrom = "-1";
    s.IntervalTo = "2";
    const CurveStyle red{0xFF, 3, true};
    EXPECT_EQ(AddFunction(s, "a*x", Accepted({true}), red, false, 100), 0u);
    EXPECT_EQ(AddFunction(s, "Int(x)+C", Accepted({false, false, true}, true), red, true, 100), 1u);
    ASSERT_EQ(s.Functions().size(), 2u);
    const funct1& first = s.Functions()[0];
    EXPECT_EQ(first.FunctionText, "a*x");
    EXPECT_EQ(first.CurveColor, 0xFFu);
    EXPECT_EQ(first.PenWidth, 3);
    EXPECT_TRUE(first.DrawLines);
    EXPECT_EQ(first.FirstColumn, 1); // the whole image
    EXPECT_EQ(first.LastColumn, 100);
    const funct1& second = s.Functions()[1];
    EXPECT_FALSE(second.DrawLines);    // integer parts jump: always points
    EXPECT_EQ(second.FirstColumn, 30); // the interval in the session's view
    EXPECT_EQ(second.LastColumn, 90);
    EXPECT_TRUE(s.Parameters[0].Present);
    EXPECT_FALSE(s.Parameters[1].Present);
    EXPECT_TRUE(s.Parameters[2].Present);
    EXPECT_EQ(s.ParameterRowCount, 2);

    ClearFunctions(s);
    EXPECT_TRUE(s.Functions().empty());
    for (const ParameterRecord& p : s.Parameters)
        EXPECT_FALSE(p.Present);
    EXPECT_EQ(PresentCount(s.Parameters), 0);
}

TEST(Session, AddRefusesPastTheListsCapacity) {
    PlotSession s;
    for (int i = 0; i < kMaxFunctions; ++i)
        ASSERT_EQ(AddFunction(s, "X", Accepted(), {}, false, 10), std::size_t(i));
    EXPECT_EQ(AddFunction(s, "A", Accepted({true}), {}, false, 10), std::nullopt);
    EXPECT_EQ(s.FunctionCount, kMaxFunctions);
    EXPECT_FALSE(s.Parameters[0].Present); // a refused function marks nothing
}

// A new curve is shown, whatever the curve that last had its place: hidden, then cleared,
// given back by an undo to fewer curves, or removed.
TEST(Session, ANewCurveIsShownWhereAHiddenOneWas) {
    const struct {
        const char* name;
        void (*away)(PlotSession&, const PlotSnapshot& before);
    } cases[] = {
        {"cleared", [](PlotSession& s, const PlotSnapshot&) { ClearFunctions(s); }},
        {"undone", [](PlotSession& s, const PlotSnapshot& before) { Restore(s, before); }},
        {"removed", [](PlotSession& s, const PlotSnapshot&) { RemoveFunction(s, 1); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PlotSession s;
        ASSERT_TRUE(AddFunction(s, "X", CheckPlotFunction("X"), {}, false, 100));
        const PlotSnapshot one = SnapshotOf(s);
        ASSERT_TRUE(AddFunction(s, "X^2", CheckPlotFunction("X^2"), {}, true, 100));
        ASSERT_TRUE(SetHidden(s, 1, true));
        c.away(s, one);
        const auto added = AddFunction(s, "Sin(X)", CheckPlotFunction("Sin(X)"), {}, false, 100);
        ASSERT_TRUE(added);
        const funct1& f = s.Functions()[*added];
        EXPECT_EQ(f.FunctionText, "Sin(X)");
        EXPECT_FALSE(f.Hidden);
        EXPECT_FALSE(f.OnInterval);
    }
}

// One curve at a time: each operation and its undo keep the list, the parameters and what a
// saved file holds in step.
TEST(Session, OneCurveAtATimeAndUndo) {
    const char* texts[] = {"X", "A*X", "Sin(X)", "X^2", "B"};
    PlotSession s;
    for (const char* t : texts)
        ASSERT_TRUE(AddFunction(s, t, CheckPlotFunction(t), {}, false, 100));
    auto names = [&s] {
        std::vector<std::string> out;
        for (const funct1& f : s.Functions())
            out.push_back(f.FunctionText + (f.Hidden ? " (hidden)" : ""));
        return out;
    };
    const ParameterBoxes boxes{"0.5"};
    s.Boxes = boxes;
    UndoStack undo;
    const std::vector<std::string> all{"X", "A*X", "Sin(X)", "X^2", "B"};

    undo.Push(SnapshotOf(s));
    ASSERT_TRUE(RemoveFunction(s, 2)); // the third of five
    EXPECT_EQ(names(), (std::vector<std::string>{"X", "A*X", "X^2", "B"}));
    EXPECT_TRUE(s.Parameters[1].Present); // a parameter row is never taken away

    undo.Push(SnapshotOf(s));
    ASSERT_TRUE(SetHidden(s, 0, true));
    EXPECT_EQ(names(), (std::vector<std::string>{"X (hidden)", "A*X", "X^2", "B"}));

    undo.Push(SnapshotOf(s));
    const CurveStyle red{Rgb(255, 0, 0), 4, true};
    ASSERT_TRUE(SetStyle(s, 1, red));
    ASSERT_TRUE(ReplaceFunction(s, 1, "C*X", CheckPlotFunction("C*X"), std::nullopt, 100));
    EXPECT_EQ(s.Functions()[1].FunctionText, "C*X");
    EXPECT_EQ(StyleOf(s.Functions()[1]).color, red.color); // the curve keeps its style
    EXPECT_EQ(s.Functions()[1].PenWidth, 4);
    EXPECT_TRUE(s.Parameters[2].Present);
    EXPECT_EQ(s.ParameterRowCount, 3);
    // What a file saved now holds is what the session shows.
    const PlotDocument d = DocumentOf(s, 100, 100, boxes, "1");
    ASSERT_EQ(d.functions.size(), 4u);
    EXPECT_TRUE(d.functions[0].hidden);
    EXPECT_EQ(d.functions[1].text, "C*X");

    Restore(s, *undo.Pop()); // the edit and restyle
    EXPECT_EQ(names(), (std::vector<std::string>{"X (hidden)", "A*X", "X^2", "B"}));
    EXPECT_FALSE(s.Parameters[2].Present);
    Restore(s, *undo.Pop()); // the hiding
    Restore(s, *undo.Pop()); // the removal
    EXPECT_EQ(names(), all);
    EXPECT_FALSE(undo.Pop());
    EXPECT_FALSE(RemoveFunction(s, 5)); // past the list
    // Int(X) jumps: a restyle to lines keeps it points.
    ASSERT_TRUE(AddFunction(s, "Int(X)", CheckPlotFunction("Int(X)"), {}, false, 100));
    SetStyle(s, 5, {0, 1, true});
    EXPECT_FALSE(s.Functions()[5].DrawLines);
}

TEST(CommandLine, WholeArguments) {
    const struct {
        const char* text;
        std::optional<long long> value;
    } cases[] = {
        {"0", 0},
        {"20", 20},
        {"+7", 7},
        {"-3", -3},
        {"21", std::nullopt},
        {"", std::nullopt},
        {"1.5", std::nullopt},
        {" 5", std::nullopt},
        {"-", std::nullopt},
        {"1234567890123", std::nullopt},
        {"5x", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ReadWholeArgument(c.text, -5, 20), c.value) << c.text;
}

TEST(CommandLine, ReaderTellsOptionsValuesAndOperands) {
    const char* line[] = {"tool", "-p", "5", "-5+3", "--size", "1", "--", "-x", "-o"};
    std::vector<char*> argv;
    for (const char* a : line)
        argv.push_back(const_cast<char*>(a));
    ArgumentReader r(int(argv.size()), argv.data());
    auto a = r.Next();
    ASSERT_TRUE(a && a->option && a->text == "-p");
    EXPECT_EQ(r.Values(1), (std::vector<std::string_view>{"5"}));
    a = r.Next();
    ASSERT_TRUE(a && !a->option && a->text == "-5+3"); // an expression, not an option
    a = r.Next();
    ASSERT_TRUE(a && a->option);
    EXPECT_EQ(r.Values(1), (std::vector<std::string_view>{"1"}));
    a = r.Next(); // "--" is skipped; what follows is operands
    ASSERT_TRUE(a && !a->option && a->text == "-x");
    EXPECT_EQ(r.Rest(), (std::vector<std::string_view>{"-x", "-o"}));
    EXPECT_FALSE(r.Next());

    const char* short_[] = {"tool", "--size", "1"};
    ArgumentReader s(3, const_cast<char**>(short_));
    ASSERT_TRUE(s.Next());
    EXPECT_FALSE(s.Values(2)); // too few left: nothing taken
    ASSERT_TRUE(s.Next());
}

// Undo gives back what the undone command changed and nothing else: an open replaced the
// interval, the step, the digits and the view, so its undo brings them back; a removal did not,
// so its undo keeps what the user set since. Every window hears one notice, in the order it
// subscribed, naming what came back.
TEST(PlotModel, UndoGivesBackWhatTheCommandChanged) {
    PlotModel model;
    std::vector<std::string> heard;
    PlotChanges last;
    model.Changed.Subscribe([&](PlotChanges c) { heard.push_back("first"), last = c; });
    model.Changed.Subscribe([&](PlotChanges) { heard.push_back("second"); });

    const PlotSession before = Session;
    ClearFunctions(Session);
    ASSERT_TRUE(AddFunction(Session, "A*X", CheckPlotFunction("A*X"), {}, false, 100));
    Session.Boxes[0] = "0.5";
    Session.Parameters[0].ParamValue = 0.5L;
    Session.IntervalFrom = "-1";
    Session.StepText = "0.1";
    Session.Precision = 7;
    ViewReset(Session.View, 400, 300);
    const AnimationSettings animated{{{0, "0", "1", "0.5"}}, AnimationMode::Bounce, 5};
    Session.Animation = animated;

    // An open: everything replaced, then undone.
    model.Remember(PlotChanges::Everything());
    PlotDocument opened;
    opened.intervalFrom = "-9";
    opened.step = "3";
    opened.precision = 0;
    opened.pixelsPerUnit = 40;
    ApplyDocument(opened, Session, 400, 300);
    EXPECT_EQ(Session.FunctionCount, 0);
    ASSERT_TRUE(model.UndoLast());
    EXPECT_EQ(heard, (std::vector<std::string>{"first", "second"}));
    EXPECT_TRUE(last.Has(PlotChange::Interval) && last.Has(PlotChange::Step) &&
                last.Has(PlotChange::Precision) && last.Has(PlotChange::View));
    EXPECT_EQ(Session.FunctionCount, 1);
    EXPECT_EQ(Session.Boxes[0], "0.5");
    EXPECT_EQ(Session.Parameters[0].ParamValue, 0.5L);
    EXPECT_EQ(Session.IntervalFrom, "-1");
    EXPECT_EQ(Session.StepText, "0.1");
    EXPECT_EQ(Session.Precision, 7);
    EXPECT_EQ(Session.View.PixelsPerUnit, kDefaultPixelsPerUnit);
    EXPECT_EQ(Session.Animation, animated);

    // A removal: the curves come back, the interval and animation set since stay.
    model.Remember(PlotChange::Curves);
    ASSERT_TRUE(RemoveFunction(Session, 0));
    Session.IntervalFrom = "-2";
    Session.Animation.fps = 50;
    ASSERT_TRUE(model.UndoLast());
    EXPECT_EQ(Session.FunctionCount, 1);
    EXPECT_EQ(Session.IntervalFrom, "-2");
    EXPECT_EQ(Session.Animation.fps, 50);
    EXPECT_FALSE(last.Has(PlotChange::Interval));
    EXPECT_TRUE(last.Has(PlotChange::Curves) && last.Has(PlotChange::Scene));
    EXPECT_FALSE(model.UndoLast());
    EXPECT_EQ(heard.size(), 4u);
    Session = before;
}

} // namespace
