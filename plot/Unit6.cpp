/*
 * Runs a small window, kept on top, that steers the plot in Form4 and lists the session's curves.
 * Each list entry carries its curve's index in the session as item data; CurrentCurve turns the
 * shown text back into that index, and the menu sends it out in signals rather than acting on the
 * curve itself. Model changes arrive through the subscription made in the constructor, which
 * refills the list when curves changed and then refreshes the commands. Closing also dismisses
 * Form4 and hides Form8, so both must exist while the navigator is in use.
 */
#include "plot/Unit6.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QStatusBar>
#include <QStyle>
#include <QToolButton>

#include "core/ViewMath.h"
#include "core/model/PlotModel.h"
#include "core/model/PlotSession.h"
#include "image/QtText.h"
#include "plot/Unit4.h"
#include "plot/Unit8.h"
#include "ui/CaptionFit.h"
#include "ui/KeyHint.h"
#include "ui/Texts.h"
#include "ui/Widgets.h"

TForm6* Form6 = nullptr;

namespace {

// A magnifier with a plus or a minus, for the zoom keys.
QIcon Magnifier(bool plus) {
    QPixmap p = DevicePixmap(24, 24);
    p.fill(Qt::transparent);
    QPainter g(&p);
    g.setRenderHint(QPainter::Antialiasing);
    g.setPen(QPen(Qt::black, 2));
    g.drawEllipse(3, 3, 13, 13);
    g.drawLine(15, 15, 21, 21);
    g.drawLine(6, 9, 13, 9);
    // The horizontal bar serves both signs; the upright one across it turns the minus into a plus.
    if (plus) g.drawLine(9, 6, 9, 13);
    return QIcon(p);
}

// Three sliders, for the parameters panel key.
QIcon Sliders() {
    QPixmap p = DevicePixmap(24, 16);
    p.fill(Qt::transparent);
    QPainter g(&p);
    g.setPen(QPen(Qt::darkGray, 1));
    for (int y : {3, 8, 13})
        g.drawLine(2, y, 21, y);
    g.setBrush(QColor(0, 0, 128));
    // Without a pen the knobs get no outline and stay 5 pixels high, centred on their lines: the
    // first covers y 1 to 5, about the line at 3.
    g.setPen(Qt::NoPen);
    g.drawRect(5, 1, 3, 5);
    g.drawRect(14, 6, 3, 5);
    g.drawRect(9, 11, 3, 5);
    return QIcon(p);
}

QToolButton* MakeKey(QWidget* parent, const char* name, QRect geometry, const QIcon& icon) {
    auto* key = new QToolButton(parent);
    key->setObjectName(QLatin1String(name));
    key->setGeometry(geometry);
    key->setIcon(icon);
    // Leaves 4 pixels on every side of the icon: a 32 by 32 key gets a 24 by 24 icon.
    key->setIconSize(geometry.size() - QSize(8, 8));
    key->setAutoRaise(true);
    key->setFocusPolicy(Qt::TabFocus); // reached with Tab, never taken by a click
    return key;
}

} // namespace

TForm6::TForm6(QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint |
                          Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                          Qt::WindowMinimizeButtonHint) {
    setObjectName(QStringLiteral("Form6"));
    Label1 = new QLabel(this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->move(8, 8);
    ComboBox1 = new QComboBox(this);
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    ComboBox1->setEditable(true);
    // Enter in the box adds no entry: the entries are the plotted curves, nothing else.
    ComboBox1->setInsertPolicy(QComboBox::NoInsert);
    ComboBox1->setGeometry(8, 32, 145, 24);
    // Its edit line would take the zoom keys and Ctrl+Z for text; they are the navigator's.
    ComboBox1->installEventFilter(this);
    if (ComboBox1->lineEdit()) ComboBox1->lineEdit()->installEventFilter(this);

    QStyle* s = style();
    SpeedButton7 = MakeKey(this, "SpeedButton7", {8, 72, 40, 25}, Sliders());
    SpeedButton1 =
        MakeKey(this, "SpeedButton1", {64, 72, 32, 32}, s->standardIcon(QStyle::SP_ArrowUp));
    SpeedButton2 =
        MakeKey(this, "SpeedButton2", {32, 104, 32, 32}, s->standardIcon(QStyle::SP_ArrowLeft));
    SpeedButton4 =
        MakeKey(this, "SpeedButton4", {96, 104, 32, 32}, s->standardIcon(QStyle::SP_ArrowRight));
    SpeedButton3 =
        MakeKey(this, "SpeedButton3", {64, 136, 32, 32}, s->standardIcon(QStyle::SP_ArrowDown));
    SpeedButton6 = MakeKey(this, "SpeedButton6", {32, 184, 41, 32}, Magnifier(true));
    SpeedButton5 = MakeKey(this, "SpeedButton5", {88, 184, 41, 32}, Magnifier(false));
    connect(SpeedButton1, &QToolButton::clicked, this, &TForm6::SpeedButton1Click);
    connect(SpeedButton2, &QToolButton::clicked, this, &TForm6::SpeedButton2Click);
    connect(SpeedButton3, &QToolButton::clicked, this, &TForm6::SpeedButton3Click);
    connect(SpeedButton4, &QToolButton::clicked, this, &TForm6::SpeedButton4Click);
    connect(SpeedButton5, &QToolButton::clicked, this, &TForm6::SpeedButton5Click);
    connect(SpeedButton6, &QToolButton::clicked, this, &TForm6::SpeedButton6Click);
    connect(SpeedButton7, &QToolButton::clicked, this, &TForm6::SpeedButton7Click);

    StatusBar1 = new QStatusBar(this);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    StatusBar1->setSizeGripEnabled(false);
    StatusBar1->setGeometry(0, 248 - 18, 162, 18);
    statusPanel_ = new QLabel(StatusBar1);
    StatusBar1->addWidget(statusPanel_, 1);

    // Has to come before the two box signals are connected and before EnableCommands is called,
    // since that method uses the menu's actions without testing them.
    BuildListMenu();
    SetCaptionRoom(Label1, 162 - Label1->x() - 4);
    ApplyTexts(this, std::nullopt);
    setFixedSize(162, 248);
    move(0, 0);
    connect(ComboBox1, &QComboBox::editTextChanged, this, &TForm6::EnableCommands);
    connect(ComboBox1, &QComboBox::currentIndexChanged, this, &TForm6::EnableCommands);
    EnableCommands();
    // The list is brought up to date first, because EnableCommands judges the commands by the
    // entry the box shows afterwards.
    Model.Changed.Subscribe([this](PlotChanges changes) {
        if (changes.Has(PlotChange::Curves)) FollowCurves(changes.Has(PlotChange::Scene));
        EnableCommands(); // every change that can be undone is announced
    });
}

void TForm6::SetLanguage(Language language) {
    language_ = language;
    const QString shown = ComboBox1->currentText();
    const int item = ComboBox1->currentIndex();
    FillList(); // the hidden curves' marks
    // The index goes back before the text: choosing an entry writes that entry's text into the
    // edit line and would replace a text the user was typing.
    ComboBox1->setCurrentIndex(item < ComboBox1->count() ? item : -1);
    ComboBox1->setEditText(shown);
}

void TForm6::SetStatusText(const QString& text) {
    statusPanel_->setText(text);
}
QString TForm6::StatusText() const {
    return statusPanel_->text();
}

void TForm6::ShowText(const QString& text) {
    ComboBox1->setEditText(text);
}

// Refilling disturbs the box's own state, as Qt makes the first entry added to an empty box the
// current one. Callers therefore save what was shown beforehand and set index and text again
// afterwards.
void TForm6::FillList() {
    ComboBox1->clear();
    const auto functions = Session.Functions();
    const QString mark = QStringOf(WindowText(language_, WindowWord::HiddenCurve));
    QFont hiddenFont = ComboBox1->font();
    hiddenFont.setItalic(true);
    const QColor hiddenColour = palette().color(QPalette::Disabled, QPalette::Text);
    for (std::size_t i = 0; i < functions.size(); ++i) {
        const QString text = QString::fromStdString(CurveName(functions[i]));
        if (functions[i].FunctionText.empty()) continue;
        // The index is stored because rows and curves can differ: with curves 0, 1 and 2, where 1
        // has an empty text and is skipped, rows 0 and 1 stand for curves 0 and 2.
        ComboBox1->addItem(text, qulonglong(i));
        if (!functions[i].Hidden) continue;
        // Greyed, and told by name: the entry's own text stays the curve's, so that the box
        // shows it and Edit takes it as it was typed.
        const int item = ComboBox1->count() - 1;
        ComboBox1->setItemData(item, hiddenColour, Qt::ForegroundRole);
        ComboBox1->setItemData(item, hiddenFont, Qt::FontRole);
        ComboBox1->setItemData(item, text + mark, Qt::ToolTipRole);
        ComboBox1->setItemData(item, text + mark, Qt::AccessibleTextRole);
    }
}

int TForm6::EntryShowing(const QString& text) const {
    const int item = ComboBox1->currentIndex();
    // Trying the current entry first keeps curves of equal text apart. If rows 0 and 2 both read
    // "sin(x)" and row 2 is chosen, a search by text alone would answer 0. The result is -1 if no
    // entry has the text.
    if (item >= 0 && ComboBox1->itemText(item) == text) return item;
    return ComboBox1->findText(text);
}

void TForm6::FollowCurves(bool scene) {
    const QString shown = ComboBox1->currentText();
    const int before = EntryShowing(shown);
    const bool wasListed = before >= 0;
    // Read before the refill, which throws the old item data away. The 0 for an unlisted text is
    // not used to match entries; after a scene change it makes the search for a substitute stop at
    // the first entry.
    const qulonglong shownCurve = wasListed ? ComboBox1->itemData(before).toULongLong() : 0;
    FillList();
    const auto curveOf = [this](int item) { return ComboBox1->itemData(item).toULongLong(); };
    int item = -1;
    // Asks for the same text and the same curve index, so that among equal texts the very same
    // curve stays shown. For a text that was not listed there is no index to compare, and the
    // first entry with that text is taken.
    for (int i = 0; i < ComboBox1->count() && item < 0; ++i)
        if (ComboBox1->itemText(i) == shown && (!wasListed || curveOf(i) == shownCurve)) item = i;
    // Indexes move when an earlier curve goes: if curve 0 is removed, the shown curve 3 becomes 2
    // and fails the test above, but is still found by its text.
    if (item < 0) item = ComboBox1->findText(shown);
    if (item < 0 && !wasListed && !scene) {
        // A text not listed before (typed, or a new curve's about to be listed) stays.
        ComboBox1->setCurrentIndex(-1);
        ComboBox1->setEditText(shown);
        return;
    }
    if (item < 0 && ComboBox1->count() > 0) {
        // The shown curve went: the entry now in its place, else the last one.
        item = ComboBox1->count() - 1;
        // With curves 0, 1, 2 and curve 1 removed, the new entry 1, formerly 2, is shown. With
        // curve 2 removed no entry reaches 2, and the last one, 1, stays chosen. Comparing curve
        // indexes rather than rows keeps this right when curves without text are skipped.
        for (int i = 0; i < ComboBox1->count(); ++i)
            if (curveOf(i) >= shownCurve) {
                item = i;
                break;
            }
    }
    ComboBox1->setCurrentIndex(item);
    // Setting -1 on a box that is already at -1 changes nothing, so a leftover typed text has to
    // be cleared separately.
    if (item < 0) ComboBox1->setEditText(QString());
}

std::optional<std::size_t> TForm6::CurrentCurve() const {
    // The chosen entry while the field still shows it (several curves may share a text), else
    // the first entry with the text shown.
    const int item = EntryShowing(ComboBox1->currentText());
    if (item < 0) return std::nullopt;
    bool listed = false;
    const std::size_t curve = std::size_t(ComboBox1->itemData(item).toULongLong(&listed));
    // Item data is only as fresh as the last refill. Between a removal in the session and the
    // refill an index may lie past the end, and it then counts as no curve instead of being used
    // to read the functions.
    if (!listed || curve >= Session.Functions().size()) return std::nullopt;
    return curve;
}

void TForm6::EnableCommands() {
    const auto curve = CurrentCurve();
    const bool chosen = curve.has_value();
    for (QAction* a : {N2, N3, N4, N6})
        a->setEnabled(chosen);
    // A derived curve follows its source: it is edited there.
    const funct1* f = chosen ? &Session.Functions()[*curve] : nullptr;
    // The null test comes first in each condition, so OrderOf and CanDerive are reached only with
    // a curve. Undo, below, does not depend on the shown curve.
    N1->setEnabled(f != nullptr && OrderOf(*f) == 0);
    N7->setEnabled(f != nullptr && CanDerive(*f, 1));
    N8->setEnabled(f != nullptr && CanDerive(*f, 2));
    N9->setEnabled(f != nullptr && CanDerive(*f, kAntiderivative));
    N5->setEnabled(Model.CanUndo());
}

void TForm6::BuildListMenu() {
    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    // Takes the signal as a member pointer, so one helper serves all the commands that need only a
    // curve. The curve is looked up when the action fires, not when the menu is built, because
    // indexes change with every refill; with no curve shown nothing is emitted.
    auto item = [this](const char* name, auto signal) {
        QAction* a = PopupMenu1->addAction(QString());
        a->setObjectName(QLatin1String(name));
        connect(a, &QAction::triggered, this, [this, signal] {
            if (const auto curve = CurrentCurve()) emit(this->*signal)(*curve);
        });
        return a;
    };
    N1 = item("N1", &TForm6::editRequested);
    N2 = item("N2", &TForm6::hideRequested);
    N3 = item("N3", &TForm6::restyleRequested);
    N4 = item("N4", &TForm6::removeRequested);
    N6 = item("N6", &TForm6::tableRequested);
    PopupMenu1->addSeparator();
    // Kept apart from the helper above because its signal also carries the order, which is fixed
    // per action.
    auto derive = [this](const char* name, int order) {
        QAction* a = PopupMenu1->addAction(QString());
        a->setObjectName(QLatin1String(name));
        connect(a, &QAction::triggered, this, [this, order] {
            if (const auto curve = CurrentCurve()) emit deriveRequested(*curve, order);
        });
        return a;
    };
    N7 = derive("N7", 1);
    N8 = derive("N8", 2);
    N9 = derive("N9", kAntiderivative);
    PopupMenu1->addSeparator();
    N5 = PopupMenu1->addAction(QString());
    N5->setObjectName(QStringLiteral("N5"));
    N5->setShortcut(QKeySequence::Undo);
    N5->setShortcutVisibleInContextMenu(true);
    addAction(N5); // Ctrl+Z in the navigator
    connect(N5, &QAction::triggered, this, &TForm6::undoRequested);
    // A last refresh as the menu opens, so that its entries match the text in the box at that
    // moment.
    connect(PopupMenu1, &QMenu::aboutToShow, this, &TForm6::EnableCommands);
    ComboBox1->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(ComboBox1, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { PopupMenu1->popup(ComboBox1->mapToGlobal(at)); });
    // The edit line is a widget of its own with a standard text menu, so the policy set on the box
    // does not reach it. Its click position is in its own coordinates and must be mapped from
    // there.
    if (ComboBox1->lineEdit()) {
        ComboBox1->lineEdit()->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(ComboBox1->lineEdit(), &QWidget::customContextMenuRequested, this,
                [this](const QPoint& at) {
                    PopupMenu1->popup(ComboBox1->lineEdit()->mapToGlobal(at));
                });
    }
}

// Shifts move the drawing by 50 pixels, whatever the scale.
void TForm6::Shift(int dx, int dy) {
    Form4->ShiftView(dx, dy);
}

void TForm6::SpeedButton1Click() {
    Shift(0, kShiftPixels);
}
void TForm6::SpeedButton3Click() {
    Shift(0, -kShiftPixels);
}
void TForm6::SpeedButton2Click() {
    Shift(kShiftPixels, 0);
}
void TForm6::SpeedButton4Click() {
    Shift(-kShiftPixels, 0);
}

void TForm6::SpeedButton6Click() {
    Form4->ZoomScale(1);
}

void TForm6::SpeedButton5Click() {
    Form4->ZoomScale(-1);
}

void TForm6::SpeedButton7Click() {
    Form8->show();
    // For a top-level window y() is the top of the frame, so the frame's full height is added.
    // With height() alone the panel would slide under the navigator by the height of the title
    // bar.
    Form8->move(x(), y() + frameGeometry().height());
    // Already open, it may lie under the plot or another window.
    Form8->raise();
    Form8->activateWindow();
}

namespace {
// The keypad's plus and minus zoom, as the magnifier keys do.
int ZoomOfKey(const QKeyEvent* event) {
    // Plus and minus of the main keyboard give 0 here and stay ordinary characters, so an
    // expression such as x+1 can still be typed in the box.
    if (!(event->modifiers() & Qt::KeypadModifier)) return 0;
    return event->key() == Qt::Key_Plus ? 1 : event->key() == Qt::Key_Minus ? -1 : 0;
}
} // namespace

bool TForm6::eventFilter(QObject* watched, QEvent* event) {
    // Qt offers a key as a ShortcutOverride before it sends the press. An edit line claims Ctrl+Z
    // at that first stage, so both stages have to be caught.
    const bool key = event->type() == QEvent::KeyPress || event->type() == QEvent::ShortcutOverride;
    if (!key || (watched != ComboBox1 && watched != ComboBox1->lineEdit()))
        return QWidget::eventFilter(watched, event);
    auto* press = static_cast<QKeyEvent*>(event);
    if (press->matches(QKeySequence::Undo)) {
        // The plot's undo, never the line's own: an override left unaccepted lets the
        // navigator's shortcut fire; a press that still arrives comes here.
        if (event->type() == QEvent::ShortcutOverride) {
            event->ignore();
        } else {
            if (N5->isEnabled()) N5->trigger();
            event->accept();
        }
        return true;
    }
    // Zooms on the press only: the same stroke may have come by as an override already, and acting
    // on both would zoom twice. Returning true keeps the sign out of the edit line.
    if (event->type() == QEvent::KeyPress && ZoomOfKey(press) != 0) {
        ZoomOfKey(press) > 0 ? SpeedButton6Click() : SpeedButton5Click();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void TForm6::keyPressEvent(QKeyEvent* event) {
    // Gets the keys that the focused child did not use; keypad signs typed in the box are handled
    // by the event filter instead. Escape goes through close() and so through the same clean-up as
    // the title bar's button.
    if (const int zoom = ZoomOfKey(event); zoom != 0)
        zoom > 0 ? SpeedButton6Click() : SpeedButton5Click();
    else if (event->key() == Qt::Key_Escape)
        close();
    else if (!HintPlotKeys(event, focusWidget() ? focusWidget() : this, language_))
        QWidget::keyPressEvent(event);
}

void TForm6::closeEvent(QCloseEvent* event) {
    FormClose();
    event->accept();
}

void TForm6::FormClose() {
    Session.ParameterRowCount = 0;
    Form4->Dismiss();
    Form8->hide();
    // Emitted last, so that a receiver finds the plot dismissed and the parameters panel already
    // hidden.
    emit closed();
}
