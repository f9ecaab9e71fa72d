#include "ui/Placement.h"

#include <QScreen>
#include <QWidget>

void CentreOnScreenOf(QWidget* window, const QWidget* reference) {
    const QScreen* screen = reference->screen();
    if (!screen) return;
    const QRect area = screen->availableGeometry();
    // The native window first, so that its frame is known where the platform can tell it.
    window->winId();
    const QSize frame = window->frameGeometry().size();
    // A moved window also keeps the dialog from re-centring itself over its parent.
    window->move(area.x() + (area.width() - frame.width()) / 2,
                 area.y() + (area.height() - frame.height()) / 2);
}
