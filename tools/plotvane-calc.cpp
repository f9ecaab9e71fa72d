// plotvane-calc: the calculator page for scripts and terminals.
//
//   plotvane-calc [-p DIGITS] [-l uk|ru|en] [EXPRESSION...]
//   plotvane-calc [-p DIGITS] [-l uk|ru|en] --table F FROM TO STEP [--param L VALUE]...
//
// Evaluates each argument, or each line of standard input when there is none, and prints one
// result per line. A failure prints an empty line (so results stay in step with the inputs) and
// the message on standard error. Exit status: 0 all evaluated, 1 any failed, 2 usage error.
// With --table, prints the table window's rows for F: X and F(X) tab-separated.
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/Calculator.h"
#include "core/CommandLine.h"
#include "core/Languages.h"
#include "core/PlotFunction.h"
#include "core/PlotTypes.h"
#include "core/ValueTable.h"
#include "engine/Ascii.h"
#include "engine/NumberText.h"
#include "engine/Unit2.h"

#include <poll.h>

namespace {

constexpr std::string_view kProgram = "plotvane-calc";
constexpr int kDefaultPrecision = 2;
constexpr int kMaxPrecision = 20;

constexpr std::string_view kUsage =
    "Usage: plotvane-calc [-p DIGITS] [-l uk|ru|en] [--] [EXPRESSION...]\n"
    "       plotvane-calc [-p DIGITS] [-l uk|ru|en] --table F FROM TO STEP [--param L VALUE]...\n"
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
    "  --param L VALUE         with --table: the parameter L (A to K, no J) at VALUE; one that\n"
    "                          F uses and no --param gives is 0, as in the window\n"
    "  -h, --help              show this help\n"
    "  --version               print the version\n"
    "  --                      end of options (for an expression that starts with '-' and a\n"
    "                          letter)\n"
    "\n"
    "Exit status: 0 when every expression was evaluated (or the table printed), 1 when any\n"
    "failed (or F, FROM, TO or STEP was refused), 2 on a usage error.\n";

int UsageError(std::string_view what) {
    std::cerr << kProgram << ": " << what << "\n" << kUsage;
    return 2;
}

// The reason the first failed write gave, 0 while every write succeeded.
int writeFailure = 0;

// Called right after a write: notes why output failed, the first time it does.
void NoteWriteFailure() {
    if (!std::cout && writeFailure == 0) writeFailure = errno != 0 ? errno : EIO;
}

// Writes one answer's line (a full buffer is written out inside any <<, not only at a flush).
void WriteLine(std::string_view text) {
    errno = 0;
    std::cout << text << '\n';
    NoteWriteFailure();
}

// Evaluates one expression and prints its line; returns false when it failed.
bool EvaluateLine(std::string_view expression, int precision, Language language) {
    try {
        const CalculatorOutcome outcome = Calculate(expression, precision);
        if (outcome.status == CalculatorOutcome::Status::Done) {
            WriteLine(outcome.result);
            return true;
        }
        std::cerr << kProgram << ": " << MessageText(language, *outcome.message) << '\n';
    } catch (const ArithmeticOverflow& e) {
        std::cerr << kProgram << ": " << e.what() << '\n';
    }
    WriteLine({}); // an empty line keeps the answers in step with the inputs
    return false;
}

// Writes a block of text (the help, a table), noting why a write failed as WriteLine does: a text
// of a kilobyte or more goes straight to the file inside <<, not at the flush.
void WriteText(std::string_view text) {
    errno = 0;
    std::cout << text;
    NoteWriteFailure();
}

// What --table asks for.
struct TableRequest {
    std::string_view function, from, to, step;
    Parameters parameters{};
};

// The parameter of a --param option into `parameters`; the message of a usage error.
std::optional<std::string> ReadParameter(std::string_view letter, std::string_view value,
                                         Parameters& parameters) {
    std::size_t index = kParameterCount;
    for (std::size_t k = 0; k < kParameterCount; ++k)
        if (letter.size() == 1 && AsciiUpper(letter[0]) == kParameterLetters[k]) index = k;
    if (index == kParameterCount) return "L must be one of A B C D E F G H I K";
    if (!IsTableNumber(value))
        return "VALUE must be a number such as -2.5, not '" + Shown(value) + "'";
    parameters[index] = {true, ParseNumberText(value)};
    return std::nullopt;
}

// The table the window shows for `t.function`, checked as the plot page checks a function;
// false (with the message on standard error) when the function or a number was refused.
bool PrintTable(const TableRequest& t, int precision, Language language) {
    auto refuse = [](std::string_view why) {
        std::cerr << kProgram << ": " << why << '\n';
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
    Parameters parameters = t.parameters;
    for (std::size_t k = 0; k < kParameterCount; ++k)
        parameters[k].Present |= check.parameters[k];
    const std::string function(t.function);
    const ValueTable table = MakeValueTable(std::move(xs.x), {&function, 1}, parameters);
    WriteText(TabSeparated(ValueTableTexts(table, precision, language, false)));
    return true;
}

// True when a read from standard input would not wait: more lines are already buffered or
// on their way. Answers are flushed only when it is false, so a batch is written in blocks
// while a person or a co-process reading line by line still gets every answer at once.
bool MoreInputWaiting() {
    if (std::cin.rdbuf()->in_avail() > 0) return true;
    pollfd in{0, POLLIN, 0};
    return poll(&in, 1, 0) == 1 && (in.revents & POLLIN);
}

// Writes out what is buffered; remembers why the first failed write failed (a full disk, a
// closed pipe). Returns false once output has failed.
bool Flush() {
    if (!std::cout) return false;
    errno = 0;
    std::cout.flush();
    NoteWriteFailure();
    return bool(std::cout);
}

// The exit status, after the last write: a failed write is a failure, with its reason.
int FinishOutput(int status) {
    if (Flush()) return status;
    std::cerr << kProgram << ": " << std::strerror(writeFailure) << '\n';
    return 1;
}

} // namespace

int main(int argc, char** argv) {
    // Whole blocks in and out instead of the C streams' per-character locking.
    std::ios::sync_with_stdio(false);
    std::cin.tie(nullptr); // reading must not flush the answers: MoreInputWaiting decides

    int precision = kDefaultPrecision;
    std::optional<Language> language;
    std::vector<std::string_view> expressions;
    std::optional<TableRequest> table;
    Parameters parameters{};
    bool parameterGiven = false;

    // Options first; the first expression ends them.
    ArgumentReader arguments(argc, argv);
    while (const auto arg = arguments.Next()) {
        if (!arg->option) {
            expressions = arguments.Rest();
            break;
        }
        if (arg->text == "-h" || arg->text == "--help") {
            WriteText(kUsage);
            return FinishOutput(0);
        }
        if (arg->text == "--version") {
            std::cout << kProgram << ' ' << PLOTVANE_VERSION << '\n';
            return FinishOutput(0);
        }
        if (arg->text == "--table") {
            const auto values = arguments.Values(4);
            if (!values) return UsageError("--table needs F, FROM, TO and STEP");
            table = TableRequest{(*values)[0], (*values)[1], (*values)[2], (*values)[3]};
            continue;
        }
        if (arg->text == "--param") {
            const auto values = arguments.Values(2);
            if (!values) return UsageError("--param needs L and VALUE");
            if (const auto problem = ReadParameter((*values)[0], (*values)[1], parameters))
                return UsageError(*problem);
            parameterGiven = true;
            continue;
        }
        if (arg->text != "-p" && arg->text != "-l")
            return UsageError("unknown option " + std::string(arg->text));
        const auto value = arguments.Values(1);
        if (!value) return UsageError("option " + std::string(arg->text) + " needs a value");
        if (arg->text == "-p") {
            const auto p = ReadWholeArgument(value->front(), 0, kMaxPrecision);
            if (!p) return UsageError("DIGITS must be a whole number from 0 to 20");
            precision = int(*p);
        } else {
            language = LanguageFromCode(value->front());
            if (!language || value->front().size() != 2)
                return UsageError("LANG must be uk, ru or en");
        }
    }

    if (parameterGiven && !table) return UsageError("--param is for --table");
    if (table && !expressions.empty()) return UsageError("--table takes no EXPRESSION");

    const Language lang = language.value_or(LanguageFromEnvironment());
    if (table) {
        table->parameters = parameters;
        return FinishOutput(PrintTable(*table, precision, lang) ? 0 : 1);
    }
    bool allDone = true;
    if (!expressions.empty()) {
        for (std::string_view e : expressions)
            allDone &= EvaluateLine(e, precision, lang);
    } else {
        std::string line;
        while (std::cout && std::getline(std::cin, line)) {
            if (!line.empty() && line.back() == '\r') line.pop_back();
            allDone &= EvaluateLine(line, precision, lang);
            if (!MoreInputWaiting()) Flush();
        }
    }
    return FinishOutput(allDone ? 0 : 1);
}
