// What the command-line tools share: walking the arguments, and reading a whole number.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// "-" followed by a letter or "-": an option, where "-5+3" and "-(1)" are expressions.
bool LooksLikeOption(std::string_view argument);

// A whole number of at most 12 digits with an optional sign, nothing around it, in
// [low, high]; nothing otherwise.
std::optional<long long> ReadWholeArgument(std::string_view text, long long low, long long high);

// `text` with its control characters (a terminal's escape sequences among them) written as
// \xNN, fit to be echoed in a message.
std::string Shown(std::string_view text);

// Writes all of `bytes` to the file descriptor `fd`, again after an interrupted write; false
// (errno telling why) when a write fails.
bool WriteAll(int fd, std::string_view bytes);

// The arguments one by one. "--" ends the options: it is skipped, and what follows is operands.
class ArgumentReader {
public:
    ArgumentReader(int argc, char** argv) : argc_(argc), argv_(argv) {}

    struct Argument {
        std::string_view text;
        bool option = false; // before "--" and LooksLikeOption
    };
    // The next argument, or nothing at the end.
    std::optional<Argument> Next();
    // The `count` arguments after the current option, taken; nothing (and none taken) when
    // fewer are left.
    std::optional<std::vector<std::string_view>> Values(int count);
    // The current argument and every one after it, as operands.
    std::vector<std::string_view> Rest();

private:
    int argc_;
    char** argv_;
    int at_ = 0; // the current argument
    bool optionsEnded_ = false;
};
