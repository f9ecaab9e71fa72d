// The table of values: the chosen curves at X from From to To by Step, each value as the
// calculator page gives it for that X, with the calculator's digits. Copy puts the table on the
// clipboard as tab-separated text; Save writes it as a CSV file.
#pragma once

#include <QWidget>
#include <cstddef>
#include <utility>
#include <vector>

#include "core/Languages.h"

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTableView;
class ValueTableModel;

class TableWindow : public QWidget {
    Q_OBJECT
public:
    explicit TableWindow(QWidget* parent = nullptr);

    QLabel* LabelFrom;
    QLineEdit* EditFrom;
    QLabel* LabelTo;
    QLineEdit* EditTo;
    QLabel* LabelStep;
    QLineEdit* EditStep;
    QPushButton* ButtonCompute;
    QLabel* LabelCurves;
    QListWidget* CurveList; // the session's functions, the chosen ones checked
    QTableView* Table;      // X, then one column per chosen function
    QPushButton* ButtonCopy;
    QPushButton* ButtonSave;

    // Opens the window on the session's functions with only `curve` (an index into
    // Session.Functions()) chosen, and fills the table from the fields.
    void ShowFor(std::size_t curve);
    // Reads From, To and Step and fills the table for the chosen functions; false (after the
    // message) when they are refused, the table then as it was.
    bool Compute();
    // The table with a header row, as the clipboard and the file get it.
    QString TabSeparatedText() const;
    void Copy();
    // Writes the table as CSV, whole or not at all; false after the message with the reason.
    bool SaveTo(const QString& path);
    void SaveAs();
    // The captions and the messages, and the cells' messages, in `language`.
    void SetLanguage(Language language);

protected:
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override; // Escape closes it

private:
    // Lists the session's functions; only `chosen` is checked (none when it is out of range).
    void ListCurves(std::size_t chosen);
    // The cells follow the calculator's digits and the language.
    void RefreshFormat();

    ValueTableModel* model_;
    Language language_ = kStartupLanguage;
    // Each listed curve's antiderivative point (anchor, value), taken with its text and order.
    std::vector<std::pair<long double, long double>> points_;
};
