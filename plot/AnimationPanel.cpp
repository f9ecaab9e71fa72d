/*
 * Plays the session's parameters frame by frame from buttons and keys, and exports the same frames
 * to picture files. A command that needs frames first calls Plan, which turns the session's
 * settings into a plan and a schedule and keeps both until planned_ is cleared. Show then writes
 * the schedule's current frame into the session and announces it, while the timer moves the
 * schedule on during a play. Whether something is playing is read from the timer alone. Two flags
 * tie the panel to the model: announcing_ marks its own notices, and remembered_ keeps a run of
 * frames to one undo step.
 */
#include "plot/AnimationPanel.h"

#include <QCoreApplication>
#include <QEvent>
#include <QFileDialog>
#include <QProgressDialog>
#include <QPushButton>
#include <QShortcut>
#include <QStyle>
#include <QTimer>
#include <QToolButton>

#include "analysis/Tangent.h"
#include "core/model/PlotModel.h"
#include "core/model/PlotSession.h"
#include "core/sampling/Workers.h"
#include "image/AnimationFile.h"
#include "image/PlotFile.h"
#include "image/QtText.h"
#include "ui/Messages.h"
#include "ui/Texts.h"

namespace {

QToolButton* ToolButton(QWidget* parent, const char* name, QStyle::StandardPixmap icon, int x) {
    auto* button = new QToolButton(parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setIcon(parent->style()->standardIcon(icon));
    button->setGeometry(x, 0, 34, 22);
    // Tab reaches the button, but a click does not move the keyboard focus to it.
    button->setFocusPolicy(Qt::TabFocus);
    return button;
}

} // namespace

AnimationPanel::AnimationPanel(QWidget* parent) : QWidget(parent), timer_(new QTimer(this)) {
    setObjectName(QStringLiteral("AnimationPanel"));
    ButtonStart = ToolButton(this, "ButtonStart", QStyle::SP_MediaSkipBackward, 6);
    ButtonBack = ToolButton(this, "ButtonBack", QStyle::SP_MediaSeekBackward, 42);
    ButtonPlay = ToolButton(this, "ButtonPlay", QStyle::SP_MediaPlay, 78);
    ButtonForward = ToolButton(this, "ButtonForward", QStyle::SP_MediaSeekForward, 114);
    ButtonSettings = new QPushButton(this);
    ButtonSettings->setObjectName(QStringLiteral("ButtonSettings"));
    ButtonSettings->setGeometry(6, 26, 147, 23);
    ButtonExport = new QPushButton(this);
    ButtonExport->setObjectName(QStringLiteral("ButtonExport"));
    ButtonExport->setGeometry(6, 52, 147, 23);
    resize(159, 78);
    // Qt's default coarse timer may stray from its interval by about 5%, which would make the
    // frames uneven.
    timer_->setTimerType(Qt::PreciseTimer);
    connect(timer_, &QTimer::timeout, this, &AnimationPanel::Tick);
    connect(ButtonStart, &QToolButton::clicked, this, &AnimationPanel::Rewind);
    connect(ButtonBack, &QToolButton::clicked, this, &AnimationPanel::StepBack);
    connect(ButtonPlay, &QToolButton::clicked, this, &AnimationPanel::TogglePlay);
    connect(ButtonForward, &QToolButton::clicked, this, &AnimationPanel::StepForward);
    // A signal joined to a signal: the button only passes the wish on, and whoever listens opens
    // the settings.
    connect(ButtonSettings, &QPushButton::clicked, this, &AnimationPanel::settingsRequested);
    connect(ButtonExport, &QPushButton::clicked, this, &AnimationPanel::ExportDialog);
    // The panel's keys, wherever its focus is (the step field keeps the keys it types); Home
    // too, which the plot window keeps for its view.
    AddKeys(parentWidget() ? parentWidget() : this, Qt::WindowShortcut);
    auto* home = new QShortcut(QKeySequence(Qt::Key_Home), parentWidget() ? parentWidget() : this);
    connect(home, &QShortcut::activated, this, &AnimationPanel::Rewind);
    // A change that is not a frame (a slider, a new curve, an undo) ends this play's undo step:
    // the next play is remembered anew, and new curves may change the letters present.
    Model.Changed.Subscribe([this](PlotChanges changes) {
        // Show raises this flag around its own notice. Without the test every frame would clear
        // remembered_, and each would get an undo step of its own.
        if (announcing_) return;
        remembered_ = false;
        if (changes.Has(PlotChange::Scene | PlotChange::Presence)) {
            // The timer stops before it can show another frame of a plan that may no longer fit;
            // the next command that needs one plans again.
            Pause();
            planned_ = false;
        }
    });
    UpdateButtons();
}

// The shortcuts belong to `window` and go with it. Call this once for a window: a key set twice in
// the same place is ambiguous to Qt, which then does not emit activated. The constructor has
// already done it for the panel's parent.
void AnimationPanel::AddKeys(QWidget* window, Qt::ShortcutContext context) {
    const struct {
        QKeySequence keys;
        void (AnimationPanel::*command)();
    } table[] = {
        {QKeySequence(Qt::Key_Space), &AnimationPanel::TogglePlay},
        {QKeySequence(Qt::Key_Comma), &AnimationPanel::StepBack},
        {QKeySequence(Qt::Key_Period), &AnimationPanel::StepForward},
        {QKeySequence(Qt::CTRL | Qt::Key_Home), &AnimationPanel::Rewind},
        {QKeySequence(Qt::CTRL | Qt::Key_M), &AnimationPanel::settingsRequested},
        {QKeySequence(Qt::CTRL | Qt::Key_E), &AnimationPanel::ExportDialog},
    };
    for (const auto& [keys, command] : table) {
        auto* shortcut = new QShortcut(keys, window);
        shortcut->setContext(context);
        // A dialog a key opens sits over the window the key was pressed in.
        connect(shortcut, &QShortcut::activated, this, [this, window, command = command] {
            // Put back afterwards rather than cleared, because the command may run a dialog's
            // event loop, in which another key can be handled before this one returns.
            QWidget* before = over_;
            over_ = window;
            (this->*command)();
            over_ = before;
        });
    }
}

QWidget* AnimationPanel::DialogParent() const {
    return over_ ? over_ : window();
}

void AnimationPanel::SetSettings(const AnimationSettings& settings) {
    // Stopped first: if the new settings are refused, the old schedule stays in place and a
    // running timer would go on through it.
    Pause();
    Session.Animation = settings;
    planned_ = false;
    Plan();
}

// Returns at once while a plan stands. A refusal leaves plan_ and schedule_ as they were and
// planned_ false, so a caller must stop on false, and the next command tries again and may show
// the message again.
bool AnimationPanel::Plan() {
    if (planned_) return true;
    AnimationSettings& settings = Session.Animation;
    KeepPresentLetters(settings.letters, Session.Parameters);
    AnimationPlan plan = PlanAnimation(settings.letters);
    if (plan.Refused()) {
        ShowMessage(QString::fromStdString(PlanMessage(plan, language_)));
        return false;
    }
    plan_ = std::move(plan);
    schedule_ = FrameSchedule(plan_.frames, settings.mode);
    planned_ = true;
    return true;
}

bool AnimationPanel::Playing() const {
    return timer_->isActive();
}

// The first frame after an outside change stores the scene; later frames find the flag set, so one
// undo takes back the whole run.
void AnimationPanel::Remember() {
    if (remembered_) return;
    Model.Remember({});
    remembered_ = true;
}

// Needs a plan: the commands call Plan first, and the timer starts only after it succeeded.
// Remember has to come before the frame is written, or the undo step would hold the frame's values
// instead of those before it.
void AnimationPanel::Show() {
    Remember();
    ShowAnimationFrame(Session, plan_, schedule_.Frame());
    ++shown_;
    announcing_ = true;
    Model.Changed.Announce(PlotChange::Parameters);
    announcing_ = false;
}

void AnimationPanel::TogglePlay() {
    if (Playing()) {
        Pause();
        return;
    }
    if (!Plan()) return;
    if (schedule_.AtEnd()) schedule_.Rewind(); // a play once that ended starts again
    Show();
    // The current frame is already up, so the first tick, one interval later, brings the next one.
    // Fractions of a millisecond are dropped: 24 frames a second give 1000 / 24 = 41 ms.
    timer_->start(1000 / Session.Animation.fps);
    UpdateButtons();
}

// The icon follows the timer's state, so the timer must stop before the buttons are updated. With
// nothing playing this changes nothing.
void AnimationPanel::Pause() {
    timer_->stop();
    UpdateButtons();
}

void AnimationPanel::Tick() {
    if (!schedule_.Advance()) {
        Pause(); // the parameters stay at the last frame shown
        return;
    }
    Show();
}

void AnimationPanel::StepForward() {
    if (!Plan()) return;
    // A step ends a running play, so that the frame stepped to stays until the next command.
    Pause();
    schedule_.StepForward();
    Show();
}

void AnimationPanel::StepBack() {
    if (!Plan()) return;
    Pause();
    schedule_.StepBack();
    Show();
}

// Does not pause, unlike the steps: a running play goes on from the first frame.
void AnimationPanel::Rewind() {
    if (!Plan()) return;
    schedule_.Rewind();
    Show();
}

void AnimationPanel::UpdateButtons() {
    ButtonPlay->setIcon(
        style()->standardIcon(Playing() ? QStyle::SP_MediaPause : QStyle::SP_MediaPlay));
}

bool AnimationPanel::event(QEvent* event) {
    if (event->type() == QEvent::StyleChange) UpdateButtons();
    return QWidget::event(event);
}

void AnimationPanel::ExportDialog() {
    if (!Plan()) return;
    // The file dialog runs an event loop, in which a running timer would go on changing the
    // session about to be written.
    Pause();
    const auto title = InterfaceTextIn(language_, "Form8", "ButtonExport");
    const QString path =
        QFileDialog::getSaveFileName(DialogParent(), title ? QStringOf(*title) : QString(),
                                     QString(), QStringLiteral("GIF (*.gif);;PNG (*.png)"));
    if (path.isEmpty()) return;
    QString target = path;
    // PNG frames are numbered beside the name chosen.
    if (!path.endsWith(QStringLiteral(".gif"), Qt::CaseInsensitive) && !IsFramePattern(path)) {
        // "wave.png" becomes "wave-%04d.png", and so does a bare "wave"; a name that is already a
        // frame pattern is left alone.
        if (target.endsWith(QStringLiteral(".png"), Qt::CaseInsensitive)) target.chop(4);
        target += QStringLiteral("-%04d.png");
    }
    if (const auto problem = Export(target)) ShowMessage(*problem);
}

// An empty result can also mean that Plan refused, in which case its message has already been
// shown.
std::optional<QString> AnimationPanel::Export(const QString& path) {
    if (!Plan()) return std::nullopt;
    const QSize size = PictureSize ? PictureSize() : QSize(1366, 768);
    AnimationRequest request;
    request.path = path;
    request.width = size.width(), request.height = size.height();
    request.mode = Session.Animation.mode;
    request.fps = Session.Animation.fps;
    request.language = language_;
    request.lines = analysis::PinnedLineGeometries;
    const std::size_t total = FileFrameCount(plan_.frames, request.mode);
    QProgressDialog progress(DialogParent());
    progress.setObjectName(QStringLiteral("AnimationProgress"));
    progress.setWindowTitle(QStringLiteral("Plotvane"));
    progress.setWindowModality(Qt::WindowModal);
    progress.setRange(0, int(total));
    progress.setMinimumDuration(0);
    auto label = [this](std::size_t done, std::size_t all) {
        return QString::fromStdString(
            FilledText(WindowText(language_, WindowWord::AnimationProgress), std::to_string(done),
                       std::to_string(all)));
    };
    progress.setLabelText(label(0, total));
    progress.show();
    Workers workers;
    bool cancelled = false;
    const QString reason = WriteAnimation(
        request, Session, plan_,
        [&](std::size_t done, std::size_t all) {
            progress.setLabelText(label(done, all));
            progress.setValue(int(done));
            // setValue runs the events only when the value moves; the GIF's pass over the
            // colours says 0 after every frame, and its Cancel is read here too.
            QCoreApplication::processEvents();
            return !progress.wasCanceled();
        },
        &cancelled, &workers);
    progress.reset();
    // Cancel is tested first, so that a reason given along with it is not reported as a failure.
    if (cancelled || reason.isEmpty()) return std::nullopt;
    return FailureMessage(language_, Message::AnimationSaveFailed, reason);
}
