/*
 * Translates the program's button sets into those of QMessageBox and the pressed button back into
 * an answer. The call blocks until the box is closed.
 */
#include "MessageBoxes.h"

#include <QMessageBox>

using quind::MessageAnswer;
using quind::MessageButtons;

quind::MessageAnswer ShowMessageBox(const std::string& text, MessageButtons buttons,
                                    quind::MessageIcon icon) {
    // Only Question gets an icon; other values show none. The text is taken as UTF-8.
    QMessageBox box(icon == quind::MessageIcon::Question ? QMessageBox::Question : QMessageBox::NoIcon,
                    QStringLiteral("Quindaloo"), QString::fromStdString(text));
    box.setWindowModality(Qt::ApplicationModal);
    switch (buttons) {
    case MessageButtons::Ok:
        box.setStandardButtons(QMessageBox::Ok);
        // Ok is the only button here, so Escape and the close box answer Ok too.
        box.setEscapeButton(QMessageBox::Ok);
        break;
    case MessageButtons::OkCancel:
        box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
        box.setEscapeButton(QMessageBox::Cancel);
        break;
    case MessageButtons::YesNo:
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        box.setEscapeButton(QMessageBox::No);
        break;
    case MessageButtons::YesNoCancel:
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        box.setEscapeButton(QMessageBox::Cancel);
        break;
    }
    // The first button is the default, as the questions are worded for it.
    box.setDefaultButton(buttons == MessageButtons::YesNo || buttons == MessageButtons::YesNoCancel
                             ? QMessageBox::Yes
                             : QMessageBox::Ok);
    // exec() runs an event loop of its own: timers, sockets and signals are still served while the
    // box is open, so the caller's code can be entered again before this returns.
    switch (box.exec()) {
    case QMessageBox::Yes:
        return MessageAnswer::Yes;
    case QMessageBox::No:
        return MessageAnswer::No;
    case QMessageBox::Cancel:
        return MessageAnswer::Cancel;
    default:
        return MessageAnswer::Ok;
    }
}
