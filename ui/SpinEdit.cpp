/*
 * Keeps the number only as the text of a line edit: reading parses and bounds it, writing puts
 * bounded digits back. The arrow buttons and the Up and Down keys both go through Step, which
 * reads, adds and writes. A change of the text, typed or set, is reported to screen readers, whose
 * adapter calls the same reader and writer.
 */
#include "ui/SpinEdit.h"

#include <QAccessible>
#include <QAccessibleValueInterface>
#include <QAccessibleWidget>
#include <QKeyEvent>
#include <QLineEdit>
#include <QToolButton>
#include <QValidator>

#include "core/calculator/WholeNumber.h"

namespace {

// Lets through the keys a whole-number field takes; the text is judged only when read.
class WholeNumberKeys : public QValidator {
public:
    using QValidator::QValidator;
    State validate(QString& input, int&) const override {
        // The range check comes before the cast, which would drop the upper bits: U+0131 would
        // pass as 0x31, the digit 1.
        for (QChar c : input)
            if (c.unicode() > 127 || !IsWholeNumberKey(char(c.unicode()))) return Invalid;
        return Acceptable;
    }
};

// The field as a screen reader reads it: a spin box whose value is the number it holds, as
// read when accepted. Its text field, which takes the keys, stays its child.
class SpinEditAccessible : public QAccessibleWidget, public QAccessibleValueInterface {
public:
    explicit SpinEditAccessible(SpinEdit* spin)
        : QAccessibleWidget(spin, QAccessible::SpinBox), spin_(spin) {}
    void* interface_cast(QAccessible::InterfaceType type) override {
        // The cast moves the pointer to the second base; once it is a bare void* it can't be
        // adjusted.
        if (type == QAccessible::ValueInterface)
            return static_cast<QAccessibleValueInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }
    QString text(QAccessible::Text t) const override {
        return t == QAccessible::Value ? QString::number(spin_->value())
                                       : QAccessibleWidget::text(t);
    }
    QVariant currentValue() const override { return spin_->value(); }
    void setCurrentValue(const QVariant& value) override { spin_->setValue(value.toInt()); }
    QVariant maximumValue() const override { return spin_->Maximum(); }
    QVariant minimumValue() const override { return spin_->Minimum(); }
    QVariant minimumStepSize() const override { return 1; }

private:
    SpinEdit* spin_;
};

QAccessibleInterface* SpinEdits(const QString&, QObject* object) {
    auto* spin = qobject_cast<SpinEdit*>(object);
    // Null for other classes lets Qt go on to its remaining factories.
    return spin ? new SpinEditAccessible(spin) : nullptr;
}

} // namespace

SpinEdit::SpinEdit(int minimum, int maximum, QWidget* parent)
    : QWidget(parent), minimum_(minimum), maximum_(maximum), edit_(new QLineEdit(this)),
      up_(new QToolButton(this)), down_(new QToolButton(this)) {
    // A static initialiser runs once, so the first field built registers the factory for all of
    // them.
    [[maybe_unused]] static const bool accessible = (QAccessible::installFactory(&SpinEdits), true);
    edit_->setValidator(new WholeNumberKeys(edit_));
    up_->setObjectName(QStringLiteral("SpinUp")); // named by the language table
    down_->setObjectName(QStringLiteral("SpinDown"));
    up_->setArrowType(Qt::UpArrow);
    down_->setArrowType(Qt::DownArrow);
    for (QToolButton* b : {up_, down_}) {
        b->setFocusPolicy(Qt::NoFocus);
        b->setAutoRepeat(true);
    }
    connect(up_, &QToolButton::clicked, this, [this] { Step(1); });
    connect(down_, &QToolButton::clicked, this, [this] { Step(-1); });
    setFocusProxy(edit_);
    connect(edit_, &QLineEdit::textChanged, this, [this] {
        QAccessibleValueChangeEvent changed(this, value());
        QAccessible::updateAccessibility(&changed);
    });
    setValue(minimum);
}

int SpinEdit::value() const {
    // Reading leaves the typed text alone: with bounds 1 to 10, a typed 50 returns 10 but stays on
    // show.
    return ReadWholeNumber(edit_->text().toStdString(), minimum_, maximum_);
}

void SpinEdit::setValue(int value) {
    // std::clamp needs minimum_ to be no greater than maximum_.
    edit_->setText(QString::number(std::clamp(value, minimum_, maximum_)));
}

void SpinEdit::Step(int delta) {
    // From that same 50, up writes 10 and down writes 9.
    setValue(value() + delta);
}

// The text field holds the focus, so keys arrive here when it leaves them unhandled.
void SpinEdit::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Up)
        Step(1);
    else if (event->key() == Qt::Key_Down)
        Step(-1);
    else
        QWidget::keyPressEvent(event);
}

void SpinEdit::resizeEvent(QResizeEvent*) {
    const int arrows = 16;
    edit_->setGeometry(0, 0, width() - arrows, height());
    up_->setGeometry(width() - arrows, 0, arrows, height() / 2);
    // The lower arrow takes the odd pixel: a height of 25 splits into 12 and 13.
    down_->setGeometry(width() - arrows, height() / 2, arrows, height() - height() / 2);
}
