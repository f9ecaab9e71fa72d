// Runs the built plotvane-calc as a user's shell would.
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <initializer_list>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "Shell.h"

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

// A full disk must not pass for success, for arguments, for standard input, for the help and
// for more output than one buffer holds.
TEST(Cli, FailedWriteIsAnError) {
    std::string many;
    for (int i = 1; i <= 3000; ++i)
        many += std::to_string(i) + " ";
    for (const std::string& args : {std::string("1+1"), std::string(), std::string("--help"),
                                    std::string("--version"), many}) {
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

TEST(Cli, ExpressionsStartingWithMinus) {
    EXPECT_EQ(Calc({"-5+3"}).out, "-2\n");
    EXPECT_EQ(Calc({"--", "-sin(0)"}).out, "0\n");
}

} // namespace
