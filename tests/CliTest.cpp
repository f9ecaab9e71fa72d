// Runs the built plotvane-calc as a user's shell would.
#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <initializer_list>
#include <sstream>
#include <string>
#include <utility>

#include <gtest/gtest.h>

#include "Shell.h"
#include "analysis/CurveFunction.h"
#include "analysis/Findings.h"
#include "analysis/Zeros.h"
#include "core/Languages.h"

namespace {

struct CliRun {
    int status;
    std::string out;
    std::string err;
};

// `env` is a prefix such as "LANG=ru_RU.UTF-8"; the locale variables are cleared first so the
// machine's own settings do not leak in.
CliRun Calc(std::initializer_list<std::string> args, const std::string& input = "",
            const std::string& env = "") {
    // ctest runs tests in parallel: each call gets files of its own.
    static int calls = 0;
    const std::string base = testing::TempDir() + "/plotvane_calc_" + std::to_string(getpid()) +
                             "_" + std::to_string(++calls);
    const std::string in = base + ".in", out = base + ".out", err = base + ".err";
    std::ofstream(in, std::ios::binary) << input;
    std::string cmd = "env -u LC_ALL -u LC_MESSAGES -u LANG " + env + " " + Quote(PLOTVANE_CALC);
    for (const std::string& a : args)
        cmd += " " + Quote(a);
    cmd += " <" + Quote(in) + " >" + Quote(out) + " 2>" + Quote(err);
    const int raw = std::system(cmd.c_str());
    CliRun result{WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, ReadFile(out), ReadFile(err)};
    for (const std::string& f : {in, out, err})
        std::remove(f.c_str());
    return result;
}

TEST(Cli, EvaluatesArgumentsAtDefaultPrecision) {
    const CliRun r = Calc({"1/3", "2*3", "10^40", "sin(pi/2)"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "0.33\n6\n 1.0E+0040\n1\n");
    EXPECT_EQ(r.err, "");
}

TEST(Cli, PrecisionOption) {
    EXPECT_EQ(Calc({"-p", "20", "1/3"}).out, "0.33333333333333333\n");
    EXPECT_EQ(Calc({"-p", "0", "2.5"}).out, "3\n");
    EXPECT_EQ(Calc({"-p", "4", "1/8"}).out, "0.125\n");
}

// What -p 17 to 20 print, as the manual page tells it: at most 17 places below 10, 18 or 19
// significant digits above, whatever more was asked.
TEST(Cli, PrecisionStopsAtWhatTheValueHolds) {
    const struct {
        const char* digits;
        const char* expression;
        const char* out;
    } cases[] = {
        {"17", "1/3", "0.33333333333333333"},
        {"18", "1/3", "0.33333333333333333"},
        {"20", "2^0.5", "1.41421356237309505"},
        {"20", "100/3", "33.3333333333333333"},
        {"20", "10^-18", "0"},
        {"20", "6*10^-18", "0.00000000000000001"},
        {"20", "10^18/7", "142857142857142857.2"},
        {"20", "2^64", "18446744073709551600"},
        {"20", "PI", "3.1415926536"},
        {"20", "E", "2.718281828"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Calc({"-p", c.digits, c.expression}).out, std::string(c.out) + "\n")
            << c.expression;
}

TEST(Cli, ReadsLinesFromStandardInput) {
    const CliRun r = Calc({}, "1+1\r\n2(3)\n5/0\n-0.001\n");
    EXPECT_EQ(r.status, 1);
    // A failed line leaves an empty line so outputs stay in step with inputs.
    EXPECT_EQ(r.out, "2\n\n\n0\n");
    EXPECT_EQ(r.err, "plotvane-calc: Inadmissible meaning or syntax error\n"
                     "plotvane-calc: Error: division by zero\n");
}

TEST(Cli, MessagesFollowTheLanguage) {
    const struct {
        std::string option;
        std::string env;
        std::string message;
    } cases[] = {
        {"", "", "Error: scarcity brackets"},
        {"", "LANG=ru_RU.UTF-8", "Ошибка: не хватает скобок"},
        {"", "LANG=uk_UA.UTF-8", "Помилка: недостатньо дужок"},
        {"", "LANG=de_DE.UTF-8", "Error: scarcity brackets"},
        {"", "LANG=en_US.UTF-8 LC_ALL=ru_RU.UTF-8", "Ошибка: не хватает скобок"},
        {"en", "LANG=uk_UA.UTF-8", "Error: scarcity brackets"},
        {"uk", "", "Помилка: недостатньо дужок"},
    };
    for (const auto& c : cases) {
        const CliRun r = c.option.empty() ? Calc({"(1+2"}, "", c.env)
                                          : Calc({"-l", c.option, "(1+2"}, "", c.env);
        EXPECT_EQ(r.status, 1) << c.env;
        EXPECT_EQ(r.err, "plotvane-calc: " + c.message + "\n") << c.option << ' ' << c.env;
        EXPECT_EQ(r.out, "\n");
    }
}

TEST(Cli, OverflowIsReportedAndTheRestGoesOn) {
    const CliRun r = Calc({"10^4000*10^4000", "1+1"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "\n2\n");
    EXPECT_EQ(r.err, "plotvane-calc: Floating point overflow\n");
}

TEST(Cli, UsageErrors) {
    for (auto args : {std::initializer_list<std::string>{"-p", "21", "1"},
                      {"-p", "x", "1"},
                      {"-p"},
                      {"-l", "de", "1"},
                      {"-x", "1"}}) {
        const CliRun r = Calc(args);
        EXPECT_EQ(r.status, 2);
        EXPECT_EQ(r.out, "");
        EXPECT_NE(r.err.find("Usage: plotvane-calc"), std::string::npos);
    }
    const CliRun help = Calc({"--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.out.find("Usage: plotvane-calc"), std::string::npos);
}

// --version as an option: before any expression, after the others; nothing is evaluated.
TEST(Cli, Version) {
    const std::string line = std::string("plotvane-calc ") + PLOTVANE_VERSION + "\n";
    for (auto args : {std::initializer_list<std::string>{"--version"},
                      {"-p", "3", "--version", "1/0"},
                      {"-l", "en", "--version"}}) {
        const CliRun r = Calc(args, "1+1\n");
        EXPECT_EQ(r.status, 0);
        EXPECT_EQ(r.out, line);
        EXPECT_EQ(r.err, "");
    }
    // After "--" or an expression it is an expression, and no valid one.
    EXPECT_EQ(Calc({"--", "--version"}).status, 1);
    EXPECT_EQ(Calc({"1", "--version"}).out, "1\n\n");
}

// A full disk must not pass for success, for arguments, for standard input, for the help, for
// more output than one buffer holds and for a table.
TEST(Cli, FailedWriteIsAnError) {
    std::string many;
    for (int i = 1; i <= 3000; ++i)
        many += std::to_string(i) + " ";
    for (const std::string& args :
         {std::string("1+1"), std::string(), std::string("--help"), std::string("--version"), many,
          std::string("--table X 0 1 1"), std::string("--table X 0 10000 1")}) {
        const std::string err =
            testing::TempDir() + "/plotvane_calc_full_" + std::to_string(getpid()) + ".err";
        const std::string cmd =
            "echo 2+2 | " + Quote(PLOTVANE_CALC) + " " + args + " >/dev/full 2>" + Quote(err);
        const int raw = std::system(cmd.c_str());
        EXPECT_EQ(WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, 1) << "args: " << args;
        EXPECT_EQ(ReadFile(err), "plotvane-calc: No space left on device\n") << "args: " << args;
        std::remove(err.c_str());
    }
}

TEST(CliTable, RowsOfXAndTheValue) {
    CliRun r = Calc({"--table", "X^2", "0", "1", "0.1"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "0\t0\n0.1\t0.01\n0.2\t0.04\n0.3\t0.09\n0.4\t0.16\n0.5\t0.25\n"
                     "0.6\t0.36\n0.7\t0.49\n0.8\t0.64\n0.9\t0.81\n1\t1\n");
    EXPECT_EQ(r.err, "");
    // Digits as -p gives them, from either side of --table.
    EXPECT_EQ(Calc({"-p", "5", "--table", "1/X", "3", "4", "1"}).out, "3\t0.33333\n4\t0.25\n");
    EXPECT_EQ(Calc({"--table", "1/X", "3", "3", "1", "-p", "0"}).out, "3\t0\n");
    // Given twice, the last one counts, as for every option.
    EXPECT_EQ(Calc({"--table", "X", "0", "1", "1", "--table", "2*X", "5", "5", "1"}).out,
              "5\t10\n");
    // Downwards, with a negative step.
    EXPECT_EQ(Calc({"--table", "x+1", "0.5", "-0.5", "-0.5"}).out, "0.5\t1.5\n0\t1\n-0.5\t0.5\n");
}

TEST(CliTable, UndefinedValuesAreTheirMessages) {
    CliRun r = Calc({"--table", "1/X", "-1", "1", "0.5"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "-1\t-1\n-0.5\t-2\n0\tError: division by zero\n0.5\t2\n1\t1\n");
    EXPECT_EQ(r.err, "");
    r = Calc({"-l", "uk", "--table", "1/X", "0", "0", "1"});
    EXPECT_EQ(r.out, "0\tПомилка: ділення на нуль\n");
    r = Calc({"--table", "10^4931*X", "10", "20", "10"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "10\t 1.0E+4932\n20\tFloating point overflow\n");
}

TEST(CliTable, Parameters) {
    EXPECT_EQ(
        Calc({"--table", "A*X+b", "0", "2", "1", "--param", "a", "2.5", "--param", "B", "-1"}).out,
        "0\t-1\n1\t1.5\n2\t4\n");
    // One the function uses and no --param gives is 0.
    EXPECT_EQ(Calc({"--table", "A*X+B", "1", "2", "1", "--param", "A", "3"}).out, "1\t3\n2\t6\n");
}

TEST(CliTable, RefusedFunctionOrNumbers) {
    const struct {
        std::initializer_list<std::string> args;
        std::string message;
    } cases[] = {
        {{"--table", "X^2", "1,5", "2", "1"},
         "Not a number: \"1,5\". Write digits with a point, such as -2.5"},
        {{"--table", "X^2", "0", "1.5x", "1"},
         "Not a number: \"1.5x\". Write digits with a point, such as -2.5"},
        {{"--table", "X^2", "0", "1", ""}, "From, To and Step each need a number"},
        {{"--table", "X^2", "0", "1", "0"}, "The step must not be 0"},
        {{"--table", "X^2", "0", "1", "-0.5"},
         "The step must lead from From to To: positive when To is greater, negative when "
         "smaller"},
        {{"--table", "X^2", "0", "100000", "1"},
         "The table would have more than 10001 rows: take a larger step or a shorter interval"},
        {{"--table", "X^2", "0", "1", "\x1b[2J"},
         "Not a number: \"\\x1b[2J\". Write digits with a point, such as -2.5"},
        {{"--table", "(X", "0", "1", "1"}, "Error: scarcity brackets"},
        {{"--table", "2X", "0", "1", "1"}, "Inadmissible meaning or syntax error"},
        {{"-l", "ru", "--table", "X", "0", "1", "0"}, "Шаг не может быть равен 0"},
    };
    for (const auto& c : cases) {
        const CliRun r = Calc(c.args);
        EXPECT_EQ(r.status, 1) << c.message;
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(r.err, "plotvane-calc: " + c.message + "\n");
    }
}

TEST(CliTable, UsageErrors) {
    for (auto args : {std::initializer_list<std::string>{"--table", "X", "0", "1"},
                      {"--table", "X", "0", "1", "1", "2+2"},
                      {"--param", "A", "1", "2+2"},
                      {"--table", "A*X", "0", "1", "1", "--param", "J", "1"},
                      {"--table", "A*X", "0", "1", "1", "--param", "A", "1,5"},
                      {"--table", "A*X", "0", "1", "1", "--param", "A"}}) {
        const CliRun r = Calc(args);
        EXPECT_EQ(r.status, 2);
        EXPECT_EQ(r.out, "");
        EXPECT_NE(r.err.find("Usage: plotvane-calc"), std::string::npos);
    }
}

// The analysis options: one finding per line, tab-separated, the digits the search proves.
TEST(CliAnalysis, FindingsOneAPerLine) {
    const struct {
        std::initializer_list<std::string> args;
        std::string out;
    } cases[] = {
        {{"--roots", "X^2-2", "-5", "5"},
         "root\t-1.41421356237309505\t0\nroot\t1.41421356237309505\t0\n"},
        {{"--roots", "1/(X-1)", "-5", "5"}, "pole at about\t1\n"},
        {{"--roots", "(X-1)^2", "-5", "5"}, "touching root\t1\t0\n"},
        {{"--roots", "Sqrt(X)", "-1", "4"}, "end of domain at\t0\nroot\t0\t0\n"},
        {{"--roots", "X^2+1", "-5", "5"}, ""}, // none: an answer too
        {{"--extrema", "-X^2", "-2", "2"}, "minimum\t0\t0\n"},
        {{"--intersect", "Sin(X)", "SIN(X)", "-3", "3"}, "the curves coincide on\t-3\t3\n"},
        {{"-l", "uk", "--roots", "Int(X)", "0.5", "1.5", "--columns", "10"},
         "нуль на\t0.5\t1\nстрибок у\t1\n"},
        {{"--roots", "A*X^2+B", "0", "5", "--param", "A", "1", "--param", "b", "-4"},
         "root\t2\t0\n"},
        {{"--value", "1/X", "3", "-p", "5"}, "0.33333\n"},
        {{"--value", "X^2", "-1.5"}, "2.25\n"},
        {{"--slope", "X^3", "2"}, "12\n"},
        {{"--slope", "A*X^2", "-3", "--param", "A", "0.5"}, "-3\n"},
        {{"--slope2", "X^4", "1"}, "12\n"},
        // A derived curve, F' or F'' (or the list's marks): its value's proven digits, its
        // roots (F's critical points), its slope one order more.
        {{"--value", "X^3'", "2"}, "12\n"},
        {{"--value", "X^4''", "1"}, "12\n"},
        {{"--value", "(X^4)\u2033", "1"}, "12\n"},
        {{"--roots", "A*Sin(X)'", "-2", "2", "--param", "A", "2"},
         "root\t-1.570796326794896619\t0\n"
         "root\t1.570796326794896619\t0\n"},
        {{"--roots", "X^2-2*X\u2032", "-5", "5"}, "root\t1\t0\n"},
        {{"--slope", "X^4'", "1"}, "12\n"},
    };
    for (const auto& c : cases) {
        const CliRun r = Calc(c.args);
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(r.out, c.out);
        EXPECT_EQ(r.err, "");
    }
    const CliRun area = Calc({"--area", "X^2", "0", "3"});
    EXPECT_EQ(area.status, 0);
    EXPECT_EQ(area.out.rfind("area\t0\t3\t9.0000000000000000\t±", 0), 0u) << area.out;
}

// The results panel's notes reach standard error in the user's language; the findings stay
// on standard output.
TEST(CliAnalysis, NotesInTheUsersLanguage) {
    const CliRun capped = Calc({"-l", "uk", "--roots", "Sin(1000000/X)", "0.001", "1"});
    EXPECT_EQ(capped.err,
              "plotvane-calc: " + std::string(TraceText(Language::Ukrainian, TraceWord::Capped)) +
                  "\n");
    EXPECT_EQ(Calc({"--roots", "X^2-2", "-5", "5"}).err, ""); // nothing to note
}

// The plot window's results panel shows FindingLine of the same search: the same digits.
TEST(CliAnalysis, SameLinesAsTheCore) {
    Parameters parameters{};
    parameters[ParameterIndex('A')] = {true, 0.5L};
    CurveFunction f("Tg(X)-A", parameters);
    std::string lines;
    for (const Finding& finding : FindRoots(f, {-4, 4, 640}).findings)
        lines += FindingLine(Language::English, finding) + "\n";
    EXPECT_FALSE(lines.empty());
    EXPECT_EQ(
        Calc({"--roots", "Tg(X)-A", "-4", "4", "--columns", "640", "--param", "A", "0.5"}).out,
        lines);
}

// Nothing could be computed: exit status 1 and why, on standard error.
TEST(CliAnalysis, NothingComputed) {
    const struct {
        std::initializer_list<std::string> args;
        std::string out, err;
    } cases[] = {
        {{"--value", "1/X", "0"}, "", "Error: division by zero"},
        {{"-l", "ru", "--value", "Sqrt(X)", "-1"},
         "",
         "Недопустимое значение или синтаксическая ошибка"},
        {{"--value", "X", "1,5"},
         "",
         "Not a number: \"1,5\". Write digits with a point, such as -2.5"},
        {{"--roots", "X", "0", "1.5x"},
         "",
         "Not a number: \"1.5x\". Write digits with a point, such as -2.5"},
        {{"--roots", "(X", "0", "1"}, "", "Error: scarcity brackets"},
        {{"--intersect", "X", "2X", "0", "1"}, "", "Inadmissible meaning or syntax error"},
    };
    for (const auto& c : cases) {
        const CliRun r = Calc(c.args);
        EXPECT_EQ(r.status, 1) << c.err;
        EXPECT_EQ(r.out, c.out);
        EXPECT_EQ(r.err, "plotvane-calc: " + c.err + "\n");
    }
    // No derivative: the word and X on standard output, with the one-sided slopes of a kink.
    const struct {
        std::initializer_list<std::string> args;
        std::string out;
    } noSlope[] = {
        {{"--slope", "Abs(X)", "0"}, "kink at\t0\t-1\t1\n"},
        {{"-l", "uk", "--slope", "Int(X)", "1"}, "стрибок у\t1\n"},
        {{"-l", "ru", "--slope2", "Sqrt(X)", "0"}, "граница области определения в\t0\n"},
        {{"--slope2", "X*Abs(X)", "0"}, "kink of the derivative at\t0\t-2\t2\n"},
        {{"--value", "Abs(X)'", "0"}, "kink at\t0\t-1\t1\n"},
        {{"--value", "Int(X)'", "1"}, "jump at\t1\n"},
    };
    for (const auto& c : noSlope) {
        const CliRun r = Calc(c.args);
        EXPECT_EQ(r.status, 1) << c.out;
        EXPECT_EQ(r.out, c.out);
        EXPECT_EQ(r.err, "");
    }
    const CliRun third = Calc({"--slope2", "X^4'", "1"});
    EXPECT_EQ(third.status, 1);
    EXPECT_EQ(third.err, "plotvane-calc: Only the first and second derivatives can be drawn\n");
    const CliRun undefined = Calc({"--slope", "1/(X-1)", "1"});
    EXPECT_EQ(undefined.status, 1);
    EXPECT_EQ(undefined.out, "");
    EXPECT_EQ(undefined.err, "plotvane-calc: Error: division by zero\n");
    // A refused area names what stands in its way.
    const CliRun pole = Calc({"--area", "1/X", "-1", "1"});
    EXPECT_EQ(pole.status, 1);
    EXPECT_EQ(pole.out, "pole at about\t0\n");
}

TEST(CliAnalysis, UsageErrors) {
    for (auto args : {std::initializer_list<std::string>{"--roots", "X", "0"},
                      {"--intersect", "X", "0", "1"},
                      {"--value", "X"},
                      {"--slope", "X"},
                      {"--slope2", "X", "1", "--value", "X", "1"},
                      {"--roots", "X", "0", "1", "2+2"},
                      {"--roots", "X", "0", "1", "--area", "X", "0", "1"},
                      {"--roots", "X", "0", "1", "--columns", "0"},
                      {"--columns", "10", "2+2"},
                      {"--table", "X", "0", "1", "1", "--roots", "X", "0", "1"}}) {
        const CliRun r = Calc(args);
        EXPECT_EQ(r.status, 2);
        EXPECT_EQ(r.out, "");
        EXPECT_NE(r.err.find("Usage: plotvane-calc"), std::string::npos);
    }
}

// Standard error the same file as standard output: each message still comes right before the
// empty line of its expression, in a batch as line by line.
TEST(Cli, MergedOutputKeepsTheOrderOfTheLines) {
    std::string input, expected;
    for (int i = 0; i < 3000; ++i) { // several buffers' worth
        input += i % 3 == 0 ? "(1\n" : "1/4\n";
        expected += i % 3 == 0 ? "plotvane-calc: Error: scarcity brackets\n\n" : "0.25\n";
    }
    const std::string base =
        testing::TempDir() + "/plotvane_calc_merged_" + std::to_string(getpid());
    std::ofstream(base + ".in", std::ios::binary) << input;
    const std::string cmd = "env -u LC_ALL -u LC_MESSAGES -u LANG " + Quote(PLOTVANE_CALC) + " <" +
                            Quote(base + ".in") + " >" + Quote(base + ".out") + " 2>&1";
    const int raw = std::system(cmd.c_str());
    EXPECT_EQ(WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, 1);
    EXPECT_EQ(ReadFile(base + ".out"), expected);
    std::remove((base + ".in").c_str());
    std::remove((base + ".out").c_str());
}

// plotvane-calc with pipes to its standard output and error, and its input from a pipe or a
// file.
class CalcProcess {
public:
    explicit CalcProcess(const std::string& inputFile = "") {
        int in[2], out[2], err[2];
        if (pipe(in) != 0 || pipe(out) != 0 || pipe(err) != 0) return;
        pid_ = fork();
        if (pid_ == 0) {
            const int input = inputFile.empty() ? in[0] : open(inputFile.c_str(), O_RDONLY);
            dup2(input, 0);
            dup2(out[1], 1);
            dup2(err[1], 2);
            for (int fd : {in[0], in[1], out[0], out[1], err[0], err[1]})
                close(fd);
            unsetenv("LC_ALL");
            unsetenv("LC_MESSAGES");
            unsetenv("LANG");
            execl(PLOTVANE_CALC, PLOTVANE_CALC, "-p", "20", static_cast<char*>(nullptr));
            _exit(127);
        }
        close(in[0]);
        close(out[1]);
        close(err[1]);
        in_ = in[1];
        out_ = out[0];
        err_ = err[0];
        if (!inputFile.empty()) CloseInput();
    }
    ~CalcProcess() {
        CloseInput();
        for (int fd : {out_, err_})
            if (fd >= 0) close(fd);
        if (pid_ > 0) waitpid(pid_, nullptr, 0);
    }

    bool Started() const { return pid_ > 0; }
    void Write(const std::string& text) {
        ASSERT_EQ(write(in_, text.data(), text.size()), ssize_t(text.size()));
    }
    void CloseInput() {
        if (in_ >= 0) close(in_);
        in_ = -1;
    }

    // Reads standard output (or error) until it has `lines` lines, or until nothing more comes
    // within `waitMs` (a guard against a program that holds its lines back for good).
    std::string ReadLines(bool error, std::size_t lines, int waitMs = 30000) {
        std::string& text = error ? errText_ : outText_;
        while (Count(text) < lines) {
            pollfd p{error ? err_ : out_, POLLIN, 0};
            if (poll(&p, 1, waitMs) != 1) break;
            char buffer[4096];
            const ssize_t n = read(p.fd, buffer, sizeof buffer);
            if (n <= 0) break;
            text.append(buffer, std::size_t(n));
        }
        return text;
    }

    // Reads both until the program closes them (or nothing comes within the guard); returns the
    // lines of standard output and standard error.
    std::pair<std::size_t, std::size_t> ReadToEnd(int waitMs = 30000) {
        bool outOpen = true, errOpen = true;
        while (outOpen || errOpen) {
            pollfd p[2] = {{outOpen ? out_ : -1, POLLIN, 0}, {errOpen ? err_ : -1, POLLIN, 0}};
            if (poll(p, 2, waitMs) <= 0) break;
            for (int i = 0; i < 2; ++i) {
                if (!p[i].revents) continue;
                char buffer[4096];
                const ssize_t n = read(p[i].fd, buffer, sizeof buffer);
                if (n <= 0)
                    (i == 0 ? outOpen : errOpen) = false;
                else
                    (i == 0 ? outText_ : errText_).append(buffer, std::size_t(n));
            }
        }
        return {Count(outText_), Count(errText_)};
    }

    static std::size_t Count(const std::string& text) {
        return std::size_t(std::count(text.begin(), text.end(), '\n'));
    }

private:
    pid_t pid_ = -1;
    int in_ = -1, out_ = -1, err_ = -1;
    std::string outText_, errText_;
};

// A co-process writing a line and reading the answer's line gets the answer at once, and
// with an empty line the message is already on standard error.
TEST(Cli, AnswersAndMessagesComeLineByLine) {
    CalcProcess calc;
    ASSERT_TRUE(calc.Started());
    calc.Write("1/4\n");
    EXPECT_EQ(calc.ReadLines(false, 1), "0.25\n");
    calc.Write("(1\n");
    EXPECT_EQ(calc.ReadLines(false, 2), "0.25\n\n");
    EXPECT_EQ(calc.ReadLines(true, 1, 0), "plotvane-calc: Error: scarcity brackets\n");
    calc.Write("5/0\n2*3\n");
    EXPECT_EQ(calc.ReadLines(false, 4), "0.25\n\n\n6\n");
    EXPECT_EQ(calc.ReadLines(true, 2, 0),
              "plotvane-calc: Error: scarcity brackets\nplotvane-calc: Error: division by zero\n");
}

// While more input is waiting answers go out in blocks; the messages of the lines answered so
// far go out no later than those answers, even when they are too few to fill a block of their
// own. A reader that takes the messages first therefore gets them, while the answers it leaves
// unread fill their pipe and stop the program.
TEST(Cli, MessagesAreNotHeldBackBehindAnswers) {
    const std::string input =
        testing::TempDir() + "/plotvane_calc_blocks_" + std::to_string(getpid()) + ".in";
    std::string text;
    for (int i = 0; i < 400; ++i) {
        text += "(1\n";
        for (int j = 0; j < 100; ++j)
            text += "1/3\n"; // 20 bytes of answer each: 2000 for each message's 41
    }
    std::ofstream(input, std::ios::binary) << text;
    CalcProcess calc(input);
    ASSERT_TRUE(calc.Started());
    EXPECT_GE(CalcProcess::Count(calc.ReadLines(true, 10)), 10u);
    // Then the rest of both, all of it.
    EXPECT_EQ(calc.ReadToEnd(), std::make_pair(std::size_t(40400), std::size_t(400)));
    std::remove(input.c_str());
}

TEST(Cli, ExpressionsStartingWithMinus) {
    EXPECT_EQ(Calc({"-5+3"}).out, "-2\n");
    EXPECT_EQ(Calc({"--", "-sin(0)"}).out, "0\n");
}

} // namespace
