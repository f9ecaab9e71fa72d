/*
 * Builds one row of fields per present parameter and reads the fields back into settings each time
 * they are needed, so the widgets themselves hold the state. A change to a row replans the
 * animation and rewrites the summary. OK plans once more from the same fields and closes the
 * dialog only when the plan is not refused.
 */
#include "dialogs/AnimateDialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

#include "image/QtText.h"
#include "ui/Messages.h"
#include "ui/TextField.h"
#include "ui/Texts.h"

AnimateDialog::AnimateDialog(QWidget* parent, const AnimationSettings& settings,
                             const Parameters& present, Language language)
    : QDialog(parent), language_(language) {
    setObjectName(QStringLiteral("AnimateDialog"));
    auto* grid = new QGridLayout(this);
    auto word = [language](WindowWord w) { return QStringOf(WindowText(language, w)); };
    setWindowTitle(word(WindowWord::AnimateTitle));
    int column = 1;
    for (WindowWord header :
         {WindowWord::AnimateFrom, WindowWord::AnimateTo, WindowWord::AnimateStep})
        grid->addWidget(new QLabel(word(header), this), 0, column++);
    int row = 1;
    for (std::size_t k = 0; k < kParameterCount; ++k) {
        // An absent parameter gets no row, so its Check, From, To and Step pointers stay null;
        // Settings() tests for that.
        if (!present[k].Present) continue;
        AnimatedLetter letter{k, "0", "10", "0.1"};
        bool chosen = false;
        // An entry in the settings replaces the default texts as a whole; if a letter were listed
        // twice, the last entry would win.
        for (const AnimatedLetter& a : settings.letters)
            if (a.index == k) letter = a, chosen = true;
        const QString name(QChar(kParameterLetters[k]));
        Check[k] = new QCheckBox(name, this);
        Check[k]->setObjectName(QStringLiteral("Check") + name);
        Check[k]->setChecked(chosen);
        grid->addWidget(Check[k], row, 0);
        column = 1;
        // Each tuple points at the member slot for this letter, so storing the new edit through
        // `field` fills From, To or Step itself. The texts point into `letter`, which lives until
        // the end of the row.
        for (auto [field, text, prefix, header] :
             {std::tuple{&From[k], &letter.from, "From", WindowWord::AnimateFrom},
              std::tuple{&To[k], &letter.to, "To", WindowWord::AnimateTo},
              std::tuple{&Step[k], &letter.step, "Step", WindowWord::AnimateStep}}) {
            *field = new QLineEdit(QString::fromStdString(*text), this);
            (*field)->setObjectName(QString::fromLatin1(prefix) + name);
            // Its column's heading and its row's letter, as a screen reader cannot see the grid.
            (*field)->setAccessibleName(word(header) + QLatin1Char(' ') + name);
            MakeFreeTextField(*field);
            (*field)->setMinimumWidth(90);
            grid->addWidget(*field, row, column++);
            connect(*field, &QLineEdit::textChanged, this, &AnimateDialog::UpdateSummary);
        }
        // The slots are connected only after the tick and the texts are set: UpdateSummary goes
        // through Settings(), which reads ModeBox and SpeedBox, and these are not created until
        // after the last row.
        connect(Check[k], &QCheckBox::toggled, this, &AnimateDialog::UpdateSummary);
        ++row;
    }
    auto* modeLabel = new QLabel(word(WindowWord::AnimateMode), this);
    ModeBox = new QComboBox(this);
    ModeBox->setObjectName(QStringLiteral("ModeBox"));
    // In the order of AnimationMode.
    for (WindowWord mode : {WindowWord::ModeOnce, WindowWord::ModeLoop, WindowWord::ModeBounce})
        ModeBox->addItem(word(mode));
    ModeBox->setCurrentIndex(int(settings.mode));
    auto* speedLabel = new QLabel(word(WindowWord::AnimateSpeed), this);
    SpeedBox = new QComboBox(this);
    SpeedBox->setObjectName(QStringLiteral("SpeedBox"));
    SpeedBox->setToolTip(word(WindowWord::AnimateSpeedTip));
    for (int fps : kAnimationSpeeds) {
        SpeedBox->addItem(QString::number(fps), fps);
        // The first item is selected by Qt when it is added, so a speed that is not in
        // kAnimationSpeeds leaves the first one chosen.
        if (fps == settings.fps) SpeedBox->setCurrentIndex(SpeedBox->count() - 1);
    }
    grid->addWidget(modeLabel, row, 0, 1, 2);
    grid->addWidget(ModeBox, row++, 2, 1, 2);
    grid->addWidget(speedLabel, row, 0, 1, 2);
    grid->addWidget(SpeedBox, row++, 2, 1, 2);
    Summary = new QLabel(this);
    Summary->setObjectName(QStringLiteral("Summary"));
    Summary->setWordWrap(true);
    grid->addWidget(Summary, row++, 0, 1, 4);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    grid->addWidget(buttons, row, 0, 1, 4);
    connect(buttons, &QDialogButtonBox::accepted, this, &AnimateDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &AnimateDialog::reject);
    // Filling the rows triggered no update, so the summary for the opening state is written here,
    // once all the widgets it reads exist.
    UpdateSummary();
}

AnimationSettings AnimateDialog::Settings() const {
    AnimationSettings settings;
    // Letters come out in parameter order, whatever order the constructor's settings had, and
    // unchecked ones are dropped with their texts.
    for (std::size_t k = 0; k < kParameterCount; ++k)
        if (Check[k] && Check[k]->isChecked())
            settings.letters.push_back({k, From[k]->text().toStdString(),
                                        To[k]->text().toStdString(),
                                        Step[k]->text().toStdString()});
    // The item's position is cast straight to the enum, which holds only while the constructor
    // adds the modes in the enum's order.
    settings.mode = AnimationMode(ModeBox->currentIndex());
    settings.fps = SpeedBox->currentData().toInt();
    return settings;
}

void AnimateDialog::UpdateSummary() {
    const AnimationSettings settings = Settings();
    const AnimationPlan plan = PlanAnimation(settings.letters);
    if (plan.Refused()) {
        Summary->setText(QString::fromStdString(PlanMessage(plan, language_)));
        return;
    }
    QString text = QString::fromStdString(FilledText(
        WindowText(language_, WindowWord::AnimationFrames), std::to_string(plan.frames)));
    // The frame count comes first; each track that does not reach its To then adds a line of its
    // own with its letter and `track.last`.
    for (const AnimationTrack& track : plan.tracks)
        if (!track.reachesTo)
            text += QLatin1Char('\n') +
                    QString::fromStdString(
                        FilledText(WindowText(language_, WindowWord::AnimationShort),
                                   std::string(1, kParameterLetters[track.index]), track.last));
    Summary->setText(text);
}

void AnimateDialog::accept() {
    // The plan is made afresh from the fields, not taken from the summary. After a refusal the
    // dialog stays open with its texts untouched, so they can be corrected.
    const AnimationPlan plan = PlanAnimation(Settings().letters);
    if (plan.Refused()) {
        ShowMessage(QString::fromStdString(PlanMessage(plan, language_)));
        return;
    }
    QDialog::accept();
}
