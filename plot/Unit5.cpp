/*
 * Builds a fixed-size modal dialog for a curve's style and converts between its controls and a
 * CurveStyle. The controls are the only state: ShowStyle writes a style into them, the user
 * changes them, and Style reads whatever they hold when it is called. Colours travel as item data
 * of the list, so names and swatches are for display only.
 */
#include "plot/Unit5.h"

#include <algorithm>

#include <QAbstractItemView>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>

#include "image/ImageCanvas.h"
#include "ui/CaptionFit.h"
#include "ui/SpinEdit.h"
#include "ui/Texts.h"
#include "ui/Widgets.h"

TForm5* Form5 = nullptr;

namespace {
QIcon Swatch(ColorValue c) {
    QPixmap pixmap = DevicePixmap(14, 14);
    pixmap.fill(ToQColor(c));
    // A rectangle's outline reaches one pixel past its width and height, so 13 frames a swatch of
    // 14. The painter is a temporary and ends with this statement, before the icon takes the
    // pixmap.
    QPainter(&pixmap).drawRect(0, 0, 13, 13);
    return QIcon(pixmap);
}

} // namespace

TForm5::TForm5(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("Form5"));
    setModal(true);
    Bevel1 = new QFrame(this);
    Bevel1->setObjectName(QStringLiteral("Bevel1"));
    Bevel1->setFrameShape(QFrame::Box);
    Bevel1->setFrameShadow(QFrame::Sunken);
    Bevel1->setGeometry(0, 0, 193, 185);

    Label1 = MakeLabel(this, "Label1", 8, 8);
    ColorBox1 = new QComboBox(this);
    ColorBox1->setObjectName(QStringLiteral("ColorBox1"));
    ColorBox1->setGeometry(80, 8, 97, 22);
    for (const NamedColor& c : kCurveColors)
        ColorBox1->addItem(Swatch(c.value), QString::fromLatin1(c.name), c.value);
    // Wide enough for the longest name ("Medium Gray"), grown about its centre.
    const int colorWidth = std::max(ColorBox1->width(), ColorBox1->sizeHint().width());
    // The centre of x 80, width 97 is 128; a width of 117 would start at 128 - 58 = 70. The
    // label's room further down is measured from this new left edge, so the widening has to come
    // first.
    ColorBox1->setGeometry(ColorBox1->geometry().center().x() - colorWidth / 2, ColorBox1->y(),
                           colorWidth, ColorBox1->height());
    // The open list too: the names whole beside their swatches and the scroll bar.
    QAbstractItemView* list = ColorBox1->view();
    list->setTextElideMode(Qt::ElideNone);
    list->setMinimumWidth(list->sizeHintForColumn(0) + 2 * list->frameWidth() +
                          list->style()->pixelMetric(QStyle::PM_ScrollBarExtent) + 8);
    Label3 = MakeLabel(this, "Label3", 8, 32);
    RadioButton1 = new QRadioButton(this);
    RadioButton1->setObjectName(QStringLiteral("RadioButton1"));
    RadioButton1->setGeometry(40, 56, 121, 17);
    // Radio buttons under one parent exclude each other, so checking one clears the other and
    // Style needs to read only this one.
    RadioButton1->setChecked(true);
    RadioButton2 = new QRadioButton(this);
    RadioButton2->setObjectName(QStringLiteral("RadioButton2"));
    RadioButton2->setGeometry(40, 80, 121, 17);
    Label2 = MakeLabel(this, "Label2", 8, 120);
    SpinEdit1 = new SpinEdit(1, 7, this);
    SpinEdit1->setObjectName(QStringLiteral("SpinEdit1"));
    SpinEdit1->setGeometry(128, 112, 49, 28);
    SpinEdit1->setValue(1);
    // A typed width is brought into 1..7 as the field is left.
    connect(SpinEdit1->lineEdit(), &QLineEdit::editingFinished, this,
            [this] { SpinEdit1->setValue(SpinEdit1->value()); });
    BitBtn1 = MakeButton(this, "BitBtn1", {8, 144, 177, 33}, QStyle::SP_DialogApplyButton);
    BitBtn1->setDefault(true);
    connect(BitBtn1, &QPushButton::clicked, this, &QDialog::accept);

    SetCaptionRoom(Label1, ColorBox1->x() - Label1->x() - 2);
    SetCaptionRoom(Label2, SpinEdit1->x() - Label2->x() - 2);
    SetCaptionRoom(Label3, Bevel1->width() - Label3->x() - 4);
    SetCaptionRoom(RadioButton1, RadioButton1->width());
    SetCaptionRoom(RadioButton2, RadioButton2->width());
    SetCaptionRoom(BitBtn1, BitBtn1->width());
    ApplyTexts(this, std::nullopt);
    setFixedSize(201, 185);
}

ColorValue TForm5::SelectedColor() const {
    return ColorBox1->currentData().toUInt();
}

void TForm5::ShowStyle(const CurveStyle& style) {
    // The search is by colour value. A colour that is not in the list gives -1, and the box then
    // keeps its present entry.
    const int colour = ColorBox1->findData(style.color);
    if (colour >= 0) ColorBox1->setCurrentIndex(colour);
    SpinEdit1->setValue(style.penWidth);
    (style.lines ? RadioButton1 : RadioButton2)->setChecked(true);
}

CurveStyle TForm5::Style() const {
    return {SelectedColor(), SpinEdit1->value(), RadioButton1->isChecked()};
}
