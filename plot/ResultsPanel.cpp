/*
 * Shows what the question overlay and the pinned lines hold, in a small window that stays on top,
 * and lets the user copy or remove rows. Data comes in one way: a signal from either object runs a
 * Show method, which reads the object again and rewrites its labels or list. Each list row shows
 * text and keeps the text to copy under Qt::UserRole, so copying never depends on how a row is
 * displayed. Ctrl+C and Delete pass through an event filter on the lists before the lists see
 * them. Both objects are used without a null check and are never deleted here.
 */
#include "plot/ResultsPanel.h"
#include "image/QtText.h"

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
#include <algorithm>
#include <vector>

#include "analysis/Findings.h"
#include "analysis/Trace.h"
#include "core/model/PlotSession.h"
#include "plot/PinnedLines.h"
#include "plot/QuestionOverlay.h"
#include "ui/CaptionFit.h"
#include "ui/TextField.h"
#include "ui/Texts.h"
#include "ui/Widgets.h"

namespace {

// Used for the fixed size, for the room given to the curve's text and for the place at the
// screen's edge, so the three change together.
constexpr int kPanelWidth = 440;
constexpr int kPanelHeight = 540;

// A long function text is shown shortened with its whole text in the tooltip.
void ShowWhole(QLabel* label, const QString& text) {
    // 440 - 140 leaves 300 pixels for the text; a wider one is cut at its right end with an
    // ellipsis.
    const int room = kPanelWidth - 140;
    label->setText(label->fontMetrics().elidedText(text, Qt::ElideRight, room));
    // The tooltip is set for a text that was cut or is longer than 60 characters, and otherwise
    // cleared, so that the tooltip of an earlier curve does not stay behind.
    label->setToolTip(text.size() > 60 || label->text() != text ? text : QString());
}

} // namespace

// The widgets are made first, then wired, laid out and given their captions, and only then filled.
// The filling has to come last, as the Show methods write into the widgets made here.
ResultsPanel::ResultsPanel(QuestionOverlay* overlay, PinnedLines* lines, QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint |
                          Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      overlay_(overlay), lines_(lines) {
    setObjectName(QStringLiteral("ResultsPanel"));
    // It shows as findings arrive; the plot window keeps the keys.
    setAttribute(Qt::WA_ShowWithoutActivating);
    LabelCurve = Named(new QLabel(this), "LabelCurve");
    CurveShown = Named(new QLabel(this), "CurveShown");
    LabelX = Named(new QLabel(this), "LabelX");
    XShown = Named(new QLabel(this), "XShown");
    LabelValue = Named(new QLabel(this), "LabelValue");
    ValueShown = Named(new QLabel(this), "ValueShown");
    LabelAt = Named(new QLabel(this), "LabelAt");
    EditAt = Named(new QLineEdit(this), "EditAt");
    ValueAt = Named(new QLabel(this), "ValueAt");
    Asked = Named(new QLabel(this), "Asked");
    Searched = Named(new QLabel(this), "Searched");
    Results = Named(new QTreeWidget(this), "Results");
    ButtonCopy = Named(new QPushButton(this), "ButtonCopy");
    LabelLines = Named(new QLabel(this), "LabelLines");
    Lines = Named(new QTreeWidget(this), "Lines");
    ButtonCopyLine = Named(new QPushButton(this), "ButtonCopyLine");
    ButtonRemoveLine = Named(new QPushButton(this), "ButtonRemoveLine");

    MakeFreeTextField(EditAt);
    LabelAt->setBuddy(EditAt);
    for (QLabel* l : {CurveShown, XShown, ValueShown, ValueAt})
        l->setTextInteractionFlags(Qt::TextSelectableByMouse);
    ValueAt->setWordWrap(true);
    Searched->setWordWrap(true);
    Asked->setWordWrap(true);
    Results->setHeaderHidden(true);
    Results->setRootIsDecorated(false);
    Results->setSelectionMode(QAbstractItemView::ExtendedSelection);
    Results->setColumnCount(1);
    // The filter gets the list's key presses before the list does; eventFilter says which ones it
    // keeps.
    Results->installEventFilter(this);
    connect(EditAt, &QLineEdit::returnPressed, this, &ResultsPanel::ComputeValueAt);
    connect(ButtonCopy, &QPushButton::clicked, this, &ResultsPanel::Copy);
    LabelLines->setBuddy(Lines);
    Lines->setHeaderHidden(true);
    Lines->setRootIsDecorated(false);
    Lines->setSelectionMode(QAbstractItemView::ExtendedSelection);
    Lines->setColumnCount(1);
    Lines->installEventFilter(this);
    connect(ButtonCopyLine, &QPushButton::clicked, this, &ResultsPanel::CopyEquations);
    connect(ButtonRemoveLine, &QPushButton::clicked, this, &ResultsPanel::RemoveChosenLine);
    // Removing needs a chosen line, while copying does not, since no choice there means all lines.
    // So only this button follows the selection.
    connect(Lines, &QTreeWidget::itemSelectionChanged, this,
            [this] { ButtonRemoveLine->setEnabled(!Lines->selectedItems().isEmpty()); });

    for (QWidget* w : std::initializer_list<QWidget*>{LabelCurve, LabelX, LabelValue, LabelAt,
                                                      ButtonCopy, ButtonCopyLine, ButtonRemoveLine})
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
    // The findings take all the height left over, as the list of lines below has a fixed one.
    page->addWidget(Results, 1);
    page->addLayout(buttons);
    auto* lineButtons = new QHBoxLayout;
    lineButtons->addStretch();
    lineButtons->addWidget(ButtonCopyLine);
    lineButtons->addWidget(ButtonRemoveLine);
    page->addWidget(LabelLines);
    page->addWidget(Lines);
    page->addLayout(lineButtons);
    Lines->setFixedHeight(110);

    connect(overlay_, &QuestionOverlay::traceChanged, this, &ResultsPanel::ShowTrace);
    connect(overlay_, &QuestionOverlay::resultsChanged, this, &ResultsPanel::ShowResults);
    connect(overlay_, &QuestionOverlay::panelWanted, this, &ResultsPanel::ShowBeside);
    connect(lines_, &PinnedLines::changed, this, &ResultsPanel::ShowLines);
    ApplyTexts(this, std::nullopt);
    setFixedSize(kPanelWidth, kPanelHeight);
    page->activate();
    // The signals tell only of changes made after they were connected, so the present state is
    // read once here.
    ShowTrace();
    ShowResults();
    ShowLines();
}

// The language is stored before anything is rewritten, because ComputeValueAt and ShowLines read
// it from the member. The trace and the findings are written in the overlay's own language, so the
// overlay is told as well.
void ResultsPanel::SetLanguage(Language language) {
    language_ = language;
    ApplyTexts(this, language);
    overlay_->SetLanguage(language);
    // An answer or message already on show is written again from the field's present text. If
    // nothing has been answered yet, the typed text goes on waiting for Return.
    if (!EditAt->text().isEmpty() && !ValueAt->text().isEmpty()) ComputeValueAt();
    ShowLines();
}

void ResultsPanel::ShowBeside() {
    // An open panel stays where the user put it, and a hidden plot window does not bring one up.
    if (isVisible() || (parentWidget() && !parentWidget()->isVisible())) return;
    QScreen* screen = parentWidget() ? parentWidget()->screen() : QGuiApplication::primaryScreen();
    const QRect room = screen->availableGeometry();
    // QRect::right() is the last pixel inside, hence the + 1. On a screen area from 0 to 1919 the
    // panel starts at 1920 - 440 - 8 = 1472. The 8 pixels also have to hold the window frame,
    // which move() counts and kPanelWidth does not.
    move(room.right() + 1 - kPanelWidth - 8, room.top());
    show();
}

void ResultsPanel::ShowTrace() {
    ShowWhole(CurveShown, overlay_->CurveText());
    XShown->setText(overlay_->XReadOut());
    ValueShown->setText(overlay_->ValueReadOut());
}

// Builds the list anew on each change, so an earlier choice of rows is lost. The labels are
// written first because they are shown in every case, while the list stays empty until a question
// has been asked.
void ResultsPanel::ShowResults() {
    Asked->setText(overlay_->QuestionText());
    Searched->setText(overlay_->SearchedRangeText());
    Results->clear();
    if (!overlay_->Asked()) return;
    const Language language = overlay_->TextLanguage();
    const AnalysisResult& result = overlay_->Result();
    // A search running for new parameters leaves the last findings listed until it is done.
    if (overlay_->Busy() && result.findings.empty() && !result.refused) return;
    // Notes on the search itself go under the range: they are no findings, never copied.
    const struct {
        bool shown;
        TraceWord word;
    } notes[] = {{result.refused, TraceWord::Refused}, {result.capped, TraceWord::Capped}};
    // Each note that applies adds a line of its own, so the label can grow from the bare range to
    // the range and two notes.
    QString searched = Searched->text();
    for (auto [shown, word] : notes)
        if (shown) searched += QLatin1Char('\n') + QStringOf(TraceText(language, word));
    Searched->setText(searched);
    if (result.findings.empty()) {
        // This row gets no Qt::UserRole data, and by that SelectedText knows to leave it out of a
        // copy.
        new QTreeWidgetItem(Results, {QStringOf(TraceText(language, TraceWord::NothingFound))});
        return;
    }
    // The list gets as many columns as its longest finding has fields: lines with one and two tabs
    // split into 2 and 3 fields, so 3 columns. Counting starts from 1 each time, so a narrower
    // result also drops the columns of a wider one before it.
    int columns = 1;
    for (const Finding& f : result.findings) {
        const QString line = QStringOf(FindingLine(language, f));
        const QStringList fields = line.split(QLatin1Char('\t'));
        auto* item = new QTreeWidgetItem(Results, fields);
        // The whole line is kept with its tabs, so a copy need not be put together from the cells.
        item->setData(0, Qt::UserRole, line);
        columns = std::max(columns, int(fields.size()));
    }
    Results->setColumnCount(columns);
    for (int c = 0; c < columns; ++c)
        Results->resizeColumnToContents(c);
}

void ResultsPanel::ShowLines() {
    // Read before clear(), which drops the current row. It is -1 when there was none, and then
    // nothing is chosen after the rebuild.
    const int row = Lines->currentIndex().row();
    Lines->clear();
    const std::size_t count = lines_->Resolved().size();
    for (std::size_t k = 0; k < count; ++k) {
        auto* item = new QTreeWidgetItem(Lines, {lines_->ItemText(language_, k)});
        // The copy takes the equation, which is kept apart from the text shown in the row.
        item->setData(0, Qt::UserRole, lines_->Equation(language_, k));
        item->setToolTip(0, item->text(0));
    }
    // After a removal the next line is chosen, so Delete goes on down the list.
    if (row >= 0 && count > 0)
        Lines->setCurrentItem(Lines->topLevelItem(std::min(row, int(count) - 1)));
    // Set after the choice is restored, so both buttons go by the new list: copying needs just one
    // line to exist, removing needs a chosen one.
    ButtonCopyLine->setEnabled(count > 0);
    ButtonRemoveLine->setEnabled(!Lines->selectedItems().isEmpty());
}

// Walks the list from top to bottom rather than the selection, so the equations come in list order
// whatever order they were clicked in.
QString ResultsPanel::SelectedEquations() const {
    QStringList lines;
    const QList<QTreeWidgetItem*> chosen = Lines->selectedItems();
    for (int i = 0; i < Lines->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = Lines->topLevelItem(i);
        if (chosen.isEmpty() || chosen.contains(item))
            lines << item->data(0, Qt::UserRole).toString();
    }
    // Each line ends in a newline, the last one too. No lines give an empty text rather than a
    // lone newline, and CopyEquations then leaves the clipboard alone.
    return lines.isEmpty() ? QString() : lines.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

void ResultsPanel::CopyEquations() {
    const QString text = SelectedEquations();
    if (!text.isEmpty()) QGuiApplication::clipboard()->setText(text);
}

void ResultsPanel::RemoveChosenLine() {
    const QList<QTreeWidgetItem*> chosen = Lines->selectedItems();
    // From the last, so the earlier ones keep their places.
    std::vector<int> rows;
    // Rows are turned into numbers before the first removal. A change of the pinned lines runs
    // ShowLines, which deletes the items, so the pointers in `chosen` must not be used after that.
    for (QTreeWidgetItem* item : chosen)
        rows.push_back(Lines->indexOfTopLevelItem(item));
    // Sorting through reverse iterators puts the largest first: 1, 4, 2 becomes 4, 2, 1.
    std::sort(rows.rbegin(), rows.rend());
    for (int row : rows)
        if (row >= 0) lines_->Remove(std::size_t(row));
}

// Ends in one of three texts in ValueAt: what is wrong with the typed X, the notice that no curve
// is caught, or the value. The typed text is checked first, so its message comes even when no
// curve is caught.
void ResultsPanel::ComputeValueAt() {
    const TypedX typed = ReadTypedX(language_, EditAt->text().toStdString());
    if (!typed.x) {
        ValueAt->setText(QStringOf(typed.message));
        return;
    }
    if (!overlay_->Caught()) {
        ValueAt->setText(QStringOf(TraceText(language_, TraceWord::NothingCaught)));
        return;
    }
    ValueAt->setText(overlay_->ValueTextAt(*typed.x));
}

QString ResultsPanel::SelectedText() const {
    QStringList lines;
    const QList<QTreeWidgetItem*> chosen = Results->selectedItems();
    for (int i = 0; i < Results->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = Results->topLevelItem(i);
        const QVariant line = item->data(0, Qt::UserRole);
        // A row without a stored line is skipped even when it is chosen, so copying the notice
        // that nothing was found gives an empty text.
        if (line.isValid() && (chosen.isEmpty() || chosen.contains(item))) lines << line.toString();
    }
    return lines.isEmpty() ? QString() : lines.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

// With nothing to copy the clipboard keeps what it had.
void ResultsPanel::Copy() {
    const QString text = SelectedText();
    if (!text.isEmpty()) QGuiApplication::clipboard()->setText(text);
}

bool ResultsPanel::event(QEvent* event) {
    // The panel is a tool window of the plot window, whose shortcuts reach it: Ctrl+C here
    // copies the findings, not the picture, and letters typed here ask no question.
    if (event->type() == QEvent::ShortcutOverride) {
        auto* key = static_cast<QKeyEvent*>(event);
        // Shift is allowed, so Shift+A counts as typed and Ctrl+A does not. A function key has no
        // text and still reaches the shortcuts.
        const bool typed =
            !key->text().isEmpty() && !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
        if (key->matches(QKeySequence::Copy) || typed) {
            // Accepting a ShortcutOverride makes Qt send the key on as an ordinary key press
            // instead of running a shortcut.
            event->accept();
            return true;
        }
    }
    return QWidget::event(event);
}

// Gets the keys that the focused child did not use, so Ctrl+C copies the findings with the focus
// on a button too. Escape only hides the panel, and its contents go on being updated.
void ResultsPanel::keyPressEvent(QKeyEvent* event) {
    if (event->matches(QKeySequence::Copy))
        Copy();
    else if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier)
        hide(); // F6 brings the plot window back
    else
        QWidget::keyPressEvent(event);
}

// Returning true ends the key press here, so the list does not act on it as well.
bool ResultsPanel::eventFilter(QObject* watched, QEvent* event) {
    if (watched == Lines && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->matches(QKeySequence::Copy)) {
            CopyEquations();
            return true;
        }
        // Backspace is taken as well as the platform's Delete key.
        if (key->matches(QKeySequence::Delete) || key->key() == Qt::Key_Backspace) {
            RemoveChosenLine();
            return true;
        }
    }
    // The list's own copy would take one cell: here it takes whole lines.
    if (watched == Results && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->matches(QKeySequence::Copy)) {
        Copy();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}
