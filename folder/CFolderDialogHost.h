#pragma once

#include <QObject>
#include <QString>

class CFolderDialog;

// The Select button's validation and the one way the folder edit moves the dialog's list.
class CFolderDialogHost final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CFolderDialogHost)

public:
    explicit CFolderDialogHost(CFolderDialog* parent);

    // Ends the dialog with the typed folder, creating it on request, or says why it cannot.
    void OnSelect();

    // Shows the folder PATH names. When the dialog reports that folder under another spelling than
    // the typed one (more than a trailing '/'), the typed text and its selection stay in the edit.
    void ChangeFolder(const QString& path);

private:
    void Accept(const QString& typed);
    void Refuse(const QString& typed, const char* reason);

    CFolderDialog* m_dialog;
};
