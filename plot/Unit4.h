// The plot window: a borderless full-screen image on which the plot is drawn, the origin of
// the view, the clear command and the pointer read-out.
#pragma once

#include <QImage>
#include <QWidget>
#include <cstdint>

#include "core/PlotDriver.h"
#include "core/Workers.h"
#include "plot/ImageCanvas.h"

class QPushButton;

// The image control: shows the picture and reports pointer moves.
class PlotImage : public QWidget {
    Q_OBJECT
public:
    PlotImage(QImage& image, QWidget* parent);

signals:
    void pointerMoved();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    QImage& image_;
};

class TForm4 : public QWidget {
    Q_OBJECT
public:
    explicit TForm4(QWidget* parent = nullptr);

    PlotImage* Image1;
    QPushButton* BitBtn1; // the clear command's carrier, never seen
    std::int32_t OriginX = 0;
    std::int32_t OriginY = 0;

    ImageCanvas& Canvas() { return canvas_; }
    const QImage& Picture() const { return image_; }

    void BitBtn1Click(); // fills the image with the current fill colour
    void Image1MouseMove();
    // The read-out for a pointer at screen pixel (cx, cy).
    QString ReadOut(int cx, int cy) const;
    // Shows what has been drawn since the last call.
    void Present();
    // Every change of the plot: the clear command, then the grid, axes and every listed
    // function of the shared session. Curves that overflowed are in the report; only the
    // Execute that adds a function tells the user.
    RedrawReport RedrawAll();

signals:
    // The pointer's plot coordinates as text; the navigator's status bar shows them.
    void readOutChanged(const QString& text);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void FormCreate();

    QImage image_;
    ImageCanvas canvas_;
    Workers workers_; // the redraw's samples are computed on every core
};

extern TForm4* Form4;
