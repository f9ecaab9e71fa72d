/*
 * Fits captions of labels and buttons into limited room by keeping each control's room, original
 * font and geometry as dynamic properties on the control itself. Each fit starts again from those
 * stored values, so a short caption regains the size a longer one lost. Room must be set before a
 * caption is shrunk, while a label without room is only resized to its text.
 */
#include "ui/CaptionFit.h"
#include "image/QtText.h"

#include <algorithm>

#include <QAbstractButton>
#include <QFontInfo>
#include <QLabel>
#include <QRect>
#include <QVariant>

#include "core/Languages.h"

namespace {

constexpr char kRoom[] = "plotvaneCaptionRoom";
constexpr char kFont[] = "plotvaneCaptionFont";
constexpr char kRightEdge[] = "plotvaneCaptionRight";
constexpr char kDesign[] = "plotvaneCaptionDesign";
constexpr int kSmallestPixels = 7;

int NeededWidth(QWidget* control) {
    return control->sizeHint().width();
}

bool IsFixedWidth(const QWidget* w) {
    return w->minimumWidth() == w->maximumWidth();
}

} // namespace

// Takes the control's current font and geometry as the design, so calling it again after a fit
// would record the shrunken state.
void SetCaptionRoom(QWidget* control, int room) {
    control->setProperty(kRoom, room);
    control->setProperty(kFont, control->font());
    control->setProperty(kDesign, control->geometry());
    FitCaption(control);
}

// The edge is stored first because SetCaptionRoom fits at once.
void SetCaptionRoomEndingAt(QWidget* control, int rightEdge, int room) {
    control->setProperty(kRightEdge, rightEdge);
    SetCaptionRoom(control, room);
}

void FitCaption(QWidget* control) {
    auto* label = qobject_cast<QLabel*>(control);
    if (!label && !qobject_cast<QAbstractButton*>(control)) return;
    const QVariant room = control->property(kRoom);
    if (room.isValid()) {
        QFont font = control->property(kFont).value<QFont>();
        control->setFont(font);
        // A key or button with more room than its design width grows about its centre first.
        const QRect design = control->property(kDesign).toRect();
        if (!label && room.toInt() > design.width()) {
            const int w = std::clamp(NeededWidth(control), design.width(), room.toInt());
            // With x 10 and width 20, the centre is 19, so w = 30 gives x = 19 + 1 - 15 = 5.
            control->setGeometry(design.center().x() + 1 - w / 2 - w % 2, design.y(), w,
                                 design.height());
        }
        // QFontInfo gives pixels even for a font set in points, where QFont::pixelSize() is -1.
        int pixels = QFontInfo(font).pixelSize();
        while (NeededWidth(control) > room.toInt() && pixels > kSmallestPixels) {
            font.setPixelSize(--pixels);
            control->setFont(font);
        }
    }
    // A fixed width, as KeepWidestCaption sets, must survive caption changes.
    if (!label || IsFixedWidth(label)) return;
    const QVariant right = control->property(kRightEdge);
    label->adjustSize();
    if (right.isValid()) label->move(right.toInt() - label->width(), label->y());
}

// Measures by setting each text in turn, so the last one tried stays on the control.
void KeepWidestCaption(QWidget* window, QWidget* control) {
    auto* label = qobject_cast<QLabel*>(control);
    auto* button = qobject_cast<QAbstractButton*>(control);
    int widest = 0;
    for (const InterfaceText& t : InterfaceTexts()) {
        if (t.kind != TextKind::Caption || QStringOf(t.window) != window->objectName() ||
            QStringOf(t.control) != control->objectName())
            continue;
        for (std::string_view text :
             {t.startup, t.byLanguage[0], t.byLanguage[1], t.byLanguage[2]}) {
            if (label) label->setText(QStringOf(text));
            if (button) button->setText(QStringOf(text));
            widest = std::max(widest, control->sizeHint().width());
        }
    }
    control->setFixedWidth(widest);
}
