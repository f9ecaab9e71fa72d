// The plot asked about a curve: the trace (a caught curve and its marker), the question asked
// and its findings, searched again after every redraw so that they follow the parameters, and
// painted over the picture, which stays the plain plot (saved images and copies are unchanged).
// It reads the shared session in one place (Scene) and hands the pieces what they need.
#pragma once

#include <QObject>
#include <QPointer>
#include <QRect>
#include <QString>
#include <cstddef>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "analysis/AnalysisJob.h"
#include "analysis/Findings.h"
#include "analysis/Trace.h"
#include "core/Languages.h"
#include "plot/SearchRunner.h"
#include "plot/TraceState.h"

class QPainter;
class QWidget;

class QuestionOverlay : public QObject {
    Q_OBJECT
public:
    // `image`: the widget the overlay is drawn on; its width is the image's columns.
    QuestionOverlay(QWidget* image, QObject* parent = nullptr);

    // The trace. A click at `pixel` catches the curve drawn nearest to it (within a few
    // pixels) with the marker at the click's column; false when no curve is near.
    bool CatchAt(QPoint pixel);
    // Catches the first shown curve at the column nearest the image's centre that its span
    // reaches, as a keyboard user's way in; false when no curve is shown.
    bool CatchFirstShown();
    // Where the marker is drawn (the image's centre when nothing is caught), for a menu opened
    // from the keyboard.
    QPoint MarkerPixel() const;
    // The curve drawn near `pixel`, without catching it.
    std::optional<std::size_t> CurveNear(QPoint pixel) const;
    void LetGo();
    std::optional<std::size_t> Caught() const { return trace_.Caught(); }
    int MarkerColumn() const { return trace_.Column(); }
    long double MarkerX() const;
    void FollowColumn(int column);  // the pointer's column while the curve is caught
    void Step(int columns);         // Left and Right
    void CycleCurve(int direction); // Up and Down
    // The caught curve's value at exactly `x` (parameters as drawn).
    Sample ValueAt(long double x) const;
    // The caught curve's value at exactly `x` as the panel shows it: a derived curve's with
    // its proven digits or the word for what stands in its way.
    QString ValueTextAt(long double x) const;
    // The read-out: the caught curve's text, the marker's X and the value there.
    QString CurveText() const;
    QString XReadOut() const;
    QString ValueReadOut() const;

    // Asks `question` about `curve` (and `other`, for intersections): the findings arrive later.
    void Ask(Question question, std::size_t curve, std::optional<std::size_t> other = {});
    // Forgets the question and its findings.
    void ClearFindings();
    bool Asked() const { return asked_.has_value(); }
    bool Busy() const { return runner_->Busy(); }
    const AnalysisResult& Result() const { return result_; }
    QString QuestionText() const;
    QString SearchedRangeText() const;
    const SearchRange& Searched() const { return searched_; }

    void SetLanguage(Language language);
    Language TextLanguage() const { return language_; }

    // A window that may lie over the image (the results panel): the labels keep clear of it,
    // and move when it moves, shows or hides.
    void KeepClearOf(QWidget* window);
    // The image's room for labels, in its pixels: the part of it on the screen and the windows
    // kept clear of where they lie over it.
    struct Room {
        QRect visible;
        std::vector<QRect> covered;
    };
    Room LabelRoom() const;
    void Paint(QPainter& painter) const;
    // Whether Paint draws anything: findings or the marker.
    bool Shows() const;

public slots:
    // After a redraw: the marker follows the curves as now drawn, and the question is asked
    // again when its curves, parameters or range changed.
    void Refresh();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

signals:
    void changed();        // the overlay needs painting
    void traceChanged();   // a curve was caught or let go, or the marker moved
    void resultsChanged(); // a question was asked, or its findings arrived
    void findingsArrived();
    // A curve was caught, or the first findings of a new question arrived: the panel opens.
    void panelWanted();

private:
    struct AskedQuestion {
        Question question;
        std::size_t curve;
        std::optional<std::size_t> other;
        std::string curveText;
        std::string otherText;
        int order = 0, otherOrder = 0;
        std::string curveName, otherName; // as listed: a derived curve's differs from its text
        long double anchor = 0, anchorValue = 0, otherAnchor = 0, otherAnchorValue = 0;
    };

    TracedScene Scene() const;
    void Catch(std::size_t curve, int column);
    void MarkerMoved();
    void Deliver(AnalysisAnswer answer);
    bool StillListed(const AskedQuestion& asked) const;

    QWidget* image_;
    std::vector<QPointer<QWidget>> over_; // windows the labels keep clear of
    Language language_ = kStartupLanguage;
    TraceState trace_;
    // A derived curve's read-out at the marker and what it was worked out from: it
    // differentiates or integrates anew, and the window and the panel ask for it every frame.
    struct DerivedReadOut {
        std::string text;
        int order;
        long double x, anchor, anchorValue;
        int precision;
        Language language;
        Parameters parameters;
        QString readOut;
    };
    mutable std::optional<DerivedReadOut> derivedReadOut_;
    // The question and what came of it.
    std::optional<AskedQuestion> asked_;
    std::optional<AnalysisJob> job_; // the last job started
    SearchRange searched_{{0, 0, 2}, SearchedRange::VisibleWindow};
    AnalysisResult result_;
    std::vector<std::pair<long double, std::optional<long double>>> tint_;
    bool announce_ = false; // the next findings are the first of their question
    SearchRunner* runner_;
};
