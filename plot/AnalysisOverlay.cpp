/*
 * Keeps a trace marker on one caught curve and the findings of one asked question, and paints both
 * over the plot. Ask records the question, Refresh turns it into a job from the session's current
 * state, Start runs the job on its own thread, and Deliver takes the answer back on the overlay's
 * thread for Paint to draw. Refresh has to follow changes of the functions, parameters, interval
 * or view: it drops what no longer matches and searches again where the job differs. Curves are
 * held as an index with a copy of the text, and generation_ tells a current answer from a stale
 * one.
 */
#include "plot/AnalysisOverlay.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>
#include <QWidget>
#include <algorithm>
#include <cmath>
#include <map>
#include <utility>

#include "analysis/CurveFunction.h"
#include "core/PlotSession.h"
#include "core/Workers.h"
#include "engine/FloatEnvironment.h"

namespace {

QString Q(std::string_view s) {
    return QString::fromUtf8(s.data(), qsizetype(s.size()));
}

// The lowest byte is red and the third is blue: 0xFF8000 gives red 0, green 128, blue 255.
QColor ColorOf(std::uint32_t c) {
    return QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF));
}

// Pixel coordinates of a plot point, kept a little outside the image where it lies far away.
QPointF PixelOf(long double x, long double y, const QSize& size) {
    const PlotView& v = Session.View;
    const long double px = v.OriginX + x * v.PixelsPerUnit;
    // Pixel rows grow downwards, hence the minus: with OriginY 200 and 40 pixels per unit, y = 2
    // lands on row 120.
    const long double py = v.OriginY - y * v.PixelsPerUnit;
    // Limits far points to 50 pixels beyond the edges, so the painter never gets huge coordinates
    // from a steep curve: in an image 600 wide, 10000 becomes 650.
    auto clamp = [](long double p, int extent) {
        return double(std::clamp<long double>(p, -50, extent + 50));
    };
    return {clamp(px, size.width()), clamp(py, size.height())};
}

// The kinds marked with a filled dot; the rest get a ring, unless they span an interval, which
// Paint tests first.
bool IsPointFinding(FindingKind kind) {
    switch (kind) {
    case FindingKind::Root:
    case FindingKind::TouchingRoot:
    case FindingKind::Intersection:
    case FindingKind::TouchingIntersection:
    case FindingKind::Minimum:
    case FindingKind::Maximum:
        return true;
    default:
        return false;
    }
}

// A small text with a pale ground, so that it reads over grid and curves; on the left of the
// point in the image's left half, so that labels of neighbouring points keep apart.
void Label(QPainter& p, QPointF at, const QString& text, int imageWidth) {
    const QFontMetrics m = p.fontMetrics();
    const qreal width = m.horizontalAdvance(text) + 6;
    // With an image 600 wide and a box 50 wide, a point at 100 gets its box from 44 to 94, and a
    // point at 400 gets it from 406. An imageWidth of 0 puts the label on the right of any point
    // that is not left of the image.
    const qreal left = at.x() < imageWidth / 2.0 ? at.x() - 6 - width : at.x() + 6;
    QRectF box(QPointF(left, at.y() - 6 - m.height()), QSizeF(width, m.height()));
    p.fillRect(box, QColor(255, 255, 255, 210));
    p.setPen(Qt::black);
    p.drawText(box, Qt::AlignCenter, text);
}

constexpr int kMarkerRadius = 5;
constexpr int kDotRadius = 4;

} // namespace

AnalysisOverlay::AnalysisOverlay(QWidget* image, QObject* parent)
    : QObject(parent), image_(image) {}

// All searches are asked to stop before the first is joined, which happens as the jthread members
// are destroyed, so they wind down together instead of one after another. A Deliver still queued
// is dropped along with its receiver.
AnalysisOverlay::~AnalysisOverlay() {
    // Every search stops and ends before the overlay does.
    current_.thread.request_stop();
    for (Running& r : stopping_)
        r.thread.request_stop();
}

int AnalysisOverlay::ImageWidth() const {
    return image_->width();
}

std::optional<std::size_t> AnalysisOverlay::CurveNear(QPoint pixel) const {
    const DefaultFloatEnvironment floatEnvironment;
    const Parameters parameters = Session.Parameters;
    const std::span<funct1> functions = Session.Functions();
    // Each function is compiled at its first sample and reused for the rest of this call. The
    // cache ends with the call, so it cannot outlive a change of text or parameters.
    std::map<std::size_t, CurveFunction> compiled;
    const CurveSampler sample = [&](std::size_t curve, long double x) {
        auto at = compiled.find(curve);
        if (at == compiled.end())
            at = compiled
                     .emplace(std::piecewise_construct, std::forward_as_tuple(curve),
                              std::forward_as_tuple(functions[curve].FunctionText, parameters))
                     .first;
        return at->second.At(x);
    };
    return CurveAtPixel(Session.View, {pixel.x(), pixel.y()}, functions, ImageWidth(), sample);
}

// A miss leaves the earlier catch alone and returns false; ClickAt then lets go.
bool AnalysisOverlay::CatchAt(QPoint pixel) {
    const std::optional<std::size_t> curve = CurveNear(pixel);
    if (!curve) return false;
    caught_ = curve;
    // The text is kept beside the index so that Refresh can notice when the index has come to mean
    // another function.
    caughtText_ = Session.Functions()[*curve].FunctionText;
    column_ = pixel.x();
    UpdateMarker();
    emit panelWanted();
    return true;
}

void AnalysisOverlay::LetGo() {
    if (!caught_) return;
    caught_.reset();
    emit traceChanged();
    emit changed();
}

// The marker is stored as a pixel column, not as an x. When the view moves, the marker stays at
// its column and its x changes.
long double AnalysisOverlay::MarkerX() const {
    return ViewPointAt(Session.View, column_, 0).x;
}

// A pointer move within the same column costs no evaluation and no signals. The index caught_ is
// used without a bounds check here, as in Step and CycleCurve, which relies on Refresh having run
// after a change of the function list.
void AnalysisOverlay::FollowColumn(int column) {
    if (!caught_ || column == column_) return;
    column_ = StepColumn(Session.Functions()[*caught_], ImageWidth(), column, 0);
    UpdateMarker();
}

void AnalysisOverlay::Step(int columns) {
    if (!caught_) return;
    column_ = StepColumn(Session.Functions()[*caught_], ImageWidth(), column_, columns);
    UpdateMarker();
}

// The marker keeps its column as far as StepColumn allows on the new curve. With no other curve to
// go to, the trace ends.
void AnalysisOverlay::CycleCurve(int direction) {
    if (!caught_) return;
    const auto next = NextShownCurve(Session.Functions(), ImageWidth(), *caught_, direction);
    if (!next) return LetGo();
    caught_ = next;
    caughtText_ = Session.Functions()[*next].FunctionText;
    column_ = StepColumn(Session.Functions()[*next], ImageWidth(), column_, 0);
    UpdateMarker();
}

// Has to follow a change of the caught curve, its text, the column or the parameters: Paint and
// ValueReadOut use the stored marker_ and do not evaluate again.
void AnalysisOverlay::UpdateMarker() {
    marker_ = ValueAt(MarkerX());
    emit traceChanged();
    emit changed();
}

// Evaluates the caught curve with the current parameters at any x, so it serves the marker and the
// x typed in the panel alike. With nothing caught it returns an empty Sample.
Sample AnalysisOverlay::ValueAt(long double x) const {
    if (!caught_) return {};
    return ValueOf(caughtText_, Session.Parameters, x);
}

QString AnalysisOverlay::CurveText() const {
    return caught_ ? Q(caughtText_) : Q(TraceText(language_, TraceWord::NothingCaught));
}

QString AnalysisOverlay::XReadOut() const {
    return caught_ ? Q(XText(MarkerX(), Session.Precision)) : QString();
}

QString AnalysisOverlay::ValueReadOut() const {
    return caught_ ? Q(ValueText(language_, marker_, Session.Precision)) : QString();
}

// The index alone is not enough: once curve 0 is removed, index 1 names a different function. The
// text must match at the same index, and a hidden curve counts as gone.
bool AnalysisOverlay::StillListed(const AskedQuestion& asked) const {
    const std::span<funct1> functions = Session.Functions();
    auto listed = [&](std::size_t curve, const std::string& text) {
        return curve < functions.size() && functions[curve].FunctionText == text &&
               !functions[curve].Hidden;
    };
    return listed(asked.curve, asked.curveText) &&
           (!asked.other || listed(*asked.other, asked.otherText));
}

void AnalysisOverlay::Ask(Question question, std::size_t curve, std::optional<std::size_t> other) {
    const std::span<funct1> functions = Session.Functions();
    if (curve >= functions.size() || (other && *other >= functions.size())) return;
    asked_ = AskedQuestion{question, curve, other, functions[curve].FunctionText,
                           other ? functions[*other].FunctionText : std::string()};
    // Forgetting the last job makes Refresh start a search even when the same question is asked
    // twice; otherwise SameJob would end it early and the panel would not be called up.
    job_.reset();
    result_ = {};
    tint_.clear();
    // The first answer to this question brings up the panel. Later searches that Refresh starts
    // for moved parameters do not.
    announce_ = true;
    Refresh();
}

void AnalysisOverlay::ClearFindings() {
    asked_.reset();
    job_.reset();
    // The stop request alone is not enough, because an answer may already be queued for Deliver;
    // the new number makes Deliver drop it.
    ++generation_; // a search still running is stale
    current_.thread.request_stop();
    busy_ = false;
    result_ = {};
    tint_.clear();
    emit resultsChanged();
    emit changed();
}

// Checks the trace first and the question second, as either can go while the other stays.
void AnalysisOverlay::Refresh() {
    if (caught_) {
        const std::span<funct1> functions = Session.Functions();
        if (*caught_ >= functions.size() || functions[*caught_].FunctionText != caughtText_ ||
            !IsShownCurve(functions[*caught_], ImageWidth()))
            LetGo();
        else
            UpdateMarker(); // the parameters may have moved the curve under it
    }
    if (!asked_) return;
    if (!StillListed(*asked_)) return ClearFindings();
    const std::span<funct1> functions = Session.Functions();
    const IntervalTexts interval{Session.IntervalFrom, Session.IntervalTo};
    const funct1& f = functions[asked_->curve];
    searched_ = asked_->other ? SearchRangeFor(Session.View, ImageWidth(), f,
                                               functions[*asked_->other], interval)
                              : SearchRangeFor(Session.View, ImageWidth(), f, interval);
    AnalysisJob job{asked_->question, asked_->curveText, asked_->otherText, Session.Parameters,
                    searched_.range};
    // The job holds everything taken from the session for the answer. An equal job means the
    // findings, or the search still running, remain good, so repeated calls do not restart it.
    if (job_ && SameJob(*job_, job)) return;
    job_ = job;
    Start(std::move(job));
}

void AnalysisOverlay::Start(AnalysisJob job) {
    const std::uint64_t generation = ++generation_;
    busy_ = true;
    // Assigning a new thread over a running jthread would join the old one and block the window
    // until it ended. It is moved aside to finish in its own time.
    if (current_.thread.joinable()) {
        current_.thread.request_stop();
        stopping_.push_back(std::move(current_));
    }
    // Erasing joins the thread, which hardly waits here because done is set as its last step.
    std::erase_if(stopping_, [](const Running& r) { return r.done->load(); });
    // Shared by the thread and its Running entry, so the flag stays valid for both when the entry
    // moves to stopping_.
    auto done = std::make_shared<std::atomic<bool>>(false);
    current_.done = done;
    current_.thread =
        std::jthread([this, job = std::move(job), generation, done](std::stop_token stop) {
            BehindRedraws();
            auto answer = std::make_shared<AnalysisAnswer>();
            // An exception leaving the thread's function would end the program.
            try {
                *answer = Answer(job, stop);
            } catch (...) {
                // Nothing the search could do: the panel shows no findings rather than a stale
                // list.
                answer = std::make_shared<AnalysisAnswer>();
            }
            // The queued call runs Deliver on the overlay's own thread, so the results need no
            // lock. A stop that comes just after this test is caught by the generation number.
            if (!stop.stop_requested())
                QMetaObject::invokeMethod(
                    this, [this, generation, answer] { Deliver(generation, std::move(*answer)); },
                    Qt::QueuedConnection);
            done->store(true);
        });
    emit resultsChanged();
}

void AnalysisOverlay::Deliver(std::uint64_t generation, AnalysisAnswer answer) {
    // If search 5 has queued its answer when search 6 starts, 5 is dropped here and busy_ stays
    // true for 6.
    if (generation != generation_) return; // a newer question, or newer parameters
    busy_ = false;
    result_ = std::move(answer.result);
    tint_ = std::move(answer.curve);
    emit resultsChanged();
    emit findingsArrived();
    emit changed();
    if (std::exchange(announce_, false)) emit panelWanted();
}

QString AnalysisOverlay::QuestionText() const {
    if (!asked_) return {};
    const std::string& f = asked_->curveText;
    QString text;
    switch (asked_->question) {
    case Question::Roots:
        text = Q(TraceText(language_, TraceWord::RootsOf, f));
        break;
    case Question::Extrema:
        text = Q(TraceText(language_, TraceWord::ExtremaOf, f));
        break;
    case Question::Intersections:
        text = Q(TraceText(language_, TraceWord::IntersectionsOf, f, asked_->otherText));
        break;
    case Question::Area:
        text = Q(TraceText(language_, TraceWord::AreaOf, f));
        break;
    }
    if (busy_) text += QStringLiteral(" \u2014 ") + Q(TraceText(language_, TraceWord::Computing));
    return text;
}

QString AnalysisOverlay::SearchedRangeText() const {
    return asked_ ? Q(SearchedText(language_, searched_)) : QString();
}

// The texts are put together from language_ when read, so the signals are enough and no search is
// repeated.
void AnalysisOverlay::SetLanguage(Language language) {
    language_ = language;
    emit traceChanged();
    emit resultsChanged();
}

// Draws from the bottom up: areas, then findings, then the trace marker, which therefore stays
// visible on top of a finding.
void AnalysisOverlay::Paint(QPainter& p) const {
    const QSize size = image_->size();
    const int digits = Session.Precision;
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    QFont font = p.font();
    font.setPointSizeF(font.pointSizeF() * 0.85);
    p.setFont(font);
    const std::span<funct1> functions = Session.Functions();
    // While a search runs, the last findings of the same question stay until the new ones come.
    const bool showFindings = asked_ && StillListed(*asked_);
    const QColor curveColor =
        showFindings ? ColorOf(functions[asked_->curve].CurveColor) : QColor(Qt::black);
    // The area: tinted between the curve and the x axis, one tint above it, one below.
    if (showFindings && asked_->question == Question::Area && !result_.refused) {
        for (const Finding& a : result_.findings) {
            if (a.kind != FindingKind::Area) continue;
            const QColor tint[2] = {QColor(40, 110, 230, 80), QColor(230, 60, 40, 80)};
            p.setPen(Qt::NoPen);
            for (std::size_t k = 1; k < tint_.size(); ++k) {
                auto [x0, y0] = tint_[k - 1];
                auto [x1, y1] = tint_[k];
                // Leaves out pieces with an undefined end, and those reaching outside this area's
                // interval.
                if (!y0 || !y1 || x0 < a.x || x1 > a.xEnd) continue;
                auto piece = [&](long double xa, long double ya, long double xb, long double yb) {
                    QPolygonF shape;
                    shape << PixelOf(xa, 0, size) << PixelOf(xa, ya, size) << PixelOf(xb, yb, size)
                          << PixelOf(xb, 0, size);
                    // Each piece lies on one side of the axis, so the sign of the sum picks the
                    // tint: index 0 above, 1 below.
                    p.setBrush(tint[(ya + yb) < 0]);
                    p.drawPolygon(shape);
                };
                // A piece that crosses the axis is split at the crossing; as one polygon it would
                // intersect itself and get a single tint. From (1, 3) to (2, -1) the crossing is
                // at 1 + 1 * 3 / 4 = 1.75.
                if ((*y0 < 0) != (*y1 < 0) && *y0 != 0 && *y1 != 0) {
                    const long double xc = x0 + (x1 - x0) * (*y0 / (*y0 - *y1));
                    piece(x0, *y0, xc, 0);
                    piece(xc, 0, x1, *y1);
                } else {
                    piece(x0, *y0, x1, *y1);
                }
            }
            Label(p, PixelOf((a.x + a.xEnd) / 2, 0, size), Q(XText(a.y, digits)), size.width());
        }
    }
    // The findings: dots on the curve, intervals as thick strokes, what is not a point of the
    // curve (a pole, a gap) as a ring on the axis.
    if (showFindings) {
        for (const Finding& f : result_.findings) {
            if (f.kind == FindingKind::Area) continue;
            // An empty yText means the finding has no value, and it is drawn on the axis.
            const bool hasValue = !f.yText.empty();
            const long double y = hasValue ? f.y : 0;
            const QPointF at = PixelOf(f.x, y, size);
            QString text = Q(XText(f.x, digits));
            // Tested before the kind, so a root that holds over a whole stretch becomes a stroke
            // and not a dot.
            if (f.x != f.xEnd) {
                p.setPen(QPen(curveColor, 4, Qt::SolidLine, Qt::RoundCap));
                p.drawLine(at, PixelOf(f.xEnd, y, size));
                text += QStringLiteral(" .. ") + Q(XText(f.xEnd, digits));
            } else if (IsPointFinding(f.kind)) {
                p.setPen(QPen(Qt::black, 1));
                p.setBrush(curveColor);
                p.drawEllipse(at, kDotRadius, kDotRadius);
            } else {
                p.setPen(QPen(curveColor, 2));
                p.setBrush(Qt::NoBrush);
                p.drawEllipse(at, kDotRadius + 1, kDotRadius + 1);
            }
            // A root shows its x alone, as its value is zero: "2", where a maximum reads "(2; 5)".
            if (hasValue && f.kind != FindingKind::Root && f.kind != FindingKind::TouchingRoot)
                text = QStringLiteral("(") + text + QStringLiteral("; ") + Q(XText(f.y, digits)) +
                       QStringLiteral(")");
            Label(p, at, text, size.width());
        }
    }
    // The trace marker, in the caught curve's colour; where the curve is undefined, a dashed
    // line marks the column.
    if (caught_ && *caught_ < functions.size()) {
        const QColor color = ColorOf(functions[*caught_].CurveColor);
        const long double x = MarkerX();
        if (!marker_.overflow && marker_.error == 0) {
            const QPointF at = PixelOf(x, marker_.value, size);
            p.setPen(QPen(color, 2));
            p.setBrush(QColor(255, 255, 255, 160));
            p.drawEllipse(at, kMarkerRadius, kMarkerRadius);
            // Always on its right, where the findings' labels of the left half never are.
            Label(p, at,
                  QStringLiteral("(") + XReadOut() + QStringLiteral("; ") + ValueReadOut() +
                      QStringLiteral(")"),
                  0);
        } else {
            p.setPen(QPen(color, 1, Qt::DashLine));
            p.drawLine(QPointF(column_, 0), QPointF(column_, size.height()));
        }
    }
    p.restore();
}
