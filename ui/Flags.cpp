/*
 * Paints small flags in logical coordinates on pixmaps that carry the screen's pixel ratio. Two
 * are horizontal stripes from one helper; the third is built in layers, where later strokes cover
 * earlier ones.
 */
#include "ui/Flags.h"

#include <QPainter>
#include <QPolygon>

#include "ui/Widgets.h"

namespace {
constexpr int kWidth = 24;
constexpr int kHeight = 16;

QPixmap Stripes(std::initializer_list<QColor> colors) {
    QPixmap flag = DevicePixmap(kWidth, kHeight);
    QPainter p(&flag);
    const int n = int(colors.size());
    int i = 0;
    for (const QColor& c : colors) {
        // Each height is the difference of two rounded edges, so no gap or overlap appears: three
        // stripes in 16 rows get 5, 5 and 6.
        p.fillRect(0, kHeight * i / n, kWidth, kHeight * (i + 1) / n - kHeight * i / n, c);
        ++i;
    }
    return flag;
}
} // namespace

QPixmap UkraineFlag() {
    return Stripes({QColor(0, 87, 183), QColor(255, 215, 0)});
}

QPixmap RussiaFlag() {
    return Stripes({Qt::white, QColor(0, 57, 166), QColor(213, 43, 30)});
}

QPixmap UnitedKingdomFlag() {
    QPixmap flag = DevicePixmap(kWidth, kHeight);
    flag.fill(QColor(1, 33, 105));
    QPainter p(&flag);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor red(200, 16, 46);
    // The diagonals, white under red, then the cross.
    p.setPen(QPen(Qt::white, 4));
    p.drawLine(0, 0, kWidth, kHeight);
    p.drawLine(0, kHeight, kWidth, 0);
    p.setPen(QPen(red, 1.5));
    p.drawLine(0, 0, kWidth, kHeight);
    p.drawLine(0, kHeight, kWidth, 0);
    // Both white arms come before the red ones, or the second would cut the red cross; 6 against 4
    // leaves a one-pixel white border.
    p.fillRect(kWidth / 2 - 3, 0, 6, kHeight, Qt::white);
    p.fillRect(0, kHeight / 2 - 3, kWidth, 6, Qt::white);
    p.fillRect(kWidth / 2 - 2, 0, 4, kHeight, red);
    p.fillRect(0, kHeight / 2 - 2, kWidth, 4, red);
    return flag;
}
