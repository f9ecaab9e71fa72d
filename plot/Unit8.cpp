/*
 * Runs the parameters panel: ten rows of a slider and a read-only box, a step field and an
 * animation panel below them. A slider move goes through ScrollBarChange and a typed value through
 * SetValue; both write the value and its text to the Session and then announce the change. Follow,
 * subscribed to the model, copies the session's texts into the boxes, so the handlers never set a
 * box themselves. Rows count from 1 to 10, while the session's arrays and the parameter letters
 * count from 0, hence the row - 1 throughout.
 */
#include "plot/Unit8.h"

#include <QAccessible>
#include <QAccessibleValueInterface>
#include <QAccessibleWidget>
#include <QAction>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QScrollBar>
#include <limits>
#include <utility>

#include "core/PlotTypes.h"
#include "core/ViewMath.h"
#include "core/model/ParameterStep.h"
#include "core/model/PlotSession.h"
#include "plot/AnimationPanel.h"
#include "ui/CaptionFit.h"
#include "ui/KeyHint.h"
#include "ui/Messages.h"
#include "ui/Placement.h"
#include "ui/TextField.h"
#include "ui/Texts.h"

TForm8* Form8 = nullptr;

namespace {

// A parameter's slider as a screen reader reads it: its value is the parameter's, as the box
// beside it shows it, not the slider's position (which only counts the steps).
class ParameterSlider : public QAccessibleWidget, public QAccessibleValueInterface {
public:
    ParameterSlider(QScrollBar* slider, const QLineEdit* box)
        : QAccessibleWidget(slider, QAccessible::Slider), box_(box) {}
    // The caller gets a bare void pointer, so the conversion to the value interface must happen
    // here: as the second base it can lie at another address than the object itself.
    void* interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::ValueInterface)
            return static_cast<QAccessibleValueInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }
    QString text(QAccessible::Text t) const override {
        return t == QAccessible::Value ? box_->text().trimmed() : QAccessibleWidget::text(t);
    }
    QVariant currentValue() const override { return box_->text().trimmed().toDouble(); }
    void setCurrentValue(const QVariant&) override {} // a value is set by "Set value..."
    QVariant maximumValue() const override { return std::numeric_limits<double>::max(); }
    // The negated maximum is the lowest double; numeric_limits::min() would be the smallest
    // positive one. The slider's own range is not reported because it counts steps, not values.
    QVariant minimumValue() const override { return -std::numeric_limits<double>::max(); }
    QVariant minimumStepSize() const override { return Session.ParameterStep; }

private:
    const QLineEdit* box_;
};

QAccessibleInterface* ParameterSliders(const QString&, QObject* object) {
    auto* slider = qobject_cast<QScrollBar*>(object);
    auto* panel = slider ? qobject_cast<TForm8*>(slider->parentWidget()) : nullptr;
    // Qt asks the factory about objects of many kinds. Anything but a scroll bar directly on this
    // panel and known to RowOf ends with row 0, and the null result leaves it to Qt's usual
    // interfaces.
    const int row = panel ? panel->RowOf(slider) : 0;
    return row != 0 ? new ParameterSlider(slider, panel->Edit[std::size_t(row)]) : nullptr;
}

} // namespace

namespace {
// Top of each row of the panel; the eleventh position sets the height when all ten parameters
// are present.
constexpr int kRowTop[12] = {0, 40, 65, 90, 115, 140, 165, 190, 215, 240, 265, 290};
// Steps available each way from the slider's starting position, 0. It limits the number of moves,
// not the parameter's value.
constexpr int kSliderRange = 10000000;
} // namespace

TForm8::TForm8(QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint) {
    setObjectName(QStringLiteral("Form8"));
    // Before any slider exists, so none is read by the usual interface first; once for the
    // program, as the factory finds each slider's box itself.
    [[maybe_unused]] static const bool sliders =
        (QAccessible::installFactory(&ParameterSliders), true);
    Label11 = new QLabel(this);
    Label11->setObjectName(QStringLiteral("Label11"));
    Label11->move(48, 8);
    Edit11 = new QLineEdit(QStringLiteral("1"), this);
    Edit11->setObjectName(QStringLiteral("Edit11"));
    Edit11->setGeometry(104, 8, 49, 21);
    MakeFreeTextField(Edit11);
    connect(Edit11, &QLineEdit::textChanged, this, &TForm8::Edit11Change);

    N1 = new QAction(this);
    N1->setObjectName(QStringLiteral("N1"));

    QFont bold = font();
    bold.setBold(true);
    for (int row = 1; row <= 10; ++row) {
        Label[row] = new QLabel(QStringLiteral("%1:").arg(QChar(kParameterLetters[row - 1])), this);
        Label[row]->setObjectName(QStringLiteral("Label%1").arg(row));
        Label[row]->setFont(bold);
        ScrollBar[row] = new QScrollBar(Qt::Horizontal, this);
        ScrollBar[row]->setObjectName(QStringLiteral("ScrollBar%1").arg(row));
        ScrollBar[row]->setRange(-kSliderRange, kSliderRange);
        ScrollBar[row]->setSingleStep(1);
        ScrollBar[row]->setPageStep(1); // a trough click moves by 1; the thumb stays small
        Edit[row] = new QLineEdit(QStringLiteral("0"), this);
        Edit[row]->setObjectName(QStringLiteral("Edit%1").arg(row));
        Edit[row]->setReadOnly(true);
        connect(ScrollBar[row], &QScrollBar::valueChanged, this,
                [this, row] { ScrollBarChange(row); });
        // Reached with Tab: arrows and page keys step it as the mouse does, Enter or F2 asks
        // for a value. The box stays read-only; its context menu and a double-click ask too.
        ScrollBar[row]->setFocusPolicy(Qt::TabFocus);
        ScrollBar[row]->setInvertedControls(false); // Right and Up are more, as on the arrows
        ScrollBar[row]->installEventFilter(this);
        Edit[row]->installEventFilter(this);
        Edit[row]->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(Edit[row], &QWidget::customContextMenuRequested, this, [this, row](QPoint at) {
            QMenu menu;
            // The caption is read from the action each time the menu opens, so the menu shows
            // whatever text the action has by then.
            menu.addAction(N1->text(), this, [this, row] { SetValueDialog(row); });
            menu.exec(Edit[row]->mapToGlobal(at));
        });
        PlaceRow(row, kRowTop[row]);
        // Every row starts hidden in its own place; ShowRows later moves the present ones
        // together.
        ShowRow(row, false);
    }
    Animation = new AnimationPanel(this);
    Animation->move(0, kRowTop[1]);
    SetCaptionRoom(Label11, Edit11->x() - Label11->x() - 2);
    ApplyTexts(this, std::nullopt);
    resize(159, 283 + Animation->height());
    // The field got its "1" before the signal was connected, so the session learns the starting
    // step from this call.
    Edit11Change();
    Model.Changed.Subscribe([this](PlotChanges changes) { Follow(changes); });
}

void TForm8::Follow(PlotChanges changes) {
    // ShowRows only makes rows visible and never hides one, so the old rows must be cleared before
    // it runs. A change announcing both scene and presence depends on this order.
    if (changes.Has(PlotChange::Scene))
        for (int row = 1; row <= 10; ++row)
            ShowRow(row, false); // only the present parameters' rows, as the scene has them
    if (changes.Has(PlotChange::Presence)) ShowRows(Session.Parameters);
    if (changes.Has(PlotChange::Parameters)) ShowBoxes();
    // A changed text sets off Edit11Change, which reads the step's number from it again.
    if (changes.Has(PlotChange::Step)) Edit11->setText(QString::fromStdString(Session.StepText));
}

void TForm8::ShowBoxes() {
    for (std::size_t row = 1; row <= 10; ++row) {
        const QString text = QString::fromStdString(Session.Boxes[row - 1]);
        // Rows with the same text are skipped, so a screen reader hears only of the parameters
        // that changed. The event names the slider, not the box, since the slider is what reports
        // the parameter's value.
        if (Edit[row]->text() == text) continue;
        Edit[row]->setText(text);
        QAccessibleValueChangeEvent changed(ScrollBar[row], text.trimmed().toDouble());
        QAccessible::updateAccessibility(&changed);
    }
}

void TForm8::PlaceRow(int row, int top) {
    Label[row]->move(8, top);
    Label[row]->adjustSize();
    ScrollBar[row]->setGeometry(32, top, 70, 17);
    Edit[row]->setGeometry(104, top, 49, 21);
}

void TForm8::ShowRow(int row, bool shown) {
    for (QWidget* w : std::initializer_list<QWidget*>{
             Label[std::size_t(row)], ScrollBar[std::size_t(row)], Edit[std::size_t(row)]})
        w->setVisible(shown);
}

void TForm8::ShowRows(const Parameters& parameters) {
    int shown = 0;
    for (std::size_t i = 0; i < parameters.size(); ++i)
        if (parameters[i].Present) {
            // The row keeps its number, and only its place is counted by shown. With parameters 1
            // and 3 present, row 1 goes to 40 and row 3 to 65, leaving no gap for row 2.
            PlaceRow(int(i) + 1, kRowTop[++shown]);
            ShowRow(int(i) + 1, true);
        }
    // The place after the last shown row: two rows give 90, so the animation panel starts at 94.
    // With none it starts at 44, and with ten the last table entry, 290, is used.
    Animation->move(0, kRowTop[shown + 1] + 4);
    resize(width(), kRowTop[shown + 1] + 8 + Animation->height());
}

void TForm8::FocusFirstSlider() {
    // Asks for visibility relative to the panel, which holds even while the panel itself is not on
    // screen; isVisible() would then be false for every row. If no row is shown, the step field
    // takes the focus.
    for (int row = 1; row <= 10; ++row)
        if (ScrollBar[std::size_t(row)]->isVisibleTo(this)) {
            ScrollBar[std::size_t(row)]->setFocus(Qt::TabFocusReason);
            return;
        }
    Edit11->setFocus(Qt::TabFocusReason);
}

void TForm8::SetLanguage(Language language) {
    language_ = language;
    Animation->SetLanguage(language);
}

int TForm8::RowOf(const QObject* control) const {
    for (int row = 1; row <= 10; ++row)
        if (control == ScrollBar[std::size_t(row)] || control == Edit[std::size_t(row)]) return row;
    // Rows begin at 1, so 0 is free to mean that the control belongs to no row; the event filter
    // and the accessibility factory both test for it.
    return 0;
}

bool TForm8::eventFilter(QObject* watched, QEvent* event) {
    const int row = RowOf(watched);
    if (row != 0 && event->type() == QEvent::KeyPress && watched == ScrollBar[std::size_t(row)]) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // Return is the main key and Enter the keypad's; Qt tells them apart. Only the slider
        // answers to these keys, the box to a double-click.
        if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_F2) {
            SetValueDialog(row);
            return true;
        }
    }
    if (row != 0 && event->type() == QEvent::MouseButtonDblClick &&
        watched == Edit[std::size_t(row)]) {
        SetValueDialog(row);
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void TForm8::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape)
        hide();
    else if (!HintPlotKeys(event, focusWidget() ? focusWidget() : this, language_))
        QWidget::keyPressEvent(event);
}

std::optional<Message> TForm8::SetValue(int row, const std::string& typed) {
    const ParameterValue read = ReadParameterValue(typed);
    // Leaves before anything is written, so a text that cannot be read changes neither value nor
    // box and announces nothing.
    if (!read.value) return ProblemMessage(read.problem);
    Session.Parameters[std::size_t(row - 1)].ParamValue = *read.value;
    // Value and box text are stored together because the next slider step starts from this text.
    // The slider itself stays where it is, as its position only counts steps.
    Session.Boxes[std::size_t(row - 1)] = ParameterBoxText(*read.value);
    Model.Changed.Announce(PlotChange::Parameters);
    return std::nullopt;
}

void TForm8::SetValueDialog(int row) {
    const QString title = N1->text().remove(QLatin1Char('&'));
    const QString label = QStringLiteral("%1 =").arg(QChar(kParameterLetters[row - 1]));
    // Lives outside the loop, so after a refused entry the new dialog opens with what the user
    // typed and it can be corrected. The loop ends with a cancel, which changes nothing, or with
    // an accepted value.
    QString typed = Edit[std::size_t(row)]->text();
    for (;;) {
        QInputDialog dialog(this);
        dialog.setWindowTitle(title);
        dialog.setLabelText(label);
        dialog.setTextValue(typed);
        // As every other field: a long paste whole, look-alikes read as ASCII.
        if (auto* edit = dialog.findChild<QLineEdit*>()) MakeFreeTextField(edit);
        // Centred on the screen as the other dialogs are: over the panel it would open under
        // the navigator, which stays on top.
        dialog.adjustSize();
        // Wide enough for its title beside the frame's icon and buttons.
        const int titled = dialog.fontMetrics().horizontalAdvance(title) + 160;
        if (dialog.width() < titled) dialog.resize(titled, dialog.height());
        CentreOnScreenOf(&dialog, this);
        if (dialog.exec() != QDialog::Accepted) return;
        typed = dialog.textValue();
        const auto problem = SetValue(row, typed.toStdString());
        if (!problem) return;
        ShowMessage(QString::fromUtf8(MessageText(language_, *problem).data()));
    }
}

void TForm8::Edit11Change() {
    // The text is kept as typed beside the number read from it: Follow shows the text in the
    // field, while stepping uses the number.
    Session.StepText = Edit11->text().toStdString();
    Session.ParameterStep = ReadParameterStep(Session.StepText);
}

void TForm8::ScrollBarChange(int row) {
    const int position = ScrollBar[row]->value();
    const std::size_t k = std::size_t(row - 1);
    // Gets both the new and the previous position, since a position alone says nothing about the
    // value. For a first click to the right these are 1 and 0.
    ParameterChange change =
        StepParameter(Session.Boxes[k], position, PreviousPositions[row], Session.ParameterStep);
    Session.Parameters[k].ParamValue = change.value;
    Session.Boxes[k] = std::move(change.box);
    // Recorded only after the step is worked out; done earlier, the old and new positions would be
    // equal and the move lost.
    PreviousPositions[row] = position;
    // Comes last because the announcement makes Follow copy the session's box texts, which must
    // already be the new ones.
    Model.Changed.Announce(PlotChange::Parameters);
}
