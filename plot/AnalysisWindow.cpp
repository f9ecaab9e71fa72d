/*
 * Shows the overlay's trace and findings in a small fixed-size panel and lets the findings be
 * copied. The panel keeps no results of its own: the overlay's signals make it read the texts
 * again, and a third signal makes it appear. An x typed here is evaluated on the caught curve
 * without moving the marker. Each listed finding carries its whole line as item data, which is
 * what copying uses, while the visible columns are cut from that line.
 */
#include "plot/AnalysisWindow.h"

#include <QClipboard>
#include <QEvent>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "analysis/Findings.h"
#include "analysis/Trace.h"
#include "core/PlotSession.h"
#include "plot/AnalysisOverlay.h"
#include "ui/CaptionFit.h"
#include "ui/TextField.h"
#include "ui/Texts.h"

namespace {

QString Q(std::string_view s) {
    return QString::fromUtf8(s.data(), qsizetype(s.size()));
}

constexpr int kPanelWidth = 440;
constexpr int kPanelHeight = 400;

// A long function text is shown shortened with its whole text in the tooltip.
void ShowWhole(QLabel* label, const QString& text) {
    // Leaves 140 of the 440 pixels for the caption column and the margins, so a text wider than
    // 300 is shortened.
    const int room = kPanelWidth - 140;
    label->setText(label->fontMetrics().elidedText(text, Qt::ElideRight, room));
    label->setToolTip(text.size() > 60 || label->text() != text ? text : QString());
}

} // namespace

// The constructor builds the widgets, lays them out, connects them to the overlay and then fills
// them once, so the panel is right before the first signal comes.
AnalysisWindow::AnalysisWindow(AnalysisOverlay* overlay, QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint |
                          Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      overlay_(overlay) {
    setObjectName(QStringLiteral("AnalysisWindow"));
    // It shows as findings arrive; the plot window keeps the keys.
    setAttribute(Qt::WA_ShowWithoutActivating);
    auto make = [this](auto* widget, const char* name) {
        widget->setObjectName(QLatin1String(name));
        return widget;
    };
    LabelCurve = make(new QLabel(this), "LabelCurve");
    CurveShown = make(new QLabel(this), "CurveShown");
    LabelX = make(new QLabel(this), "LabelX");
    XShown = make(new QLabel(this), "XShown");
    LabelValue = make(new QLabel(this), "LabelValue");
    ValueShown = make(new QLabel(this), "ValueShown");
    LabelAt = make(new QLabel(this), "LabelAt");
    EditAt = make(new QLineEdit(this), "EditAt");
    ValueAt = make(new QLabel(this), "ValueAt");
    Asked = make(new QLabel(this), "Asked");
    Searched = make(new QLabel(this), "Searched");
    Results = make(new QTreeWidget(this), "Results");
    ButtonCopy = make(new QPushButton(this), "ButtonCopy");

    MakeFreeTextField(EditAt);
    LabelAt->setBuddy(EditAt);
    // The read-outs are labels, so they must be made selectable before a value can be taken from
    // them with the mouse.
    for (QLabel* l : {CurveShown, XShown, ValueShown, ValueAt})
        l->setTextInteractionFlags(Qt::TextSelectableByMouse);
    ValueAt->setWordWrap(true);
    Searched->setWordWrap(true);
    Asked->setWordWrap(true);
    Results->setHeaderHidden(true);
    Results->setRootIsDecorated(false);
    Results->setSelectionMode(QAbstractItemView::ExtendedSelection);
    Results->setColumnCount(1);
    // The list handles Ctrl+C itself, so the key would not get as far as keyPressEvent; the filter
    // sees it first.
    Results->installEventFilter(this);
    connect(EditAt, &QLineEdit::returnPressed, this, &AnalysisWindow::ComputeValueAt);
    connect(ButtonCopy, &QPushButton::clicked, this, &AnalysisWindow::Copy);

    for (QWidget* w :
         std::initializer_list<QWidget*>{LabelCurve, LabelX, LabelValue, LabelAt, ButtonCopy})
        KeepWidestCaption(this, w);

    auto* readOut = new QGridLayout;
    readOut->addWidget(LabelCurve, 0, 0);
    readOut->addWidget(CurveShown, 0, 1);
    readOut->addWidget(LabelX, 1, 0);
    readOut->addWidget(XShown, 1, 1);
    readOut->addWidget(LabelValue, 2, 0);
    readOut->addWidget(ValueShown, 2, 1);
    readOut->addWidget(LabelAt, 3, 0);
    readOut->addWidget(EditAt, 3, 1);
    readOut->addWidget(ValueAt, 4, 1);
    readOut->setColumnStretch(1, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ButtonCopy);
    auto* page = new QVBoxLayout(this);
    page->addLayout(readOut);
    page->addWidget(Asked);
    page->addWidget(Searched);
    page->addWidget(Results, 1);
    page->addLayout(buttons);

    connect(overlay_, &AnalysisOverlay::traceChanged, this, &AnalysisWindow::ShowTrace);
    connect(overlay_, &AnalysisOverlay::resultsChanged, this, &AnalysisWindow::ShowResults);
    connect(overlay_, &AnalysisOverlay::panelWanted, this, &AnalysisWindow::ShowBeside);
    ApplyTexts(this, std::nullopt);
    setFixedSize(kPanelWidth, kPanelHeight);
    page->activate();
    // Signals sent before the connections were made are lost, so the overlay's present state is
    // read here.
    ShowTrace();
    ShowResults();
}

// The panel's language is set first because ComputeValueAt uses it. Passing it to the overlay
// sends both its signals, which refill the trace and the findings. The typed x is computed again
// only if an answer was showing, so a half-typed number gets no message.
void AnalysisWindow::SetLanguage(Language language) {
    language_ = language;
    ApplyTexts(this, language);
    overlay_->SetLanguage(language);
    if (!EditAt->text().isEmpty() && !ValueAt->text().isEmpty()) ComputeValueAt();
}

void AnalysisWindow::ShowBeside() {
    // A panel already open stays where the user moved it, and none appears while the plot window
    // is hidden.
    if (isVisible() || (parentWidget() && !parentWidget()->isVisible())) return;
    QScreen* screen = parentWidget() ? parentWidget()->screen() : QGuiApplication::primaryScreen();
    const QRect room = screen->availableGeometry();
    // QRect::right() is one less than the true edge, hence the 1. On a screen area 1920 wide
    // starting at 0 the panel's left edge is 1919 + 1 - 440 - 8 = 1472.
    move(room.right() + 1 - kPanelWidth - 8, room.top());
    show();
}

void AnalysisWindow::ShowTrace() {
    ShowWhole(CurveShown, overlay_->CurveText());
    XShown->setText(overlay_->XReadOut());
    ValueShown->setText(overlay_->ValueReadOut());
}

// Rebuilds the whole list on each signal, so a selection does not survive new results.
void AnalysisWindow::ShowResults() {
    Asked->setText(overlay_->QuestionText());
    Searched->setText(overlay_->SearchedRangeText());
    Results->clear();
    // Tested after the clearing, so the rows of a dropped question do not stay behind.
    if (!overlay_->Asked()) return;
    const Language language = overlay_->TextLanguage();
    const AnalysisResult& result = overlay_->Result();
    // A search running for new parameters leaves the last findings listed until it is done.
    if (overlay_->Busy() && result.findings.empty() && !result.refused) return;
    // Notes on the search itself go under the range: they are no findings, never copied.
    const struct {
        bool shown;
        TraceWord word;
    } notes[] = {{result.refused, TraceWord::Refused},
                 {result.deepest, TraceWord::Deepest},
                 {result.capped, TraceWord::Capped}};
    QString searched = Searched->text();
    // Several notes can hold at once; each goes on its own line below the range.
    for (auto [shown, word] : notes)
        if (shown) searched += QLatin1Char('\n') + Q(TraceText(language, word));
    Searched->setText(searched);
    if (result.findings.empty()) {
        // This row gets no line under Qt::UserRole, by which SelectedText knows to leave it out.
        new QTreeWidgetItem(Results, {Q(TraceText(language, TraceWord::NothingFound))});
        return;
    }
    int columns = 1;
    for (const Finding& f : result.findings) {
        const QString line = Q(FindingLine(language, f));
        const QStringList fields = line.split(QLatin1Char('\t'));
        auto* item = new QTreeWidgetItem(Results, fields);
        // The unsplit line, tabs included, is kept in column 0, so a copied finding pastes into a
        // spreadsheet as separate cells.
        item->setData(0, Qt::UserRole, line);
        columns = std::max(columns, int(fields.size()));
    }
    // The count follows the line with the most fields: two tabs in a line make three columns. It
    // has to be set before the columns are sized.
    Results->setColumnCount(columns);
    for (int c = 0; c < columns; ++c)
        Results->resizeColumnToContents(c);
}

// Input that cannot be read is reported first, even with no curve caught. The answer stays as it
// is when the curve or the parameters change later, until Enter is pressed again or the language
// changes.
void AnalysisWindow::ComputeValueAt() {
    const TypedX typed = ReadTypedX(language_, EditAt->text().toStdString());
    if (!typed.x) {
        ValueAt->setText(Q(typed.message));
        return;
    }
    if (!overlay_->Caught()) {
        ValueAt->setText(Q(TraceText(language_, TraceWord::NothingCaught)));
        return;
    }
    ValueAt->setText(Q(::ValueText(language_, overlay_->ValueAt(*typed.x), Session.Precision)));
}

// No selection means all findings. Walking the list, and not the selection, keeps the list's
// order: rows 3 and 1 picked in that order come out as 1, 3. Each line ends with a newline, the
// last one too.
QString AnalysisWindow::SelectedText() const {
    QStringList lines;
    const QList<QTreeWidgetItem*> chosen = Results->selectedItems();
    for (int i = 0; i < Results->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = Results->topLevelItem(i);
        const QVariant line = item->data(0, Qt::UserRole);
        if (line.isValid() && (chosen.isEmpty() || chosen.contains(item))) lines << line.toString();
    }
    return lines.isEmpty() ? QString() : lines.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

void AnalysisWindow::Copy() {
    const QString text = SelectedText();
    // With nothing to copy, the clipboard keeps what it had.
    if (!text.isEmpty()) QGuiApplication::clipboard()->setText(text);
}

bool AnalysisWindow::event(QEvent* event) {
    // The panel is a tool window of the plot window, whose shortcuts reach it: Ctrl+C here
    // copies the findings, not the picture, and letters typed here ask no question.
    if (event->type() == QEvent::ShortcutOverride) {
        // Accepting a ShortcutOverride makes Qt deliver the key as an ordinary press instead of
        // firing a shortcut. R produces text without Ctrl or Alt, so it counts as typed; F6
        // produces none and still works as a shortcut.
        auto* key = static_cast<QKeyEvent*>(event);
        const bool typed =
            !key->text().isEmpty() && !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
        if (key->matches(QKeySequence::Copy) || typed) {
            event->accept();
            return true;
        }
    }
    return QWidget::event(event);
}

// Gets Ctrl+C when the focused widget has not used it, for instance with the focus on the button.
// In the text field the key copies the field's own selection.
void AnalysisWindow::keyPressEvent(QKeyEvent* event) {
    if (event->matches(QKeySequence::Copy))
        Copy();
    else
        QWidget::keyPressEvent(event);
}

bool AnalysisWindow::eventFilter(QObject* watched, QEvent* event) {
    // The list's own copy would take one cell: here it takes whole lines.
    if (watched == Results && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->matches(QKeySequence::Copy)) {
        // Returning true ends the event here, so the list does not then overwrite the clipboard
        // with its single cell.
        Copy();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}
