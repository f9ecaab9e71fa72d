// Small helpers for windows laid out at fixed positions, with controls found by object name.
#pragma once

#include <QLabel>
#include <QPushButton>
#include <QStyle>

inline QLabel* MakeLabel(QWidget* parent, const char* name, int left, int top) {
    auto* label = new QLabel(parent);
    label->setObjectName(QLatin1String(name));
    label->move(left, top);
    return label;
}

// A button with one of the style's standard pictures (check mark, cross, question mark...).
inline QPushButton* MakeButton(QWidget* parent, const char* name, QRect geometry,
                               QStyle::StandardPixmap icon) {
    auto* button = new QPushButton(parent);
    button->setObjectName(QLatin1String(name));
    button->setGeometry(geometry);
    button->setIcon(parent->style()->standardIcon(icon));
    return button;
}
