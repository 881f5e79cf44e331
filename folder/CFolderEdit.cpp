#include "CFolderEdit.h"

#include "CFolderDialog.h"
#include "CFolderDialogHost.h"
#include "FolderMessages.h"
#include "FolderPath.h"

#include <QFile>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QPushButton>

namespace {

std::string LocalPath(const QString& path) {
    return QFile::encodeName(path).toStdString();
}

// Keys that type into the text, as opposed to moving the caret or running an editing command.
bool TypesCharacter(const QKeyEvent* event) {
    if (event->key() == Qt::Key_Backspace || event->key() == Qt::Key_Escape ||
        event->matches(QKeySequence::Paste))
        return true;
    const QString text = event->text();
    return !text.isEmpty() && text.front().isPrint();
}

} // namespace

CFolderEdit::CFolderEdit(CFolderDialog* parent) : QLineEdit(parent), m_dialog(parent) {}

bool CFolderEdit::event(QEvent* event) {
    // Tab and Shift+Tab go to Select, whatever the focus chain says.
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Tab || key == Qt::Key_Backtab) {
            m_dialog->selectButton()->setFocus(Qt::TabFocusReason);
            return true;
        }
    }
    return QLineEdit::event(event);
}

void CFolderEdit::focusInEvent(QFocusEvent* event) {
    // Gaining the focus (the dialog gives it as if by Tab when it opens) keeps the caret where the last
    // folder change put it instead of selecting the whole text.
    const int start = hasSelectedText() ? selectionStart() : cursorPosition();
    const int length = static_cast<int>(selectedText().size());
    QLineEdit::focusInEvent(event);
    setSelection(start, length);
}

void CFolderEdit::keyPressEvent(QKeyEvent* event) {
    const int key = event->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        // Enter opens the typed folder; only Select ends the dialog.
        event->accept();
        ConfirmTypedFolder();
        return;
    }
    if (key == Qt::Key_Delete) {
        QLineEdit::keyPressEvent(event);
        FollowTypedFolder();
        setFocus();
        return;
    }
    const bool typed = TypesCharacter(event);
    QLineEdit::keyPressEvent(event);
    if (!typed)
        return;
    // Escape is a character here too: it must not reach the dialog and cancel it.
    event->accept();
    const bool atEnd = !hasSelectedText() && cursorPosition() == text().size();
    if (FollowTypedFolder() && atEnd && key != Qt::Key_Backspace)
        CompleteFolderName();
    setFocus();
}

bool CFolderEdit::FollowTypedFolder() {
    const QString typed = text();
    if (!typed.endsWith(QLatin1Char('/')))
        return true;
    if (quind::ClassifyPath(LocalPath(m_dialog->ResolvePath(typed))) == quind::PathKind::Folder)
        m_dialog->host()->ChangeFolder(typed);
    return false;
}

void CFolderEdit::CompleteFolderName() {
    const QString typed = text();
    const qsizetype slash = typed.lastIndexOf(QLatin1Char('/'));
    const QString folder = typed.left(slash + 1);
    const QString part = typed.mid(slash + 1);
    const auto name = quind::SoleFolderStartingWith(
        LocalPath(m_dialog->ResolvePath(folder.isEmpty() ? QStringLiteral(".") : folder)),
        LocalPath(part).c_str());
    if (!name)
        return;
    const QString appended = QFile::decodeName(QByteArray::fromStdString(*name)).mid(part.size());
    if (appended.isEmpty())
        return;
    setText(typed + appended);
    setSelection(static_cast<int>(typed.size()), static_cast<int>(appended.size()));
}

void CFolderEdit::ConfirmTypedFolder() {
    QString typed = text();
    if (typed.size() > 1 && typed.endsWith(QLatin1Char('/')))
        typed.chop(1);
    if (typed.isEmpty() || typed == QLatin1String("/")) {
        m_dialog->host()->ChangeFolder(typed);
        setFocus();
        return;
    }
    const QString path = m_dialog->ResolvePath(typed);
    switch (quind::ClassifyPath(LocalPath(path))) {
    case quind::PathKind::Folder:
    case quind::PathKind::File:
        return OpenTypedFolder(typed);
    case quind::PathKind::UnderFile:
        return quind::ShowPathMessage(typed, quind::kNotAFolder);
    case quind::PathKind::Missing:
        if (quind::OfferToCreateFolder(typed, path, quind::kEnterCannotCreate))
            OpenTypedFolder(typed);
        return;
    }
}

void CFolderEdit::OpenTypedFolder(const QString& typed) {
    m_dialog->host()->ChangeFolder(typed);
    if (!text().endsWith(QLatin1Char('/')))
        setText(text() + QLatin1Char('/'));
    setCursorPosition(static_cast<int>(text().size()));
    setFocus();
}
