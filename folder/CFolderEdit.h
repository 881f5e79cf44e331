#pragma once

#include <QLineEdit>

class CFolderDialog;

// The folder edit: the list follows a typed folder once its closing '/' is there, a folder name that
// only one folder matches is completed (the added part selected), Enter opens or offers to create the
// typed folder, and Tab goes to Select. Nothing typed here ends or cancels the dialog.
class CFolderEdit final : public QLineEdit {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CFolderEdit)

public:
    explicit CFolderEdit(CFolderDialog* parent);

protected:
    bool event(QEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    // True when the text is open for completion (it does not end in a folder).
    bool FollowTypedFolder();
    void CompleteFolderName();
    void ConfirmTypedFolder();
    void OpenTypedFolder(const QString& typed);

    CFolderDialog* m_dialog;
};
