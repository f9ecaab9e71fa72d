// The main window: calculator and plot pages, the on-screen keypad and the commands.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include <QString>
#include <QWidget>

#include "core/Languages.h"
#include "core/calculator/History.h"
#include "core/model/PlotSession.h"

class FlatKey;
class QAction;
class QActionGroup;
class QCheckBox;
class QMenu;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QTimer;

extern std::string ContactLine; // the text scrolling through Label6

class TForm1 : public QWidget {
    Q_OBJECT
public:
    explicit TForm1(QWidget* parent = nullptr);

    QString MsgInvalidValue;
    QString MsgDivisionByZero;
    QString MsgBrackets;
    QString MsgNumberFormat;
    QString MsgMissingOperator;
    QString MsgListFull;

    // Controls, named as the rest of the program knows them.
    QTabWidget* PageControl1;
    QWidget* TabSheet1;
    QWidget* TabSheet2;
    QLabel* Label1;
    QLabel* Label2;
    QLabel* Label3;
    QLabel* Label4;
    QLabel* Label5;
    QLabel* Label6;
    QLineEdit* Edit1;
    QLineEdit* Edit2;
    QLineEdit* Edit3;
    QLineEdit* Edit4;
    QLineEdit* Edit5;
    QCheckBox* CheckBox1;
    QPushButton* BitBtn1;
    QPushButton* BitBtn2;
    QPushButton* BitBtn3;
    QPushButton* BitBtn4;
    FlatKey* SpeedButton1;  // X
    FlatKey* SpeedButton41; // Options
    FlatKey* SpeedButton52; // language
    QTimer* Timer1;
    // The language menu and the flags it puts on SpeedButton52.
    QMenu* PopupMenu1;
    QAction* N1; // English
    QAction* N2; // Русский
    QAction* N3; // Українська
    QLabel* Image1;
    QLabel* Image2;
    QLabel* Image3;

    // The key named SpeedButton<n>, or nullptr.
    FlatKey* SpeedButton(int n) const;
    // A B C D E F G H I K.
    const std::array<FlatKey*, 10>& ParameterKeys() const { return parameterKeys_; }

    // Handlers.
    void BitBtn1Click();
    void BitBtn4Click(); // clear screen
    void BitBtn2Click();
    void BitBtn3Click();
    void SpeedButton5Click(FlatKey* sender);
    void SpeedButton41Click();
    void PageControl1Change(int index);
    void CheckBox1Click();
    void Timer1Timer();
    // The message for a code of the engine's that the plot page names (2, 3, 4).
    void ShowEngineError(std::int32_t code);
    void SpeedButton52Click();
    void N3Click(); // any of the three language items, after its check mark toggled
    // Rewrites every language text of the six windows; codes other than 1, 2, 3 change nothing.
    void ApplyLanguage(int languageCode);

    Language CurrentLanguage() const { return language_; }
    // Edit in the navigator: the curve's text in the function field; the next Execute replaces
    // that curve in place, keeping its style unless the style dialog is accepted meanwhile.
    void BeginEdit(std::size_t curve);

    // Up and Down in Edit1 step through the expressions executed in this run.
    History CalculatorHistory;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void FormCreate();
    QString& MessageField(Message message);
    void SetMessages(Language language);
    void BuildKeypad();
    void BuildCommands();
    void BuildLanguageMenu();
    void ExecuteCalculator();
    void ExecutePlot();
    void RefusePlotFunction(Message message);
    void ReplaceEditedFunction(const QString& typed, const PlotFunctionCheck& check);
    // After curve `curve` was added or replaced: its parameters' rows, the picture, the plot
    // windows shown, and an overflow told once.
    void ShowPlotAfter(std::size_t curve);
    bool IsMainEdit(const QWidget* w) const;

    Language language_ = kStartupLanguage;
    std::optional<std::size_t> editing_; // the curve the next Execute replaces
    bool styleChosen_ = false;           // the style dialog accepted while editing
    std::array<FlatKey*, 53> keys_{};
    std::array<FlatKey*, 10> parameterKeys_{};
};

extern TForm1* Form1;
