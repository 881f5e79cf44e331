#pragma once

#include <QDialog>

// "About Quindaloo": the program icon, its name and version, and OK.
class CAboutDlg final : public QDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CAboutDlg)

public:
    explicit CAboutDlg(QWidget* parent);
};
