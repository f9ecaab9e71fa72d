/*
 * Joins the trace of a caught curve, the background search for a question and the painting of both
 * over the image. Ask stores a snapshot of the question and calls Refresh, which builds a job from
 * it and starts the runner; the answer comes back through Deliver. Refresh also runs after redraws
 * and starts a new search when the job differs from the last one. Signals tell the window and the
 * panel to read the texts again or repaint.
 */
#include "plot/QuestionOverlay.h"

#include <QEvent>
#include <QPainter>
#include <QScreen>
#include <QWidget>
#include <algorithm>
#include <map>
#include <tuple>
#include <utility>

#include "analysis/CurveFunction.h"
#include "analysis/Trace.h"
#include "core/model/PlotModel.h"
#include "core/model/PlotSession.h"
#include "engine/FloatEnvironment.h"
#include "image/QtText.h"
#include "plot/FindingsPainter.h"

QuestionOverlay::QuestionOverlay(QWidget* image, QObject* parent)
    : QObject(parent), image_(image),
      runner_(
          new SearchRunner([this](AnalysisAnswer answer) { Deliver(std::move(answer)); }, this)) {
    // New calculator digits: the trace's read-out follows at once.
    Model.Changed.Subscribe([this](PlotChanges changes) {
        // The digits are no part of the job built in Refresh, so new digits alone do not change
        // what is searched.
        if (changes.Has(PlotChange::Precision)) Refresh();
    });
}

// Built anew for each use, so the trace works with the curves, parameters, view and width of the
// moment.
TracedScene QuestionOverlay::Scene() const {
    return {Session.Functions(), Session.Parameters, Session.View, image_->width()};
}

// Samples the curves as CurveAtPixel asks for them. Each curve is compiled at its first sample and
// kept in a map for the rest of this call, so later columns reuse it and nothing outlives a change
// to the formulas.
std::optional<std::size_t> QuestionOverlay::CurveNear(QPoint pixel) const {
    const DefaultFloatEnvironment floatEnvironment;
    const TracedScene scene = Scene();
    std::map<std::size_t, CurveFunction> compiled;
    const CurveSampler sample = [&](std::size_t curve, long double x) {
        auto at = compiled.find(curve);
        if (at == compiled.end())
            at = compiled
                     .emplace(std::piecewise_construct, std::forward_as_tuple(curve),
                              std::forward_as_tuple(
                                  scene.functions[curve].FunctionText, scene.parameters,
                                  OrderOf(scene.functions[curve]), scene.functions[curve].Anchor,
                                  scene.functions[curve].AnchorValue))
                     .first;
        return at->second.At(x);
    };
    return CurveAtPixel(scene.view, {pixel.x(), pixel.y()}, scene.functions, scene.imageWidth,
                        sample);
}

bool QuestionOverlay::CatchAt(QPoint pixel) {
    const std::optional<std::size_t> curve = CurveNear(pixel);
    if (!curve) return false;
    Catch(*curve, pixel.x());
    return true;
}

bool QuestionOverlay::CatchFirstShown() {
    const TracedScene scene = Scene();
    // The curve after the last, round the list: the first shown one (none in an empty list).
    const auto first =
        NextShownCurve(scene.functions, scene.imageWidth, scene.functions.size() - 1, 1);
    if (!first) return false;
    // Zero columns from the middle asks for the middle itself or what the curve's span allows: an
    // image 800 wide starts from column 400.
    Catch(*first, StepColumn(scene.functions[*first], scene.imageWidth, scene.imageWidth / 2, 0));
    return true;
}

// Clicks and keys both end here. The marker's signals go out before the panel is asked to open, so
// listeners already know of the new curve.
void QuestionOverlay::Catch(std::size_t curve, int column) {
    trace_.Catch(curve, column, Scene());
    MarkerMoved();
    emit panelWanted();
}

QPoint QuestionOverlay::MarkerPixel() const {
    const QPoint centre(image_->width() / 2, image_->height() / 2);
    const Sample& at = trace_.Marker();
    // A marker without a usable value has no row, so the menu opens at the centre.
    if (!Caught() || at.overflow || at.error != 0) return centre;
    const long double row = RowOf(Session.View, at.value);
    // The range is tested before the cast to int, as a steep curve's row may not fit one. A row
    // off the image keeps the marker's column and takes the middle row: row 750 of an image 600
    // high becomes 300.
    return {MarkerColumn(), row >= 0 && row < image_->height() ? int(row) : centre.y()};
}

void QuestionOverlay::LetGo() {
    if (trace_.LetGo()) MarkerMoved();
}

long double QuestionOverlay::MarkerX() const {
    return trace_.X(Session.View);
}

void QuestionOverlay::FollowColumn(int column) {
    // The trace reports whether anything moved, so a pointer resting in one column causes no
    // repaint. Step, CycleCurve and LetGo do likewise.
    if (trace_.Follow(column, Scene())) MarkerMoved();
}

void QuestionOverlay::Step(int columns) {
    if (trace_.Step(columns, Scene())) MarkerMoved();
}

void QuestionOverlay::CycleCurve(int direction) {
    if (trace_.Cycle(direction, Scene())) MarkerMoved();
}

void QuestionOverlay::MarkerMoved() {
    emit traceChanged();
    emit changed();
}

Sample QuestionOverlay::ValueAt(long double x) const {
    return trace_.ValueAt(x, Session.Parameters);
}

QString QuestionOverlay::ValueTextAt(long double x) const {
    if (!Caught()) return QString();
    const funct1& f = trace_.CaughtCurve();
    return QStringOf(CurveValueText(language_, trace_.CaughtText(), Session.Parameters,
                                    trace_.CaughtOrder(), x, Session.Precision, f.Anchor,
                                    f.AnchorValue));
}

QString QuestionOverlay::CurveText() const {
    return Caught() ? QStringOf(trace_.CaughtName())
                    : QStringOf(TraceText(language_, TraceWord::NothingCaught));
}

QString QuestionOverlay::XReadOut() const {
    return Caught() ? QStringOf(XText(MarkerX(), Session.Precision)) : QString();
}

QString QuestionOverlay::ValueReadOut() const {
    if (!Caught()) return QString();
    // A plain curve's value is already in the marker's sample; a derived one goes through the kept
    // read-out below.
    if (trace_.CaughtOrder() == 0)
        return QStringOf(ValueText(language_, trace_.Marker(), Session.Precision));
    const funct1& f = trace_.CaughtCurve();
    const std::string& text = trace_.CaughtText();
    const long double x = MarkerX();
    auto sameParameters = [](const Parameters& a, const Parameters& b) {
        return std::equal(a.begin(), a.end(), b.begin(), [](const auto& l, const auto& r) {
            return l.Present == r.Present && l.ParamValue == r.ParamValue;
        });
    };
    const std::optional<DerivedReadOut>& kept = derivedReadOut_;
    // The key must hold everything ValueTextAt depends on; an input left out would leave an old
    // text standing. Going from 6 to 8 digits at the same x, for example, fails the precision test
    // and works the text out again.
    if (!kept || kept->text != text || kept->order != trace_.CaughtOrder() || kept->x != x ||
        kept->anchor != f.Anchor || kept->anchorValue != f.AnchorValue ||
        kept->precision != Session.Precision || kept->language != language_ ||
        !sameParameters(kept->parameters, Session.Parameters))
        derivedReadOut_ = DerivedReadOut{text,      trace_.CaughtOrder(), x,
                                         f.Anchor,  f.AnchorValue,        Session.Precision,
                                         language_, Session.Parameters,   ValueTextAt(x)};
    return derivedReadOut_->readOut;
}

// The index alone is not enough, since removing a curve shifts those after it. If curve 0 goes, a
// question about curve 1 finds another name at index 1 and counts as gone. A hidden curve counts
// as gone too.
bool QuestionOverlay::StillListed(const AskedQuestion& asked) const {
    const std::span<funct1> functions = Session.Functions();
    auto listed = [&](std::size_t curve, const std::string& name) {
        return curve < functions.size() && CurveName(functions[curve]) == name &&
               !functions[curve].Hidden;
    };
    return listed(asked.curve, asked.curveName) &&
           (!asked.other || listed(*asked.other, asked.otherName));
}

void QuestionOverlay::Ask(Question question, std::size_t curve, std::optional<std::size_t> other) {
    const std::span<funct1> functions = Session.Functions();
    if (curve >= functions.size() || (other && *other >= functions.size())) return;
    // Texts, names and anchors are copied, so the question does not depend on references into a
    // list that may change. Without a second curve its fields stay empty or zero.
    asked_ = AskedQuestion{question,
                           curve,
                           other,
                           functions[curve].FunctionText,
                           other ? functions[*other].FunctionText : std::string(),
                           OrderOf(functions[curve]),
                           other ? OrderOf(functions[*other]) : 0,
                           CurveName(functions[curve]),
                           other ? CurveName(functions[*other]) : std::string(),
                           functions[curve].Anchor,
                           functions[curve].AnchorValue,
                           other ? functions[*other].Anchor : 0,
                           other ? functions[*other].AnchorValue : 0};
    // With no last job, Refresh cannot take the question for one already searched, so asking the
    // same thing twice searches again.
    job_.reset();
    result_ = {};
    tint_.clear();
    // Set before Refresh starts the search, for Deliver to find when the answer comes.
    announce_ = true;
    Refresh();
}

void QuestionOverlay::ClearFindings() {
    asked_.reset();
    job_.reset();
    runner_->Stop();
    result_ = {};
    tint_.clear();
    emit resultsChanged();
    emit changed();
}

void QuestionOverlay::Refresh() {
    if (trace_.Refresh(Scene())) MarkerMoved();
    if (!asked_) return;
    // A curve removed, renamed or hidden ends its question.
    if (!StillListed(*asked_)) return ClearFindings();
    const std::span<funct1> functions = Session.Functions();
    const IntervalTexts interval{Session.IntervalFrom, Session.IntervalTo};
    const funct1& f = functions[asked_->curve];
    // The range is taken from the view, the image's width and the interval, so zooming or resizing
    // can change the job and bring a new search.
    searched_ = asked_->other ? SearchRangeFor(Session.View, image_->width(), f,
                                               functions[*asked_->other], interval)
                              : SearchRangeFor(Session.View, image_->width(), f, interval);
    AnalysisJob job{asked_->question,    asked_->curveText,       asked_->otherText,
                    Session.Parameters,  searched_.range,         asked_->order,
                    asked_->otherOrder,  asked_->anchor,          asked_->anchorValue,
                    asked_->otherAnchor, asked_->otherAnchorValue};
    // Redraws that change nothing in the job stop here, and a running search goes on undisturbed.
    if (job_ && SameJob(*job_, job)) return;
    // Copied before the job is moved into the runner; the next Refresh compares with this copy.
    job_ = job;
    runner_->Start(std::move(job));
    emit resultsChanged();
}

void QuestionOverlay::Deliver(AnalysisAnswer answer) {
    result_ = std::move(answer.result);
    tint_ = std::move(answer.curve);
    emit resultsChanged();
    emit findingsArrived();
    emit changed();
    // The flag is cleared as it is read: the first answer to a question opens the panel, while
    // answers to later searches, as when a parameter slides, do not open it again.
    if (std::exchange(announce_, false)) emit panelWanted();
}

QString QuestionOverlay::QuestionText() const {
    if (!asked_) return {};
    const std::string& f = asked_->curveName;
    QString text;
    switch (asked_->question) {
    case Question::Roots:
        text = QStringOf(TraceText(language_, TraceWord::RootsOf, f));
        break;
    case Question::Extrema:
        text = QStringOf(TraceText(language_, TraceWord::ExtremaOf, f));
        break;
    case Question::Intersections:
        text = QStringOf(TraceText(language_, TraceWord::IntersectionsOf, f, asked_->otherName));
        break;
    case Question::Area:
        text = QStringOf(TraceText(language_, TraceWord::AreaOf, f));
        break;
    }
    if (Busy())
        text += QStringLiteral(" \u2014 ") + QStringOf(TraceText(language_, TraceWord::Computing));
    return text;
}

QString QuestionOverlay::SearchedRangeText() const {
    return asked_ ? QStringOf(SearchedText(language_, searched_)) : QString();
}

// Texts are made when read, so listeners need just be told to read them again. The kept derived
// read-out has the language in its key and renews itself.
void QuestionOverlay::SetLanguage(Language language) {
    language_ = language;
    emit traceChanged();
    emit resultsChanged();
}

void QuestionOverlay::KeepClearOf(QWidget* window) {
    // Held by QPointer, so a window destroyed later reads as null in LabelRoom.
    over_.emplace_back(window);
    window->installEventFilter(this);
}

bool QuestionOverlay::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::Show:
    case QEvent::Hide:
        // The labels' room depends on where these windows lie, so the overlay is painted again.
        // The event itself is passed on.
        emit changed();
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

QuestionOverlay::Room QuestionOverlay::LabelRoom() const {
    const QRect image = image_->rect();
    // Turns a rectangle on the desktop into image pixels and cuts it to the image. With an image
    // of 800 by 600 at (100, 50), a window of 300 by 200 at (700, 400) becomes 200 by 200 at (600,
    // 350).
    auto inImage = [&](const QRect& global) {
        return QRect(image_->mapFromGlobal(global.topLeft()), global.size()) & image;
    };
    Room room{image_->screen() ? inImage(image_->screen()->geometry()) : image, {}};
    for (const QPointer<QWidget>& w : over_)
        if (w && w->isVisible())
            if (const QRect r = inImage(w->frameGeometry()); !r.isEmpty())
                room.covered.push_back(r);
    return room;
}

// Tests the same conditions as Paint, so the two must change together.
bool QuestionOverlay::Shows() const {
    const std::optional<std::size_t> caught = Caught();
    return (asked_ && StillListed(*asked_)) || (caught && *caught < Session.Functions().size());
}

void QuestionOverlay::Paint(QPainter& p) const {
    const std::span<funct1> functions = Session.Functions();
    // While a search runs, the last findings of the same question stay until the new ones come.
    std::optional<FindingsPicture> findings;
    // StillListed also guards the index used for the colour, as the list may have shrunk since the
    // last Refresh.
    if (asked_ && StillListed(*asked_))
        findings.emplace(
            FindingsPicture{Session.View, image_->size(), Session.Precision, asked_->question,
                            ToQColor(functions[asked_->curve].CurveColor), result_, tint_});
    std::optional<MarkerPicture> marker;
    if (const auto caught = Caught(); caught && *caught < functions.size())
        marker.emplace(MarkerPicture{Session.View, image_->size(),
                                     ToQColor(functions[*caught].CurveColor), MarkerColumn(),
                                     MarkerX(), trace_.Marker(),
                                     QStringLiteral("(") + XReadOut() + QStringLiteral("; ") +
                                         ValueReadOut() + QStringLiteral(")")});
    const Room room = LabelRoom();
    // A null pointer means that part is not drawn. The optionals above own the pictures and must
    // live until this call returns.
    PaintOverlay(p, {findings ? &*findings : nullptr, marker ? &*marker : nullptr, room.visible,
                     room.covered});
}
