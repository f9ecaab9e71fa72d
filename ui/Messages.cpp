/*
 * Sends each message to an installed handler or, when none is set, to a modal box that blocks
 * until it is closed.
 */
#include "ui/Messages.h"

#include <QApplication>
#include <QMessageBox>
#include <QString>

namespace {
MessageHandler& Handler() {
    static MessageHandler handler;
    return handler;
}
} // namespace

void ShowMessage(const QString& text) {
    if (Handler()) {
        Handler()(text);
        return;
    }
    QMessageBox box(QMessageBox::NoIcon, QString::fromLatin1(kApplicationTitle), text,
                    QMessageBox::Ok, QApplication::activeWindow());
    box.exec();
}

// Passing the returned handler back in restores the earlier state.
MessageHandler SetMessageHandler(MessageHandler handler) {
    MessageHandler previous = std::move(Handler());
    Handler() = std::move(handler);
    return previous;
}
