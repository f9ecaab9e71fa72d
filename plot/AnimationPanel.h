// Playing the parameters, at the foot of the parameters panel: to the start, a frame back,
// play or pause, a frame on, the settings ("Animate...", which a window above opens) and the
// export. Each frame changes the session's animated letters and announces it as a slider step
// does, so the plot, its kept redraw and any question asked of it follow the frames.
#pragma once

#include <QWidget>
#include <functional>
#include <optional>

#include "core/Languages.h"
#include "core/animation/Animation.h"

class QTimer;
class QToolButton;
class QPushButton;

class AnimationPanel : public QWidget {
    Q_OBJECT
public:
    explicit AnimationPanel(QWidget* parent = nullptr);

    QToolButton *ButtonStart, *ButtonBack, *ButtonPlay, *ButtonForward;
    QPushButton *ButtonSettings, *ButtonExport;

    // The keys of the play in `window` too: Space plays or pauses, comma and period step a
    // frame back and on, Ctrl+Home goes to the start, Ctrl+M opens "Animate...", Ctrl+E
    // "Export animation...". The panel has them in its own window, with Home as well.
    void AddKeys(QWidget* window, Qt::ShortcutContext context);
    // Where "Animate..." and the export's dialogs open: over the window whose key asked,
    // else the panel's.
    QWidget* DialogParent() const;

    // New settings: the play starts again from its first frame (not yet shown).
    void SetSettings(const AnimationSettings& settings);
    void SetLanguage(Language language) { language_ = language; }

    void TogglePlay();
    void Pause();
    void StepForward();
    void StepBack();
    void Rewind();
    // "Export animation...": asks for a file, then writes it with progress and Cancel.
    void ExportDialog();
    // Writes the animation of the session's settings to `path` at the plot window's size, with
    // a progress dialog; the message shown when it failed, nothing when written or cancelled.
    std::optional<QString> Export(const QString& path);

    bool Playing() const;
    std::size_t Frame() const { return schedule_.Frame(); }
    std::size_t Frames() const { return plan_.frames; }
    // Frames shown since start-up (tests, benchmarks).
    std::size_t ShownFrames() const { return shown_; }
    // The size frames are exported at: the plot window's picture, set by whoever creates it.
    std::function<QSize()> PictureSize;

signals:
    void settingsRequested();

protected:
    bool event(QEvent* event) override;

private:
    // The settings of the session as a plan; false (with the message shown) when refused.
    bool Plan();
    void Show(); // the schedule's frame into the session, announced
    void Tick();
    void Remember();
    void UpdateButtons();

    Language language_ = kStartupLanguage;
    AnimationPlan plan_;
    FrameSchedule schedule_;
    QTimer* timer_;
    bool planned_ = false;
    bool remembered_ = false; // the scene before this play is on the undo stack
    bool announcing_ = false; // our own change notice
    std::size_t shown_ = 0;
    QWidget* over_ = nullptr; // the window of the key being handled
};
