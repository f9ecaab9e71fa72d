// The plot window: a borderless full-screen image on which the plot is drawn, the clear command
// and the pointer read-out. It turns mouse, wheel and keys into changes of the session's view.
#pragma once

#include <QElapsedTimer>
#include <QImage>
#include <QWidget>
#include <cstddef>
#include <cstdint>
#include <optional>

#include "core/Languages.h"
#include "core/PlotTypes.h"
#include "core/ViewMath.h"
#include "core/drawing/KeptPlot.h"
#include "core/drawing/Legend.h"
#include "core/sampling/Workers.h"
#include "image/ImageCanvas.h"
#include "image/PicturePaint.h"
#include "image/PlotFile.h"
#include "plot/FrameLog.h"

class PinnedLines;
class PlotQuestions;
class QPrinter;
class QuestionOverlay;
class QAction;
class QMenu;
class QPushButton;
class QScreen;
class QTimer;

class TForm4;

// The image control: shows the picture and hands the mouse to the plot window.
class PlotImage : public QWidget {
    Q_OBJECT
public:
    PlotImage(QImage& image, TForm4* window);

signals:
    void pointerMoved();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    bool event(QEvent* event) override; // pinch gestures

private:
    QImage& image_;
    TForm4* window_;
    PicturePainter painter_;
    double pinchUnits_ = 0;
    QPoint pressedAt_; // a press without movement is a click, which catches or lets go
    bool moved_ = false;
};

class TForm4 : public QWidget {
    Q_OBJECT
public:
    explicit TForm4(QWidget* parent = nullptr);

    PlotImage* Image1;
    QPushButton* BitBtn1; // the clear command's carrier, never seen
    QMenu* PopupMenu1;    // the image's context menu
    QAction* N1;          // Copy image (Ctrl+C)
    QAction* N2;          // Save image... (Ctrl+S)
    QAction* N3;          // Reset view (Home)
    QAction* N4;          // Save plot... (Ctrl+Shift+S)
    QAction* N5;          // Open plot... (Ctrl+O)
    // Questions asked of the caught curve, or of the curve under the pointer.
    QAction* N6;       // Roots (R)
    QAction* N7;       // Minima and maxima (M)
    QMenu* PopupMenu2; // Intersections with (I): the other shown curves
    QAction* N9;       // Area (A)
    QAction* N10;      // Undo (Ctrl+Z): the last change of the plot
    QAction* N11;      // Legend (L): shown or not, kept in the plot file
    QAction* N12;      // Move legend (Shift+L): to the next corner
    QAction* N13;      // Save as PDF...
    QAction* N14;      // Print... (Ctrl+P)
    // Lines through the caught curve's marker, pinned to the curve.
    QAction* NTangent; // Pin tangent (T)
    QAction* NNormal;  // Pin normal (N)
    QAction* N15;      // Derivative f': a derived curve of the caught one
    QAction* N16;      // Second derivative f''
    QAction* N17;      // Antiderivative...

    ImageCanvas& Canvas() { return canvas_; }
    // The picture, its columns in order.
    const QImage& Picture() {
        canvas_.Settle();
        return image_;
    }
    // The image's width in logical pixels: the columns a curve may span.
    int ImageWidth() const { return canvas_.Width(); }

    void BitBtn1Click(); // fills the image with the current fill colour
    void Image1MouseMove();
    // The read-out for a pointer at screen pixel (cx, cy).
    QString ReadOut(int cx, int cy) const;
    // Shows what has been drawn since the last call: all of it.
    void Present();
    // Every change of the plot: the clear command, then the grid, axes and every listed
    // function of the shared session. Curves that overflowed are in the report; only the
    // Execute that adds a function tells the user.
    const RedrawReport& RedrawAll();
    // The last redraw's report: the Execute that adds a curve tells of its overflow.
    const RedrawReport& LastRedraw() const { return lastRedraw_; }
    // The trace and the findings, drawn over the picture.
    QuestionOverlay* Overlay() const { return overlay_; }
    // The lines pinned to the curves, drawn into the picture.
    PinnedLines* Lines() const { return lines_; }
    // A line of `kind` at the caught curve's marker; with nothing caught, through the curve
    // near the menu's place, or the first shown curve.
    void PinAtMarker(LineKind kind);

    // View changes, each followed by a redraw.
    void ShiftView(int dx, int dy);       // the navigator's shifts and the arrow keys
    void ZoomScale(int steps);            // the navigator's zoom keys: the origin stays
    void ZoomAt(int steps, QPoint pixel); // steps of the zoom keys, `pixel` staying in place
    void ResetView();                     // the default scale, the origin at the centre
    // The navigator closed: the window hides with the view back at the default, not redrawn.
    void Dismiss();
    void DragTo(QPoint pixel);             // while the left button is held on the image
    void WheelAt(int units, QPoint pixel); // wheel and pinch input, 120 units a step
    void CopyImage();                      // the picture onto the clipboard
    // Writes the picture to `path`: SVG when it ends in ".svg", else PNG. A failure is told in
    // a message box; returns whether the file was written.
    bool SaveImage(const QString& path);
    void SaveImageAs(); // asks for the file first

    void ToggleLegend();
    void MoveLegend();
    // The legend as the last redraw placed it (empty when it is not shown).
    const LegendLayout& Legend() const { return legend_; }

    // The picture as a vector PDF at true scale, `mmPerUnit` millimetres a grid square; a
    // failure is told in a message box.
    bool SavePdf(const QString& path, double mmPerUnit);
    void SavePdfAs(); // asks for the scale and the file
    // How a plot larger than the printer's page is printed: the middle of it at the scale
    // asked, or the whole of it made smaller.
    enum class Oversize { Cut, Fit };
    // Prints the picture at `mmPerUnit`, centred on the page; a plot larger than the page as
    // `oversize` says, or as the user answers when it says nothing. Returns the millimetres a
    // unit measures on the paper, or nothing when it was not printed.
    std::optional<double> PrintTo(QPrinter& printer, double mmPerUnit,
                                  std::optional<Oversize> oversize);
    void Print(); // the print dialog, the scale, then PrintTo

    void SetLanguage(Language language);

    // Takes the size and pixel ratio of the screen the window is on (after a change of the
    // screen's size, or a move to another screen); the origin keeps its offset from the centre.
    void FollowScreen();

signals:
    // The pointer's plot coordinates as text; the navigator's status bar shows them.
    void readOutChanged(const QString& text);
    // Escape on the plot window: what Escape in the navigator does.
    void escapePressed();
    // The plot file commands, which the main window carries out.
    void savePlotRequested();
    void openPlotRequested();
    void undoRequested();
    // A derived curve of `curve` (order 1 or 2), which the main window adds.
    void deriveRequested(std::size_t curve, int order);
    // After every redraw (delivered once the redraw has returned).
    void redrawn();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool event(QEvent* event) override;                       // Tab is the trace's, not focus's
    void contextMenuEvent(QContextMenuEvent* event) override; // the Menu key, Shift+F10

private:
    RedrawReport lastRedraw_;
    friend class PlotImage;
    void FormCreate();
    void BuildMenu();
    void BuildLineItems(); // Pin tangent, Pin normal
    void ChangeView();     // a redraw now, or at the next screen frame when one was just drawn
    // Shows what the last redraw changed: the window's pixels scrolled as the picture was, and
    // the rectangles drawn anew (with the legend, drawn over every picture) painted again.
    void ShowDamage();
    void StartDrag(QPoint pixel);
    void EndDrag();
    void FitImage(qreal ratio);
    void WatchScreen(QScreen* screen);
    QuestionOverlay* overlay_;
    PinnedLines* lines_;
    std::optional<QPoint> menuAt_; // where the context menu was opened, while it is open
    PlotQuestions* questions_;     // the menu's questions, a click, the trace's keys

    QImage image_;
    ImageCanvas canvas_;
    KeptPlot kept_; // the samples and the picture a redraw may keep
    FrameLog frameLog_;
    Workers workers_; // the redraw's samples are computed on every core
    QTimer* frameTimer_;
    QElapsedTimer sinceRedraw_;
    StepAccumulator wheel_;
    ViewDrag drag_;
    Language language_ = kStartupLanguage;
    QMetaObject::Connection screenWatch_;
    bool screenSignalled_ = false;
    ImageTextFaces faces_; // the legend measured as the canvas sets it
    LegendLayout legend_;
    double mmPerUnit_ = kDefaultMmPerUnit; // the last scale asked for, offered again
    std::optional<double> AskMmPerUnit(const QString& title);
};

extern TForm4* Form4;
