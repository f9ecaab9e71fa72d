// The plot window's questions: the analysis items of its context menu with their keys (R, M,
// I, A), a click that catches a curve, the trace's keys, and which curve a question is about
// (the caught one, else the one under the pointer or the menu).
#pragma once

#include <QObject>
#include <QPoint>
#include <cstddef>
#include <optional>

#include "analysis/AnalysisJob.h"

class QAction;
class QKeyEvent;
class QMenu;
class QWidget;
class QuestionOverlay;

class PlotQuestions : public QObject {
    Q_OBJECT
public:
    // The window's menu items, named as the language table knows them.
    struct Items {
        QAction* roots;       // N6
        QAction* extrema;     // N7
        QMenu* intersections; // PopupMenu2 (its item N8): the other shown curves
        QAction* area;        // N9
        QAction* derivative;  // N15: add the curve's f'
        QAction* second;      // N16: add its f''
        QAction* integral;    // N17: add an antiderivative
    };
    // Adds the items to `menu` of `window`, whose `image` shows the curves.
    PlotQuestions(QWidget* window, QWidget* image, QMenu* menu, QuestionOverlay* overlay);
    const Items& MenuItems() const { return items_; }

    // Before the context menu opens at `pixel`: what it can ask, and of which curve.
    void PrepareMenu(QPoint pixel);
    void ClickAt(QPoint pixel);
    void AskAbout(Question question);
    // The questions' keys and the trace's (Tab catches a curve); false for a key that is not
    // theirs.
    bool Key(QKeyEvent* event);

signals:
    // A derived curve of `curve` (order 1 or 2) asked for from the menu.
    // `order` kAntiderivative for an antiderivative.
    void deriveRequested(std::size_t curve, int order);

private:
    std::optional<std::size_t> Target();

    QWidget* window_;
    QWidget* image_;
    QuestionOverlay* overlay_;
    Items items_{};
    std::optional<std::size_t> menuTarget_;
};
