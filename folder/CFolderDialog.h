#pragma once

#include "FileTypes.h"

#include <QDialog>
#include <QString>

class QComboBox;
class QFileSystemModel;
class QLabel;
class QListView;
class QModelIndex;
class QPushButton;
class QToolButton;
class CFolderDialogHost;
class CFolderEdit;

// Picks a folder: browse in the list or type into the folder edit, then Select. Files are listed
// by the chosen file type but never end the dialog.
class CFolderDialog final : public QDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CFolderDialog)

public:
    // INITIALFOLDER and EXTRAFILTERS may be empty; EXTRAFILTERS in bar notation ("Name|*.a;*.b|...||").
    CFolderDialog(const QString& initialFolder, const QString& extraFilters, QWidget* parent);

    // After Accepted: the chosen folder, absolute, ending in '/'.
    QString GetFolder() const;

    // Brings the folder and the folder edit up to date with the folder shown.
    void OnFolderChange();

    // Opens NAME as the list's own Open does: a folder is shown, a file or a missing name changes nothing.
    void OpenName(const QString& name);

    // A typed path as the file system is to see it: '~' is the home folder, a relative path lies in the
    // folder shown.
    QString ResolvePath(const QString& typed) const;

    CFolderDialogHost* host() const { return m_wndHost; }
    CFolderEdit* folderEdit() const { return m_editFolder; }
    QPushButton* selectButton() const { return m_btnSelect; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ShowFolder(const QString& path);
    void ApplyFileType(int index);
    void OpenEntry(const QModelIndex& index);

    QString m_strFolder;
    QList<quind::FileType> m_fileTypes;
    QString m_shownFolder;
    QFileSystemModel* m_model;
    QLabel* m_lookIn;
    QToolButton* m_btnUp;
    QListView* m_list;
    QComboBox* m_comboTypes;
    CFolderDialogHost* m_wndHost;
    CFolderEdit* m_editFolder;
    QPushButton* m_btnSelect;
    QPushButton* m_btnCancel;
};
