// How a whole-number field reads its text: the text as a whole number, 0 when it is not one,
// then brought into [minimum, maximum].
#pragma once

#include <string_view>

int ReadWholeNumber(std::string_view text, int minimum, int maximum);

// The characters such a field takes from the keyboard: digits, signs and the point.
bool IsWholeNumberKey(char c);
