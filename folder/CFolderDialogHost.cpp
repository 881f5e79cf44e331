/*
 * Decides what Select does with the typed text: accept it, offer to create the folder, or explain
 * the refusal and leave the dialog open. ChangeFolder moves the list through OpenName and then
 * chooses between the user's spelling and the dialog's.
 */
#include "CFolderDialogHost.h"

#include "CFolderDialog.h"
#include "CFolderEdit.h"
#include "FolderMessages.h"
#include "FolderPath.h"

#include <QFile>

CFolderDialogHost::CFolderDialogHost(CFolderDialog* parent) : QObject(parent), m_dialog(parent) {}

void CFolderDialogHost::OnSelect() {
    QString typed = m_dialog->folderEdit()->text();
    if (typed.isEmpty() || typed == QLatin1String("/"))
        return Accept(typed);
    // The slash must go before the path is classified: "notes.txt/" would fail as a path below a
    // file, while "notes.txt" is recognised as a file and gets the fitting message. A lone "/" was
    // handled above, as chopping it would leave nothing.
    if (typed.endsWith(QLatin1Char('/')))
        typed.chop(1);
    const QString path = m_dialog->ResolvePath(typed);
    switch (quind::ClassifyPath(QFile::encodeName(path).toStdString())) {
    case quind::PathKind::Folder:
        return Accept(typed);
    case quind::PathKind::File:
        return Refuse(typed, quind::kFileNotFolder);
    case quind::PathKind::UnderFile:
        return Refuse(typed, quind::kNotAFolder);
    case quind::PathKind::Missing:
        if (quind::OfferToCreateFolder(typed, path, quind::kSelectCannotCreate))
            return Accept(typed);
        m_dialog->folderEdit()->setFocus();
        return;
    }
}

void CFolderDialogHost::ChangeFolder(const QString& path) {
    CFolderEdit* edit = m_dialog->folderEdit();
    // The text, selection and caret are saved first because OpenName may rewrite the edit.
    const QString before = edit->text();
    const int selectionStart = edit->hasSelectedText() ? edit->selectionStart() : -1;
    const int selectionLength = static_cast<int>(edit->selectedText().size());
    const int caret = edit->cursorPosition();

    m_dialog->OpenName(path);

    const QString after = edit->text();
    // Typed "~/src" is put back after the edit turned to the full path, while "/usr" may become
    // "/usr/". Text starting with '.', such as "..", gives way to the full path, since it would
    // mean another folder after the move.
    if (!before.isEmpty() && !before.startsWith(QLatin1Char('.')) && after != before &&
        after != before + QLatin1Char('/')) {
        edit->setText(before);
        if (selectionStart >= 0)
            edit->setSelection(selectionStart, selectionLength);
        else
            edit->setCursorPosition(caret);
        return;
    }
    edit->setCursorPosition(static_cast<int>(after.size()));
}

void CFolderDialogHost::Accept(const QString& typed) {
    // The result is the folder the dialog shows once it has opened the typed one.
    ChangeFolder(typed);
    m_dialog->accept();
}

void CFolderDialogHost::Refuse(const QString& typed, const char* reason) {
    quind::ShowPathMessage(typed, reason);
    m_dialog->folderEdit()->setFocus();
}
