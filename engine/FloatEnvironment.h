// The floating-point settings the engine's results are defined under: the x87 unit at 64-bit
// precision, rounding to nearest, every exception masked (overflow is detected from the results,
// not trapped), and the SSE unit likewise. A library loaded into the process (a toolkit plugin,
// a font rasteriser) may leave other settings behind; a DefaultFloatEnvironment object puts the
// defaults in place for its lifetime and gives the caller its own settings back when it ends,
// also when an exception passes through.
//
// The usual case costs two reads of the control registers: nothing is written when they already
// hold the defaults.
#pragma once

#include <cfenv>
#include <cstdint>
#include <xmmintrin.h>

class DefaultFloatEnvironment {
public:
    DefaultFloatEnvironment() {
        asm volatile("fnstcw %0" : "=m"(x87_)::"memory");
        csr_ = _mm_getcsr();
        if ((x87_ & kX87Fields) != kX87Default || (csr_ & kCsrFields) != kCsrDefault) Enter();
    }
    ~DefaultFloatEnvironment() {
        if (changed_ != Changed::Nothing) Leave();
    }
    DefaultFloatEnvironment(const DefaultFloatEnvironment&) = delete;
    DefaultFloatEnvironment& operator=(const DefaultFloatEnvironment&) = delete;

    // x87 control word: exception masks (bits 0-5), precision (8-9), rounding (10-11).
    static constexpr std::uint16_t kX87Fields = 0x0F3F;
    static constexpr std::uint16_t kX87Default = 0x033F; // all masked, 64-bit, to nearest
    // MXCSR: denormals-are-zero (6), exception masks (7-12), rounding (13-14), flush-to-zero (15).
    static constexpr std::uint32_t kCsrFields = 0xFFC0;
    static constexpr std::uint32_t kCsrDefault = 0x1F80; // all masked, to nearest, no flushing

private:
    enum class Changed : std::uint8_t { Nothing, Controls, Everything };

    void Enter();
    void Leave();

    std::uint16_t x87_;
    std::uint32_t csr_;
    Changed changed_ = Changed::Nothing;
    std::fenv_t saved_; // only when the caller had an exception unmasked
};
