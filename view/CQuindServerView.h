#pragma once

#include "HelpBrowser.h"

#include <QWebEngineView>

#include <functional>

class HelpPage;
struct ViewState;

// The help view: the browser in which every help page is shown.
//
// The main window makes one with the application's ViewState (which must outlive it), makes it its central
// widget, and calls OnInitialUpdate once the window exists. Its toolbar's Back, Forward, Text Size and Add
// APIs actions call OnBack, OnForward, OnTextSize and OnAddApis. After every completed navigation of the page
// or of one of its frames the view sets the title of its top-level window (window()->setWindowTitle) to
// "Quindaloo - " and the page's name, and emits navigationCompleted.
class CQuindServerView final : public QWebEngineView, public HelpBrowser {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CQuindServerView)

public:
    CQuindServerView(ViewState& state, QWidget* parent);
    ~CQuindServerView() override;

    // What Add APIs (and a first update without an API list) does; by default it shows the API list
    // dialog modally.
    void setAddApisHandler(std::function<void()> handler);

    // First update: loads the search indexes, opens the API list dialog when there is no usable API list,
    // and applies the stored text size. No page is shown until the first query.
    void OnInitialUpdate();
    void OnBack();
    void OnForward();
    void OnTextSize();
    void OnAddApis();

    void navigate(const QUrl& url, const QString& targetFrame, bool noHistory) override;
    bool isLoading() const override { return loading_; }
    void pump() override;
    QWidget* dialogParent() override { return this; }

signals:
    void navigationCompleted(const QUrl& url);

private:
    void OnNavigateComplete2(const QUrl& url);
    void applyTextSize();
    void expectLoad();
    bool isFragmentOf(const QUrl& url) const;
    void replacePage(const QUrl& url);
    void navigateFrame(const QUrl& url, const QString& frame);

    ViewState& state_;
    HelpPage* page_;
    std::function<void()> addApis_;
    bool loading_ = false;
    // A load has been asked for and the engine has not yet said it started.
    bool awaitingStart_ = false;
    // The last load of the page failed and the engine's error page is shown.
    bool showingError_ = false;
    // The page's address as last reported, to tell moves within a document from loads.
    QUrl shownUrl_;
};
