// Small helpers for windows laid out at fixed positions, with controls found by object name.
#pragma once

#include <QLabel>

inline QLabel* MakeLabel(QWidget* parent, const char* name, int left, int top) {
    auto* label = new QLabel(parent);
    label->setObjectName(QLatin1String(name));
    label->move(left, top);
    return label;
}
