#include "main/PlotFileCommands.h"

#include <QFileDialog>
#include <QString>
#include <QStringList>
#include <QUrl>

#include "core/model/PlotDocument.h"
#include "core/model/PlotModel.h"
#include "image/PlotFile.h"
#include "image/QtText.h"
#include "main/Unit1.h"
#include "main/Windows.h"
#include "plot/Unit4.h"
#include "plot/Unit6.h"
#include "ui/FileFilter.h"
#include "ui/Messages.h"

namespace {

// The plot files first, then every file, in the window's language.
QString Filter() {
    return FileFilter(QStringLiteral("Plotvane (*.plotvane)"), Form1->CurrentLanguage());
}

// A file dialog's title: the plot window's menu item that opened it, in the window's language.
QString Caption(std::string_view item) {
    const auto text = InterfaceTextIn(Form1->CurrentLanguage(), "Form4", item);
    return QStringOf(text.value_or(std::string_view())).remove(QLatin1Char('&'));
}

void Tell(Message message, const QString& reason) {
    ShowMessage(FailureMessage(Form1->CurrentLanguage(), message, reason));
}

} // namespace

bool SavePlotFile(const QString& path) {
    const PlotDocument document =
        DocumentOf(Session, Form4->ImageWidth(), Form4->height(), Session.Boxes, Session.StepText);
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
        ShowMessage(QStringOf(ProblemText(Form1->CurrentLanguage(), *reading.problem)));
        return false;
    }
    // An open can be undone: everything it replaces comes back.
    Model.Remember(PlotChanges::Everything());
    ApplyDocument(*reading.document, Session, Form4->ImageWidth(), Form4->height());
    Model.Changed.Announce(PlotChanges::Everything());
    ShowPlotWindows();
    return true;
}

bool OpenFromArguments(const QStringList& files) {
    if (files.isEmpty()) return false;
    const QUrl url(files.front());
    // A desktop may hand over addresses; a path with a colon stays a path.
    const QString path = url.isLocalFile() ? url.toLocalFile() : files.front();
    if (files.size() > 1)
        ShowMessage(QStringOf(FilledText(
            MessageText(Form1->CurrentLanguage(), Message::OneFileOpened), path.toStdString())));
    return OpenPlotFile(path);
}

void SavePlotAs() {
    const QString path =
        QFileDialog::getSaveFileName(Form4->isVisible() ? static_cast<QWidget*>(Form4) : Form1,
                                     Caption("N4"), QStringLiteral("plot.plotvane"), Filter());
    if (!path.isEmpty()) SavePlotFile(path);
}

void OpenPlotFrom() {
    const QString path =
        QFileDialog::getOpenFileName(Form4->isVisible() ? static_cast<QWidget*>(Form4) : Form1,
                                     Caption("N5"), QString(), Filter());
    if (!path.isEmpty()) OpenPlotFile(path);
}
