// plotvane-plot: the plot window's image without a window.
//
//   plotvane-plot -o OUT.png|OUT.svg|OUT.pdf|- [--format png|svg|pdf] [--size W H] [--ppu N]
//                 [--origin OX OY] [--param L VALUE]... [--interval FROM TO]
//                 [--legend CORNER] [--mm-per-unit N] [--derivative FUNCTION]...
//                 [--second-derivative FUNCTION]... [--antiderivative A C FUNCTION]...
//                 [--] FUNCTION...
//   plotvane-plot --animate L FROM TO STEP [--animate ...] [--fps N] [--mode MODE]
//                 -o OUT.gif|FRAME-%04d.png [the options above] [--] FUNCTION...
//
// Each FUNCTION is TEXT[@COLOUR[@WIDTH[@lines|points[@interval]]]] and is added as the plot
// page's Execute adds it: the same checks, the same messages (on standard error). The image is
// what the plot window would show: the grid, the axes and every added function. A function
// that leaves no sample in the picture is named on standard error, as it is easily a typing
// slip that would otherwise go unseen.
#include <QGuiApplication>
#include <QImage>

#include <algorithm>
#include <cerrno>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "analysis/Tangent.h"
#include "core/CurveColors.h"
#include "core/ViewMath.h"
#include "core/animation/Animation.h"
#include "core/calculator/CommandLine.h"
#include "core/calculator/LookAlikes.h"
#include "core/drawing/PlotDriver.h"
#include "core/model/ParameterStep.h"
#include "core/model/PlotDocument.h"
#include "core/model/PlotFunction.h"
#include "core/model/PlotSession.h"
#include "core/sampling/Workers.h"
#include "engine/Ascii.h"
#include "engine/Unit2.h"
#include "image/AnimationFile.h"
#include "image/ImageCanvas.h"
#include "image/PlotFile.h"

#include <unistd.h>

namespace {

constexpr std::string_view kProgram = "plotvane-plot";
constexpr int kMaxSide = 16384;

constexpr std::string_view kUsage =
    "Usage: plotvane-plot -o OUT.png|OUT.svg|OUT.pdf|- [--format png|svg|pdf] [--size W H]\n"
    "                     [--ppu N] [--origin OX OY] [--param L VALUE]... [--interval FROM TO]\n"
    "                     [--legend CORNER] [--mm-per-unit N]\n"
    "                     [--derivative FUNCTION]... [--second-derivative FUNCTION]...\n"
    "                     [--antiderivative A C FUNCTION]...\n"
    "                     [--plot FILE] [--save-plot FILE] [--] FUNCTION...\n"
    "       plotvane-plot --animate L FROM TO STEP [--animate ...] [--fps N]\n"
    "                     [--mode once|loop|bounce] -o OUT.gif|FRAME-%04d.png ...\n"
    "Draw functions of X as the plot window shows them and write the image.\n"
    "\n"
    "  -o FILE              the image: PNG, or SVG when FILE ends in .svg, PDF when it\n"
    "                       ends in .pdf; - for standard output (then --format is needed)\n"
    "  --format FORMAT      png, svg or pdf, whatever FILE ends in\n"
    "  --size W H           image size in pixels (default 1366 768)\n"
    "  --ppu N              pixels per unit, 3 to 1000000 (default 20)\n"
    "  --origin OX OY       the pixel of the point (0, 0) (default: the centre)\n"
    "  --param L VALUE      the parameter L (A to K, no J) present with VALUE; one that a\n"
    "                       function uses and no --param gives is 0, as in the window\n"
    "  --interval FROM TO   the interval of the functions marked 'interval' (default -5 5)\n"
    "  --legend CORNER      show the legend in CORNER: top-right, bottom-right or\n"
    "                       bottom-left (a plot file may show one already)\n"
    "  --mm-per-unit N      for PDF: one unit (a grid square) measures N millimetres on\n"
    "                       the page, 0.1 to 1000 (default 10); the page is the image's size\n"
    "  --derivative FUNCTION\n"
    "                       draw the derivative f' of FUNCTION (its style from the\n"
    "                       FUNCTION's fields), as the window's (f)': by forward mode over\n"
    "                       its own program, not joined across a jump, a kink or a pole;\n"
    "                       f itself is drawn only when given as a FUNCTION too (else it is\n"
    "                       kept hidden, so a plot file saved keeps the derivation)\n"
    "  --second-derivative FUNCTION\n"
    "                       the same for the second derivative f''\n"
    "  --antiderivative A C FUNCTION\n"
    "                       draw the antiderivative of FUNCTION through the point (A, C):\n"
    "                       C plus the integral from A, by Gauss-Kronrod column by column;\n"
    "                       it stops at the first pole or undefined point on either side\n"
    "  --plot FILE          start from a plot file the window saved (.plotvane), at the\n"
    "                       size it was saved at; the options above change it,\n"
    "                       FUNCTIONs are added to it\n"
    "  --save-plot FILE     also write the scene as a plot file the window opens\n"
    "                       (then -o may be left out)\n"
    "  --animate L FROM TO STEP\n"
    "                       play the parameter L from FROM towards TO by STEP (decimal\n"
    "                       numbers, up to 30 digits): frame k is FROM + k*STEP exactly,\n"
    "                       the last is TO when a whole number of steps reaches it; give\n"
    "                       it for several letters to move them in lock-step\n"
    "  --fps N              frames per second: 1, 2, 4, 5, 10, 20, 25 or 50, the speeds a\n"
    "                       GIF plays exactly (default 25)\n"
    "  --mode MODE          once, loop (the default) or bounce (there and back)\n"
    "                       with --animate, -o names a GIF file, or PNG frames with %d or\n"
    "                       %0Nd in the name, numbered from 1; without it, -o FILE.gif\n"
    "                       with --plot plays the letters, mode and speed the plot file\n"
    "                       keeps (--mode and --fps change them)\n"
    "  -h, --help           show this help\n"
    "  --version            print the version\n"
    "\n"
    "FUNCTION is TEXT[@COLOUR[@WIDTH[@lines|points[@interval]]]]: COLOUR one of Black, Maroon,\n"
    "Green, Olive, Navy, Purple, Teal, Gray, Silver, Red, Lime, Yellow, Blue, Fuchsia, Aqua,\n"
    "White, Money Green, Sky Blue, Cream, Medium Gray (default Black); WIDTH 1 to 7 (default 1);\n"
    "lines (the default) or points.\n"
    "A FUNCTION with no defined sample on a pixel of the image is named on standard error.\n"
    "\n"
    "Exit status: 0 every function added and the image written, 1 a function refused or the\n"
    "image not written, 2 a usage error.\n";

int UsageError(const std::string& what) {
    std::cerr << kProgram << ": " << what << "\n" << kUsage;
    return 2;
}

std::optional<long double> ReadNumberArgument(std::string_view text) {
    const std::string s(text);
    char* end = nullptr;
    errno = 0;
    const long double v = std::strtold(s.c_str(), &end);
    if (s.empty() || errno != 0 || *end != '\0' || !std::isfinite(v)) return std::nullopt;
    return v;
}

struct FunctionArgument {
    funct1 record;
    bool interval = false;
    int order = 0; // --derivative, --second-derivative: drawn as that derivative
    long double anchor = 0, value = 0; // --antiderivative's point
};

// TEXT[@COLOUR[@WIDTH[@lines|points[@interval]]]]; the message on failure.
std::optional<std::string> ParseFunction(std::string_view written, FunctionArgument& f) {
    std::vector<std::string_view> parts;
    for (std::size_t at = 0;;) {
        const std::size_t next = written.find('@', at);
        parts.push_back(written.substr(at, next == std::string_view::npos ? next : next - at));
        if (next == std::string_view::npos) break;
        at = next + 1;
    }
    if (parts.size() > 5) return "too many '@' fields in '" + Shown(written) + "'";
    f.record.FunctionText = std::string(parts[0]);
    f.record.CurveColor = clBlack;
    f.record.PenWidth = 1;
    f.record.DrawLines = true;
    if (parts.size() > 1) {
        bool found = false;
        for (const NamedColor& c : kCurveColors)
            if (AsciiLower(c.name) == AsciiLower(parts[1]))
                f.record.CurveColor = c.value, found = true;
        if (!found) return "unknown colour '" + Shown(parts[1]) + "'";
    }
    if (parts.size() > 2) {
        const auto width = ReadWholeArgument(parts[2], 1, 7);
        if (!width) return "WIDTH must be 1 to 7, not '" + Shown(parts[2]) + "'";
        f.record.PenWidth = int(*width);
    }
    if (parts.size() > 3) {
        if (parts[3] != "lines" && parts[3] != "points")
            return "the style must be lines or points, not '" + Shown(parts[3]) + "'";
        f.record.DrawLines = parts[3] == "lines";
    }
    if (parts.size() > 4) {
        if (parts[4] != "interval") return "the last field must be 'interval'";
        f.interval = true;
    }
    return std::nullopt;
}

// Everything the command line asks for.
struct Request {
    bool help = false;
    bool version = false;
    std::string out; // "-": standard output
    enum class Format { Png, Svg, Pdf };
    std::optional<Format> format; // --format
    Format kind = Format::Png;
    std::optional<LegendCorner> legend;
    double mmPerUnit = kDefaultMmPerUnit;
    int width = 1366, height = 768;
    bool sized = false; // --size given: it wins over a plot file's
    // Each unset: the plot file's, else the default.
    std::optional<std::int32_t> ppu;
    std::optional<PixelPoint> origin;
    Parameters parameters{}; // the present ones replace the plot file's
    std::optional<std::pair<std::string, std::string>> interval;
    std::vector<FunctionArgument> functions;
    std::vector<FunctionArgument> derived; // --derivative, --second-derivative
    std::string plotFile;                  // --plot: the scene to start from
    std::string savePlotFile;              // --save-plot: the scene written as a plot file
    std::vector<AnimatedLetter> animate;   // --animate: played in lock-step
    std::optional<AnimationMode> mode;
    std::optional<int> fps;
    bool fileAnimation = false; // no --animate: -o names a GIF of the plot file's animation
};

// A text as the window's fields take it typed or pasted: control characters as spaces,
// look-alikes as the ASCII they look like, so a plot file saved from it opens again.
std::string AsTyped(std::string_view text) {
    std::u16string typed = QString::fromUtf8(text.data(), qsizetype(text.size())).toStdU16String();
    std::size_t caret = 0;
    MapAsTyped(typed, caret);
    return QString::fromStdU16String(typed).toStdString();
}

// One option and its values into `r`; the message of a usage error.
std::optional<std::string> ReadOption(std::string_view option, ArgumentReader& arguments,
                                      Request& r) {
    auto values = [&](int n) { return arguments.Values(n); };
    if (option == "-h" || option == "--help") {
        r.help = true;
    } else if (option == "--version") {
        r.version = true;
    } else if (option == "--format") {
        const auto v = values(1);
        if (!v) return "--format needs png, svg or pdf";
        if (v->front() != "png" && v->front() != "svg" && v->front() != "pdf")
            return "FORMAT must be png, svg or pdf, not '" + Shown(v->front()) + "'";
        r.format = v->front() == "svg"   ? Request::Format::Svg
                   : v->front() == "pdf" ? Request::Format::Pdf
                                         : Request::Format::Png;
    } else if (option == "--legend") {
        const auto v = values(1);
        if (!v) return "--legend needs a CORNER";
        r.legend = CornerNamed(v->front());
        if (!r.legend)
            return "CORNER must be top-right, bottom-right or bottom-left, not '" +
                   Shown(v->front()) + "'";
    } else if (option == "--mm-per-unit") {
        const auto v = values(1);
        const auto n = v ? ReadNumberArgument(v->front()) : std::nullopt;
        if (!n || *n < kMinMmPerUnit || *n > kMaxMmPerUnit)
            return "--mm-per-unit needs N from 0.1 to 1000";
        r.mmPerUnit = double(*n);
    } else if (option == "-o") {
        const auto v = values(1);
        if (!v) return "-o needs a file";
        if (!r.out.empty()) return "-o given twice";
        r.out = std::string(v->front());
    } else if (option == "--size") {
        const auto v = values(2);
        if (!v) return "--size needs W and H";
        const auto w = ReadWholeArgument((*v)[0], 1, kMaxSide);
        const auto h = ReadWholeArgument((*v)[1], 1, kMaxSide);
        if (!w || !h) return "W and H must be 1 to 16384";
        r.width = int(*w), r.height = int(*h);
        r.sized = true;
    } else if (option == "--ppu") {
        const auto v = values(1);
        if (!v) return "--ppu needs N";
        const auto n = ReadWholeArgument(v->front(), kMinPixelsPerUnit, kMaxPixelsPerUnit);
        if (!n) return "N must be 3 to 1000000";
        r.ppu = std::int32_t(*n);
    } else if (option == "--plot" || option == "--save-plot") {
        const auto v = values(1);
        if (!v) return std::string(option) + " needs a file";
        (option == "--plot" ? r.plotFile : r.savePlotFile) = std::string(v->front());
    } else if (option == "--origin") {
        const auto v = values(2);
        if (!v) return "--origin needs OX and OY";
        const auto x = ReadWholeArgument((*v)[0], -1000000000, 1000000000);
        const auto y = ReadWholeArgument((*v)[1], -1000000000, 1000000000);
        if (!x || !y) return "OX and OY must be whole numbers from -1000000000 to 1000000000";
        r.origin = PixelPoint{std::int32_t(*x), std::int32_t(*y)};
    } else if (option == "--param") {
        const auto v = values(2);
        if (!v) return "--param needs L and VALUE";
        const std::string_view letter = (*v)[0];
        const std::size_t index = letter.size() == 1 ? ParameterIndex(letter[0]) : kParameterCount;
        if (index == kParameterCount) return "L must be one of A B C D E F G H I K";
        const auto number = ReadNumberArgument((*v)[1]);
        if (!number) return "VALUE must be a number, not '" + Shown((*v)[1]) + "'";
        r.parameters[index] = {true, *number};
    } else if (option == "--animate") {
        const auto v = values(4);
        if (!v) return "--animate needs L, FROM, TO and STEP";
        const std::string_view letter = (*v)[0];
        const std::size_t index = letter.size() == 1 ? ParameterIndex(letter[0]) : kParameterCount;
        if (index == kParameterCount) return "L must be one of A B C D E F G H I K";
        for (const AnimatedLetter& a : r.animate)
            if (a.index == index) return "--animate given twice for " + std::string(letter);
        r.animate.push_back(
            {index, std::string((*v)[1]), std::string((*v)[2]), std::string((*v)[3])});
    } else if (option == "--fps") {
        const auto v = values(1);
        const auto n = v ? ReadWholeArgument(v->front(), 1, 50) : std::nullopt;
        if (!n || !IsAnimationSpeed(int(*n))) return "--fps needs 1, 2, 4, 5, 10, 20, 25 or 50";
        r.fps = int(*n);
    } else if (option == "--mode") {
        const auto v = values(1);
        r.mode = v ? ModeNamed(v->front()) : std::nullopt;
        if (!r.mode) return "--mode needs once, loop or bounce";
    } else if (option == "--derivative" || option == "--second-derivative") {
        const auto v = values(1);
        if (!v) return std::string(option) + " needs a FUNCTION";
        FunctionArgument f;
        if (auto problem = ParseFunction(v->front(), f)) return problem;
        f.order = option == "--derivative" ? 1 : 2;
        r.derived.push_back(std::move(f));
    } else if (option == "--antiderivative") {
        const auto v = values(3);
        if (!v) return "--antiderivative needs A, C and a FUNCTION";
        const ParameterValue a = ReadParameterValue((*v)[0]), c = ReadParameterValue((*v)[1]);
        if (!a.value || !c.value)
            return "--antiderivative needs numbers A and C, not '" +
                   Shown(!a.value ? (*v)[0] : (*v)[1]) + "'";
        FunctionArgument f;
        if (auto problem = ParseFunction((*v)[2], f)) return problem;
        f.order = kAntiderivative;
        f.anchor = *a.value;
        f.value = *c.value;
        r.derived.push_back(std::move(f));
    } else if (option == "--interval") {
        const auto v = values(2);
        if (!v) return "--interval needs FROM and TO";
        r.interval = {AsTyped((*v)[0]), AsTyped((*v)[1])};
    } else {
        return "unknown option " + Shown(option);
    }
    return std::nullopt;
}

// The command line into `r`: options and functions in any order. The message of a usage error.
std::optional<std::string> ParseArguments(int argc, char** argv, Request& r) {
    ArgumentReader arguments(argc, argv);
    std::vector<std::string_view> texts;
    while (const auto arg = arguments.Next()) {
        if (!arg->option)
            texts.push_back(arg->text);
        else if (auto problem = ReadOption(arg->text, arguments, r))
            return problem;
        if (r.help || r.version) return std::nullopt;
    }
    if (r.out.empty() && r.savePlotFile.empty()) return "no output file (-o or --save-plot)";
    if (!r.animate.empty()) {
        if (r.out.empty() || r.out == "-" || r.format)
            return "--animate needs -o with a GIF file or a PNG frame pattern";
        const QString out = QString::fromLocal8Bit(r.out.c_str());
        if (!IsFramePattern(out) && !AsciiLower(r.out).ends_with(".gif"))
            return "with --animate the output must end in .gif or hold %d or %0Nd";
    } else if (!r.plotFile.empty() && !r.format && AsciiLower(r.out).ends_with(".gif")) {
        // A GIF asked of a plot file plays the file's own animation; before plot files kept
        // one, this was a usage error, so no command that worked changes. PNG frames still
        // need --animate: a name with %d has always been written as one PNG.
        r.fileAnimation = true;
    } else if (r.mode || r.fps) {
        return "--fps and --mode need --animate (or a GIF of a --plot FILE's animation)";
    } else if (r.format) {
        r.kind = *r.format;
    } else if (!r.out.empty()) {
        // Standard output has no name to tell the format by.
        if (r.out == "-") return "-o - needs --format png, svg or pdf";
        const std::string lowerOut = AsciiLower(r.out);
        auto ends = [&](std::string_view e) {
            return lowerOut.size() > e.size() && lowerOut.ends_with(e);
        };
        if (ends(".svg"))
            r.kind = Request::Format::Svg;
        else if (ends(".pdf"))
            r.kind = Request::Format::Pdf;
        else if (!ends(".png"))
            return "the output file must end in .png, .svg or .pdf (or give --format)";
    }
    if (texts.empty() && r.derived.empty() && r.plotFile.empty())
        return "no FUNCTION (or --plot FILE)";
    r.functions.resize(texts.size());
    for (std::size_t k = 0; k < texts.size(); ++k)
        if (auto problem = ParseFunction(texts[k], r.functions[k])) return problem;
    return std::nullopt;
}

// Each function as the plot page's Execute adds it, into `session`: the same checks, the same
// messages (on standard error), the same capacity; a parameter a function uses is present from
// then on, at 0 unless --param gave it. Returns whether every one was added.
bool AddFunctions(const Request& r, PlotSession& session) {
    const Language language = LanguageFromEnvironment();
    bool allAdded = true;
    auto refuse = [&](const funct1& f, std::string_view why) {
        std::cerr << kProgram << ": " << Shown(f.FunctionText) << ": " << why << '\n';
        allAdded = false;
    };
    // The plot page's checks, or nothing with the function refused.
    auto checked = [&](const funct1& f) -> std::optional<PlotFunctionCheck> {
        PlotFunctionCheck check;
        try {
            check = CheckPlotFunction(f.FunctionText);
        } catch (const ArithmeticOverflow& e) {
            refuse(f, e.what());
            return std::nullopt;
        }
        if (!check.accepted) {
            refuse(f, MessageText(language, *check.message));
            return std::nullopt;
        }
        return check;
    };
    for (const FunctionArgument& f : r.functions) {
        const auto check = checked(f.record);
        if (!check) continue;
        const CurveStyle style = StyleOf(f.record);
        if (!AddFunction(session, f.record.FunctionText, *check, style, f.interval, r.width))
            refuse(f.record, MessageText(language, Message::ListFull));
    }
    // A derivative of a function drawn (the last with its text and interval), else of the
    // function added hidden.
    for (const FunctionArgument& f : r.derived) {
        std::optional<std::size_t> source;
        const std::span<const funct1> listed = session.Functions();
        for (std::size_t i = 0; i < listed.size(); ++i)
            if (listed[i].Derived == Derivation::None &&
                listed[i].FunctionText == f.record.FunctionText &&
                listed[i].OnInterval == f.interval)
                source = i;
        if (!source) {
            const auto check = checked(f.record);
            if (!check) continue;
            source = AddFunction(session, f.record.FunctionText, *check, {}, f.interval, r.width);
            if (!source) {
                refuse(f.record, MessageText(language, Message::ListFull));
                continue;
            }
            SetHidden(session, *source, true);
        }
        const auto added = AddDerivedCurve(session, *source, f.order, f.anchor, f.value,
                                           StyleOf(f.record), r.width);
        if (!added) refuse(f.record, MessageText(language, Message::ListFull));
    }
    return allAdded;
}

// The scene before the command line's functions: the plot file's (checked whole, as the window
// opens it), then the options given over it. The message when the file cannot be taken.
std::optional<std::string> StartScene(Request& r, PlotSession& session,
                                      std::array<std::string, kParameterCount>& boxes,
                                      std::string& step) {
    boxes.fill("0");
    step = "1";
    ViewReset(session.View, r.width, r.height);
    if (!r.plotFile.empty()) {
        // Never blocks: a pipe or a device is refused before it is read.
        const SmallFile file =
            ReadSmallFile(QString::fromLocal8Bit(r.plotFile.c_str()), qint64(kMaxPlotFileBytes));
        if (!file.reason.isEmpty())
            return Shown(r.plotFile) + ": " +
                   ReasonIn(LanguageFromEnvironment(), file.reason).toStdString();
        const PlotDocumentReading reading = ReadPlotDocument(
            std::string_view(file.bytes.constData(), std::size_t(file.bytes.size())));
        if (!reading.document)
            return Shown(r.plotFile) + ": " +
                   Shown(ProblemText(LanguageFromEnvironment(), *reading.problem));
        // Drawn at the size it was saved at, unless the command line says another.
        if (reading.document->imageSize && !r.sized) {
            const auto [w, h] = *reading.document->imageSize;
            r.width = std::min(w, kMaxSide), r.height = std::min(h, kMaxSide);
        }
        ApplyDocument(*reading.document, session, r.width, r.height);
        for (std::size_t k = 0; k < kParameterCount; ++k)
            boxes[k] = reading.document->parameters[k].box;
        step = reading.document->step;
    }
    for (std::size_t k = 0; k < kParameterCount; ++k)
        if (r.parameters[k].Present) {
            session.Parameters[k] = r.parameters[k];
            boxes[k] = ParameterBoxText(r.parameters[k].ParamValue);
        }
    // An animated letter is present, as one that --param gives; the command line's settings
    // replace the file's, also in a plot file saved.
    for (const AnimatedLetter& a : r.animate)
        session.Parameters[a.index].Present = true;
    if (!r.animate.empty()) session.Animation.letters = r.animate;
    if (r.mode) session.Animation.mode = *r.mode;
    if (r.fps) session.Animation.fps = *r.fps;
    if (r.interval) std::tie(session.IntervalFrom, session.IntervalTo) = *r.interval;
    if (r.legend) session.Legend = {true, *r.legend};
    if (r.ppu) session.View.PixelsPerUnit = *r.ppu;
    if (r.origin)
        ViewShift(session.View, r.origin->x - session.View.OriginX,
                  r.origin->y - session.View.OriginY);
    return std::nullopt;
}

// Draws the picture and writes it; the reason when it could not be written.
QString DrawAndWrite(const Request& r, PlotSession& session, RedrawReport& report) {
    const IntervalTexts interval{session.IntervalFrom, session.IntervalTo};
    const Language language = LanguageFromEnvironment();
    const std::optional<ShownLegend> legend = LegendToShow(session, language);
    const ShownLegend* shown = legend ? &*legend : nullptr;
    // The lines the plot file pins to its curves, worked out with its parameters.
    std::vector<LineGeometry> lines;
    analysis::PinnedLineGeometries(session, lines);
    QByteArray bytes;
    if (r.kind == Request::Format::Svg) {
        bytes = SvgBytes(r.width, r.height, session.View, session.Functions(), session.Parameters,
                         interval, shown, nullptr, &report, lines);
    } else if (r.kind == Request::Format::Pdf) {
        QString reason;
        bytes = PdfBytes(r.width, r.height, session.View, session.Functions(), session.Parameters,
                         interval, shown, r.mmPerUnit, language, reason, nullptr, &report, lines);
        if (bytes.isEmpty()) return reason;
    } else {
        QImage image = NewPicture(r.width, r.height);
        if (image.isNull()) return QStringLiteral("out of memory");
        ImageCanvas canvas(image);
        canvas.SetFillColor(clWhite);
        canvas.FillRect(0, 0, r.width, r.height);
        report =
            RedrawPlot(canvas, session.View, session.Functions(), session.Parameters, interval);
        DrawPinnedLines(canvas, session.View, lines);
        DrawLegend(canvas, LegendLayoutOf(shown, r.width, r.height));
        bytes = PngBytes(image);
        if (bytes.isEmpty()) return QStringLiteral("PNG encoding failed");
    }
    if (r.out == "-")
        return WriteAll(STDOUT_FILENO,
                        std::string_view(bytes.constData(), std::size_t(bytes.size())))
                   ? QString()
                   : QString::fromLocal8Bit(std::strerror(errno != 0 ? errno : EIO));
    return WriteWhole(QString::fromLocal8Bit(r.out.c_str()), bytes, SpecialFile::WaitForReader);
}

// The session's animation (the letters --animate names, or else the plot file's): its frames
// written to the GIF or the frame pattern. Returns the exit status.
int Animate(const Request& r, PlotSession& session) {
    const Language language = LanguageFromEnvironment();
    // As the window plays a file's letters: only those the curves use.
    KeepPresentLetters(session.Animation.letters, session.Parameters);
    if (session.Animation.letters.empty()) {
        std::cerr << kProgram << ": " << Shown(r.plotFile)
                  << ": the plot file plays no parameter the functions use (give --animate)\n";
        return 1;
    }
    const AnimationPlan plan = PlanAnimation(session.Animation.letters);
    if (plan.Refused()) {
        std::cerr << kProgram << ": " << PlanMessage(plan, language) << '\n';
        return 1;
    }
    for (const AnimationTrack& track : plan.tracks)
        if (!track.reachesTo)
            std::cerr << kProgram << ": "
                      << FilledText(WindowText(language, WindowWord::AnimationShort),
                                    std::string(1, kParameterLetters[track.index]), track.last)
                      << '\n';
    AnimationRequest request;
    request.path = QString::fromLocal8Bit(r.out.c_str());
    request.width = r.width, request.height = r.height;
    request.mode = session.Animation.mode;
    request.fps = session.Animation.fps;
    request.language = language;
    request.special = SpecialFile::WaitForReader;
    request.lines = analysis::PinnedLineGeometries;
    Workers workers;
    const QString reason = WriteAnimation(request, session, plan, {}, nullptr, &workers);
    if (!reason.isEmpty()) {
        std::cerr << kProgram << ": " << Shown(r.out) << ": " << reason.toStdString() << '\n';
        return 1;
    }
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    Request request;
    if (const auto problem = ParseArguments(argc, argv, request)) return UsageError(*problem);
    if (request.help) {
        std::cout << kUsage;
        return std::cout.flush() ? 0 : 1;
    }
    if (request.version) {
        std::cout << kProgram << ' ' << PLOTVANE_VERSION << '\n';
        return std::cout.flush() ? 0 : 1;
    }

    // Text, and the image's fonts, without a display; the toolkit's own notes (a missing
    // runtime folder, say) are no business of this program's output.
    qputenv("QT_QPA_PLATFORM", "offscreen"); // never a display, whatever the session has
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& text) {
        if (type == QtCriticalMsg || type == QtFatalMsg)
            std::cerr << kProgram << ": " << text.toStdString() << '\n';
    });
    QGuiApplication app(argc, argv);
    std::setlocale(LC_NUMERIC, "C"); // Qt took the user's: plot files' numbers have a point

    // The session as the window would hold it after Execute of each function, in the view asked.
    PlotSession session;
    std::array<std::string, kParameterCount> boxes;
    std::string step;
    if (const auto problem = StartScene(request, session, boxes, step)) {
        std::cerr << kProgram << ": " << *problem << '\n';
        return 1;
    }
    const bool allAdded = AddFunctions(request, session);
    session.Boxes = boxes; // the legend shows the parameters as the boxes do
    if (!request.savePlotFile.empty()) {
        const std::string document =
            WritePlotDocument(DocumentOf(session, request.width, request.height, boxes, step));
        const QString reason = WriteWhole(QString::fromLocal8Bit(request.savePlotFile.c_str()),
                                          QByteArray(document.data(), qsizetype(document.size())),
                                          SpecialFile::WaitForReader);
        if (!reason.isEmpty()) {
            std::cerr << kProgram << ": " << Shown(request.savePlotFile) << ": "
                      << reason.toStdString() << '\n';
            return 1;
        }
        if (request.out.empty()) return allAdded ? 0 : 1;
    }
    if (!request.animate.empty() || request.fileAnimation) {
        const int status = Animate(request, session);
        return status != 0 ? status : allAdded ? 0 : 1;
    }
    RedrawReport report;
    const QString reason = DrawAndWrite(request, session, report);
    if (report.overflowedCurves != 0)
        std::cerr << kProgram << ": " << ArithmeticOverflow().what() << '\n';
    // A warning, not a failure: the picture is what was asked for.
    const std::span<const funct1> added = session.Functions();
    for (std::size_t index : report.outOfView)
        std::cerr << kProgram << ": " << Shown(CurveName(added[index]))
                  << ": draws nothing in the view\n";
    if (!reason.isEmpty()) {
        const std::string where = request.out == "-" ? "standard output" : Shown(request.out);
        std::cerr << kProgram << ": " << where << ": " << reason.toStdString() << '\n';
        return 1;
    }
    return allAdded ? 0 : 1;
}
