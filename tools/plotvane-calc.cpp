// plotvane-calc: the calculator page for scripts and terminals.
//
//   plotvane-calc [-p DIGITS] [-l uk|ru|en] [EXPRESSION...]
//   plotvane-calc [-p DIGITS] [-l uk|ru|en] --table F FROM TO STEP [--param L VALUE]...
//   plotvane-calc [-l uk|ru|en] [--columns N] --roots|--extrema|--area F FROM TO [--param ...]
//   plotvane-calc [-l uk|ru|en] [--columns N] --intersect F G FROM TO [--param L VALUE]...
//   plotvane-calc [-p DIGITS] [-l uk|ru|en] --value F X [--param L VALUE]...
//   plotvane-calc [-l uk|ru|en] --slope|--slope2 F X [--param L VALUE]...
//
// Evaluates each argument, or each line of standard input when there is none, and prints one
// result per line. A failure prints an empty line (so results stay in step with the inputs) and
// the message on standard error. Exit status: 0 all evaluated, 1 any failed, 2 usage error.
// With --table, prints the table window's rows for F: X and F(X) tab-separated. The analysis
// options print what the plot window's analysis finds, one finding per line (FindingLine).
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "analysis/Area.h"
#include "analysis/CurveFunction.h"
#include "analysis/Extrema.h"
#include "analysis/Findings.h"
#include "analysis/Slope.h"
#include "analysis/ValueTable.h"
#include "analysis/Zeros.h"
#include "core/Languages.h"
#include "core/PlotTypes.h"
#include "core/calculator/Calculator.h"
#include "core/calculator/CommandLine.h"
#include "core/model/PlotFunction.h"
#include "engine/FloatEnvironment.h"
#include "engine/NumberText.h"
#include "engine/Unit2.h"

#include <poll.h>
#include <sys/stat.h>

namespace {

constexpr std::string_view kProgram = "plotvane-calc";
constexpr int kDefaultPrecision = 2;
constexpr int kMaxPrecision = 20;

constexpr std::string_view kUsage =
    "Usage: plotvane-calc [-p DIGITS] [-l uk|ru|en] [--] [EXPRESSION...]\n"
    "       plotvane-calc [-p DIGITS] [-l uk|ru|en] --table F FROM TO STEP [--param L VALUE]...\n"
    "       plotvane-calc [-l uk|ru|en] [--columns N] --roots|--extrema|--area F FROM TO\n"
    "                     [--param L VALUE]...\n"
    "       plotvane-calc [-l uk|ru|en] [--columns N] --intersect F G FROM TO\n"
    "                     [--param L VALUE]...\n"
    "       plotvane-calc [-p DIGITS] [-l uk|ru|en] --value F X [--param L VALUE]...\n"
    "       plotvane-calc [-l uk|ru|en] --slope|--slope2 F X [--param L VALUE]...\n"
    "Evaluate each EXPRESSION, or each line of standard input when none is given,\n"
    "and print each result rounded to DIGITS places after the point (0 to 20, default 2).\n"
    "\n"
    "  -p DIGITS               digits after the point\n"
    "  -l LANG                 language of the messages: uk, ru or en (default: from LANG,\n"
    "                          else en)\n"
    "  --table F FROM TO STEP  print the function F of X as a table instead: X and F(X)\n"
    "                          tab-separated, one row per line, for X = FROM, FROM + STEP, ...\n"
    "                          up to TO (decimals such as -2.5; at most 10001 rows); a value\n"
    "                          that is undefined is written as its message\n"
    "  --param L VALUE         with --table and the analysis: the parameter L (A to K, no J)\n"
    "                          at VALUE; one that F uses and no --param gives is 0, as in\n"
    "                          the window\n"
    "  --roots F FROM TO       the roots of F on [FROM, TO], and the poles, jumps and\n"
    "                          undefined stretches met there, one per line: a word, X (an\n"
    "                          interval's two ends) and the value, tab-separated, every number\n"
    "                          with only the digits the search proves\n"
    "  --extrema F FROM TO     the local minima and maxima of F (and where F is constant)\n"
    "  --intersect F G FROM TO where the curves F and G meet (X and F's value there)\n"
    "  --area F FROM TO        the signed area under F from FROM to TO and its error bound;\n"
    "                          refused (exit status 1) across a pole or an undefined stretch\n"
    "  --value F X             F at exactly X, with DIGITS places, or why it is undefined\n"
    "  --slope F X             the derivative of F at exactly X, with only the digits proven;\n"
    "                          where there is none, a word and X: at a kink \"kink at\", X and\n"
    "                          the slopes from the left and from the right; \"jump at\"; \"end\n"
    "                          of domain at\"; \"not resolved at\"; or why F is undefined\n"
    "  --slope2 F X            the second derivative the same way; where F's slope has a kink,\n"
    "                          \"kink of the derivative at\", X and the two one-sided values\n"
    "  F' and F''              for F in the analysis, --value and --slope: F's first or\n"
    "                          second derivative, as the plot window draws (F)' and (F)''\n"
    "                          (the marks the window's list shows are taken too); its\n"
    "                          values have only the digits proven\n"
    "  --columns N             the columns the search first samples (1 to 100000, default\n"
    "                          1000), as the plot window's pixel columns\n"
    "  -h, --help              show this help\n"
    "  --version               print the version\n"
    "  --                      end of options (for an expression that starts with '-' and a\n"
    "                          letter)\n"
    "\n"
    "Exit status: 0 when every expression was evaluated (or the table printed, or the search\n"
    "ran: finding nothing is an answer), 1 when any failed (or a function or number was\n"
    "refused, the value is undefined, the area refused, there is no derivative), 2 on a usage\n"
    "error.\n";

// Standard output and standard error, each in a buffer of its own, written out at the same
// points: when a buffer is full, when no more input is waiting, and at the end. Messages are
// written before answers, so a reader never has an answer's line while the message that goes
// with it is still held back, and each message in one piece. When standard error is the same
// file as standard output (2>&1, one terminal), the messages go into the answers' buffer, so
// the text keeps the order of the lines.
class Output {
public:
    Output() {
        struct stat out = {};
        struct stat err = {};
        merged_ = fstat(1, &out) == 0 && fstat(2, &err) == 0 && out.st_dev == err.st_dev &&
                  out.st_ino == err.st_ino;
        answers_.reserve(kCapacity);
        if (!merged_) messages_.reserve(kCapacity);
    }

    // One answer's line (empty for a failure, which keeps the answers in step with the inputs).
    void Answer(std::string_view line) {
        MakeRoom(answers_, line.size() + 1);
        answers_ += line;
        answers_ += '\n';
    }

    // Text for standard output as it is.
    void Text(std::string_view text) {
        MakeRoom(answers_, text.size());
        answers_ += text;
    }

    // "plotvane-calc: <text>" on a line of standard error.
    void Message(std::string_view text) {
        std::string& buffer = merged_ ? answers_ : messages_;
        MakeRoom(buffer, kProgram.size() + 2 + text.size() + 1);
        buffer += kProgram;
        buffer += ": ";
        buffer += text;
        buffer += '\n';
    }

    // Writes out both buffers, the messages first. False once standard output has failed.
    bool Flush() {
        WriteMessages();
        if (failure_ == 0 && !WriteAll(1, answers_)) failure_ = errno != 0 ? errno : EIO;
        answers_.clear();
        return failure_ == 0;
    }

    // The reason the first failed write to standard output gave, 0 while every one succeeded.
    int Failure() const { return failure_; }

private:
    static constexpr std::size_t kCapacity = 8192;

    // Room for `size` more bytes in `buffer`, written out first when it would not hold them.
    void MakeRoom(std::string& buffer, std::size_t size) {
        if (buffer.size() + size <= kCapacity) return;
        if (&buffer == &messages_)
            WriteMessages();
        else
            Flush();
    }

    // A failed write to standard error is let go, as there is nowhere left to report it.
    void WriteMessages() {
        if (!messages_.empty()) WriteAll(2, messages_);
        messages_.clear();
    }

    std::string answers_, messages_;
    bool merged_ = false;
    int failure_ = 0;
};

// Writes `text` to standard error at once, in one piece: for the usage errors and the last
// word on a failed output, which must not wait in a buffer that can no longer be written.
void WriteError(std::string_view text) {
    WriteAll(2, text);
}

int UsageError(std::string_view what) {
    WriteError(std::string(kProgram) + ": " + std::string(what) + "\n" + std::string(kUsage));
    return 2;
}

// Evaluates one expression and writes its line; returns false when it failed.
bool EvaluateLine(Output& output, std::string_view expression, int precision, Language language) {
    try {
        const CalculatorOutcome outcome = Calculate(expression, precision);
        if (outcome.status == CalculatorOutcome::Status::Done) {
            output.Answer(outcome.result);
            return true;
        }
        output.Message(MessageText(language, *outcome.message));
    } catch (const ArithmeticOverflow& e) {
        output.Message(e.what());
    }
    output.Answer({});
    return false;
}

// What --table asks for.
struct TableRequest {
    std::string_view function, from, to, step;
};

// The parameter of a --param option into `parameters`; the message of a usage error.
std::optional<std::string> ReadParameter(std::string_view letter, std::string_view value,
                                         Parameters& parameters) {
    const std::size_t index = letter.size() == 1 ? ParameterIndex(letter[0]) : kParameterCount;
    if (index == kParameterCount) return "L must be one of A B C D E F G H I K";
    if (!IsTableNumber(value))
        return "VALUE must be a number such as -2.5, not '" + Shown(value) + "'";
    parameters[index] = {true, ParseNumberText(value)};
    return std::nullopt;
}

// The table the window shows for `t.function`, checked as the plot page checks a function;
// false (with the message on standard error) when the function or a number was refused.
bool PrintTable(Output& output, const TableRequest& t, Parameters parameters, int precision,
                Language language) {
    auto refuse = [&output](std::string_view why) {
        output.Message(why);
        return false;
    };
    PlotFunctionCheck check;
    try {
        check = CheckPlotFunction(t.function);
    } catch (const ArithmeticOverflow& e) {
        return refuse(e.what());
    }
    if (!check.accepted) return refuse(MessageText(language, *check.message));
    TableXs xs = TableXTexts(t.from, t.to, t.step);
    if (xs.message) {
        xs.quoted = Shown(xs.quoted);
        return refuse(TableXsMessage(xs, language));
    }
    // The parameters the function uses are present, as after the plot page's Execute.
    for (std::size_t k = 0; k < kParameterCount; ++k)
        parameters[k].Present |= check.parameters[k];
    const std::string function(t.function);
    const ValueTable table = MakeValueTable(std::move(xs.x), {&function, 1}, parameters);
    output.Text(TabSeparated(ValueTableTexts(table, precision, language, false)));
    return true;
}

// What an analysis option asks for.
struct AnalysisRequest {
    std::string_view option;              // "--roots", "--extrema", ...
    std::vector<std::string_view> values; // the functions, then the numbers
};

constexpr int kDefaultColumns = 1000;
constexpr int kMaxColumns = 100000;

// A function as the plot page accepts it, its parameters made present; false (with the message
// given) when it is refused.
bool ReadFunction(Output& output, std::string_view text, Parameters& parameters,
                  Language language) {
    PlotFunctionCheck check;
    try {
        check = CheckPlotFunction(text);
    } catch (const ArithmeticOverflow& e) {
        output.Message(e.what());
        return false;
    }
    if (!check.accepted) {
        output.Message(MessageText(language, *check.message));
        return false;
    }
    for (std::size_t k = 0; k < kParameterCount; ++k)
        parameters[k].Present |= check.parameters[k];
    return true;
}

// A number read strictly, as the table reads From and To; false (with the message) otherwise.
bool ReadNumber(Output& output, std::string_view text, long double& value, Language language) {
    if (!IsTableNumber(text)) {
        output.Message(FilledText(MessageText(language, Message::TableNotNumber), Shown(text)));
        return false;
    }
    value = ParseNumberText(text);
    return true;
}

// Runs one analysis and prints its findings; false when nothing could be computed.
bool PrintAnalysis(Output& output, const AnalysisRequest& request, Parameters parameters,
                   int columns, int precision, Language language) {
    const bool intersect = request.option == "--intersect";
    const std::size_t functions = intersect ? 2 : 1;
    // A function with derivative marks (F' or F'') is asked about as that derived curve.
    std::string_view texts[2];
    int orders[2] = {};
    for (std::size_t k = 0; k < functions; ++k) {
        texts[k] = request.values[k];
        orders[k] = TakeDerivativeMarks(texts[k]);
        if (orders[k] > 2) {
            output.Message(MessageText(language, Message::BeyondSecondDerivative));
            return false;
        }
        if (!ReadFunction(output, texts[k], parameters, language)) return false;
    }
    std::vector<long double> numbers;
    for (std::size_t k = functions; k < request.values.size(); ++k) {
        long double v = 0;
        if (!ReadNumber(output, request.values[k], v, language)) return false;
        numbers.push_back(v);
    }
    // A derivative's value (of a function written F' or F'') has only its proven digits, in
    // --slope's words.
    const bool slope = request.option == "--slope" || request.option == "--slope2";
    if (slope || (request.option == "--value" && orders[0] > 0)) {
        const int order = orders[0] + (request.option == "--slope"    ? 1
                                       : request.option == "--slope2" ? 2
                                                                      : 0);
        if (order > 2) {
            output.Message(MessageText(language, Message::BeyondSecondDerivative));
            return false;
        }
        analysis::SlopeAt at;
        {
            const DefaultFloatEnvironment floatEnvironment;
            CurveFunction source(texts[0], parameters);
            at = analysis::SlopeOf(source, numbers[0], order);
        }
        const std::string line = analysis::SlopeLine(language, at, numbers[0]);
        if (at.shape == analysis::SlopeShape::Undefined) {
            output.Message(line);
            return false;
        }
        output.Answer(line);
        return at.shape == analysis::SlopeShape::Smooth;
    }
    CurveFunction f(texts[0], parameters, orders[0]);
    if (request.option == "--value") {
        Sample sample;
        {
            const DefaultFloatEnvironment floatEnvironment;
            sample = f.At(numbers[0]);
        }
        const std::string text = ValueText(language, sample, precision);
        if (sample.error != 0 || sample.overflow) {
            output.Message(text);
            return false;
        }
        output.Answer(text);
        return true;
    }
    const AnalysisRange range{numbers[0], numbers[1], columns};
    AnalysisResult result;
    if (intersect) {
        CurveFunction g(texts[1], parameters, orders[1]);
        result = FindIntersections(f, g, range);
    } else if (request.option == "--roots") {
        result = FindRoots(f, range);
    } else if (request.option == "--extrema") {
        result = FindExtrema(f, range);
    } else {
        result = FindArea(f, range);
    }
    for (const Finding& finding : result.findings)
        output.Answer(FindingLine(language, finding));
    // The panel's notes, in the same words.
    if (result.capped) output.Message(std::string(TraceText(language, TraceWord::Capped)));
    return !result.refused;
}

// True when a read from standard input would not wait: more lines are already buffered or
// on their way. Output is written only when it is false (or a buffer is full), so a batch is
// written in blocks while a person or a co-process reading line by line still gets every answer
// and message at once.
bool MoreInputWaiting() {
    if (std::cin.rdbuf()->in_avail() > 0) return true;
    pollfd in{0, POLLIN, 0};
    return poll(&in, 1, 0) == 1 && (in.revents & POLLIN);
}

// The exit status, after the last write: a failed write is a failure, with its reason.
int FinishOutput(Output& output, int status) {
    if (output.Flush()) return status;
    WriteError(std::string(kProgram) + ": " + std::strerror(output.Failure()) + "\n");
    return 1;
}

// Everything the command line asks for.
struct Request {
    bool help = false;
    bool version = false;
    int precision = kDefaultPrecision;
    std::optional<Language> language; // -l; else from the environment
    std::vector<std::string_view> expressions;
    std::optional<TableRequest> table;
    std::optional<AnalysisRequest> analysis;
    Parameters parameters{}; // --param, for the table and the analysis
    bool parameterGiven = false;
    int columns = kDefaultColumns;
    bool columnsGiven = false;
};

// The values of an analysis option into `r`; the message of a usage error.
std::optional<std::string> ReadQuestion(std::string_view option, ArgumentReader& arguments,
                                        Request& r) {
    const bool point = option == "--value" || option == "--slope" || option == "--slope2";
    const int count = option == "--intersect" ? 4 : point ? 2 : 3;
    const auto values = arguments.Values(count);
    if (!values)
        return std::string(option) + (count == 4   ? " needs F, G, FROM and TO"
                                      : count == 2 ? " needs F and X"
                                                   : " needs F, FROM and TO");
    if (r.analysis) return "one question at a time";
    r.analysis = AnalysisRequest{option, *values};
    return std::nullopt;
}

// One option and its values into `r`; the message of a usage error.
std::optional<std::string> ReadOption(std::string_view option, ArgumentReader& arguments,
                                      Request& r) {
    if (option == "-h" || option == "--help") {
        r.help = true;
    } else if (option == "--version") {
        r.version = true;
    } else if (option == "--table") {
        const auto values = arguments.Values(4);
        if (!values) return "--table needs F, FROM, TO and STEP";
        r.table = TableRequest{(*values)[0], (*values)[1], (*values)[2], (*values)[3]};
    } else if (option == "--roots" || option == "--extrema" || option == "--area" ||
               option == "--intersect" || option == "--value" || option == "--slope" ||
               option == "--slope2") {
        return ReadQuestion(option, arguments, r);
    } else if (option == "--columns") {
        const auto value = arguments.Values(1);
        if (!value) return "--columns needs N";
        const auto n = ReadWholeArgument(value->front(), 1, kMaxColumns);
        if (!n) return "N must be a whole number from 1 to 100000";
        r.columns = int(*n);
        r.columnsGiven = true;
    } else if (option == "--param") {
        const auto values = arguments.Values(2);
        if (!values) return "--param needs L and VALUE";
        if (auto problem = ReadParameter((*values)[0], (*values)[1], r.parameters)) return problem;
        r.parameterGiven = true;
    } else if (option == "-p" || option == "-l") {
        const auto value = arguments.Values(1);
        if (!value) return "option " + std::string(option) + " needs a value";
        if (option == "-p") {
            const auto p = ReadWholeArgument(value->front(), 0, kMaxPrecision);
            if (!p) return "DIGITS must be a whole number from 0 to 20";
            r.precision = int(*p);
        } else {
            r.language = LanguageFromCode(value->front());
            if (!r.language || value->front().size() != 2) return "LANG must be uk, ru or en";
        }
    } else {
        return "unknown option " + std::string(option);
    }
    return std::nullopt;
}

// The command line into `r`: options first, the first expression ends them; help and version
// as soon as they are met. The message of a usage error.
std::optional<std::string> ParseArguments(int argc, char** argv, Request& r) {
    ArgumentReader arguments(argc, argv);
    while (const auto arg = arguments.Next()) {
        if (!arg->option) {
            r.expressions = arguments.Rest();
            break;
        }
        if (auto problem = ReadOption(arg->text, arguments, r)) return problem;
        if (r.help || r.version) return std::nullopt;
    }
    if (r.parameterGiven && !r.table && !r.analysis)
        return "--param is for --table and the analysis";
    if (r.columnsGiven && !r.analysis) return "--columns is for the analysis";
    if (r.table && r.analysis) return "one question at a time";
    if ((r.table || r.analysis) && !r.expressions.empty())
        return std::string(r.table ? "--table" : r.analysis->option) + " takes no EXPRESSION";
    return std::nullopt;
}

// Each expression given, or else each line of standard input; false when any failed.
bool EvaluateAll(Output& output, const Request& r, Language language) {
    bool allDone = true;
    if (!r.expressions.empty()) {
        for (std::string_view e : r.expressions)
            allDone &= EvaluateLine(output, e, r.precision, language);
        return allDone;
    }
    std::string line;
    while (output.Failure() == 0 && std::getline(std::cin, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        allDone &= EvaluateLine(output, line, r.precision, language);
        if (!MoreInputWaiting()) output.Flush();
    }
    return allDone;
}

// The question, the table or the expressions the request asks for; false when anything failed.
bool RunRequest(Output& output, const Request& r) {
    const Language language = r.language.value_or(LanguageFromEnvironment());
    if (r.analysis)
        return PrintAnalysis(output, *r.analysis, r.parameters, r.columns, r.precision, language);
    if (r.table) return PrintTable(output, *r.table, r.parameters, r.precision, language);
    return EvaluateAll(output, r, language);
}

} // namespace

int main(int argc, char** argv) {
    // Whole blocks in instead of the C streams' per-character locking.
    std::ios::sync_with_stdio(false);
    std::cin.tie(nullptr); // reading must not flush anything: MoreInputWaiting decides

    Output output;
    Request request;
    if (const auto problem = ParseArguments(argc, argv, request)) return UsageError(*problem);
    if (request.help) {
        output.Text(kUsage);
        return FinishOutput(output, 0);
    }
    if (request.version) {
        output.Text(std::string(kProgram) + ' ' + PLOTVANE_VERSION + '\n');
        return FinishOutput(output, 0);
    }
    return FinishOutput(output, RunRequest(output, request) ? 0 : 1);
}
