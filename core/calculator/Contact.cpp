/*
 * Builds the padded contact line and turns it in place by one character, its length unchanged.
 */
#include "core/calculator/Contact.h"

#include <algorithm>

std::string InitialContactLine() {
    return std::string(41, ' ') + "mail to: " + std::string(kSupportAddress) + std::string(5, ' ');
}

void RotateContactLine(std::string& line) {
    if (!line.empty()) std::rotate(line.begin(), line.begin() + 1, line.end());
}
