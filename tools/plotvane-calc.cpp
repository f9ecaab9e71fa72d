// plotvane-calc: the calculator page for scripts and terminals.
//
//   plotvane-calc [-p DIGITS] [-l uk|ru|en] [EXPRESSION...]
//
// Evaluates each argument, or each line of standard input when there is none, and prints one
// result per line. A failure prints an empty line (so results stay in step with the inputs) and
// the message on standard error. Exit status: 0 all evaluated, 1 any failed, 2 usage error.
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
#include "engine/Unit2.h"

#include <poll.h>

namespace {

constexpr std::string_view kProgram = "plotvane-calc";
constexpr int kDefaultPrecision = 2;
constexpr int kMaxPrecision = 20;

constexpr std::string_view kUsage =
    "Usage: plotvane-calc [-p DIGITS] [-l uk|ru|en] [--] [EXPRESSION...]\n"
    "Evaluate each EXPRESSION, or each line of standard input when none is given,\n"
    "and print each result rounded to DIGITS places after the point (0 to 20, default 2).\n"
    "\n"
    "  -p DIGITS   digits after the point\n"
    "  -l LANG     language of the messages: uk, ru or en (default: from LANG, else en)\n"
    "  -h, --help  show this help\n"
    "  --          end of options (for an expression that starts with '-' and a letter)\n"
    "\n"
    "Exit status: 0 when every expression was evaluated, 1 when any failed, 2 on a usage error.\n";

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

// Writes a block of text (the help), noting why a write failed as WriteLine does: a text of a
// kilobyte or more goes straight to the file inside <<, not at the flush.
void WriteText(std::string_view text) {
    errno = 0;
    std::cout << text;
    NoteWriteFailure();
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

    const Language lang = language.value_or(LanguageFromEnvironment());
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
