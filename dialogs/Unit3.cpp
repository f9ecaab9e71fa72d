/*
 * Lets the user pick the number of digits and keeps it in Session.Precision. OK stores the number
 * and announces the change through Model.Changed; the constructor's subscription listens to the
 * same announcement and copies Session.Precision back into the spin box, so a change made
 * elsewhere shows here too.
 */
#include "dialogs/Unit3.h"

#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>

#include "core/model/PlotModel.h"
#include "core/model/PlotSession.h"
#include "ui/CaptionFit.h"
#include "ui/Fonts.h"
#include "ui/SpinEdit.h"
#include "ui/Texts.h"
#include "ui/Widgets.h"

TForm3* Form3 = nullptr;

TForm3::TForm3(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("Form3"));
    setModal(true);

    Bevel1 = new QFrame(this);
    Bevel1->setObjectName(QStringLiteral("Bevel1"));
    Bevel1->setFrameShape(QFrame::Panel);
    Bevel1->setFrameShadow(QFrame::Sunken);
    Bevel1->setGeometry(0, 0, 265, 73);

    Label1 = MakeLabel(this, "Label1", 0, 8);
    Label1->resize(200, 19);
    Label1->setFont(SerifFont(16, true));

    SpinEdit1 = new SpinEdit(0, 20, this);
    SpinEdit1->setObjectName(QStringLiteral("SpinEdit1"));
    SpinEdit1->setGeometry(216, 2, 57, 28);
    SpinEdit1->lineEdit()->setFont(TerminalFont(19));

    BitBtn1 = MakeButton(this, "BitBtn1", {0, 40, 137, 25}, QStyle::SP_DialogApplyButton);
    BitBtn1->setDefault(true);
    BitBtn2 = MakeButton(this, "BitBtn2", {152, 40, 121, 25}, QStyle::SP_DialogCancelButton);
    connect(BitBtn1, &QPushButton::clicked, this, &TForm3::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);

    // The caption may run up to 2 pixels short of the spin box: 216 - 0 - 2 = 214 pixels.
    SetCaptionRoom(Label1, SpinEdit1->x() - Label1->x() - 2);
    ApplyTexts(this, std::nullopt);
    setFixedSize(273, 73);
    FormCreate();
    // A scene that brings its own digits (an open, its undo) shows them here.
    Model.Changed.Subscribe([this](PlotChanges changes) {
        if (changes.Has(PlotChange::Precision)) ShowPrecision(Session.Precision);
    });
}

void TForm3::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Ready for typing: the number is selected, so a key replaces it.
    SpinEdit1->setFocus();
    SpinEdit1->lineEdit()->selectAll();
}

void TForm3::FormCreate() {
    SpinEdit1->setValue(2);
}

// Sets only the box and neither stores nor announces anything, so the change handler can call it
// without starting another round.
void TForm3::ShowPrecision(int digits) {
    SpinEdit1->setValue(digits);
}

void TForm3::BitBtn1Click() {
    // Stored before the announcement, because listeners read Session.Precision, as this form's own
    // handler does. accept() hides the dialog before they run.
    Session.Precision = static_cast<std::uint8_t>(SpinEdit1->value());
    accept();
    Model.Changed.Announce(PlotChange::Precision);
}
