// The support contact and the line that scrolls it through the main window.
#pragma once

#include <string>
#include <string_view>

inline constexpr std::string_view kSupportAddress = "support@plotvane.example";

// 41 spaces, "mail to: ", the address and 5 spaces: one full turn is 55 + address characters.
std::string InitialContactLine();

// One step of the scroll: the first character moves to the end.
void RotateContactLine(std::string& line);
