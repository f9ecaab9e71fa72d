// Decimal numbers as typed, exact: what the table of values' X and an animation's frames are
// computed in, From + k * Step from From and k alone, so nothing inherits a rounding.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// The digits a From, To or Step may hold on either side of the point.
inline constexpr std::size_t kExactDigits = 30;

// The text without the spaces and tabs around it.
std::string_view TrimBlanks(std::string_view text);

// A decimal number of at most kExactDigits places on either side of the point, with room for
// the sums and multiples an animation's frames and a table's rows make (k up to 10001). Fixed
// size, so a value allocates nothing.
class ExactDecimal {
public:
    static constexpr int kPlaces = int(kExactDigits);
    static constexpr int kSize = 2 * kPlaces + 8; // digit i weighs 10^(i - kPlaces)

    // An optional sign, digits with at most one point, spaces around it; nothing else (no
    // comma, no exponent). Nothing when the text is no such number or has too many digits.
    enum class Reading { Number, Empty, NotNumber, TooManyDigits };
    static Reading Read(std::string_view text, ExactDecimal& into);

    bool IsZero() const;
    bool Negative() const { return negative_; }
    ExactDecimal operator-() const;
    friend ExactDecimal operator+(const ExactDecimal& a, const ExactDecimal& b);
    friend ExactDecimal operator-(const ExactDecimal& a, const ExactDecimal& b) { return a + -b; }
    // Times a whole number (at most 10001, so nothing leaves the digits).
    ExactDecimal Times(std::uint32_t k) const;
    // Compares magnitudes: -1, 0, 1.
    static int CompareMagnitude(const ExactDecimal& a, const ExactDecimal& b);
    friend bool operator==(const ExactDecimal& a, const ExactDecimal& b) = default;

    // Plain notation: no leading zeros before the point, none trailing after it, "0" for zero.
    std::string Text() const;

private:
    bool negative_ = false;
    std::array<std::uint8_t, kSize> digits_{};
};

