// The parameters panel: one slider per parameter letter; every movement changes the value by
// one step and redraws every curve.
#pragma once

#include <QWidget>
#include <array>
#include <string>

#include <optional>

#include "core/Languages.h"
#include "core/PlotTypes.h"
#include "core/model/PlotModel.h"

class AnimationPanel;
class QAction;
class QLabel;
class QLineEdit;
class QScrollBar;

class TForm8 : public QWidget {
    Q_OBJECT
public:
    explicit TForm8(QWidget* parent = nullptr);

    QLabel* Label11;
    QLineEdit* Edit11; // the step
    // Rows 1..10 for A B C D E F G H I K (index 0 unused).
    std::array<QLabel*, 11> Label{};
    std::array<QScrollBar*, 11> ScrollBar{};
    std::array<QLineEdit*, 11> Edit{};

    std::array<int, 11> PreviousPositions{};

    void Edit11Change();
    // "Set value...": asks for parameter `row`'s value with a strict reader; the box then shows
    // it as a slider step would, and the next step starts from it.
    void SetValueDialog(int row);
    // Gives the value read from a typed text to `row`; returns the message when it is refused.
    std::optional<Message> SetValue(int row, const std::string& typed);
    void SetLanguage(Language language);
    // The keyboard's way in: the first shown slider, else the step field.
    void FocusFirstSlider();

    QAction* N1;                   // Set value... (the value boxes' context menu)
    AnimationPanel* Animation;     // playing the parameters, under the rows
    void ScrollBarChange(int row); // ScrollBar1Change .. ScrollBar10Change
    // One row for each present parameter, from the top in alphabetical order; the panel's
    // height follows. Rows once shown stay shown (the clear command keeps them).
    void ShowRows(const Parameters& parameters);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    // Puts row `row` with its top at `top`.
    void PlaceRow(int row, int top);
    void ShowRow(int row, bool shown);

public:
    // The row (1..10) of a slider or a box, 0 for any other control.
    int RowOf(const QObject* control) const;

private:
    // The session changed: rows, boxes and step as it holds them now.
    void Follow(PlotChanges changes);
    void ShowBoxes();

    Language language_ = kStartupLanguage;
};

extern TForm8* Form8;
