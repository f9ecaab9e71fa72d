// plotvane-plot: the plot window's image without a window.
//
//   plotvane-plot -o OUT.png|OUT.svg [--size W H] [--ppu N] [--origin OX OY]
//                 [--param L VALUE]... [--interval FROM TO] [--] FUNCTION...
//
// Each FUNCTION is TEXT[@COLOUR[@WIDTH[@lines|points[@interval]]]] and is added as the plot
// page's Execute adds it: the same checks, the same messages (on standard error). The image is
// what the plot window would show: the grid, the axes and every added function.
#include <QGuiApplication>
#include <QImage>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/CurveColors.h"
#include "core/PlotDriver.h"
#include "core/PlotFunction.h"
#include "core/ViewMath.h"
#include "engine/Unit2.h"
#include "plot/ImageCanvas.h"
#include "plot/PlotFile.h"

namespace {

constexpr std::string_view kProgram = "plotvane-plot";
constexpr int kMaxSide = 16384;

constexpr std::string_view kUsage =
    "Usage: plotvane-plot -o OUT.png|OUT.svg [--size W H] [--ppu N] [--origin OX OY]\n"
    "                     [--param L VALUE]... [--interval FROM TO] [--] FUNCTION...\n"
    "Draw functions of X as the plot window shows them and write the image.\n"
    "\n"
    "  -o FILE              the image: PNG, or SVG when FILE ends in .svg\n"
    "  --size W H           image size in pixels (default 1366 768)\n"
    "  --ppu N              pixels per unit, 3 to 1000000 (default 20)\n"
    "  --origin OX OY       the pixel of the point (0, 0) (default: the centre)\n"
    "  --param L VALUE      the parameter L (A to K, no J) present with VALUE\n"
    "  --interval FROM TO   the interval of the functions marked 'interval' (default -5 5)\n"
    "  -h, --help           show this help\n"
    "\n"
    "FUNCTION is TEXT[@COLOUR[@WIDTH[@lines|points[@interval]]]]: COLOUR one of Black, Maroon,\n"
    "Green, Olive, Navy, Purple, Teal, Gray, Silver, Red, Lime, Yellow, Blue, Fuchsia, Aqua,\n"
    "White, Money Green, Sky Blue, Cream, Medium Gray (default Black); WIDTH 1 to 7 (default 1);\n"
    "lines (the default) or points.\n"
    "\n"
    "Exit status: 0 every function added and the image written, 1 a function refused or the\n"
    "image not written, 2 a usage error.\n";

int UsageError(const std::string& what) {
    std::cerr << kProgram << ": " << what << "\n" << kUsage;
    return 2;
}

std::optional<long long> WholeNumber(std::string_view text, long long low, long long high) {
    if (text.empty() || text.size() > 12) return std::nullopt;
    const std::string s(text);
    char* end = nullptr;
    errno = 0;
    const long long v = std::strtoll(s.c_str(), &end, 10);
    if (errno != 0 || *end != '\0' || v < low || v > high) return std::nullopt;
    return v;
}

std::optional<long double> Number(std::string_view text) {
    const std::string s(text);
    char* end = nullptr;
    errno = 0;
    const long double v = std::strtold(s.c_str(), &end);
    if (s.empty() || errno != 0 || *end != '\0' || !std::isfinite(v)) return std::nullopt;
    return v;
}

std::string Lower(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    return out;
}

struct Function {
    funct1 record;
    bool interval = false;
};

// TEXT[@COLOUR[@WIDTH[@lines|points[@interval]]]]; the message on failure.
std::optional<std::string> ParseFunction(std::string_view written, Function& f) {
    std::vector<std::string_view> parts;
    for (std::size_t at = 0;;) {
        const std::size_t next = written.find('@', at);
        parts.push_back(written.substr(at, next == std::string_view::npos ? next : next - at));
        if (next == std::string_view::npos) break;
        at = next + 1;
    }
    if (parts.size() > 5) return "too many '@' fields in '" + std::string(written) + "'";
    f.record.FunctionText = std::string(parts[0]);
    f.record.CurveColor = clBlack;
    f.record.PenWidth = 1;
    f.record.DrawLines = true;
    if (parts.size() > 1) {
        bool found = false;
        for (const NamedColor& c : kCurveColors)
            if (Lower(c.name) == Lower(parts[1])) f.record.CurveColor = c.value, found = true;
        if (!found) return "unknown colour '" + std::string(parts[1]) + "'";
    }
    if (parts.size() > 2) {
        const auto width = WholeNumber(parts[2], 1, 7);
        if (!width) return "WIDTH must be 1 to 7, not '" + std::string(parts[2]) + "'";
        f.record.PenWidth = int(*width);
    }
    if (parts.size() > 3) {
        if (parts[3] != "lines" && parts[3] != "points")
            return "the style must be lines or points, not '" + std::string(parts[3]) + "'";
        f.record.DrawLines = parts[3] == "lines";
    }
    if (parts.size() > 4) {
        if (parts[4] != "interval") return "the last field must be 'interval'";
        f.interval = true;
    }
    return std::nullopt;
}

} // namespace

int main(int argc, char** argv) {
    std::string out;
    int width = 1366, height = 768, ppu = 20;
    std::optional<std::pair<int, int>> origin;
    std::array<ParameterRecord, 10> parameters{};
    std::string from = "-5", to = "5";
    std::vector<std::string_view> functionTexts;

    // Options and functions in any order; after "--" only functions (for one that starts with
    // "-" and a letter).
    int i = 1;
    auto value = [&](int n) { return i + n < argc; };
    for (; i < argc; ++i) {
        const std::string_view arg(argv[i]);
        if (arg == "--") {
            ++i;
            break;
        }
        if (arg == "-h" || arg == "--help") {
            std::cout << kUsage;
            return std::cout.flush() ? 0 : 1;
        }
        if (arg == "-o") {
            if (!value(1)) return UsageError("-o needs a file");
            out = argv[++i];
        } else if (arg == "--size") {
            if (!value(2)) return UsageError("--size needs W and H");
            const auto w = WholeNumber(argv[i + 1], 1, kMaxSide);
            const auto h = WholeNumber(argv[i + 2], 1, kMaxSide);
            if (!w || !h) return UsageError("W and H must be 1 to 16384");
            width = int(*w), height = int(*h);
            i += 2;
        } else if (arg == "--ppu") {
            if (!value(1)) return UsageError("--ppu needs N");
            const auto n = WholeNumber(argv[++i], kMinPixelsPerUnit, kMaxPixelsPerUnit);
            if (!n) return UsageError("N must be 3 to 1000000");
            ppu = int(*n);
        } else if (arg == "--origin") {
            if (!value(2)) return UsageError("--origin needs OX and OY");
            const auto x = WholeNumber(argv[i + 1], -1000000000, 1000000000);
            const auto y = WholeNumber(argv[i + 2], -1000000000, 1000000000);
            if (!x || !y) return UsageError("OX and OY must be whole numbers");
            origin = {int(*x), int(*y)};
            i += 2;
        } else if (arg == "--param") {
            if (!value(2)) return UsageError("--param needs L and VALUE");
            const std::string_view letter(argv[i + 1]);
            int index = -1;
            for (int k = 0; k < 10; ++k)
                if (letter.size() == 1 && (letter[0] == kParameterLetters[k] ||
                                           letter[0] == kParameterLetters[k] - 'A' + 'a'))
                    index = k;
            if (index < 0) return UsageError("L must be one of A B C D E F G H I K");
            const auto v = Number(argv[i + 2]);
            if (!v)
                return UsageError("VALUE must be a number, not '" + std::string(argv[i + 2]) + "'");
            parameters[std::size_t(index)] = {true, *v};
            i += 2;
        } else if (arg == "--interval") {
            if (!value(2)) return UsageError("--interval needs FROM and TO");
            from = argv[i + 1];
            to = argv[i + 2];
            i += 2;
        } else if (arg.size() > 1 && arg[0] == '-' &&
                   ((arg[1] >= 'a' && arg[1] <= 'z') || (arg[1] >= 'A' && arg[1] <= 'Z') ||
                    arg[1] == '-')) {
            return UsageError("unknown option " + std::string(arg));
        } else {
            functionTexts.push_back(arg);
        }
    }
    for (; i < argc; ++i)
        functionTexts.emplace_back(argv[i]);
    if (out.empty()) return UsageError("no output file (-o)");
    const std::string lowerOut = Lower(out);
    const bool svg = lowerOut.size() > 4 && lowerOut.ends_with(".svg");
    if (!svg && !(lowerOut.size() > 4 && lowerOut.ends_with(".png")))
        return UsageError("the output file must end in .png or .svg");
    if (functionTexts.empty()) return UsageError("no FUNCTION");

    std::vector<Function> parsed(functionTexts.size());
    for (std::size_t k = 0; k < functionTexts.size(); ++k)
        if (const auto problem = ParseFunction(functionTexts[k], parsed[k]))
            return UsageError(*problem);

    // Text, and the image's fonts, without a display; the toolkit's own notes (a missing
    // runtime folder, say) are no business of this program's output.
    qputenv("QT_QPA_PLATFORM", "offscreen"); // never a display, whatever the session has
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& text) {
        if (type == QtCriticalMsg || type == QtFatalMsg)
            std::cerr << kProgram << ": " << text.toStdString() << '\n';
    });
    QGuiApplication app(argc, argv);

    const Language language = LanguageFromEnvironment();
    const PlotView view{ppu, origin ? origin->first : width / 2,
                        origin ? origin->second : height / 2};
    std::vector<funct1> functions;
    bool allAdded = true;
    for (Function& f : parsed) {
        PlotFunctionCheck check;
        try {
            check = CheckPlotFunction(f.record.FunctionText);
        } catch (const ArithmeticOverflow& e) {
            check.message.reset();
            std::cerr << kProgram << ": " << f.record.FunctionText << ": " << e.what() << '\n';
            allAdded = false;
            continue;
        }
        if (!check.accepted) {
            std::cerr << kProgram << ": " << f.record.FunctionText << ": "
                      << MessageText(language, *check.message) << '\n';
            allAdded = false;
            continue;
        }
        f.record.OnInterval = f.interval;
        if (check.alwaysPoints) f.record.DrawLines = false;
        // A parameter the function uses but no --param gives stays a letter: nothing is drawn.
        for (std::size_t k = 0; k < 10; ++k)
            if (check.parameters[k] && !parameters[k].Present)
                std::cerr << kProgram << ": " << f.record.FunctionText << ": parameter "
                          << kParameterLetters[k] << " is not given (--param "
                          << kParameterLetters[k] << " VALUE)\n";
        functions.push_back(f.record);
    }

    const IntervalTexts interval{from, to};
    const QString path = QString::fromLocal8Bit(out.c_str());
    RedrawReport report;
    QString reason;
    if (svg) {
        reason =
            WriteSvg(path, width, height, view, functions, parameters, interval, nullptr, &report);
    } else {
        QImage image(width, height, QImage::Format_RGB32);
        ImageCanvas canvas(image);
        canvas.SetFillColor(clWhite);
        canvas.FillRect(0, 0, width, height);
        report = RedrawPlot(canvas, view, functions, parameters, interval);
        reason = WritePng(path, image);
    }
    if (report.overflowedCurves != 0)
        std::cerr << kProgram << ": " << ArithmeticOverflow().what() << '\n';
    if (!reason.isEmpty()) {
        std::cerr << kProgram << ": " << out << ": " << reason.toStdString() << '\n';
        return 1;
    }
    return allAdded ? 0 : 1;
}
