// Free letters in a function text: X and the parameters A..K stand alone between non-letters
// and are replaced by number texts before the engine sees the text.
#pragma once

#include <string>
#include <string_view>

// The upper-case text with every free occurrence of `letter` replaced by "!".
std::string MarkVariable(std::string_view text, char letter);

// How many free occurrences of `letter` the text holds.
int CountVariable(char letter, std::string_view text);

// The upper-case text with every free occurrence of `letter` replaced by `value`, unchanged.
std::string SubstituteVariable(std::string_view text, std::string_view value, char letter);

// True when the character at `i` of the upper-case text is a letter with no letter beside it.
bool IsFreeLetterAt(std::string_view upper, std::size_t i);
