#pragma once

#include <QDialog>

class QListWidget;
class QPushButton;

// Edits the list of API directories: add (checking the index and building it when needed), delete,
// rebuild, help. OK writes the list to the settings; OK and Cancel reload the search files when the
// list changed or the files were closed for a build.
class CApiListDlg final : public QDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CApiListDlg)

public:
    explicit CApiListDlg(QWidget* parent);

    void OnAddNew();
    void OnDelete();
    void OnRefresh();
    void OnHelp();
    void OnSelchangeApiList();

    // OK and Cancel, also Enter, Escape and closing the window.
    void accept() override;
    void reject() override;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    bool HasSelection() const;
    // Closes the search files and runs the builder; true when the directory has an index afterwards.
    bool BuildIndex(const QString& directory);
    void AddEntry(const QString& directory);
    void RemoveEntry(int row);
    // Writes the `APIs` value; when the settings cannot be written, says so and ends the process.
    bool WriteApis(const std::string& value);

    QListWidget* m_list;
    QPushButton* m_btnDelete;
    QPushButton* m_btnRefresh;
    bool ReloadNeeded = false;
};
