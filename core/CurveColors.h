// The twenty colours a curve can have, by the names the style dialog shows (in every language).
#pragma once

#include "core/Canvas.h"

struct NamedColor {
    const char* name;
    ColorValue value;
};

// In the order offered: the 16 standard colours, then 4 extended.
inline constexpr NamedColor kCurveColors[20] = {
    {"Black", Rgb(0, 0, 0)},
    {"Maroon", Rgb(128, 0, 0)},
    {"Green", Rgb(0, 128, 0)},
    {"Olive", Rgb(128, 128, 0)},
    {"Navy", Rgb(0, 0, 128)},
    {"Purple", Rgb(128, 0, 128)},
    {"Teal", Rgb(0, 128, 128)},
    {"Gray", Rgb(128, 128, 128)},
    {"Silver", Rgb(192, 192, 192)},
    {"Red", Rgb(255, 0, 0)},
    {"Lime", Rgb(0, 255, 0)},
    {"Yellow", Rgb(255, 255, 0)},
    {"Blue", Rgb(0, 0, 255)},
    {"Fuchsia", Rgb(255, 0, 255)},
    {"Aqua", Rgb(0, 255, 255)},
    {"White", Rgb(255, 255, 255)},
    {"Money Green", Rgb(192, 220, 192)},
    {"Sky Blue", Rgb(166, 202, 240)},
    {"Cream", Rgb(255, 251, 240)},
    {"Medium Gray", Rgb(160, 160, 164)},
};
