#pragma once

#include "ViewState.h"

#include <QUrl>

class CMainFrame;
class QWidget;

// A window's rectangle as the settings keep it: right and bottom lie just outside it.
struct ScreenRect final {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    friend bool operator==(const ScreenRect&, const ScreenRect&) = default;
};

// The viewer's one application object: the state its parts share, and the window and view settings,
// read when it is constructed and written by WriteSettings at exit. Construct it after QApplication.
class CQuindServerApp final {
public:
    CQuindServerApp();
    CQuindServerApp(const CQuindServerApp&) = delete;
    CQuindServerApp& operator=(const CQuindServerApp&) = delete;

    // CurrentApiDir, FramesMode, TextSizeLevel, HistoryCombo and LastUrl, shared with the view.
    ViewState State;
    bool WindowMaximized = false;
    bool WindowMinimized = false;
    bool WindowRectValid = false;
    ScreenRect WindowRect;

    // Reads Frames, Maximized, WRect and TextSize in that order, stopping at the first one that is
    // missing or unusable; what was read before it stays. True when all four were read and Frames is 1.
    bool ReadSettings();
    // Writes Frames, Maximized, WRect (not after the window was closed minimised) and TextSize.
    void WriteSettings() const;

    // Start-up once the main window exists: the view's first update (which asks for API directories when
    // none can be loaded), the title "Quindaloo", then the stored placement.
    void InitInstance(CMainFrame& frame) const;
    // Shows WINDOW maximised, at the stored rectangle, or where the window system puts it.
    void RestorePlacement(QWidget& window) const;
    // Records WINDOW's state and rectangle as it is being destroyed.
    void RecordPlacement(const QWidget& window);

    // The product's web page: the setting WebPage, else the address the program ships with.
    QUrl WebPage() const;
};
