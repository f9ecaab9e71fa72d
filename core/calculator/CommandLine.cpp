/*
 * Walks the command line with one cursor, reads whole numbers from it, and prepares and writes
 * output. Next moves the cursor to an argument, Values takes those after it and leaves the cursor
 * on the last one taken, and Rest takes the current one and all that follow.
 */
#include "core/calculator/CommandLine.h"

#include <cerrno>

#include <unistd.h>

// A minus before a digit or point is no option, so "-5" can be an operand, as can a lone "-".
bool LooksLikeOption(std::string_view a) {
    return a.size() > 1 && a[0] == '-' &&
           ((a[1] >= 'a' && a[1] <= 'z') || (a[1] >= 'A' && a[1] <= 'Z') || a[1] == '-');
}

std::optional<long long> ReadWholeArgument(std::string_view text, long long low, long long high) {
    const bool negative = !text.empty() && text[0] == '-';
    if (!text.empty() && (text[0] == '-' || text[0] == '+')) text.remove_prefix(1);
    // Twelve digits cannot overflow the sum below; leading zeros count towards them.
    if (text.empty() || text.size() > 12) return std::nullopt;
    long long value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + (c - '0');
    }
    if (negative) value = -value;
    if (value < low || value > high) return std::nullopt;
    return value;
}

std::optional<ArgumentReader::Argument> ArgumentReader::Next() {
    if (++at_ >= argc_) return std::nullopt;
    const std::string_view text(argv_[at_]);
    if (!optionsEnded_ && text == "--") {
        // Just the first "--" is dropped; a later one comes back as a plain argument.
        optionsEnded_ = true;
        return Next();
    }
    return Argument{text, !optionsEnded_ && LooksLikeOption(text)};
}

std::optional<std::vector<std::string_view>> ArgumentReader::Values(int count) {
    // With too few arguments left, the cursor stays where it was.
    if (at_ + count >= argc_) return std::nullopt;
    std::vector<std::string_view> values(argv_ + at_ + 1, argv_ + at_ + 1 + count);
    at_ += count;
    return values;
}

std::vector<std::string_view> ArgumentReader::Rest() {
    std::vector<std::string_view> rest(argv_ + at_, argv_ + argc_);
    at_ = argc_;
    return rest;
}

std::string Shown(std::string_view text) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        const auto u = static_cast<unsigned char>(c);
        // A tab becomes \x09; bytes from 0x80 up pass unchanged, which keeps UTF-8 whole.
        if (u < 0x20 || u == 0x7F) {
            out += "\\x";
            out += kHex[u >> 4];
            out += kHex[u & 15];
        } else {
            out += c;
        }
    }
    return out;
}

bool WriteAll(int fd, std::string_view bytes) {
    // Cleared so that a write returning 0 does not fail with an older error's code.
    errno = 0;
    while (!bytes.empty()) {
        const ssize_t n = write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        bytes.remove_prefix(std::size_t(n));
    }
    return true;
}
