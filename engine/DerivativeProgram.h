// A compiled program run at one X with its first and second derivatives: forward mode over the
// same operations, with the engine's own formulas for every value (its constants, Tg through
// the sine and cosine, a divisor below 0.0001 stopping it). The derivative is refused wherever
// it does not exist (Int and Frac at a whole number, Abs at 0, ASin and ACos at 1, Sqrt at 0,
// a base of 0 under a varying power) and where it leaves the numbers. Each run also gives a
// signature of the branches taken (the whole part under Int and Frac, the sign under Abs, of a
// divisor, of Tg's cosine), so a drawing can tell where a jump or a pole lies between columns.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

class CompiledExpression;

// A register's value and its derivatives by X.
struct Jet {
    long double v = 0, d1 = 0, d2 = 0;
};

class DerivativeProgram {
public:
    // The program reads X's magnitude: `negative` is true for the program of a negative X's text.
    DerivativeProgram(const CompiledExpression& program, bool negative);

    struct Result {
        long double value = 0; // the derivative of order `order`
        // f's engine code where f fails (kOverflow for its overflow), kNoDerivative where only
        // the derivative does
        std::int32_t error = 0;
        std::uint32_t branches = 0;
        // Of the branches, those that change across a pole (the sign of a divisor, of Tg's
        // cosine, of a base under a negative power); f itself where it is defined.
        std::uint32_t poles = 0;
        long double function = 0;
    };
    // f is defined, the derivative is not; f leaves the numbers.
    static constexpr std::int32_t kNoDerivative = 9;
    static constexpr std::int32_t kOverflow = 8;

    // The derivative of order 1 or 2 at `x` (on this program's side of 0), with `registers`
    // (at least RegisterCount() of them) as scratch. Allocates nothing and never throws. Runs
    // under the engine's floating-point settings, which the caller puts in place.
    Result Run(long double x, int order, std::span<Jet> registers) const;
    std::size_t RegisterCount() const { return fixed_.size(); }

private:
    struct Step {
        std::uint8_t op;
        unsigned char symbol;
        std::int32_t code;
        std::uint32_t dst, a, b;
        bool bFixed;
    };
    template <int Order> Result RunOrder(long double x, std::span<Jet> r) const;

    std::vector<Step> code_;
    std::vector<long double> fixed_; // the constants' values (0 for the others)
    std::vector<std::uint32_t> constants_;
    std::uint32_t result_ = 0;
    bool negative_ = false;
};
