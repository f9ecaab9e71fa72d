/*
 * Draws the plot into an image that the window keeps and lets the image widget paint it, with the
 * trace and findings laid over it at paint time. Mouse, wheel and key input changes the shared
 * session's view and leads to RedrawAll, at once or through ChangeView, which spaces out live
 * changes; changes announced by the model reach it through the constructor's subscription.
 * RedrawAll updates the picture and ShowDamage repaints what changed. The clipboard and PNG take
 * that picture, while SVG, PDF and print draw the plot anew from the session.
 */
#include "plot/Unit4.h"

#include <QAction>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QCursor>
#include <QFileDialog>
#include <QGuiApplication>
#include <QInputDialog>
#include <QKeyEvent>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QMouseEvent>
#include <QNativeGestureEvent>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QWheelEvent>
#include <QWindow>
#include <cmath>
#include <functional>

#include "core/drawing/PinnedLineDrawing.h"
#include "core/drawing/PlotDriver.h"
#include "core/model/PlotModel.h"
#include "core/model/PlotSession.h"
#include "engine/NumberText.h"
#include "image/PlotFile.h"
#include "plot/PinnedLines.h"
#include "plot/PlotQuestions.h"
#include "plot/QuestionOverlay.h"
#include "ui/FileFilter.h"
#include "ui/Messages.h"
#include "ui/Texts.h"

TForm4* Form4 = nullptr;

// The image is held by reference: FitImage assigns a new QImage to the same member, and the widget
// goes on painting the current one.
PlotImage::PlotImage(QImage& image, TForm4* window)
    : QWidget(window), image_(image), window_(window) {
    setObjectName(QStringLiteral("Image1"));
    // Without tracking, Qt sends moves just while a button is held, but the trace and the read-out
    // follow a free pointer too.
    setMouseTracking(true);
    // Tells Qt that paintEvent covers the region it is asked for, so the background is not erased
    // first. A paint that left a gap would show old pixels there.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void PlotImage::paintEvent(QPaintEvent* event) {
    // Only what Qt asks for: what the redraw changed, or what came into view. After a scroll
    // the image's columns are a ring that starts at the phase.
    window_->frameLog_.StartPaint();
    QPainter painter(this);
    painter_.Paint(painter, image_, window_->canvas_.Phase(), event->region());
    window_->overlay_->Paint(painter); // over the picture, never into it
    // Ended by hand, so that the painting is finished before the log closes this paint.
    painter.end();
    window_->frameLog_.EndPaint(event->region());
}

void PlotImage::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        pressedAt_ = event->position().toPoint();
        moved_ = false;
        window_->StartDrag(event->position().toPoint());
    }
    QWidget::mousePressEvent(event);
}

void PlotImage::mouseMoveEvent(QMouseEvent* event) {
    if (event->buttons() & Qt::LeftButton) {
        // Once set, the flag stays until the next press, so a drag that comes back to its first
        // pixel is still not taken for a click.
        moved_ |= event->position().toPoint() != pressedAt_;
        window_->DragTo(event->position().toPoint());
    } else {
        window_->overlay_->FollowColumn(event->position().toPoint().x());
    }
    emit pointerMoved();
}

void PlotImage::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    window_->EndDrag();
    if (!moved_) window_->questions_->ClickAt(event->position().toPoint());
}

void PlotImage::wheelEvent(QWheelEvent* event) {
    window_->WheelAt(event->angleDelta().y(), event->position().toPoint());
    event->accept();
}

void PlotImage::contextMenuEvent(QContextMenuEvent* event) {
    window_->contextMenuEvent(event);
}

bool PlotImage::event(QEvent* event) {
    if (event->type() == QEvent::NativeGesture) {
        const auto* g = static_cast<QNativeGestureEvent*>(event);
        if (g->gestureType() == Qt::ZoomNativeGesture && g->value() > -1) {
            // A pinch reports the relative change of size; a zoom step is a factor of 1.4.
            // Fractions of a unit wait for the next event.
            pinchUnits_ += StepAccumulator::kUnitsPerStep * std::log1p(g->value()) /
                           std::log(double(kZoomFactor));
            // Logarithms add up where factors multiply, so many small pinches come to the same as
            // one large one. A value of 0.4 gives log 1.4 / log 1.4 = 1, a whole step of 120
            // units; 0.1 gives about 33.99, of which 33 are sent and 0.99 is kept. The cast cuts
            // toward zero, so a rest from pinching inward keeps its minus sign.
            const int units = int(pinchUnits_);
            pinchUnits_ -= units;
            if (units != 0) window_->WheelAt(units, g->position().toPoint());
            return true;
        }
    }
    return QWidget::event(event);
}

// The order counts. Image1 exists before FormCreate, which sizes it through FitImage; overlay_
// comes before BuildMenu, which hands it to PlotQuestions; the model is subscribed to last, when
// what a redraw uses is in place.
TForm4::TForm4(QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint), canvas_(image_) {
    setObjectName(QStringLiteral("Form4"));
    setWindowTitle(QStringLiteral("Графік функції"));
    Image1 = new PlotImage(image_, this);
    BitBtn1 = new QPushButton(QStringLiteral("BitBtn1"), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn1->setGeometry(0, 0, 0, 0);
    BitBtn1->setFocusPolicy(Qt::NoFocus);
    connect(BitBtn1, &QPushButton::clicked, this, &TForm4::BitBtn1Click);
    connect(Image1, &PlotImage::pointerMoved, this, &TForm4::Image1MouseMove);
    // Clicked, the window takes the keys: arrows, plus and minus, Home, Escape.
    setFocusPolicy(Qt::ClickFocus);
    // The image covers the whole window, so clicks land on it; the proxy passes the focus on to
    // the window, where the keys are handled.
    Image1->setFocusProxy(this);
    frameTimer_ = new QTimer(this);
    // One shot for one postponed redraw; ChangeView starts it again when another change comes too
    // soon.
    frameTimer_->setSingleShot(true);
    connect(frameTimer_, &QTimer::timeout, this, [this] { RedrawAll(); });
    lines_ = new PinnedLines(this); // before the redraw's subscription: it draws them
    overlay_ = new QuestionOverlay(Image1, this);
    connect(overlay_, &QuestionOverlay::changed, Image1, qOverload<>(&QWidget::update));
    connect(this, &TForm4::redrawn, overlay_, &QuestionOverlay::Refresh);
    BuildMenu();
    ApplyTexts(this, std::nullopt);
    SetLanguage(kStartupLanguage);
    FormCreate();
    Model.Changed.Subscribe([this](PlotChanges changes) {
        N10->setEnabled(Model.CanUndo()); // every change that can be undone is announced
        N11->setChecked(Session.Legend.shown);
        N12->setEnabled(Session.Legend.shown);
        // The menu items above are brought up to date on any announcement, the picture just for
        // the kinds listed here. ToggleLegend and MoveLegend rely on this: they announce their
        // change and do not redraw themselves.
        if (changes.Has(PlotChange::Curves | PlotChange::Parameters | PlotChange::Interval |
                        PlotChange::View | PlotChange::Scene | PlotChange::Legend))
            RedrawAll();
    });
}

void TForm4::BuildMenu() {
    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    // A handler is either a member function or a lambda that takes the window; std::invoke calls
    // both in the same way with `this`.
    auto item = [this](const char* name, QKeySequence keys, auto handler) {
        QAction* a = PopupMenu1->addAction(QString());
        a->setObjectName(QLatin1String(name));
        a->setShortcut(keys);
        // Qt may leave shortcuts out of context menus, depending on the platform, unless an action
        // asks for them.
        a->setShortcutVisibleInContextMenu(true);
        addAction(a); // the shortcut works without the menu
        connect(a, &QAction::triggered, this, [this, handler] { std::invoke(handler, this); });
        return a;
    };
    N1 = item("N1", QKeySequence::Copy, &TForm4::CopyImage);
    N2 = item("N2", QKeySequence::Save, &TForm4::SaveImageAs);
    PopupMenu1->addSeparator();
    N3 = item("N3", QKeySequence(Qt::Key_Home), &TForm4::ResetView);
    PopupMenu1->addSeparator();
    N4 = item("N4", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S),
              [](TForm4* w) { emit w->savePlotRequested(); });
    N5 = item("N5", QKeySequence(Qt::CTRL | Qt::Key_O),
              [](TForm4* w) { emit w->openPlotRequested(); });
    N10 = item("N10", QKeySequence::Undo, [](TForm4* w) { emit w->undoRequested(); });
    // Only while this window has the keys: the navigator, a tool window of this one, would
    // reach a window-wide shortcut too, and has its own Ctrl+Z.
    N10->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    N10->setEnabled(Model.CanUndo());
    PopupMenu1->addSeparator();
    N11 = item("N11", QKeySequence(Qt::Key_L), &TForm4::ToggleLegend);
    N11->setCheckable(true);
    N11->setChecked(Session.Legend.shown);
    N12 = item("N12", QKeySequence(Qt::SHIFT | Qt::Key_L), &TForm4::MoveLegend);
    N12->setEnabled(Session.Legend.shown);
    N13 = item("N13", QKeySequence(), &TForm4::SavePdfAs);
    N14 = item("N14", QKeySequence::Print, &TForm4::Print);
    // The question items come from PlotQuestions, and the window keeps pointers to them under its
    // own names. It has to be made after the overlay and the menu, since it is given both.
    questions_ = new PlotQuestions(this, Image1, PopupMenu1, overlay_);
    N6 = questions_->MenuItems().roots;
    N7 = questions_->MenuItems().extrema;
    PopupMenu2 = questions_->MenuItems().intersections;
    N9 = questions_->MenuItems().area;
    N15 = questions_->MenuItems().derivative;
    N16 = questions_->MenuItems().second;
    N17 = questions_->MenuItems().integral;
    connect(questions_, &PlotQuestions::deriveRequested, this, &TForm4::deriveRequested);
    BuildLineItems();
}

void TForm4::BuildLineItems() {
    PopupMenu1->addSeparator();
    auto item = [this](const char* name, Qt::Key key, LineKind kind) {
        QAction* a = PopupMenu1->addAction(QString());
        a->setObjectName(QLatin1String(name));
        a->setShortcut(QKeySequence(key));
        a->setShortcutVisibleInContextMenu(true);
        addAction(a);
        connect(a, &QAction::triggered, this, [this, kind] { PinAtMarker(kind); });
        return a;
    };
    NTangent = item("NTangent", Qt::Key_T, LineKind::Tangent);
    NNormal = item("NNormal", Qt::Key_N, LineKind::Normal);
    // Qt can hide the menu before it triggers the chosen action. The place is therefore forgotten
    // on a later turn of the event loop; reset at once, it would be gone when PinAtMarker looks
    // for it.
    connect(PopupMenu1, &QMenu::aboutToHide, this,
            [this] { QTimer::singleShot(0, this, [this] { menuAt_.reset(); }); });
}

void TForm4::PinAtMarker(LineKind kind) {
    // A curve already caught comes first, then one that CatchAt finds where the menu was opened,
    // then the first shown. When T or N is pressed with no menu open, menuAt_ is empty and the
    // second try is passed over.
    if (!overlay_->Caught() && !(menuAt_ && overlay_->CatchAt(*menuAt_)))
        overlay_->CatchFirstShown();
    // Asked again, because the tries above may have caught a curve or may have found none, and
    // then nothing is pinned.
    if (const auto curve = overlay_->Caught()) lines_->Pin(*curve, overlay_->MarkerX(), kind);
}

// A hidden window is not redrawn, so the constructor can call this before FormCreate has made an
// image to draw on.
void TForm4::SetLanguage(Language language) {
    const bool changed = language != language_;
    language_ = language;
    // The legend's words are drawn into the picture.
    if (changed && Session.Legend.shown && isVisible()) RedrawAll();
}

void TForm4::FormCreate() {
    // The whole screen, from its top-left corner; the origin starts at its centre.
    QScreen* screen = QGuiApplication::primaryScreen();
    setGeometry(screen->geometry());
    FitImage(screen->devicePixelRatio());
    // Set after FitImage, which passes the view through ViewResize: the default is the last word
    // and is taken from the final size.
    ViewReset(Session.View, width(), height());
    connect(qApp, &QGuiApplication::screenRemoved, this, [this] { FollowScreen(); });
    WatchScreen(screen);
}

// One screen is watched at a time. The earlier connection is dropped first, or a change of a
// screen the window has left would fit it again; on the first call there is none and disconnect
// does nothing.
void TForm4::WatchScreen(QScreen* screen) {
    disconnect(screenWatch_);
    screenWatch_ = connect(screen, &QScreen::geometryChanged, this, [this] { FollowScreen(); });
}

void TForm4::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // The native window may not exist before the first show, so its signal is connected here. The
    // flag keeps a later show, such as one after Dismiss has hidden the window, from connecting
    // twice and following each move twice.
    if (!windowHandle() || screenSignalled_) return;
    screenSignalled_ = true;
    connect(windowHandle(), &QWindow::screenChanged, this, [this](QScreen* screen) {
        WatchScreen(screen);
        FollowScreen();
    });
}

void TForm4::FollowScreen() {
    QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    if (!screen) return;
    setGeometry(screen->geometry());
    // setGeometry may already have led to resizeEvent, which fits the image with the old pixel
    // ratio. This call brings in the new one, and returns early when size and ratio are both
    // unchanged.
    FitImage(screen->devicePixelRatio());
}

void TForm4::resizeEvent(QResizeEvent*) {
    // A resize says nothing of the pixel ratio, so the present image's ratio is kept, or 1.0 while
    // there is no image.
    FitImage(image_.isNull() ? 1.0 : image_.devicePixelRatio());
}

void TForm4::FitImage(qreal ratio) {
    Image1->setGeometry(rect());
    // The screen's own pixels: geometry and samples stay logical, the drawing is sharp.
    const QSize device(qRound(width() * ratio), qRound(height() * ratio));
    // A window of 1920 by 1080 at a ratio of 1.5 needs 2880 by 1620 device pixels. When the image
    // already has that size and ratio, it is left alone with its drawing.
    if (image_.size() == device && image_.devicePixelRatio() == ratio) return;
    // The old logical size is read before the image is replaced, since ViewResize below needs both
    // sizes. The first time there is no image, and the window's own size stands for it, so the two
    // are equal.
    const QSize before = image_.isNull() ? size() : QSize(canvas_.Width(), canvas_.Height());
    image_ = QImage(device, QImage::Format_RGB32);
    image_.setDevicePixelRatio(ratio);
    image_.fill(Qt::white);
    canvas_.Reset();
    // The new image is blank. If kept_ still counted on the old picture, the next redraw might
    // draw just a part of it and leave the rest white.
    kept_.Forget();
    ViewResize(Session.View, {before.width(), before.height()}, {width(), height()});
    if (isVisible()) RedrawAll();
}

void TForm4::BitBtn1Click() {
    canvas_.FillRect(0, 0, width(), height());
    // The picture was wiped behind the back of kept_, so what it remembers no longer matches the
    // image.
    kept_.Forget();
    Present();
}

void TForm4::Present() {
    Image1->update();
}

const RedrawReport& TForm4::RedrawAll() {
    // Posted before the drawing starts, so it goes out even when an exception ends the redraw part
    // way. Being queued, it reaches the overlay's Refresh after this function has returned.
    QMetaObject::invokeMethod(this, &TForm4::redrawn, Qt::QueuedConnection);
    // This redraw shows the latest view, so a postponed one would draw the same again. The clock
    // below starts before the drawing, so the time it takes counts as part of the frame.
    frameTimer_->stop();
    sinceRedraw_.start();
    // Whatever was drawn before an overflow ended the redraw is still shown.
    struct PresentOnExit {
        TForm4* window;
        bool drawn = false; // else all of it, since the redraw stopped part way
        ~PresentOnExit() { drawn ? window->ShowDamage() : window->Present(); }
    } present{this};
    frameLog_.StartRedraw();
    // Cleared and drawn whole, or scrolled with the strip that came into view drawn: the same
    // picture either way.
    // The legend over it, where it stays as the view moves.
    const std::optional<ShownLegend> legend = LegendToShow(Session, language_);
    // Laid out before the curves are drawn, because Redraw is told which columns the legend
    // covers: a scroll carries the old legend's pixels along with the picture, while the legend
    // itself stays in its corner.
    legend_ = legend ? LayoutLegend(legend->content, faces_, canvas_.Width(), canvas_.Height(),
                                    legend->corner)
                     : LegendLayout{};
    std::optional<KeptPlot::Cover> cover;
    if (!legend_.Empty()) cover = KeptPlot::Cover{legend_.left, legend_.right};
    // The pinned lines over the curves, under the legend.
    lastRedraw_ = kept_.Redraw(canvas_, Session.View, Session.Functions(), Session.Parameters,
                               {Session.IntervalFrom, Session.IntervalTo}, &workers_, cover,
                               lines_->Geometry());
    // Drawn last, so that no curve or pinned line runs over it.
    DrawLegend(canvas_, legend_);
    frameLog_.EndRedraw(kept_.Damage());
    // From here on the damage describes a finished redraw. If an exception comes earlier, the flag
    // stays false and the destructor shows the whole image.
    present.drawn = true;
    return lastRedraw_;
}

void TForm4::ShowDamage() {
    const PictureDamage& damage = kept_.Damage();
    // The trace and the findings move with the view and are painted over all of it.
    if (damage.whole || overlay_->Shows()) {
        Present();
        return;
    }
    // Qt moves the window's pixels (and what waits to be painted) as the picture moved.
    if (damage.dx != 0) Image1->scroll(damage.dx, 0);
    QRegion region;
    // x2 and y2 are taken as the first column and row outside the rectangle, so a plain difference
    // gives the size: from 10 to 25 is 15 columns.
    for (const PixelRect& r : damage.rects)
        region += QRect(r.x1, r.y1, r.x2 - r.x1, r.y2 - r.y1);
    // The scroll above moved the legend's pixels on the screen as well, so its own place is
    // painted again even where no damage was reported.
    if (!legend_.Empty())
        region += QRect(legend_.left, legend_.top, legend_.right - legend_.left,
                        legend_.bottom - legend_.top);
    if (!region.isEmpty()) Image1->update(region);
}

QString TForm4::ReadOut(int cx, int cy) const {
    const PlotPoint p = ViewPointAt(Session.View, cx, cy);
    return QStringLiteral("X=   ") + QString::fromStdString(FormatFixed(double(p.x), 0, 2)) +
           QStringLiteral("  Y=   ") + QString::fromStdString(FormatFixed(double(p.y), 0, 2));
}

void TForm4::Image1MouseMove() {
    // The image's own pixel, wherever the window is on the desktop.
    const QPoint p = Image1->mapFromGlobal(QCursor::pos());
    emit readOutChanged(ReadOut(p.x(), p.y()));
}

void TForm4::ChangeView() {
    // Live changes (a drag, a wheel) come faster than the screen shows them: one redraw per
    // frame at most, the last state always drawn.
    const qreal rate = screen() ? screen()->refreshRate() : 60;
    // At 60 Hz this is 1000 / 60, cut to 16 milliseconds. A rate of 1 or less is taken as 60,
    // which also keeps the division away from zero.
    const qint64 frame = qint64(1000 / (rate > 1 ? rate : 60));
    // The clock is not valid before the first redraw, and then there is nothing to wait for.
    if (!sinceRedraw_.isValid() || sinceRedraw_.elapsed() >= frame) {
        RedrawAll();
    } else if (!frameTimer_->isActive()) {
        // Waits for the rest of the frame: with 16 ms a frame and a redraw begun 5 ms ago, 11 ms.
        // A timer already running is left alone, since it draws the view as it stands when it
        // fires, later changes included.
        frameTimer_->start(int(frame - sinceRedraw_.elapsed()));
    }
}

void TForm4::ShiftView(int dx, int dy) {
    ViewShift(Session.View, dx, dy);
    // A key can shift the view while the mouse button is held. The drag is given the new view, so
    // that its next move goes on from there.
    drag_.Rebase(Session.View);
    RedrawAll();
}

void TForm4::ZoomScale(int steps) {
    if (ViewZoom(Session.View, steps)) RedrawAll();
}

void TForm4::ZoomAt(int steps, QPoint pixel) {
    // When ViewZoomAt returns false, neither the drag nor the picture is touched.
    if (!ViewZoomAt(Session.View, steps, {pixel.x(), pixel.y()})) return;
    drag_.Rebase(Session.View);
    ChangeView();
}

void TForm4::WheelAt(int units, QPoint pixel) {
    // Small wheel events and pinches give no step until they add up: of three events of 40 units,
    // the third reaches 120 and zooms once.
    if (const int steps = wheel_.Take(units)) ZoomAt(steps, pixel);
}

void TForm4::ResetView() {
    // Units left over from before the reset must not count toward the first step after it.
    wheel_.Reset();
    ViewReset(Session.View, width(), height());
    drag_.Rebase(Session.View);
    RedrawAll();
}

void TForm4::Dismiss() {
    overlay_->LetGo();
    overlay_->ClearFindings();
    ViewReset(Session.View, width(), height());
    hide();
}

void TForm4::StartDrag(QPoint pixel) {
    drag_.Start(Session.View, {pixel.x(), pixel.y()});
}

void TForm4::DragTo(QPoint pixel) {
    if (drag_.MoveTo(Session.View, {pixel.x(), pixel.y()})) ChangeView();
}

void TForm4::EndDrag() {
    drag_.End();
    if (frameTimer_->isActive()) RedrawAll(); // the last position, now
}

bool TForm4::event(QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        // QWidget::event uses Tab and Backtab to move the focus before keyPressEvent would see
        // them, so the trace is offered them here. If Key does not take them, the usual focus
        // change goes on.
        if ((key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) && questions_->Key(key))
            return true;
    }
    return QWidget::event(event);
}

void TForm4::contextMenuEvent(QContextMenuEvent* event) {
    // From the keyboard: at the marker, or at the image's centre.
    const QPoint at = event->reason() == QContextMenuEvent::Mouse
                          ? Image1->mapFromGlobal(event->globalPos())
                          : overlay_->MarkerPixel();
    questions_->PrepareMenu(at);
    // Remembered for PinAtMarker, which may try to catch a curve at this place; it is forgotten
    // after the menu has closed.
    menuAt_ = at;
    PopupMenu1->popup(Image1->mapToGlobal(at));
    event->accept();
}

void TForm4::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_F10 && event->modifiers() == Qt::ShiftModifier) {
        // The positions can stay empty: for a keyboard reason contextMenuEvent takes the overlay's
        // marker pixel instead.
        QContextMenuEvent menu(QContextMenuEvent::Keyboard, QPoint(), QPoint());
        contextMenuEvent(&menu);
        return;
    }
    // The trace and the questions get the key first, so an arrow they take moves no view. What
    // they leave goes on to the switch.
    if (questions_->Key(event)) return;
    const QPoint centre(width() / 2, height() / 2);
    switch (event->key()) {
    case Qt::Key_Up:
        ShiftView(0, kShiftPixels);
        break;
    case Qt::Key_Down:
        ShiftView(0, -kShiftPixels);
        break;
    case Qt::Key_Left:
        ShiftView(kShiftPixels, 0);
        break;
    case Qt::Key_Right:
        ShiftView(-kShiftPixels, 0);
        break;
    case Qt::Key_Plus:  // the main keyboard's and the keypad's
    case Qt::Key_Equal: // the unshifted plus on common keyboards
        // ZoomAt and not ZoomScale: the keys keep the middle of the window in place, where
        // ZoomScale would keep the origin.
        ZoomAt(1, centre);
        break;
    case Qt::Key_Minus:
        ZoomAt(-1, centre);
        break;
    case Qt::Key_Home: // the menu's shortcut, where the window manager lets it through
        ResetView();
        break;
    case Qt::Key_Escape:
        emit escapePressed();
        break;
    case Qt::Key_T: // the menu's shortcuts, where they do not reach
    case Qt::Key_N:
        // With a modifier held, as in Shift+N, the key is not this command and goes to the base
        // class.
        if (event->modifiers() != Qt::NoModifier) return QWidget::keyPressEvent(event);
        PinAtMarker(event->key() == Qt::Key_T ? LineKind::Tangent : LineKind::Normal);
        break;
    default:
        QWidget::keyPressEvent(event);
    }
}

void TForm4::CopyImage() {
    // The platform's image types, and PNG by name for programs that ask for it.
    auto* data = new QMimeData;
    // Picture() settles the canvas first. After a scroll the image's columns are a ring, and a raw
    // copy would begin in the middle of the picture.
    data->setImageData(Picture());
    data->setData(QStringLiteral("image/png"), PngBytes(Picture()));
    // The clipboard takes ownership of the data, so it is not deleted here.
    QGuiApplication::clipboard()->setMimeData(data);
}

bool TForm4::SaveImage(const QString& path) {
    // No scale is asked for on this path: the PDF gets the last one the user accepted, or the
    // default.
    if (IsPdfPath(path)) return SavePdf(path, mmPerUnit_);
    const std::optional<ShownLegend> legend = LegendToShow(Session, language_);
    const QString reason =
        IsSvgPath(path)
            ? WriteSvg(path, canvas_.Width(), canvas_.Height(), Session.View, Session.Functions(),
                       Session.Parameters, {Session.IntervalFrom, Session.IntervalTo},
                       legend ? &*legend : nullptr, &workers_, nullptr,
                       SpecialFile::RefuseWithoutReader, lines_->Geometry())
            : WritePng(path, Picture());
    // Both writers answer with the reason for a failure, so an empty text means that the file was
    // written.
    if (reason.isEmpty()) return true;
    ShowMessage(FailureMessage(language_, Message::SaveFailed, reason));
    return false;
}

void TForm4::SaveImageAs() {
    // The ampersand marks the menu item's access key and would show up as a character in the
    // dialog's title.
    const QString path = QFileDialog::getSaveFileName(
        this, N2->text().remove(QLatin1Char('&')), QStringLiteral("plot.png"),
        FileFilter(QStringLiteral("PNG (*.png);;SVG (*.svg)"), language_));
    if (!path.isEmpty()) SaveImage(path);
}

void TForm4::ToggleLegend() {
    Session.Legend.shown = !Session.Legend.shown;
    // The check mark, the state of the Move item and the redraw all follow from this announcement,
    // in the constructor's subscription.
    Model.Changed.Announce(PlotChange::Legend);
}

void TForm4::MoveLegend() {
    // The shortcut's action is disabled while the legend is hidden, but the method is public, so
    // it checks for itself. Moving a hidden legend would announce a change that nobody can see.
    if (!Session.Legend.shown) return;
    Session.Legend.corner = NextCorner(Session.Legend.corner);
    Model.Changed.Announce(PlotChange::Legend);
}

std::optional<double> TForm4::AskMmPerUnit(const QString& title) {
    bool ok = false;
    const double mm = QInputDialog::getDouble(
        this, title, QStringOf(WindowText(language_, WindowWord::MmPerUnit)), mmPerUnit_,
        kMinMmPerUnit, kMaxMmPerUnit, 2, &ok);
    // Cancel leaves the remembered scale as it was; an accepted one is offered again the next time
    // and used by SaveImage.
    if (!ok) return std::nullopt;
    mmPerUnit_ = mm;
    return mm;
}

bool TForm4::SavePdf(const QString& path, double mmPerUnit) {
    const std::optional<ShownLegend> legend = LegendToShow(Session, language_);
    // Made whole in memory, then written whole: a full disk never leaves half a PDF.
    QString reason;
    const QByteArray pdf = PdfBytes(
        canvas_.Width(), canvas_.Height(), Session.View, Session.Functions(), Session.Parameters,
        {Session.IntervalFrom, Session.IntervalTo}, legend ? &*legend : nullptr, mmPerUnit,
        language_, reason, &workers_, nullptr, lines_->Geometry());
    // Without bytes nothing is written, and the reason is the one PdfBytes was given to fill.
    // Otherwise the answer of WriteWhole replaces it, empty on success.
    if (!pdf.isEmpty()) reason = WriteWhole(path, pdf);
    if (reason.isEmpty()) return true;
    ShowMessage(FailureMessage(language_, Message::SaveFailed, reason));
    return false;
}

void TForm4::SavePdfAs() {
    const QString title = N13->text().remove(QLatin1Char('&'));
    // The scale is asked for before the file, and cancelling either question ends the command with
    // nothing written.
    const std::optional<double> mm = AskMmPerUnit(title);
    if (!mm) return;
    const QString path =
        QFileDialog::getSaveFileName(this, title, QStringLiteral("plot.pdf"),
                                     FileFilter(QStringLiteral("PDF (*.pdf)"), language_));
    if (!path.isEmpty()) SavePdf(path, *mm);
}

std::optional<double> TForm4::PrintTo(QPrinter& printer, double mmPerUnit,
                                      std::optional<Oversize> oversize) {
    const int w = canvas_.Width(), h = canvas_.Height();
    const QSizeF paper = PaperSize(w, h, Session.View, mmPerUnit);
    const QRectF page = printer.pageLayout().paintRect(QPageLayout::Millimeter);
    // A hundredth of a millimetre is no reason to cut.
    const bool fits =
        paper.width() <= page.width() + 0.01 && paper.height() <= page.height() + 0.01;
    // A caller that passes `oversize` gets no question, so the page can be printed without anyone
    // at the screen to answer.
    if (!fits && !oversize) {
        auto size = [](QSizeF s) {
            return (QString::number(s.width(), 'f', 0) + QStringLiteral(" × ") +
                    QString::number(s.height(), 'f', 0))
                .toStdString();
        };
        QMessageBox box(QMessageBox::Question, QString::fromLatin1(kApplicationTitle),
                        QStringOf(FilledText(MessageText(language_, Message::PrintDoesNotFit),
                                             size(paper), size(page.size()))),
                        QMessageBox::Cancel, this);
        QPushButton* cut = box.addButton(QStringOf(WindowText(language_, WindowWord::PrintCut)),
                                         QMessageBox::AcceptRole);
        QPushButton* fit = box.addButton(QStringOf(WindowText(language_, WindowWord::PrintFit)),
                                         QMessageBox::AcceptRole);
        box.setDefaultButton(fit);
        box.exec();
        // Cancel, or closing the box, matches neither button and ends here, before the painter has
        // started a page.
        if (box.clickedButton() == cut)
            oversize = Oversize::Cut;
        else if (box.clickedButton() == fit)
            oversize = Oversize::Fit;
        else
            return std::nullopt;
    }
    // A plot that fits, or one to be cut, keeps the scale asked for: at 10 mm a unit and 40 pixels
    // a unit, a pixel is 0.25 mm.
    double mmPerPixel = mmPerUnit / Session.View.PixelsPerUnit;
    // The smaller ratio makes the whole picture fit both ways: 1600 by 900 pixels on a page of 200
    // by 280 mm give 0.125 and about 0.311, so a pixel becomes 0.125 mm.
    if (!fits && oversize == Oversize::Fit)
        mmPerPixel = std::min(page.width() / w, page.height() / h);
    QPainter painter;
    if (!painter.begin(&printer)) {
        ShowMessage(FailureMessage(language_, Message::PrintFailed,
                                   QStringLiteral("the printer could not be started")));
        return std::nullopt;
    }
    // The painter starts at the printable area's corner, in the printer's dots: the picture
    // centred there, a cut one with its middle in the middle of the page.
    const double dotsPerMm = printer.resolution() / 25.4;
    // For a picture larger than the page the offset is negative: 300 mm on a page of 200 starts at
    // -50 mm, which cuts 50 mm from either side. An inch has 25.4 mm, so 600 dots an inch are
    // about 23.6 dots a millimetre.
    painter.translate((page.width() - w * mmPerPixel) / 2 * dotsPerMm,
                      (page.height() - h * mmPerPixel) / 2 * dotsPerMm);
    // Scaled after the shift, which is in dots and must not be scaled itself. From here one
    // painter unit is one logical pixel, so PaintPlot draws in the image's own coordinates.
    painter.scale(mmPerPixel * dotsPerMm, mmPerPixel * dotsPerMm);
    const std::optional<ShownLegend> legend = LegendToShow(Session, language_);
    PaintPlot(painter, w, h, Session.View, Session.Functions(), Session.Parameters,
              {Session.IntervalFrom, Session.IntervalTo}, legend ? &*legend : nullptr, &workers_,
              lines_->Geometry());
    // The printer can still refuse the page once everything is drawn, so success is known just
    // after end().
    if (!painter.end()) {
        ShowMessage(FailureMessage(language_, Message::PrintFailed,
                                   QStringLiteral("the printer did not take the page")));
        return std::nullopt;
    }
    // Worked back from the scale really used: at 40 pixels a unit, a plot made smaller to 0.125 mm
    // a pixel returns 5, not the 10 asked for.
    return mmPerPixel * Session.View.PixelsPerUnit;
}

void TForm4::Print() {
    QPrinter printer(QPrinter::HighResolution);
    QPrintDialog dialog(&printer, this);
    if (dialog.exec() != QDialog::Accepted) return;
    // No oversize is given, so PrintTo asks the user when the plot does not fit the page chosen in
    // the dialog.
    if (const std::optional<double> mm = AskMmPerUnit(N14->text().remove(QLatin1Char('&'))))
        PrintTo(printer, *mm, std::nullopt);
}
