// Small helpers for windows laid out at fixed positions, with controls found by object name.
#pragma once

#include <QApplication>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QStyle>

// `widget` with its object name, for the windows that build their controls in a row.
template <class W> W* Named(W* widget, const char* name) {
    widget->setObjectName(QLatin1String(name));
    return widget;
}

inline QLabel* MakeLabel(QWidget* parent, const char* name, int left, int top) {
    auto* label = new QLabel(parent);
    label->setObjectName(QLatin1String(name));
    label->move(left, top);
    return label;
}

// A picture of `width` x `height` logical pixels in the screen's own pixels: painted with
// logical coordinates, it stays sharp on a high-density screen instead of being scaled up.
inline QPixmap DevicePixmap(int width, int height) {
    const qreal ratio = qApp->devicePixelRatio();
    QPixmap pixmap(qRound(width * ratio), qRound(height * ratio));
    pixmap.setDevicePixelRatio(ratio);
    return pixmap;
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
