// The engine's result codes and function tokens by name; the values are the engine's own.
#pragma once

#include <cstdint>

// EngineError after an evaluation (engine/Unit2.h describes each).
enum EngineCode : std::int32_t {
    kEngineOk = 0,
    kMissingOperand = 1,  // also an argument outside a function's domain
    kMissingOperator = 2, // also an invalid character
    kBracketFault = 3,
    kNumberFault = 4,
    kFunctionFailed = -1,
    kSmallDivisor = -2,
};

// The small letter each function name becomes (the order of FunctionNames in engine/Tokens.h).
enum FunctionToken : unsigned char {
    kATgToken = 'a',
    kACtgToken = 'b',
    kASinToken = 'c',
    kACosToken = 'd',
    kLgToken = 'e',
    kSinToken = 'f',
    kCosToken = 'g',
    kCtgToken = 'h',
    kTgToken = 'i',
    kExpToken = 'j',
    kFracToken = 'k',
    kIntToken = 'l',
    kLnToken = 'm',
    kSqrtToken = 'n',
    kSqrToken = 'o',
    kAbsToken = 'p',
};
