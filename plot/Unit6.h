// The navigator: a small window kept on top of the plot that shifts and zooms the view, lists
// the plotted functions, opens the parameters panel and shows the pointer's coordinates.
#pragma once

#include <QWidget>
#include <cstddef>
#include <optional>

#include "core/Languages.h"

class QAction;
class QComboBox;
class QMenu;
class QLabel;
class QStatusBar;
class QToolButton;

class TForm6 : public QWidget {
    Q_OBJECT
public:
    explicit TForm6(QWidget* parent = nullptr);

    QLabel* Label1;
    QComboBox* ComboBox1;
    QToolButton* SpeedButton1; // shift up
    QToolButton* SpeedButton2; // shift left
    QToolButton* SpeedButton3; // shift down
    QToolButton* SpeedButton4; // shift right
    QToolButton* SpeedButton5; // zoom out
    QToolButton* SpeedButton6; // zoom in
    QToolButton* SpeedButton7; // parameters panel
    QStatusBar* StatusBar1;

    void SpeedButton1Click();
    void SpeedButton2Click();
    void SpeedButton3Click();
    void SpeedButton4Click();
    void SpeedButton5Click();
    void SpeedButton6Click();
    void SpeedButton7Click();

    void SetLanguage(Language language);
    void SetStatusText(const QString& text);
    QString StatusText() const;
    // The list follows the session's curves by itself, keeping the text shown; a new curve's
    // text is shown by this.
    void ShowText(const QString& text);
    // The curve (index into the session's functions) of the list's current entry, if any.
    std::optional<std::size_t> CurrentCurve() const;

    QMenu* PopupMenu1; // on the list: the current curve's commands
    QAction* N1;       // Edit
    QAction* N2;       // Hide / show
    QAction* N3;       // Change style...
    QAction* N4;       // Remove
    QAction* N6;       // Table of values...
    QAction* N7;       // Derivative f'
    QAction* N8;       // Second derivative f''
    QAction* N9;       // Antiderivative...
    QAction* N5;       // Undo (Ctrl+Z)

signals:
    // After the navigator closed and put the view back: the main window comes forward.
    void closed();
    // One curve's commands, carried out by the main window.
    void editRequested(std::size_t curve);
    void removeRequested(std::size_t curve);
    void hideRequested(std::size_t curve);
    void restyleRequested(std::size_t curve);
    void tableRequested(std::size_t curve);
    void deriveRequested(std::size_t curve, int order);
    void undoRequested();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void FormClose();
    void Shift(int dx, int dy);

    void BuildListMenu();
    // The entries as the session holds them, hidden curves marked; the box's text not set.
    void FillList();
    // After the curves changed: the box shows the entry it showed, else (its curve removed,
    // replaced or gone with the whole scene) the entry now in that place, or nothing. A typed
    // text that was no entry stays, unless the whole scene was replaced.
    void FollowCurves(bool scene);
    // The entry showing `text`: the current one while it does, else the first with that text.
    int EntryShowing(const QString& text) const;
    // The curve commands with a curve shown, undo with a change to undo.
    void EnableCommands();

    QLabel* statusPanel_;
    Language language_ = kStartupLanguage;
};

extern TForm6* Form6;
