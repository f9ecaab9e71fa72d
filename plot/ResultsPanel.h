// The results panel of the plot window: the trace's read-out (the caught curve, X and its
// value), the value at a typed X, and the findings of the last question asked of a curve with
// the range searched. Copy puts the chosen lines (all when none is chosen) on the clipboard
// with every digit their brackets prove, tab-separated.
#pragma once

#include <QWidget>

#include "core/Languages.h"

class PinnedLines;
class QuestionOverlay;
class QLabel;
class QLineEdit;
class QPushButton;
class QTreeWidget;

class ResultsPanel : public QWidget {
    Q_OBJECT
public:
    ResultsPanel(QuestionOverlay* overlay, PinnedLines* lines, QWidget* parent = nullptr);

    QLabel* LabelCurve;
    QLabel* CurveShown;
    QLabel* LabelX;
    QLabel* XShown;
    QLabel* LabelValue;
    QLabel* ValueShown;
    QLabel* LabelAt;
    QLineEdit* EditAt; // "X =": the caught curve's value at exactly the X typed
    QLabel* ValueAt;   // that value, or what is wrong with the text
    QLabel* Asked;     // what was asked
    QLabel* Searched;  // the range searched
    QTreeWidget* Results;
    QPushButton* ButtonCopy;
    // The pinned lines, each with its equation or why it has none.
    QLabel* LabelLines;
    QTreeWidget* Lines;
    QPushButton* ButtonCopyLine;
    QPushButton* ButtonRemoveLine;

    // The value at the X typed into EditAt; a text that is not a plain number gets a message
    // in the panel.
    void ComputeValueAt();
    // The chosen lines, or all of them, as FindingLine writes them.
    QString SelectedText() const;
    void Copy();
    // The chosen lines' equations (all when none is chosen), one a line.
    QString SelectedEquations() const;
    void CopyEquations();
    void RemoveChosenLine();
    void SetLanguage(Language language);
    // Opens the panel at the screen's top right corner, leaving the keys where they are.
    void ShowBeside();

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ShowTrace();
    void ShowResults();
    void ShowLines();

    QuestionOverlay* overlay_;
    PinnedLines* lines_;
    Language language_ = kStartupLanguage;
};
