/*
 * Builds the main window at fixed positions and turns its keys, fields and menu into calls on the
 * calculator and the plot session. Page 0 evaluates Edit1 into Edit2; page 1 checks the function
 * in Edit3, then adds it to Session or replaces the curve being edited. Both pages share one
 * keypad, which types into the focused field. Interval texts flow into Session as they change, and
 * an announced interval flows back into the fields. A language choice passes through ApplyLanguage
 * to the other windows and refills the message fields that the error reports read.
 */
#include "main/Unit1.h"

#include <QActionGroup>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDialog>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QShortcut>
#include <QStyle>
#include <QTabWidget>
#include <QTimer>
#include <utility>

#include "core/calculator/Calculator.h"
#include "core/calculator/Contact.h"
#include "core/calculator/Keypad.h"
#include "core/drawing/PlotDriver.h"
#include "core/model/PlotModel.h"
#include "core/model/PlotSession.h"
#include "dialogs/Unit3.h"
#include "dialogs/Unit7.h"
#include "engine/Unit2.h"
#include "main/Windows.h"
#include "plot/ResultsPanel.h"
#include "plot/TableWindow.h"
#include "plot/Unit4.h"
#include "plot/Unit5.h"
#include "plot/Unit6.h"
#include "plot/Unit8.h"
#include "ui/CaptionFit.h"
#include "ui/Flags.h"
#include "ui/FlatKey.h"
#include "ui/Fonts.h"
#include "ui/Messages.h"
#include "ui/Placement.h"
#include "ui/QtTranslation.h"
#include "ui/TextField.h"
#include "ui/Texts.h"
#include "ui/Widgets.h"

// The text as the last timer step left it: FormCreate fills it and Timer1Timer rotates it in
// place, so the scrolling needs no separate position.
std::string ContactLine;
TForm1* Form1 = nullptr;

namespace {

// Groups the keys by look; Style turns a face into font and colour. Variable is used by the X key
// alone, which BuildKeypad makes outside the table.
enum class Face { Digit, Operator, Function, Parameter, Editing, Variable };

// One row of the keypad table. BuildKeypad gives every key in it the same height of 25, so a row
// holds no height.
struct KeySpec {
    int number; // SpeedButton<number>
    // More than a label: SpeedButton5Click passes the key's text to PressKey, so a changed caption
    // also changes what the key does.
    const char* caption;
    // Neighbouring keys overlap by one pixel and so share a border: the key at 24 with width 25
    // reaches 49, and the next starts at 48. The rows, 24 apart and 25 high, do the same.
    int left;
    int top;
    int width;
    Face face;
};

// The keypad below the pages; the X key lives on the plot page.
// clang-format off
constexpr KeySpec kKeys[] = {
    {6, "7", 24, 152, 25, Face::Digit},
    {7, "8", 48, 152, 25, Face::Digit},
    {8, "9", 72, 152, 25, Face::Digit},
    {9, "+", 96, 152, 25, Face::Operator},
    {24, "(", 136, 152, 25, Face::Function},
    {3, "Sin(", 176, 152, 40, Face::Function},
    {25, "ASin(", 216, 152, 41, Face::Function},
    {29, "Sqr(", 272, 152, 40, Face::Function},
    {33, "Int(", 312, 152, 41, Face::Function},

    {10, "4", 24, 176, 25, Face::Digit},
    {11, "5", 48, 176, 25, Face::Digit},
    {12, "6", 72, 176, 25, Face::Digit},
    {13, "-", 96, 176, 25, Face::Operator},
    {43, ")", 136, 176, 25, Face::Function},
    {4, "Cos(", 176, 176, 40, Face::Function},
    {26, "ACos(", 216, 176, 41, Face::Function},
    {30, "Sqrt(", 272, 176, 40, Face::Function},
    {34, "Frac(", 312, 176, 41, Face::Function},

    {14, "1", 24, 200, 25, Face::Digit},
    {15, "2", 48, 200, 25, Face::Digit},
    {16, "3", 72, 200, 25, Face::Digit},
    {17, "*", 96, 200, 25, Face::Operator},
    {38, "Pi", 136, 200, 25, Face::Function},
    {22, "Tg(", 176, 200, 40, Face::Function},
    {27, "ATg(", 216, 200, 41, Face::Function},
    {31, "Lg(", 272, 200, 40, Face::Function},
    {35, "Abs(", 312, 200, 41, Face::Function},

    {18, "0", 24, 224, 25, Face::Digit},
    {19, ".", 48, 224, 25, Face::Operator},
    {20, "^", 72, 224, 25, Face::Operator},
    {21, "/", 96, 224, 25, Face::Operator},
    {37, "e", 136, 224, 25, Face::Function},
    {23, "Ctg(", 176, 224, 40, Face::Function},
    {28, "ACtg(", 216, 224, 41, Face::Function},
    {32, "Ln(", 272, 224, 40, Face::Function},
    {36, "Exp(", 312, 224, 41, Face::Function},

    {39, "BS", 368, 152, 46, Face::Editing},
    {40, "DEL", 368, 184, 46, Face::Editing},

    {2, "A", 24, 120, 25, Face::Parameter},
    {42, "B", 48, 120, 25, Face::Parameter},
    {44, "C", 72, 120, 25, Face::Parameter},
    {45, "D", 96, 120, 25, Face::Parameter},
    {46, "E", 120, 120, 25, Face::Parameter},
    {47, "F", 144, 120, 25, Face::Parameter},
    {49, "G", 168, 120, 25, Face::Parameter},
    {50, "H", 192, 120, 25, Face::Parameter},
    {51, "I", 216, 120, 25, Face::Parameter},
    {48, "K", 240, 120, 25, Face::Parameter},

};
// clang-format on

constexpr int kParameterKeyNumbers[10] = {2, 42, 44, 45, 46, 47, 49, 50, 51, 48};

// Works on copies of the key's own font and palette, so whatever a face does not set stays as the
// key had it.
void Style(FlatKey* key, Face face) {
    QFont font = key->font();
    QPalette palette = key->palette();
    auto color = [&](const QColor& c) { palette.setColor(QPalette::ButtonText, c); };
    switch (face) {
    case Face::Digit:
        font = WithPixelSize(font, 13, true);
        color(Qt::blue);
        break;
    case Face::Operator:
        font = WithPixelSize(font, 13, true);
        color(Qt::black);
        break;
    case Face::Function:
        // No colour is set here: function keys keep the text colour of the palette they came with.
        font = WithPixelSize(font, 12, true);
        break;
    case Face::Parameter:
        font = WithPixelSize(font, 13, true);
        color(QColor(0, 0, 128)); // navy
        key->unsetCursor();       // parameter keys keep the arrow
        break;
    case Face::Editing:
        font = WithPixelSize(font, 13, false);
        color(Qt::red);
        break;
    case Face::Variable:
        font = WithPixelSize(font, 16, true);
        color(QColor(0, 0, 128));
        break;
    }
    key->setFont(font);
    key->setPalette(palette);
}

// The parent owns the field and deletes it, so callers keep a plain pointer.
QLineEdit* MakeEdit(const char* name, QWidget* parent, QRect geometry) {
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QLatin1String(name));
    edit->setGeometry(geometry);
    return edit;
}

} // namespace

// The order of the steps matters. The caption rooms need the fields and SpeedButton41 in place, so
// they follow BuildKeypad and BuildCommands, and ApplyTexts comes after the widgets it fills
// exist. FormCreate then sets the starting state, and the timer starts once ContactLine has its
// text.
TForm1::TForm1(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("Plotvane v.1.0.8"));

    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    PageControl1->setGeometry(0, 0, 433, 115);
    TabSheet1 = new QWidget;
    TabSheet1->setObjectName(QStringLiteral("TabSheet1"));
    TabSheet2 = new QWidget;
    TabSheet2->setObjectName(QStringLiteral("TabSheet2"));
    PageControl1->addTab(TabSheet1, QString());
    PageControl1->addTab(TabSheet2, QString());
    PageControl1->setCurrentIndex(1); // the design selects the plot page; start-up moves to 0

    Label1 = MakeLabel(TabSheet1, "Label1", 0, 16);
    Edit1 = MakeEdit("Edit1", TabSheet1, {96, 16, 321, 26});
    Label2 = MakeLabel(TabSheet1, "Label2", 0, 56);
    Edit2 = MakeEdit("Edit2", TabSheet1, {96, 56, 321, 26});
    Label3 = MakeLabel(TabSheet2, "Label3", 0, 32);
    Edit3 = MakeEdit("Edit3", TabSheet2, {80, 24, 297, 26});
    CheckBox1 = new QCheckBox(TabSheet2);
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    CheckBox1->setGeometry(8, 64, 137, 17);
    Label4 = MakeLabel(TabSheet2, "Label4", 192, 64);
    Edit4 = MakeEdit("Edit4", TabSheet2, {224, 64, 41, 21});
    Label5 = MakeLabel(TabSheet2, "Label5", 280, 63);
    Edit5 = MakeEdit("Edit5", TabSheet2, {312, 64, 41, 21});
    // The plot reads the interval as the fields show it at every redraw.
    connect(Edit4, &QLineEdit::textChanged, this,
            [](const QString& text) { Session.IntervalFrom = text.toStdString(); });
    connect(Edit5, &QLineEdit::textChanged, this,
            [](const QString& text) { Session.IntervalTo = text.toStdString(); });
    // Set after the connections above, so textChanged carries the starting interval, -5 to 5, into
    // Session as well.
    Edit4->setText(QStringLiteral("-5"));
    Edit5->setText(QStringLiteral("5"));
    for (QLineEdit* e : {Edit1, Edit2, Edit3})
        e->setFont(TerminalFont(19));
    for (QLineEdit* e : {Edit1, Edit2, Edit3, Edit4, Edit5})
        MakeFreeTextField(e);
    // Lets eventFilter take Up and Down in the calculator's field for its history.
    Edit1->installEventFilter(this);
    for (QLabel* l : {Label1, Label2, Label3, Label4, Label5})
        l->setFont(SerifFont(19, false));

    BuildKeypad();
    BuildCommands();
    // Each label keeps to the room before its field; "from" and "to" grow leftwards, away
    // from the fields they name.
    SetCaptionRoom(Label1, Edit1->x() - Label1->x() - 2);
    SetCaptionRoom(Label2, Edit2->x() - Label2->x() - 2);
    SetCaptionRoom(Label3, Edit3->x() - Label3->x() - 2);
    // The room runs from 2 pixels after the check box to 2 before the field: 224 - 2 = 222 is the
    // right end, and 222 - (8 + 137 + 2) leaves 75 for the caption. Label5 gets 310 - (224 + 41 +
    // 2) = 43 in the same way.
    SetCaptionRoomEndingAt(Label4, Edit4->x() - 2,
                           Edit4->x() - 2 - (CheckBox1->x() + CheckBox1->width() + 2));
    SetCaptionRoomEndingAt(Label5, Edit5->x() - 2,
                           Edit5->x() - 2 - (Edit4->x() + Edit4->width() + 2));
    // The options key may grow about its centre into the gaps beside it, up to the separator
    // line on its left.
    SetCaptionRoom(SpeedButton41, SpeedButton41->width() + 12);
    ApplyTexts(this, std::nullopt);
    SpeedButton52->setAccessibleName(N3->text()); // the language it shows
    // Exactly encloses the bottom row of buttons: 352 + 83 = 435 across and 280 + 33 = 313 down.
    // Moving that row means changing this size too.
    setFixedSize(435, 313);

    // Connected after the plot page was selected above, so that selection did not run the handler.
    connect(PageControl1, &QTabWidget::currentChanged, this, &TForm1::PageControl1Change);
    connect(CheckBox1, &QCheckBox::toggled, this, &TForm1::CheckBox1Click);
    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(100);
    connect(Timer1, &QTimer::timeout, this, &TForm1::Timer1Timer);

    FormCreate();
    Timer1->start();
    // A scene that brings its own interval (an open, its undo) shows it in the fields.
    Model.Changed.Subscribe([this](PlotChanges changes) {
        // Other changes leave the fields alone, which keeps the caret where the user is typing.
        // Setting Edit4 writes back IntervalFrom alone through textChanged, so IntervalTo is still
        // the new scene's when the second line reads it.
        if (!changes.Has(PlotChange::Interval)) return;
        Edit4->setText(QString::fromStdString(Session.IntervalFrom));
        Edit5->setText(QString::fromStdString(Session.IntervalTo));
    });
}

// Puts Session, the engine's error code and the fields into their starting state. The constructor
// calls it once the widgets exist, since it writes to both pages and to the parameter keys.
void TForm1::FormCreate() {
    SetMessages(kStartupLanguage);
    UseQtTexts(kStartupLanguage);
    Session.ParameterRowCount = 0;
    ContactLine = InitialContactLine();
    // A screen reader reads the whole line once, not each step of its scrolling.
    Label6->setAccessibleName(QString::fromStdString(ContactLine).trimmed());
    EngineError = 0;
    Edit1->clear();
    Edit2->clear();
    // ExecuteCalculator hands this to Calculate on each run.
    Session.Precision = 2;
    Edit3->setText(QStringLiteral("X"));
    // Selected before the page-change handler is connected: start-up is not a user's switch.
    const QSignalBlocker quiet(PageControl1);
    // The constructor has already connected PageControl1Change, so it is the blocker that keeps
    // the handler from running here. What the handler would do for page 0 is therefore done by
    // hand: the fields are cleared above, and the parameter keys are hidden and Edit1 focused
    // below.
    PageControl1->setCurrentIndex(0);
    Session.FunctionCount = 0;
    for (FlatKey* key : parameterKeys_)
        key->hide();
    Edit1->setFocus();
}

// Fills keys_, indexed by the number in each key's object name, and then parameterKeys_, the ten
// keys that the page change shows and hides together. The connections come last so that one loop
// covers the table's keys and the X key.
void TForm1::BuildKeypad() {
    for (const KeySpec& k : kKeys) {
        auto* key = new FlatKey(QString::fromLatin1(k.caption), this);
        key->setObjectName(QStringLiteral("SpeedButton%1").arg(k.number));
        key->setGeometry(k.left, k.top, k.width, 25);
        Style(key, k.face);
        keys_[k.number] = key;
    }
    // A child of the plot page, unlike the other keys, so it appears and disappears with that page
    // without further code.
    SpeedButton1 = new FlatKey(QStringLiteral("X"), TabSheet2);
    SpeedButton1->setObjectName(QStringLiteral("SpeedButton1"));
    SpeedButton1->setGeometry(384, 24, 33, 25);
    Style(SpeedButton1, Face::Variable);
    keys_[1] = SpeedButton1;
    // Must follow the filling of keys_. The numbers have gaps and are out of order (A is 2, B is
    // 42, K is 48), hence the separate list.
    for (int i = 0; i < 10; ++i)
        parameterKeys_[i] = keys_[kParameterKeyNumbers[i]];

    // Digits show themselves as their tooltip; the constants their leading digits. No language
    // changes these.
    for (const KeySpec& k : kKeys)
        if (k.face == Face::Digit) keys_[k.number]->setToolTip(QString::fromLatin1(k.caption));
    keys_[37]->setToolTip(QStringLiteral("2.7182818..."));
    keys_[38]->setToolTip(QStringLiteral("3.1415926..."));

    // Slots without a key are skipped. SpeedButton41 and SpeedButton52 do not exist yet and get
    // handlers of their own, so they type nothing.
    for (FlatKey* key : keys_)
        if (key) connect(key, &FlatKey::clicked, this, [this, key] { SpeedButton5Click(key); });

    // Each line stands in a gap between key groups: the column at 96 ends at 121 and the next
    // begins at 136, so the first line goes at 128.
    for (int left : {128, 168, 264, 360}) {
        auto* line = new QFrame(this);
        line->setFrameShape(QFrame::VLine);
        line->setFrameShadow(QFrame::Sunken);
        line->setGeometry(left, 152, 2, 94);
    }
}

// Makes the buttons, the options and language keys, the contact line and the window's shortcuts.
// BuildKeypad has to run first, because Label6 is lowered beneath keys that must already be there.
void TForm1::BuildCommands() {
    BitBtn1 = MakeButton(this, "BitBtn1", {0, 280, 177, 33}, QStyle::SP_DialogApplyButton);
    BitBtn2 = MakeButton(this, "BitBtn2", {176, 280, 177, 33}, QStyle::SP_DialogCancelButton);
    BitBtn3 = MakeButton(this, "BitBtn3", {352, 280, 83, 33}, QStyle::SP_MessageBoxQuestion);
    BitBtn3->setText(QStringLiteral("About"));
    BitBtn4 = MakeButton(this, "BitBtn4", {272, 118, 137, 30}, QStyle::SP_DialogResetButton);
    // The window starts on the calculator page; PageControl1Change shows this button on the plot
    // page, beside the parameter keys, the last of which ends at 265.
    BitBtn4->hide();
    connect(BitBtn1, &QPushButton::clicked, this, &TForm1::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &TForm1::BitBtn2Click);
    connect(BitBtn3, &QPushButton::clicked, this, &TForm1::BitBtn3Click);
    connect(BitBtn4, &QPushButton::clicked, this, &TForm1::BitBtn4Click);

    SpeedButton41 = new FlatKey(QString(), this);
    SpeedButton41->setObjectName(QStringLiteral("SpeedButton41"));
    SpeedButton41->setGeometry(368, 216, 46, 25);
    QPalette green = SpeedButton41->palette();
    green.setColor(QPalette::ButtonText, QColor(0, 128, 0));
    SpeedButton41->setPalette(green);
    connect(SpeedButton41, &FlatKey::clicked, this, &TForm1::SpeedButton41Click);

    SpeedButton52 = new FlatKey(QString(), this);
    SpeedButton52->setObjectName(QStringLiteral("SpeedButton52"));
    SpeedButton52->setGeometry(368, 248, 40, 25);
    // Needs SpeedButton52 to exist, as it sets that key's icon and connects its click.
    BuildLanguageMenu();
    SpeedButton52->setIconSize(QSize(24, 16));

    // The contact line is only a display: it lies under the keys it crosses and takes no clicks.
    Label6 = MakeLabel(this, "Label6", 0, 253);
    Label6->setAttribute(Qt::WA_TransparentForMouseEvents);
    Label6->lower();
    Label6->setFont(SerifFont(15, true));
    QPalette blue = Label6->palette();
    blue.setColor(QPalette::WindowText, Qt::blue);
    Label6->setPalette(blue);

    // Enter runs Execute and Escape runs Exit wherever the focus is, except that a focused push
    // button takes Enter for itself.
    for (int key : {Qt::Key_Return, Qt::Key_Enter}) {
        auto* enter = new QShortcut(QKeySequence(key), this);
        connect(enter, &QShortcut::activated, this, [this] {
            if (auto* button = qobject_cast<QPushButton*>(focusWidget()))
                button->click();
            else
                BitBtn1Click();
        });
    }
    // Ctrl+Tab and Ctrl+Shift+Tab switch the pages wherever the focus is in the window, not only
    // from inside a page.
    for (auto [keys, step] :
         {std::pair{QKeySequence::NextChild, 1}, std::pair{QKeySequence::PreviousChild, -1}})
        connect(new QShortcut(keys, this), &QShortcut::activated, this, [this, step = step] {
            // Adding the page count keeps the remainder from going negative: from page 0 with step
            // -1, (0 - 1 + 2) % 2 gives 1, while -1 % 2 would be -1 in C++.
            const int pages = PageControl1->count();
            PageControl1->setCurrentIndex((PageControl1->currentIndex() + step + pages) % pages);
        });
    // Keys for what only the mouse reached: Options, the language menu.
    connect(new QShortcut(QKeySequence(Qt::Key_F2), this), &QShortcut::activated, this,
            &TForm1::SpeedButton41Click);
    connect(new QShortcut(QKeySequence(Qt::Key_F4), this), &QShortcut::activated, this, [this] {
        // Returns as soon as the menu is up, because popup does not wait as exec would; that
        // leaves time to mark an item below.
        SpeedButton52Click();
        // The arrows start from the language shown.
        QAction* current = N3;
        for (QAction* a : {N1, N2, N3})
            if (a->isChecked()) current = a;
        PopupMenu1->setActiveAction(current);
    });
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(escape, &QShortcut::activated, this, &TForm1::BitBtn2Click);
}

// Makes the flags, the menu and its three items, and ties them to SpeedButton52. Ukrainian is
// checked by hand to agree with kStartupLanguage; a different start-up language would need another
// item and flag here.
void TForm1::BuildLanguageMenu() {
    // These labels stay hidden and serve as storage: N3Click copies the chosen one's picture onto
    // the key.
    auto flagHolder = [this](const char* name, const QPixmap& flag) {
        auto* image = new QLabel(this);
        image->setObjectName(QLatin1String(name));
        image->setPixmap(flag);
        image->hide();
        return image;
    };
    Image1 = flagHolder("Image1", UnitedKingdomFlag());
    Image2 = flagHolder("Image2", RussiaFlag());
    Image3 = flagHolder("Image3", UkraineFlag());

    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    // One radio group in which choosing the checked item unchecks it.
    auto* group = new QActionGroup(PopupMenu1);
    group->setExclusionPolicy(QActionGroup::ExclusionPolicy::ExclusiveOptional);
    auto item = [&](const char* name, const QString& caption) {
        QAction* a = PopupMenu1->addAction(caption);
        a->setObjectName(QLatin1String(name));
        a->setCheckable(true);
        group->addAction(a);
        return a;
    };
    N1 = item("N1", QStringLiteral("English"));
    N2 = item("N2", QStringLiteral("Русский"));
    N3 = item("N3", QStringLiteral("Українська"));
    N3->setChecked(true);
    // The triggered signal comes from a user's choice and not from setChecked, so the item checked
    // above did not start a language change.
    connect(group, &QActionGroup::triggered, this, &TForm1::N3Click);

    SpeedButton52->setIcon(Image3->pixmap());
    SpeedButton52->setIconSize(QSize(24, 16));
    connect(SpeedButton52, &FlatKey::clicked, this, &TForm1::SpeedButton52Click);
}

void TForm1::SpeedButton52Click() {
    const QRect frame = frameGeometry();
    // The key's place inside the window is added to the corner of the frame, title bar included,
    // and then raised by 30. With the key at 368, 248 the menu opens 368 to the right of that
    // corner and 218 below it.
    PopupMenu1->popup(
        QPoint(frame.left() + SpeedButton52->x(), frame.top() + SpeedButton52->y() - 30));
}

void TForm1::N3Click() {
    // The first checked item decides; with none checked nothing changes.
    const struct {
        QAction* item;
        QLabel* flag;
        // Equal to the value in the Language enum, since ApplyLanguage casts it.
        int code;
    } items[] = {{N1, Image1, 1}, {N2, Image2, 2}, {N3, Image3, 3}};
    for (const auto& i : items) {
        if (!i.item->isChecked()) continue;
        SpeedButton52->setIcon(i.flag->pixmap());
        ApplyLanguage(i.code);
        SpeedButton52->setAccessibleName(i.item->text()); // the language it shows
        return;
    }
}

// Brings the whole program to one language. The forms in the list are used without a test, so they
// must exist by now; the table and results windows may not have been made yet and are tested. A
// code outside 1 to 3 changes nothing, which keeps the cast below within the enum.
void TForm1::ApplyLanguage(int languageCode) {
    if (languageCode < 1 || languageCode > 3) return;
    const auto language = static_cast<Language>(languageCode);
    for (QWidget* window :
         std::initializer_list<QWidget*>{this, Form3, Form4, Form5, Form6, Form7, Form8})
        ApplyTexts(window, language);
    Form4->SetLanguage(language);
    Form8->SetLanguage(language);
    if (ValueTableWindow) ValueTableWindow->SetLanguage(language);
    if (ResultsWindow) ResultsWindow->SetLanguage(language);
    Form6->SetLanguage(language);
    SetMessages(language);
    UseQtTexts(language); // the file dialogs, the input dialog and the standard buttons
}

// Gives a reference, so SetMessages fills the fields through the same mapping that the reports
// read them with. The messages listed after ListFull have no field here and fall through to
// MsgListFull, so callers should pass just the six that SetMessages fills. With no default case, a
// compiler can warn when a new message is not listed.
QString& TForm1::MessageField(Message message) {
    switch (message) {
    case Message::InvalidValue:
        return MsgInvalidValue;
    case Message::DivisionByZero:
        return MsgDivisionByZero;
    case Message::Brackets:
        return MsgBrackets;
    case Message::NumberFormat:
        return MsgNumberFormat;
    case Message::MissingOperator:
        return MsgMissingOperator;
    case Message::ListFull:
    case Message::SaveFailed: // the plot window's own
    case Message::PlotFileDamaged:
    case Message::PlotFileVersion:
    case Message::PlotFileTooLarge:
    case Message::PlotFileFunction:
    case Message::PlotSaveFailed:
    case Message::PlotOpenFailed:
    case Message::PlotFileNotJson:
    case Message::PlotFileTooDeep:
    case Message::PlotFileTooManyFunctions:
    case Message::PlotFileNotAPlot:
    case Message::OneFileOpened:
    case Message::OutOfRange:
    case Message::TableNotNumber: // the table window's own
    case Message::TableNoNumber:
    case Message::TableLongNumber:
    case Message::TableZeroStep:
    case Message::TableStepSign:
    case Message::TableTooLong:
    case Message::TableSaveFailed:
    case Message::PdfPageTooLarge: // the plot window's own
    case Message::PrintDoesNotFit:
    case Message::PrintFailed:
    case Message::AnimationNoLetter: // the animation's own
    case Message::AnimationTooLong:
    case Message::AnimationSaveFailed:
    case Message::BeyondSecondDerivative: // the command line's own
        break;
    }
    return MsgListFull;
}

// Keeps the language and refills the six texts, so a later error shows in the new language without
// looking it up again.
void TForm1::SetMessages(Language language) {
    language_ = language;
    for (Message m : {Message::InvalidValue, Message::DivisionByZero, Message::Brackets,
                      Message::NumberFormat, Message::MissingOperator, Message::ListFull})
        MessageField(m) = QString::fromUtf8(MessageText(language, m));
}

// Null for a number outside the table. SpeedButton41 and SpeedButton52 are not entered in keys_
// and cannot be found this way.
FlatKey* TForm1::SpeedButton(int n) const {
    return n >= 0 && n < int(keys_.size()) ? keys_[n] : nullptr;
}

bool TForm1::IsMainEdit(const QWidget* w) const {
    return w == Edit1 || w == Edit2 || w == Edit3 || w == Edit4 || w == Edit5;
}

void TForm1::BitBtn1Click() {
    if (PageControl1->currentIndex() == 0)
        ExecuteCalculator();
    else if (PageControl1->currentIndex() == 1)
        ExecutePlot();
}

void TForm1::ExecuteCalculator() {
    Edit1->setFocus();
    // Recorded before the calculation, so an expression that fails can be recalled with Up and
    // corrected.
    CalculatorHistory.Add(Edit1->text().toStdU16String());
    const CalculatorOutcome outcome = Calculate(Edit1->text().toStdString(), Session.Precision);
    // The calculator names every failure, also the codes the shared report would clear and
    // that would otherwise show 0 as a result.
    if (outcome.message) ShowMessage(MessageField(*outcome.message));
    Edit1->selectAll();
    // A rejected expression leaves the previous result standing. Any other status rewrites Edit2:
    // with the result when done, else with nothing, so an old number is not taken for the new
    // answer.
    if (outcome.status == CalculatorOutcome::Status::Rejected) return;
    Edit2->setText(outcome.status == CalculatorOutcome::Status::Done
                       ? QString::fromStdString(outcome.result)
                       : QString());
}

// Checks the typed function, then either replaces the curve being edited or adds a new one. A
// refusal returns before editing_ is touched, so the user can correct the text and Execute still
// applies to the same curve.
void TForm1::ExecutePlot() {
    Edit3->setFocus();
    const QString typed = Edit3->text();
    const PlotFunctionCheck check = CheckPlotFunction(typed.toStdString());
    if (!check.accepted) return RefusePlotFunction(*check.message);
    ShowEngineError(check.engineCode); // a function without a value at the test point passes
    if (editing_) return ReplaceEditedFunction(typed, check);
    const std::optional<std::size_t> added =
        AddFunction(Session, typed.toStdString(), check, Form5->Style(), CheckBox1->isChecked(),
                    Form4->ImageWidth());
    // No curve was added, so nothing is announced and the typed text stays in the field.
    if (!added) return RefusePlotFunction(Message::ListFull);
    Form6->ShowText(typed); // the list, refreshed by the change, keeps it shown
    ShowPlotAfter(*added);
}

// The common end of adding and replacing. The overflow test reads the report of the last redraw,
// so it has to stay after the announcement and the showing of the windows.
void TForm1::ShowPlotAfter(std::size_t curve) {
    Model.Changed.Announce(PlotChange::Curves | PlotChange::Presence);
    ShowPlotWindows();
    // The curve left the number range somewhere on screen: it is drawn up to there and listed;
    // say so once.
    if (Form4->LastRedraw().lastOverflowed == curve)
        ShowMessage(QString::fromUtf8(ArithmeticOverflow().what()));
}

// Loads a curve's text into the function field and marks it, so that the next accepted Execute
// replaces it instead of adding another. An index past the end is ignored.
void TForm1::BeginEdit(std::size_t curve) {
    if (curve >= Session.Functions().size()) return;
    editing_ = curve;
    // Forgets a style accepted during an earlier edit, so this curve is not restyled by it.
    styleChosen_ = false;
    // Before the text is set: switching to the plot page runs PageControl1Change, which clears
    // Edit3.
    PageControl1->setCurrentIndex(1);
    Edit3->setText(QString::fromStdString(Session.Functions()[curve].FunctionText));
    show();
    raise();
    activateWindow();
    Edit3->setFocus();
}

void TForm1::ReplaceEditedFunction(const QString& typed, const PlotFunctionCheck& check) {
    const std::size_t curve = *editing_;
    // Ends the edit, so the next Execute adds a curve again. The index was copied first because
    // this empties it.
    editing_.reset();
    Model.Remember(PlotChange::Curves);
    // The dialog's style is passed only when it was accepted during this edit; otherwise it may
    // belong to the next new curve and not to this one.
    ReplaceFunction(Session, curve, typed.toStdString(), check,
                    styleChosen_ ? std::optional(Form5->Style()) : std::nullopt,
                    Form4->ImageWidth());
    ShowPlotAfter(curve);
}

void TForm1::RefusePlotFunction(Message message) {
    ShowMessage(MessageField(message));
    // Selected so that typing replaces the refused text; after InvalidValue the field is left as
    // it was.
    if (message != Message::InvalidValue) Edit3->selectAll();
}

void TForm1::BitBtn4Click() {
    Model.Remember(PlotChange::Curves);
    // The remembered index belongs to a list that is about to be emptied; without this, the next
    // Execute would try to replace a curve that is gone.
    editing_.reset();
    ClearFunctions(Session);
    Model.Changed.Announce(PlotChange::Curves | PlotChange::Parameters);
    // The navigator's list is empty; its box keeps the function field's text, which the next
    // Execute plots again.
    Form6->ShowText(Edit3->text());
    Edit3->setFocus();
}

// Told to the user when the code has a message, and EngineError then keeps its value.
void TForm1::ShowEngineError(std::int32_t code) {
    if (const auto message = EngineErrorMessage(code))
        ShowMessage(MessageField(*message));
    else
        EngineError = 0; // a code the plot page passes over is cleared
}

void TForm1::BitBtn2Click() {
    // Goes through closeEvent, so Exit and the window's own close button end the program the same
    // way.
    close();
}

namespace {
// The dialogs open centred on the main window's screen.
int ShowCentred(QDialog* dialog) {
    CentreOnScreenOf(dialog, Form1);
    // Waits until the dialog is closed; its result tells SpeedButton41Click whether the style was
    // accepted.
    return dialog->exec();
}
} // namespace

void TForm1::BitBtn3Click() {
    ShowCentred(Form7);
}

// The options depend on the page: Form3 for the calculator, the style dialog for the plot. An
// accepted style counts for the edited curve only while an edit is under way.
void TForm1::SpeedButton41Click() {
    if (PageControl1->currentIndex() == 0)
        ShowCentred(Form3);
    else if (ShowCentred(Form5) == QDialog::Accepted && editing_)
        styleChosen_ = true;
}

// Types a key into the focused field. With the focus anywhere but in one of the window's five
// fields it does nothing, since there is no caret to type at.
void TForm1::SpeedButton5Click(FlatKey* sender) {
    auto* edit = qobject_cast<QLineEdit*>(focusWidget());
    if (!edit || !IsMainEdit(edit)) return;
    FieldState field;
    // UTF-16 on both sides, so QLineEdit's caret and selection positions index this string
    // directly.
    field.text = edit->text().toStdU16String();
    // With a selection, the cursor may stand at either end of it, so its start is used. In "12+34"
    // with "34" selected from left to right the cursor is at 5, but the caret passed on is 3, with
    // a selection of 2.
    field.caret =
        std::size_t(edit->hasSelectedText() ? edit->selectionStart() : edit->cursorPosition());
    field.selection = std::size_t(edit->selectedText().size());
    const FieldState result = PressKey(std::move(field), sender->text().toStdU16String());
    edit->setText(QString::fromStdU16String(result.text));
    // After setText, which moves the cursor to the end of the field.
    edit->setCursorPosition(int(result.caret));
}

// Runs when the page really changes. Both branches clear the fields of the page being entered, so
// a text meant for that page must be set afterwards, as BeginEdit does.
void TForm1::PageControl1Change(int index) {
    if (index == 0) {
        Edit1->clear();
        Edit2->clear();
        BitBtn4->hide();
        for (FlatKey* key : parameterKeys_)
            key->hide();
        Edit1->setFocus();
    } else if (index == 1) {
        BitBtn4->show();
        for (FlatKey* key : parameterKeys_)
            key->show();
        for (QWidget* w : std::initializer_list<QWidget*>{Label4, Label5, Edit4, Edit5})
            w->hide();
        Edit3->clear();
        Edit3->setFocus();
    }
}

// Shows or hides the interval fields. Their texts stay in Session either way; ExecutePlot passes
// the box's state to AddFunction separately.
void TForm1::CheckBox1Click() {
    const bool visible = CheckBox1->isChecked();
    for (QWidget* w : std::initializer_list<QWidget*>{Label4, Label5, Edit4, Edit5})
        w->setVisible(visible);
    Edit3->setFocus();
}

void TForm1::Timer1Timer() {
    // Runs every 100 ms, the interval set in the constructor, so the line moves ten times a
    // second.
    RotateContactLine(ContactLine);
    Label6->setText(QString::fromStdString(ContactLine));
    // No layout manages the label, so it has to be resized when the rotated text has a different
    // width.
    Label6->adjustSize();
}

// Enter and Escape that a field let through (an edit field may claim them before shortcuts).
void TForm1::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        BitBtn1Click();
        break;
    case Qt::Key_Escape:
        BitBtn2Click();
        break;
    default:
        QWidget::keyPressEvent(event);
    }
}

bool TForm1::eventFilter(QObject* watched, QEvent* event) {
    if (watched == Edit1 && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // Up and Down are consumed even when the history has nothing to show, so they do not reach
        // the field; other keys go on to it as usual.
        if (key == Qt::Key_Up || key == Qt::Key_Down) {
            const std::u16string now = Edit1->text().toStdU16String();
            const auto shown =
                key == Qt::Key_Up ? CalculatorHistory.Up(now) : CalculatorHistory.Down(now);
            if (shown) { // as one edit, so Ctrl+Z brings back what was there
                Edit1->selectAll();
                Edit1->insert(QString::fromStdU16String(*shown)); // caret at the end
            }
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void TForm1::closeEvent(QCloseEvent* event) {
    // The main window's close ends the program, whatever tool windows are still open.
    event->accept();
    QCoreApplication::quit();
}
