/*
 * Reads, adds, multiplies and writes decimals held as one digit per array element, lowest place
 * first, with the sign apart. Read fills the digits on both sides of a fixed point, the arithmetic
 * walks them from the lowest place up as on paper, and Text walks them back down. Each operation
 * leaves zero without a sign, which the member-wise equality relies on.
 */
#include "core/calculator/ExactDecimal.h"

#include <algorithm>

std::string_view TrimBlanks(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
        text.remove_suffix(1);
    return text;
}

ExactDecimal::Reading ExactDecimal::Read(std::string_view text, ExactDecimal& into) {
    text = TrimBlanks(text);
    if (text.empty()) return Reading::Empty;
    ExactDecimal d;
    if (text[0] == '-' || text[0] == '+') {
        d.negative_ = text[0] == '-';
        text.remove_prefix(1);
    }
    const std::size_t point = text.find('.');
    const std::string_view whole = text.substr(0, point);
    const std::string_view fraction =
        point == std::string_view::npos ? std::string_view() : text.substr(point + 1);
    // Refuses "." and a lone sign, while "5." and ".5" pass with one side empty.
    if (whole.empty() && fraction.empty()) return Reading::NotNumber;
    for (const std::string_view part : {whole, fraction})
        if (!std::all_of(part.begin(), part.end(), [](char c) { return c >= '0' && c <= '9'; }))
            return Reading::NotNumber;
    // The digits that count: from the first that is not 0, or from the point.
    const std::string_view significant =
        whole.substr(std::min(whole.find_first_not_of('0'), whole.size()));
    // Zeros leading the whole part are not counted, but zeros ending the fraction are. On any
    // refusal `into` keeps its old value.
    if (std::max(significant.size(), fraction.size()) > kExactDigits) return Reading::TooManyDigits;
    // With kPlaces 30, "12.5" puts 1 at index 31, 2 at 30 and 5 at 29.
    for (std::size_t i = 0; i < significant.size(); ++i)
        d.digits_[std::size_t(kPlaces) + significant.size() - 1 - i] =
            std::uint8_t(significant[i] - '0');
    for (std::size_t i = 0; i < fraction.size(); ++i)
        d.digits_[std::size_t(kPlaces) - 1 - i] = std::uint8_t(fraction[i] - '0');
    // "-0" becomes plain zero, so it equals "0" and prints without a sign.
    d.negative_ = d.negative_ && !d.IsZero();
    into = d;
    return Reading::Number;
}

bool ExactDecimal::IsZero() const {
    return std::all_of(digits_.begin(), digits_.end(), [](std::uint8_t d) { return d == 0; });
}

ExactDecimal ExactDecimal::operator-() const {
    ExactDecimal d = *this;
    d.negative_ = !negative_ && !IsZero();
    return d;
}

int ExactDecimal::CompareMagnitude(const ExactDecimal& a, const ExactDecimal& b) {
    for (std::size_t i = kSize; i-- > 0;)
        if (a.digits_[i] != b.digits_[i]) return a.digits_[i] < b.digits_[i] ? -1 : 1;
    return 0;
}

ExactDecimal operator+(const ExactDecimal& a, const ExactDecimal& b) {
    ExactDecimal sum;
    if (a.negative_ == b.negative_) {
        int carry = 0;
        for (std::size_t i = 0; i < ExactDecimal::kSize; ++i) {
            const int d = a.digits_[i] + b.digits_[i] + carry;
            sum.digits_[i] = std::uint8_t(d % 10);
            carry = d / 10;
        }
        sum.negative_ = a.negative_;
    } else {
        // Taking the smaller magnitude from the larger leaves no borrow after the top digit, and
        // the larger one gives the sign.
        const bool aLarger = ExactDecimal::CompareMagnitude(a, b) >= 0;
        const ExactDecimal& big = aLarger ? a : b;
        const ExactDecimal& small = aLarger ? b : a;
        int borrow = 0;
        for (std::size_t i = 0; i < ExactDecimal::kSize; ++i) {
            int d = big.digits_[i] - small.digits_[i] - borrow;
            borrow = d < 0;
            // For 3 - 7, d is -4: the digit becomes 6 and 1 is borrowed from the next place.
            sum.digits_[i] = std::uint8_t(d + 10 * borrow);
        }
        sum.negative_ = big.negative_;
    }
    sum.negative_ = sum.negative_ && !sum.IsZero();
    return sum;
}

ExactDecimal ExactDecimal::Times(std::uint32_t k) const {
    ExactDecimal product;
    std::uint64_t carry = 0;
    for (std::size_t i = 0; i < kSize; ++i) {
        // The carry can span several digits: 7 times 10001 is 70007, which leaves 7 here and
        // carries 7000.
        const std::uint64_t d = std::uint64_t(digits_[i]) * k + carry;
        product.digits_[i] = std::uint8_t(d % 10);
        carry = d / 10;
    }
    product.negative_ = negative_ && !product.IsZero();
    return product;
}

std::string ExactDecimal::Text() const {
    std::size_t top = kSize - 1; // the highest digit written: at least the one before the point
    while (top > std::size_t(kPlaces) && digits_[top] == 0)
        --top;
    std::size_t last = 0; // the lowest digit written
    // Stops at the units digit at the latest, so zero still has one digit to write.
    while (last < std::size_t(kPlaces) && digits_[last] == 0)
        ++last;
    std::string text;
    if (negative_) text += '-';
    for (std::size_t i = top + 1; i-- > last;) {
        text += char('0' + digits_[i]);
        // The point follows the units digit only when a fraction digit remains: "12.50" gives
        // "12.5", "3.0" gives "3".
        if (i == std::size_t(kPlaces) && i != last) text += '.';
    }
    return text;
}
