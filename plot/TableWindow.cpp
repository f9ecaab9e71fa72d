/*
 * Tabulates the checked curves over a range of X and gives the result to a grid, the clipboard or
 * a CSV file. Compute reads the fields and check marks, has the values worked out and hands them
 * to the model, which keeps them unformatted and writes each cell when the view asks. Copying and
 * saving format the same values again with the model's digits and language, so RefreshFormat has
 * to run before them. The curves' texts, orders and points are those taken when ShowFor listed
 * them, while the session's parameters are read at each Compute.
 */
#include "plot/TableWindow.h"
#include "image/QtText.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include <QAbstractButton>
#include <QAbstractTableModel>
#include <QAction>
#include <QClipboard>
#include <QEvent>
#include <QFileDialog>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include "analysis/ValueTable.h"
#include "core/model/PlotSession.h"
#include "image/PlotFile.h"
#include "ui/CaptionFit.h"
#include "ui/FileFilter.h"
#include "ui/Messages.h"
#include "ui/Placement.h"
#include "ui/TextField.h"
#include "ui/Texts.h"
#include "ui/Widgets.h"

// The table's cells, written as they are shown: a value with the digits and a message in the
// language last set, so a change of either needs no new evaluation.
class ValueTableModel : public QAbstractTableModel {
public:
    using QAbstractTableModel::QAbstractTableModel;

    const ValueTable& Table() const { return table_; }
    int Precision() const { return precision_; }
    Language TextLanguage() const { return language_; }

    // The new table may have other rows and columns, so the swap happens inside a model reset,
    // which makes the view drop its old indexes.
    void Reset(ValueTable table) {
        beginResetModel();
        table_ = std::move(table);
        endResetModel();
    }

    // Has the cells drawn again without touching the values. Nothing is sent when both settings
    // are as before, so it may be called freely.
    void SetFormat(int precision, Language language) {
        if (precision == precision_ && language == language_) return;
        precision_ = precision;
        language_ = language;
        // Column 0 is left out because the X texts do not depend on the digits or the language.
        // With 11 rows and two curves the range is (0, 1) to (10, 2). With no curve there is no
        // column 1, and the test above keeps an invalid index from being sent.
        if (rowCount() > 0 && columnCount() > 1)
            emit dataChanged(index(0, 1), index(rowCount() - 1, columnCount() - 1));
    }

    int rowCount(const QModelIndex& parent = {}) const override {
        // A table's cells have no children, so Qt expects 0 here for any valid parent, and
        // likewise for the columns.
        return parent.isValid() ? 0 : int(table_.x.size());
    }
    int columnCount(const QModelIndex& parent = {}) const override {
        // The X column comes first, so two curves give 3 columns.
        return parent.isValid() ? 0 : 1 + int(table_.columns.size());
    }

    QVariant data(const QModelIndex& index, int role) const override {
        if (role != Qt::DisplayRole || !index.isValid()) return {};
        const auto row = std::size_t(index.row());
        if (index.column() == 0) return QStringOf(table_.x[row]);
        // Values are stored by curve and then by row, and the X column shifts the curves by one:
        // the cell at row 4, column 2 is columns[1][4].
        return QStringOf(
            CellText(table_.columns[std::size_t(index.column() - 1)][row], precision_, language_));
    }

    QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
        if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
            return QAbstractTableModel::headerData(section, orientation, role);
        // The same shift by one as in data(): section 1 is the first curve's name.
        return section == 0 ? QStringLiteral("X")
                            : QStringOf(table_.functions[std::size_t(section - 1)]);
    }

private:
    ValueTable table_;
    // Holds until the first SetFormat brings the session's digits.
    int precision_ = 2;
    Language language_ = kStartupLanguage;
};

// The window opens with an empty model; the first table comes from Compute, which ShowFor calls
// once the curves are listed.
TableWindow::TableWindow(QWidget* parent) : QWidget(parent, Qt::Window) {
    setObjectName(QStringLiteral("TableWindow"));
    LabelFrom = Named(new QLabel(this), "LabelFrom");
    EditFrom = Named(new QLineEdit(QStringLiteral("-5"), this), "EditFrom");
    LabelTo = Named(new QLabel(this), "LabelTo");
    EditTo = Named(new QLineEdit(QStringLiteral("5"), this), "EditTo");
    LabelStep = Named(new QLabel(this), "LabelStep");
    EditStep = Named(new QLineEdit(QStringLiteral("1"), this), "EditStep");
    ButtonCompute = Named(new QPushButton(this), "ButtonCompute");
    LabelCurves = Named(new QLabel(this), "LabelCurves");
    CurveList = Named(new QListWidget(this), "CurveList");
    Table = Named(new QTableView(this), "Table");
    ButtonCopy = Named(new QPushButton(this), "ButtonCopy");
    ButtonSave = Named(new QPushButton(this), "ButtonSave");

    // Return in any of the three fields computes the table, as the button does.
    for (QLineEdit* edit : {EditFrom, EditTo, EditStep}) {
        MakeFreeTextField(edit);
        edit->setFixedWidth(96);
        connect(edit, &QLineEdit::returnPressed, this, &TableWindow::Compute);
    }
    LabelFrom->setBuddy(EditFrom);
    LabelTo->setBuddy(EditTo);
    LabelStep->setBuddy(EditStep);
    LabelCurves->setBuddy(CurveList);
    CurveList->setFixedWidth(160);
    // The window is the model's parent and deletes it, since setModel does not take ownership.
    model_ = new ValueTableModel(this);
    Table->setModel(model_);
    Table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Tab leaves the grid for the next control; the arrows move within it, as in spreadsheets.
    Table->setTabKeyNavigation(false);
    Table->verticalHeader()->hide();
    // Rows a line of text high, so that a screen shows many of them.
    Table->verticalHeader()->setDefaultSectionSize(Table->fontMetrics().height() + 6);
    // These stay off until Compute has filled a table. Copy and SaveAs test the buttons
    // themselves, so the shortcuts below are held back too.
    ButtonCopy->setEnabled(false);
    ButtonSave->setEnabled(false);
    connect(ButtonCompute, &QPushButton::clicked, this, &TableWindow::Compute);
    connect(ButtonCopy, &QPushButton::clicked, this, &TableWindow::Copy);
    connect(ButtonSave, &QPushButton::clicked, this, &TableWindow::SaveAs);
    // Ctrl+C and Ctrl+S for the table (a field with the focus keeps its own copy).
    const struct {
        const char* name;
        QKeySequence::StandardKey keys;
        void (TableWindow::*handler)();
    } shortcuts[] = {{"ActionCopy", QKeySequence::Copy, &TableWindow::Copy},
                     {"ActionSave", QKeySequence::Save, &TableWindow::SaveAs}};
    for (auto [name, keys, handler] : shortcuts) {
        auto* action = Named(new QAction(this), name);
        action->setShortcut(keys);
        connect(action, &QAction::triggered, this, handler);
        // Being the action's parent is not enough: a shortcut works only once the action has been
        // added to a widget.
        addAction(action);
    }

    for (QWidget* w : std::initializer_list<QWidget*>{LabelFrom, LabelTo, LabelStep, LabelCurves,
                                                      ButtonCompute, ButtonCopy, ButtonSave})
        KeepWidestCaption(this, w);

    auto* fields = new QHBoxLayout;
    for (QWidget* w : std::initializer_list<QWidget*>{LabelFrom, EditFrom, LabelTo, EditTo,
                                                      LabelStep, EditStep, ButtonCompute})
        fields->addWidget(w);
    fields->addStretch();
    auto* curves = new QVBoxLayout;
    curves->addWidget(LabelCurves);
    curves->addWidget(CurveList);
    auto* body = new QHBoxLayout;
    body->addLayout(curves);
    body->addWidget(Table, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ButtonCopy);
    buttons->addWidget(ButtonSave);
    auto* page = new QVBoxLayout(this);
    page->addLayout(fields);
    page->addLayout(body, 1);
    page->addLayout(buttons);

    ApplyTexts(this, std::nullopt);
    resize(720, 480);
    page->activate();
}

// The member is set first because RefreshFormat reads it.
void TableWindow::SetLanguage(Language language) {
    language_ = language;
    ApplyTexts(this, language);
    RefreshFormat();
}

// The precision belongs to the session and is fetched rather than announced. This therefore runs
// when the window is shown or activated, after a computation, and before a copy or a save.
void TableWindow::RefreshFormat() {
    model_->SetFormat(Session.Precision, language_);
}

// Rebuilds the list and points_ in one loop, so that points_[k] belongs to row k. Compute relies
// on this, and changing one without the other would give curves the wrong points.
void TableWindow::ListCurves(std::size_t chosen) {
    CurveList->clear();
    const std::span<funct1> functions = Session.Functions();
    points_.clear();
    for (std::size_t k = 0; k < functions.size(); ++k) {
        auto* item = new QListWidgetItem(QStringOf(CurveName(functions[k])), CurveList);
        // The row carries what Compute needs later: the function text under UserRole and the order
        // under UserRole + 1.
        item->setData(Qt::UserRole, QString::fromStdString(functions[k].FunctionText));
        item->setData(Qt::UserRole + 1, OrderOf(functions[k]));
        // Without ItemIsSelectable a row can be checked but not highlighted.
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
        item->setCheckState(k == chosen ? Qt::Checked : Qt::Unchecked);
        points_.emplace_back(functions[k].Anchor, functions[k].AnchorValue);
    }
}

// The curves are listed first, since Compute goes by their check marks. Calling this again resets
// the marks to the one curve, while From, To and Step keep what was last typed.
void TableWindow::ShowFor(std::size_t curve) {
    ListCurves(curve);
    // Opened, it comes centred as the other windows do; once open it stays where it was put.
    if (!isVisible()) CentreOnScreenOf(this, parentWidget() ? parentWidget() : this);
    show();
    raise();
    activateWindow();
    Compute();
}

// The fields are read before anything is changed, so a refusal leaves the model, the grid and the
// buttons as they were.
bool TableWindow::Compute() {
    TableXs xs = TableXTexts(EditFrom->text().toStdString(), EditTo->text().toStdString(),
                             EditStep->text().toStdString());
    if (xs.message) {
        ShowMessage(QStringOf(TableXsMessage(xs, language_)));
        return false;
    }
    // These four run in parallel, one entry for each checked curve. With curves 0 and 2 of three
    // checked, entry 1 holds the text, order and name of row 2 and the point points_[2].
    std::vector<std::string> functions, names;
    std::vector<int> orders;
    std::vector<std::pair<long double, long double>> points;
    for (int i = 0; i < CurveList->count(); ++i)
        if (const QListWidgetItem* item = CurveList->item(i); item->checkState() == Qt::Checked) {
            functions.push_back(item->data(Qt::UserRole).toString().toStdString());
            orders.push_back(item->data(Qt::UserRole + 1).toInt());
            points.push_back(points_[std::size_t(i)]); // taken when listed, with its text
            names.push_back(item->text().toStdString());
        }
    // The values are worked out on this thread and the window does not respond meanwhile, so the
    // cursor shows the wait. Each override needs its own restore, and no return may come between
    // the two.
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    ValueTable table =
        MakeValueTable(std::move(xs.x), functions, Session.Parameters, orders, points);
    // headerData looks names up by column, so there has to be one for each column of values.
    table.functions = std::move(names); // the columns as the curves are listed
    model_->Reset(std::move(table));
    QGuiApplication::restoreOverrideCursor();
    // Done before the columns are measured, so that their widths fit the digits finally shown.
    RefreshFormat();
    Table->resizeColumnsToContents();
    ButtonCopy->setEnabled(true);
    ButtonSave->setEnabled(true);
    return true;
}

// Formats with what the model holds and does not refresh it, so a caller that wants the present
// digits calls RefreshFormat first, as Copy does.
QString TableWindow::TabSeparatedText() const {
    return QStringOf(TabSeparated(
        ValueTableTexts(model_->Table(), model_->Precision(), model_->TextLanguage(), true)));
}

void TableWindow::Copy() {
    // The shortcut's action comes here without passing through the button, so the button's state
    // is tested again.
    if (!ButtonCopy->isEnabled()) return;
    RefreshFormat();
    QGuiApplication::clipboard()->setText(TabSeparatedText());
}

bool TableWindow::SaveTo(const QString& path) {
    RefreshFormat();
    const std::string csv = CommaSeparated(
        ValueTableTexts(model_->Table(), model_->Precision(), model_->TextLanguage(), true));
    // An empty reason means the file was written; any other text goes into the message.
    const QString reason = WriteWhole(path, QByteArray::fromStdString(csv));
    if (reason.isEmpty()) return true;
    ShowMessage(FailureMessage(language_, Message::TableSaveFailed, reason));
    return false;
}

void TableWindow::SaveAs() {
    if (!ButtonSave->isEnabled()) return;
    // The button's caption serves as the dialog's title, without the & that marks its access key:
    // "&Save" would become "Save". text() returns a copy, so the button keeps its own.
    const QString path = QFileDialog::getSaveFileName(
        this, ButtonSave->text().remove(QLatin1Char('&')), QStringLiteral("table.csv"),
        FileFilter(QStringLiteral("CSV (*.csv)"), language_));
    // An empty path means that the dialog was cancelled.
    if (!path.isEmpty()) SaveTo(path);
}

void TableWindow::showEvent(QShowEvent* event) {
    RefreshFormat();
    QWidget::showEvent(event);
}

// Back in this window after the precision dialog: the digits follow.
void TableWindow::keyPressEvent(QKeyEvent* event) {
    // Only a bare Escape hides the window; the table and the fields are still there when it is
    // shown again.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier)
        hide();
    else
        QWidget::keyPressEvent(event);
}

void TableWindow::changeEvent(QEvent* event) {
    // ActivationChange is sent on losing the focus as well as on gaining it, and isActiveWindow()
    // picks out the gain.
    if (event->type() == QEvent::ActivationChange && isActiveWindow()) RefreshFormat();
    QWidget::changeEvent(event);
}
