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
#include <sys/stat.h>
#include <unistd.h>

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

// Writes all of `bytes` to `fd`; false (errno telling why) when a write fails.
bool WriteAll(int fd, std::string_view bytes) {
    errno = 0;
    while (!bytes.empty()) {
        const ssize_t n = write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        bytes.remove_prefix(std::size_t(n));
    }
    return true;
}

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

} // namespace

int main(int argc, char** argv) {
    // Whole blocks in instead of the C streams' per-character locking.
    std::ios::sync_with_stdio(false);
    std::cin.tie(nullptr); // reading must not flush anything: MoreInputWaiting decides

    Output output;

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
            output.Text(kUsage);
            return FinishOutput(output, 0);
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
            allDone &= EvaluateLine(output, e, precision, lang);
    } else {
        std::string line;
        while (output.Failure() == 0 && std::getline(std::cin, line)) {
            if (!line.empty() && line.back() == '\r') line.pop_back();
            allDone &= EvaluateLine(output, line, precision, lang);
            if (!MoreInputWaiting()) output.Flush();
        }
    }
    return FinishOutput(output, allDone ? 0 : 1);
}
