#include "dialogs/Unit7.h"

#include <QDesktopServices>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QStyle>
#include <QUrl>

#include "core/calculator/Contact.h"
#include "ui/CaptionFit.h"
#include "ui/Fonts.h"
#include "ui/Texts.h"
#include "ui/Widgets.h"

TForm7* Form7 = nullptr;

namespace {

QLabel* MakeLabel(QWidget* parent, const char* name, int left, int top, const QFont& font,
                  const QColor& color) {
    QLabel* label = ::MakeLabel(parent, name, left, top);
    label->setFont(font);
    QPalette p = label->palette();
    p.setColor(QPalette::WindowText, color);
    label->setPalette(p);
    return label;
}

QFrame* MakeBevel(QWidget* parent, const char* name, int left, int top) {
    // A raised line along the bottom edge of a 353 by 9 box.
    auto* bevel = new QFrame(parent);
    bevel->setObjectName(QLatin1String(name));
    bevel->setFrameShape(QFrame::HLine);
    bevel->setFrameShadow(QFrame::Raised);
    bevel->setGeometry(left, top + 7, 353, 2);
    return bevel;
}

QRgb RowColour(int y) {
    return y <= 255 ? qRgb(y, y, 255 - y) : qRgb(511 - y, 511 - y, y - 256);
}

} // namespace

TForm7::TForm7(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("Form7"));
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    setModal(true);
    setFixedSize(358, 390);
    setMouseTracking(true);

    const QColor yellow(Qt::yellow), black(Qt::black), blue(Qt::blue);
    Label1 = MakeLabel(this, "Label1", 108, 8, ScriptFont(27), yellow);
    Bevel4 = MakeBevel(this, "Bevel4", 0, 40);
    Label2 = MakeLabel(this, "Label2", 9, 54, ScriptFont(24), black);
    Label3 = MakeLabel(this, "Label3", 169, 86, ScriptFont(24), yellow);
    Bevel2 = MakeBevel(this, "Bevel2", 1, 112);
    Label6 = MakeLabel(this, "Label6", 9, 118, ScriptFont(24), black);
    Label7 = MakeLabel(this, "Label7", 153, 150, ScriptFont(24), blue);
    Bevel1 = MakeBevel(this, "Bevel1", 0, 192);
    Label4 = MakeLabel(this, "Label4", 9, 198, ScriptFont(24), black);
    Label5 = MakeLabel(this, "Label5", 137, 238, ScriptFont(24), blue);
    Bevel3 = MakeBevel(this, "Bevel3", 1, 264);
    Label8 = MakeLabel(this, "Label8", 24, 280, SerifFont(19, true),
                       palette().color(QPalette::WindowText));
    Label8->setFixedSize(276, 22);
    Label8->setAlignment(Qt::AlignVCenter | Qt::AlignLeft);
    Label9 = MakeLabel(this, "Label9", 112, 312, SerifFont(16, true), blue);
    Label9->setText(QString::fromLatin1(kSupportAddress.data(), qsizetype(kSupportAddress.size())));
    Label9->setCursor(Qt::PointingHandCursor);
    Label9->setMouseTracking(true);

    BitBtn1 = MakeButton(this, "BitBtn1", {119, 352, 129, 33}, QStyle::SP_DialogApplyButton);
    BitBtn1->setText(QStringLiteral("OK"));
    QFont buttonFont = SerifFont(19, true);
    buttonFont.setItalic(true);
    BitBtn1->setFont(buttonFont);
    BitBtn1->setDefault(true);
    connect(BitBtn1, &QPushButton::clicked, this, &QDialog::accept);

    // Every caption keeps inside the box, whatever its language's length.
    for (QLabel* l : {Label1, Label2, Label3, Label4, Label5, Label6, Label7})
        SetCaptionRoom(l, width() - l->x() - 4);
    SetCaptionRoom(Label8, Label8->width());
    ApplyTexts(this, std::nullopt);
    Label9->adjustSize();

    // Only the background clears the link's underline: every other control keeps pointer
    // moves to itself.
    for (QWidget* w : findChildren<QWidget*>()) {
        w->setMouseTracking(true);
        w->installEventFilter(this);
    }
}

QImage TForm7::PaintGradient(int width, int height, qreal ratio) {
    // In the screen's own pixels; the rows of colour are those of the logical grid.
    const int w = qRound(width * ratio), h = qRound(height * ratio);
    QImage image(w, h, QImage::Format_RGB32);
    image.setDevicePixelRatio(ratio);
    for (int dy = 0; dy < h; ++dy) {
        const int row = int(dy / ratio);
        QRgb* line = reinterpret_cast<QRgb*>(image.scanLine(dy));
        for (int dx = 0; dx < w; ++dx) {
            // Each row's line runs from (0, y) to (width, y - 1) without its end point: the
            // first half of the columns on row y, the rest one row up.
            const bool leftHalf = 2 * int(dx / ratio) <= width;
            line[dx] = RowColour(leftHalf ? row : row + 1);
        }
    }
    return image;
}

void TForm7::paintEvent(QPaintEvent*) {
    const qreal ratio = devicePixelRatioF();
    if (background_.deviceIndependentSize() != QSizeF(size()) ||
        background_.devicePixelRatio() != ratio)
        background_ = PaintGradient(width(), height(), ratio);
    QPainter(this).drawImage(QPoint(0, 0), background_);
}

void TForm7::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        // Only a key the box itself receives closes it; Escape on the button does nothing.
        if (focusWidget() == nullptr || focusWidget() == this) reject();
        return;
    }
    QDialog::keyPressEvent(event);
}

void TForm7::mouseMoveEvent(QMouseEvent*) {
    FormMouseMove();
}

bool TForm7::eventFilter(QObject* watched, QEvent* event) {
    if (watched == Label9 && event->type() == QEvent::MouseButtonPress) {
        // A link opens on the left button only; the others do nothing here.
        if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) Label9Click();
        return true;
    }
    if (event->type() == QEvent::MouseMove) {
        if (watched == Label9) Label9MouseMove();
        // A press dragged across the button still needs its moves.
        return !(watched == BitBtn1 && static_cast<QMouseEvent*>(event)->buttons() != Qt::NoButton);
    }
    return QDialog::eventFilter(watched, event);
}

void TForm7::Label9Click() {
    const QString address =
        QString::fromLatin1(kSupportAddress.data(), qsizetype(kSupportAddress.size()));
    QDesktopServices::openUrl(QUrl(QStringLiteral("mailto:") + address));
}

void TForm7::Label9MouseMove() {
    QFont f = Label9->font();
    f.setBold(false);
    f.setUnderline(true);
    Label9->setFont(f);
}

void TForm7::FormMouseMove() {
    QFont f = Label9->font();
    f.setBold(false);
    f.setUnderline(false);
    Label9->setFont(f);
}
