// Plot files: what is saved opens to the same session; a bad file is refused whole, naming
// its first problem.
#include <cstring>
#include <limits>
#include <string>

#include <gtest/gtest.h>

#include "core/CurveColors.h"
#include "core/model/ParameterStep.h"
#include "core/model/PlotDocument.h"

namespace {

PlotSession Scene() {
    PlotSession s;
    ViewReset(s.View, 1000, 700);
    ViewZoom(s.View, 2);
    ViewShift(s.View, -30, 12);
    s.IntervalFrom = "-1.5";
    s.IntervalTo = "2";
    s.Precision = 7;
    s.Parameters[0] = {true, 1.0L / 3.0L}; // not a short decimal: the exact bits must survive
    s.Parameters[9] = {true, -2.5L};
    s.Legend = {true, LegendCorner::BottomLeft};
    auto add = [&s](const char* text, CurveStyle style, bool interval) {
        ASSERT_TRUE(AddFunction(s, text, CheckPlotFunction(text), style, interval, 1000));
    };
    add("A*X^2+K", {Rgb(255, 0, 0), 3, true}, false);
    add("Int(X)", {Rgb(0, 0, 255), 2, true}, true); // drawn as points whatever the style
    add("Sin(X)/X", {Rgb(160, 160, 164), 1, false}, false);
    return s;
}

// `text` with its first `from` replaced by `to`; a `from` not found fails the test.
std::string Replaced(std::string text, const std::string& from, const std::string& to) {
    const std::size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    return at == std::string::npos ? text : text.replace(at, from.size(), to);
}

// The box texts travel beside the parameter values. The text at index 0 is a rounded third, so it
// could not restore the exact value by itself.
std::array<std::string, kParameterCount> Boxes() {
    std::array<std::string, kParameterCount> b;
    b.fill("0");
    b[0] = "0.33333333333333333";
    b[9] = "-2.5";
    return b;
}

TEST(PlotDocument, WhatIsSavedOpensToTheSameSession) {
    const PlotSession saved = Scene();
    const std::string file = WritePlotDocument(DocumentOf(saved, 1000, 700, Boxes(), "0.1"));
    const PlotDocumentReading reading = ReadPlotDocument(file);
    ASSERT_TRUE(reading.document) << ProblemText(Language::English, *reading.problem);
    // On a larger screen: the origin keeps its offset from the centre.
    PlotSession opened;
    AddFunction(opened, "X", CheckPlotFunction("X"), {}, false, 10); // replaced, not kept
    ApplyDocument(*reading.document, opened, 1200, 800);
    EXPECT_EQ(opened.View.PixelsPerUnit, saved.View.PixelsPerUnit);
    EXPECT_EQ(opened.View.OriginX - 600, saved.View.OriginX - 500);
    EXPECT_EQ(opened.View.OriginY - 400, saved.View.OriginY - 350);
    ASSERT_EQ(opened.FunctionCount, saved.FunctionCount);
    for (std::size_t i = 1; i <= saved.FunctionCount; ++i) {
        const funct1 &a = saved.FunctionList[i], &b = opened.FunctionList[i];
        EXPECT_EQ(a.FunctionText, b.FunctionText);
        EXPECT_EQ(a.CurveColor, b.CurveColor);
        EXPECT_EQ(a.PenWidth, b.PenWidth);
        EXPECT_EQ(a.DrawLines, b.DrawLines);
        EXPECT_EQ(a.OnInterval, b.OnInterval);
    }
    for (std::size_t k = 0; k < kParameterCount; ++k) {
        EXPECT_EQ(opened.Parameters[k].Present, saved.Parameters[k].Present) << k;
        EXPECT_EQ(
            std::memcmp(&opened.Parameters[k].ParamValue, &saved.Parameters[k].ParamValue, 10), 0)
            << k;
        EXPECT_EQ(reading.document->parameters[k].box, Boxes()[k]);
    }
    EXPECT_EQ(opened.IntervalFrom, "-1.5");
    EXPECT_EQ(opened.IntervalTo, "2");
    EXPECT_EQ(opened.Precision, 7);
    EXPECT_EQ(opened.ParameterStep, 0.1);
    EXPECT_EQ(opened.ParameterRowCount, 2);
    EXPECT_EQ(opened.Legend, saved.Legend);
    // Written again, the file is the same text, with the size it was written at.
    EXPECT_EQ(reading.document->imageSize, (std::pair{1000, 700}));
    std::string again = file;
    const std::string saidSize = "1000,\n    700";
    again.replace(again.find(saidSize), saidSize.size(), "1200,\n    800");
    EXPECT_EQ(WritePlotDocument(DocumentOf(opened, 1200, 800, Boxes(), "0.1")), again);
}

// A file from before the legend opens as it did: no legend shown.
TEST(PlotDocument, FilesFromBeforeTheLegendShowNone) {
    const std::string file = WritePlotDocument(DocumentOf(Scene(), 1000, 700, Boxes(), "1"));
    const std::size_t at = file.rfind(",\n  \"legend\"");
    ASSERT_NE(at, std::string::npos);
    const std::string older = file.substr(0, at) + file.substr(file.find('}', at) + 1);
    const PlotDocumentReading reading = ReadPlotDocument(older);
    ASSERT_TRUE(reading.document) << older;
    EXPECT_EQ(reading.document->legend, LegendSettings{});
    PlotSession opened = Scene();
    ApplyDocument(*reading.document, opened, 1000, 700);
    EXPECT_FALSE(opened.Legend.shown);
}

// The animation's settings come back as they were set; a plot never animated is written
// without them, and a file from before them opens with none.
TEST(PlotDocument, AnimationSettingsOpenAsTheyWereSet) {
    PlotSession saved = Scene();
    const std::string plain = WritePlotDocument(DocumentOf(saved, 1000, 700, Boxes(), "1"));
    EXPECT_EQ(plain.find("animation"), std::string::npos);
    saved.Animation = {
        {{9, "-1", "1", "0.25"}, {0, "0", "6.2831853072", "0.1"}}, AnimationMode::Bounce, 10};
    const std::string file = WritePlotDocument(DocumentOf(saved, 1000, 700, Boxes(), "1"));
    const PlotDocumentReading reading = ReadPlotDocument(file);
    ASSERT_TRUE(reading.document) << ProblemText(Language::English, *reading.problem);
    EXPECT_EQ(reading.document->animation, saved.Animation);
    PlotSession opened;
    ApplyDocument(*reading.document, opened, 1000, 700);
    EXPECT_EQ(opened.Animation, saved.Animation);
    EXPECT_EQ(WritePlotDocument(DocumentOf(opened, 1000, 700, Boxes(), "1")), file);
    // Opened over an animated session, a file without them leaves none behind.
    const PlotDocumentReading older = ReadPlotDocument(plain);
    ASSERT_TRUE(older.document);
    EXPECT_EQ(older.document->animation, AnimationSettings{});
    ApplyDocument(*older.document, opened, 1000, 700);
    EXPECT_EQ(opened.Animation, AnimationSettings{});
    // Mode and speed kept after the letters went (their curves removed).
    saved.Animation.letters.clear();
    const PlotDocumentReading bare =
        ReadPlotDocument(WritePlotDocument(DocumentOf(saved, 1000, 700, Boxes(), "1")));
    ASSERT_TRUE(bare.document);
    EXPECT_EQ(bare.document->animation, saved.Animation);
}

// A bad value in the animation's settings refuses the file as any other bad value does,
// naming its place; the settings "Animate..." would refuse are refused here too.
TEST(PlotDocument, BadAnimationSettingsAreRefusedWithTheirPlace) {
    PlotSession scene = Scene();
    scene.Animation = {{{0, "0", "1", "0.1"}, {9, "2", "-2", "-0.5"}}, AnimationMode::Once, 50};
    const std::string good = WritePlotDocument(DocumentOf(scene, 1000, 700, Boxes(), "1"));
    ASSERT_TRUE(ReadPlotDocument(good).document);
    auto replaced = [&good](const std::string& from, const std::string& to) {
        return Replaced(good, from, to);
    };
    const struct {
        const char* name;
        std::string bytes;
        const char* detail;
    } cases[] = {
        {"not an object", replaced(R"("animation": {)", R"("animation": 3, "x": {)"), "animation"},
        {"no letters", replaced(R"("letters")", R"("leters")"), "animation.letters"},
        {"letters not a list", replaced(R"("letters": [)", R"("letters": 1, "l": [)"),
         "animation.letters"},
        {"an unknown mode", replaced(R"("once")", R"("twice")"), "animation.mode"},
        {"a speed a GIF cannot play", replaced(R"("fps": 50)", R"("fps": 30)"), "animation.fps"},
        {"a speed of 0", replaced(R"("fps": 50)", R"("fps": 0)"), "animation.fps"},
        {"a speed as text", replaced(R"("fps": 50)", R"("fps": "50")"), "animation.fps"},
        {"no letter J", replaced(R"("letter": "K")", R"("letter": "J")"),
         "animation.letters[1].letter"},
        {"a lower-case letter", replaced(R"("letter": "A")", R"("letter": "a")"),
         "animation.letters[0].letter"},
        {"a letter twice", replaced(R"("letter": "K")", R"("letter": "A")"),
         "animation.letters[1].letter"},
        {"a From of letters", replaced(R"("from": "2")", R"("from": "two")"),
         "animation.letters[1]"},
        {"an empty To", replaced(R"("to": "1")", R"("to": "")"), "animation.letters[0]"},
        {"a Step of 0", replaced(R"("step": "0.1")", R"("step": "0")"), "animation.letters[0]"},
        {"a Step away from To", replaced(R"("step": "-0.5")", R"("step": "0.5")"),
         "animation.letters[1]"},
        {"too many frames", replaced(R"("step": "0.1")", R"("step": "0.00001")"),
         "animation.letters[0]"},
        {"a Step as a number", replaced(R"("step": "0.1")", R"("step": 0.1)"),
         "animation.letters[0].step"},
        {"a line break in From", replaced(R"("from": "0")", R"("from": "0\n")"),
         "animation.letters[0].from"},
    };
    for (const auto& c : cases) {
        const PlotDocumentReading r = ReadPlotDocument(c.bytes);
        EXPECT_FALSE(r.document) << c.name;
        ASSERT_TRUE(r.problem) << c.name;
        EXPECT_EQ(r.problem->message, Message::PlotFileDamaged) << c.name;
        EXPECT_EQ(r.problem->detail, c.detail) << c.name;
    }
}

// Whatever the window can reach, its file opens again: a view dragged to the origin's limit
// (beyond it from the centre), a parameter stepped past the double range, a step or interval
// typed as any text the fields take (they read it leniently).
TEST(PlotDocument, EveryReachableSceneOpensAgain) {
    PlotSession far = Scene();
    for (int i = 0; i < 2; ++i)
        ViewShift(far.View, kMinOrigin, kMaxOrigin); // clamped at the limits
    ASSERT_EQ(far.View.OriginX, kMinOrigin);
    const long double huge = 3.0L * std::numeric_limits<double>::max();
    far.Parameters[0].ParamValue = huge;
    ParameterBoxes boxes = Boxes();
    boxes[0] = ParameterBoxText(huge);
    for (const char* step : {"abc", "0", "", "1e400", "-2.5x"}) {
        const PlotDocumentReading r =
            ReadPlotDocument(WritePlotDocument(DocumentOf(far, 1366, 768, boxes, step)));
        ASSERT_TRUE(r.document) << step << ": " << ProblemText(Language::English, *r.problem);
        PlotSession opened;
        ApplyDocument(*r.document, opened, 1366, 768);
        EXPECT_EQ(opened.View, far.View) << step;
        EXPECT_EQ(opened.Parameters[0].ParamValue, huge) << step;
        EXPECT_EQ(opened.StepText, step);
    }
}

// Every bad file names its first problem; nothing is taken from it.
TEST(PlotDocument, BadFilesAreRefusedWithTheirProblem) {
    const std::string good = WritePlotDocument(DocumentOf(Scene(), 1000, 700, Boxes(), "1"));
    auto replaced = [&good](const std::string& from, const std::string& to) {
        return Replaced(good, from, to);
    };
    const struct {
        const char* name;
        std::string bytes;
        Message message;
        const char* detail;
    } cases[] = {
        {"empty", "", Message::PlotFileNotJson, "1"},
        {"truncated", good.substr(0, good.size() / 2), Message::PlotFileNotJson, nullptr},
        {"not JSON", "Sin(X)\n", Message::PlotFileNotJson, "1"},
        {"JSON but no object", "[1, 2]", Message::PlotFileNotAPlot, ""},
        // What the window could not have made: a box that is not its value as the panel shows
        // it, a text the fields would have changed as it was typed or pasted.
        {"a box of letters", replaced("\"-2.5\"", "\"abc\""), Message::PlotFileDamaged,
         "parameters.K"},
        {"a box beside another value", replaced("\"-2.5\"", "\"-25\""), Message::PlotFileDamaged,
         "parameters.K"},
        {"a control character in a box", replaced("\"-2.5\"", "\"-2.5\\u0001\""),
         Message::PlotFileDamaged, "parameters.K"},
        {"a line break in the step", replaced("\"step\": \"1\"", "\"step\": \"1\\n\""),
         Message::PlotFileDamaged, "step"},
        {"a look-alike minus in the interval",
         replaced("\"-1.5\"", "\"\u2212"
                              "1.5\""),
         Message::PlotFileDamaged, "interval.from"},
        {"invalid UTF-8 in the interval", replaced("\"-1.5\"", "\"\xC3\""),
         Message::PlotFileNotJson, nullptr},
        {"an image size of 0", replaced("[\n    1000,", "[\n    0,"), Message::PlotFileDamaged,
         "imageSize"},
        {"an origin beyond the reach", replaced("-30,", "1200000000,"), Message::PlotFileDamaged,
         "view.originFromCentre"},
        {"another format", replaced("\"plotvane-plot\"", "\"other\""), Message::PlotFileDamaged,
         "format"},
        {"newer version", replaced("\"version\": 1", "\"version\": 2"), Message::PlotFileVersion,
         "2"},
        {"unknown colour", replaced("\"Red\"", "\"Orange\""), Message::PlotFileDamaged,
         "functions[0].color"},
        {"width 0", replaced("\"width\": 3", "\"width\": 0"), Message::PlotFileDamaged,
         "functions[0].width"},
        {"width 99", replaced("\"width\": 3", "\"width\": 99"), Message::PlotFileDamaged,
         "functions[0].width"},
        {"a refused function", replaced("\"Sin(X)/X\"", "\"Sin(X\""), Message::PlotFileFunction,
         "Sin(X"},
        {"a joined number", replaced("\"Sin(X)/X\"", "\"2X\""), Message::PlotFileFunction, "2X"},
        {"a parameter of 1e400", replaced("\"-0xap-2\"", "\"0x1p+1330\""), Message::PlotFileDamaged,
         "parameters.K"},
        {"a value that is no number", replaced("\"-0xap-2\"", "\"-0xzp-2\""),
         Message::PlotFileDamaged, "parameters.K"},
        {"a missing field", replaced("\"step\"", "\"stop\""), Message::PlotFileDamaged, "step"},
        {"a number beyond a double", replaced("\"width\": 3", "\"width\": 7e777"),
         Message::PlotFileDamaged, "JSON"},
        {"a whole number beyond 64 bits",
         replaced("\"precision\": 7", "\"precision\": 18446744073709551615"),
         Message::PlotFileDamaged, "precision"},
        {"a legend in the navigator's corner",
         replaced("\"corner\": \"bottom-left\"", "\"corner\": \"top-left\""),
         Message::PlotFileDamaged, "legend.corner"},
        {"a legend shown by a text", replaced("\"shown\": true", "\"shown\": \"yes\""),
         Message::PlotFileDamaged, "legend.shown"},
        {"a scale beyond the zoom", replaced("\"pixelsPerUnit\": 39", "\"pixelsPerUnit\": 2"),
         Message::PlotFileDamaged, "view.pixelsPerUnit"},
        {"too large", std::string(kMaxPlotFileBytes + 1, ' '), Message::PlotFileTooLarge, ""},
    };
    for (const auto& c : cases) {
        const PlotDocumentReading r = ReadPlotDocument(c.bytes);
        EXPECT_FALSE(r.document) << c.name;
        ASSERT_TRUE(r.problem) << c.name;
        EXPECT_EQ(r.problem->message, c.message) << c.name;
        if (c.detail) {
            EXPECT_EQ(r.problem->detail, c.detail) << c.name;
        }
    }
    // Nesting deeper than a plot file needs, at any field, is refused before it is parsed, so
    // neither parsing nor the message recurses through it (70,000 levels once ended the stack).
    const std::string deep = std::string(70000, '[') + std::string(70000, ']');
    for (const char* field :
         {"\"version\": 1", "\"step\": \"1\"", "\"width\": 3", "\"precision\": 7"}) {
        const std::string key = std::string(field).substr(0, std::string(field).find(':') + 1);
        const PlotDocumentReading r = ReadPlotDocument(replaced(field, key + " " + deep));
        ASSERT_TRUE(r.problem) << field;
        EXPECT_EQ(r.problem->message, Message::PlotFileTooDeep) << field;
        EXPECT_LT(ProblemText(Language::English, *r.problem).size(), 200u) << field;
    }
    // More functions than the list takes: said so, with the list's size.
    std::string many = good;
    const std::size_t list = many.find("\"functions\": [") + 14;
    std::string one = "{\"text\": \"X\", \"color\": \"Red\", \"width\": 1, \"style\": "
                      "\"lines\", \"interval\": false},";
    std::string all;
    for (int i = 0; i < kMaxFunctions; ++i)
        all += one;
    many.insert(list, all);
    const PlotDocumentReading tooMany = ReadPlotDocument(many);
    ASSERT_TRUE(tooMany.problem);
    EXPECT_EQ(ProblemText(Language::English, *tooMany.problem),
              "The plot file holds more functions than the list takes (200)");
    // A bracket inside a text is no nesting: a function text may hold any number of them.
    const std::string brackets = "\"" + std::string(20, '(') + "X" + std::string(20, ')') + "\"";
    EXPECT_TRUE(ReadPlotDocument(replaced("\"Sin(X)/X\"", brackets)).document);
    // A huge detail (a version, a refused function) is quoted cut, with an ellipsis: the message
    // box stays a line wide, whatever the file holds.
    const std::string huge(3 << 20, '7');
    for (const auto& [bytes, quoted] :
         {std::pair{replaced("\"version\": 1", "\"version\": \"" + huge + "\""),
                    "\"" + std::string(kMaxQuotedCharacters - 1, '7')},
          std::pair{replaced("\"Sin(X)/X\"", "\"Sin(X" + std::string(800000, '+') + "\""),
                    "Sin(X" + std::string(kMaxQuotedCharacters - 5, '+')}}) {
        const PlotDocumentReading r = ReadPlotDocument(bytes);
        ASSERT_TRUE(r.problem);
        const std::string text = ProblemText(Language::Ukrainian, *r.problem);
        EXPECT_NE(text.find(quoted + "\xE2\x80\xA6"), std::string::npos) << text.substr(0, 200);
        EXPECT_LT(text.size(), 300u);
    }

    // The refused function's message is the plot page's own, in the reader's language.
    const PlotDocumentReading refused = ReadPlotDocument(replaced("\"Sin(X)/X\"", "\"Sin(X\""));
    EXPECT_EQ(ProblemText(Language::English, *refused.problem),
              "The plot file holds a function that cannot be plotted, \"Sin(X\": Error: scarcity "
              "brackets");
}

} // namespace

// Lines pinned to curves are kept with their exact X and kind; a file without any (as every
// file from before them) opens with none, and a damaged line refuses the file.
TEST(PlotDocument, PinnedLinesAreKept) {
    PlotSession saved = Scene();
    ASSERT_TRUE(PinLine(saved, 0, {1.0L / 3.0L, LineKind::Tangent}));
    ASSERT_TRUE(PinLine(saved, 0, {-2, LineKind::Normal}));
    ASSERT_TRUE(PinLine(saved, 2, {0.1L, LineKind::Tangent}));
    const std::string file = WritePlotDocument(DocumentOf(saved, 1000, 700, Boxes(), "1"));
    const PlotDocumentReading reading = ReadPlotDocument(file);
    ASSERT_TRUE(reading.document) << ProblemText(Language::English, *reading.problem);
    PlotSession opened;
    ApplyDocument(*reading.document, opened, 1000, 700);
    ASSERT_EQ(opened.FunctionCount, 3);
    for (std::size_t i = 0; i < 3; ++i)
        EXPECT_EQ(opened.Functions()[i].Lines, saved.Functions()[i].Lines) << i;
    EXPECT_EQ(WritePlotDocument(DocumentOf(opened, 1000, 700, Boxes(), "1")), file);

    // Without lines, no field: the file is as before them, and opens with none.
    const std::string plain = WritePlotDocument(DocumentOf(Scene(), 1000, 700, Boxes(), "1"));
    EXPECT_EQ(plain.find("\"lines\":"), std::string::npos);
    PlotSession old = saved;
    ApplyDocument(*ReadPlotDocument(plain).document, old, 1000, 700);
    for (const funct1& f : old.Functions())
        EXPECT_TRUE(f.Lines.empty());

    auto replaced = [&file](const std::string& from, const std::string& to) {
        return Replaced(file, from, to);
    };
    std::string many = "[";
    for (std::size_t k = 0; k <= kMaxPinnedLines; ++k)
        many += std::string(k ? "," : "") + "{\"x\": \"0x1p+0\", \"kind\": \"tangent\"}";
    many += "]";
    const struct {
        const char* what;
        std::string file;
        const char* detail;
    } bad[] = {
        {"an unknown kind", replaced("\"normal\"", "\"secant\""), "functions[0].lines[1].kind"},
        {"an X that is no number", replaced("\"-0x8p-2\"", "\"abc\""), "functions[0].lines[1].x"},
        {"an X of infinity", replaced("\"-0x8p-2\"", "\"inf\""), "functions[0].lines[1].x"},
        {"no X", replaced("\"x\": \"-0x8p-2\",", ""), "functions[0].lines[1].x"},
        {"lines that are no list", replaced("\"lines\": [", "\"lines\": 1, \"x\": ["),
         "functions[0].lines"},
        {"too many lines", replaced("\"lines\": [", "\"lines\": " + many + ", \"x\": ["),
         "functions[0].lines"},
    };
    for (const auto& b : bad) {
        const PlotDocumentReading r = ReadPlotDocument(b.file);
        ASSERT_TRUE(r.problem) << b.what;
        EXPECT_EQ(r.problem->message, Message::PlotFileDamaged) << b.what;
        EXPECT_EQ(r.problem->detail, b.detail) << b.what;
    }
}
