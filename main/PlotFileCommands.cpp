#include "main/PlotFileCommands.h"

#include <QFileDialog>
#include <QString>

#include "core/PlotDocument.h"
#include "dialogs/Unit3.h"
#include "main/Unit1.h"
#include "plot/PlotFile.h"
#include "plot/Unit4.h"
#include "plot/Unit6.h"
#include "plot/Unit8.h"
#include "ui/Messages.h"

namespace {

const QString kFilter = QStringLiteral("Plotvane (*.plotvane)");

QString Text(std::string_view s) {
    return QString::fromUtf8(s.data(), qsizetype(s.size()));
}

void Tell(Message message, const QString& reason) {
    ShowMessage(FailureMessage(Form1->CurrentLanguage(), message, reason));
}

} // namespace

bool SavePlotFile(const QString& path) {
    const PlotDocument document = DocumentOf(Session, Form4->ImageWidth(), Form4->height(),
                                             Form8->BoxTexts(), Form8->StepText());
    const std::string bytes = WritePlotDocument(document);
    const QString reason = WriteWhole(path, QByteArray(bytes.data(), qsizetype(bytes.size())));
    if (reason.isEmpty()) return true;
    Tell(Message::PlotSaveFailed, reason);
    return false;
}

bool OpenPlotFile(const QString& path) {
    // Never blocks: a pipe with no writer is refused before it is read.
    const SmallFile file = ReadSmallFile(path, qint64(kMaxPlotFileBytes));
    if (!file.reason.isEmpty()) {
        Tell(Message::PlotOpenFailed, file.reason);
        return false;
    }
    const QByteArray& bytes = file.bytes;
    const PlotDocumentReading reading =
        ReadPlotDocument(std::string_view(bytes.constData(), std::size_t(bytes.size())));
    if (!reading.document) {
        ShowMessage(Text(ProblemText(Form1->CurrentLanguage(), *reading.problem)));
        return false;
    }
    const PlotDocument& d = *reading.document;
    Form1->RememberForUndo(); // an open can be undone too
    ApplyDocument(d, Session, Form4->ImageWidth(), Form4->height());
    std::array<std::string, kParameterCount> boxes;
    for (std::size_t k = 0; k < kParameterCount; ++k)
        boxes[k] = d.parameters[k].box;
    Form8->ShowSaved(Session.Parameters, boxes, d.step);
    Form1->ShowInterval(QString::fromStdString(d.intervalFrom),
                        QString::fromStdString(d.intervalTo));
    Form3->ShowPrecision(d.precision);
    Form6->ListFunctions();
    Form4->RedrawAll();
    Form4->show();
    Form6->show();
    return true;
}

void SavePlotAs() {
    const QString path = QFileDialog::getSaveFileName(
        Form4->isVisible() ? static_cast<QWidget*>(Form4) : Form1,
        Form4->N4->text().remove(QLatin1Char('&')), QStringLiteral("plot.plotvane"), kFilter);
    if (!path.isEmpty()) SavePlotFile(path);
}

void OpenPlotFrom() {
    const QString path = QFileDialog::getOpenFileName(
        Form4->isVisible() ? static_cast<QWidget*>(Form4) : Form1,
        Form4->N5->text().remove(QLatin1Char('&')), QString(), kFilter);
    if (!path.isEmpty()) OpenPlotFile(path);
}
