#pragma once

#include <QUrl>

#include <string>

class HistoryBox;

// The navigation state that the main window, the view and query resolution share. The application object
// holds the one instance and hands it to the view; everything here runs on the user-interface thread.
struct ViewState final {
    // API directory of the hit last chosen, exactly as in its result row (ending with '/').
    std::string CurrentApiDir;
    // Show pages inside the documentation's frameset, in its frame "classFrame".
    bool FramesMode = false;
    // Text size level 0 to 4; other values leave the zoom as it is.
    int TextSizeLevel = 2;
    // The search box whose list records found words; set by each caller right before ResolveQuery.
    // Not owned; may be null, then no history is kept.
    HistoryBox* HistoryCombo = nullptr;
    // The page ResolveQuery last navigated to; empty until then. Only query resolution writes it.
    QUrl LastUrl;
};
