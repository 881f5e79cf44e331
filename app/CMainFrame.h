#pragma once

#include "ComboHistoryBox.h"

#include <QMainWindow>

#include <memory>

class CQuindServerApp;
class CQuindServerView;
class QAction;
class QByteArray;
class QCheckBox;
class QComboBox;
class QLabel;
class QMenu;
class QToolBar;

// The viewer's window: the toolbar and the search bar on top, the help view in the middle, the status
// bar below, and no menu bar. Enter anywhere in it looks up the search box's text; F1 opens the help.
class CMainFrame final : public QMainWindow {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CMainFrame)

public:
    explicit CMainFrame(CQuindServerApp& app, QWidget* parent = nullptr);
    // Records the window's placement in the application object, for the settings written at exit.
    ~CMainFrame() override;

    CQuindServerView* activeView() const { return view_; }
    QComboBox* searchBox() const { return searchBox_; }
    QCheckBox* framesBox() const { return framesBox_; }
    QToolBar* toolBar() const { return toolBar_; }
    QToolBar* searchBar() const { return searchBar_; }
    QMenu* helpMenu() const { return menu_; }
    QAction* helpAction() const { return help_; }
    QAction* webPageAction() const { return webPage_; }
    QAction* aboutAction() const { return about_; }

    // A word from another program (CallQuind): the window comes forward, then the word is looked up as
    // if it had been typed. Returns once the lookup is over, its message box or dialog included.
    void OnCopyData(const QByteArray& text);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void createToolBar();
    void createSearchBar();
    void createStatusBar();
    bool belongsHere(QObject* watched) const;
    bool resolveSearchText();
    void updateLockKeys();

    void OnSelchangeSearch(int index);
    void OnFrames(bool checked);
    void OnMenuButton();
    void OnHelp();
    void OnWebPage();
    void OnAppAbout();

    CQuindServerApp& app_;
    CQuindServerView* view_ = nullptr;
    QToolBar* toolBar_ = nullptr;
    QToolBar* searchBar_ = nullptr;
    QComboBox* searchBox_ = nullptr;
    QCheckBox* framesBox_ = nullptr;
    QMenu* menu_ = nullptr;
    QAction* help_ = nullptr;
    QAction* webPage_ = nullptr;
    QAction* about_ = nullptr;
    QLabel* capsPane_ = nullptr;
    QLabel* numPane_ = nullptr;
    QLabel* scrollPane_ = nullptr;
    std::unique_ptr<ComboHistoryBox> history_;
};
