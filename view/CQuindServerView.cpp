#include "CQuindServerView.h"

#include "CApiListDlg.h"
#include "HelpPage.h"
#include "TextSize.h"
#include "ViewState.h"
#include "WindowTitle.h"

#include "SearchFile.h"

#include <QEventLoop>
#include <QJsonArray>
#include <QJsonDocument>
#include <QPointer>
#include <QTimer>
#include <QWebEngineHistory>
#include <QWebEngineScript>

#include <chrono>
#include <utility>

namespace {

// A local frameset loads in milliseconds; this only keeps a page that never finishes from hanging a query.
constexpr std::chrono::seconds kLoadSafetyLimit{10};

// TEXT as a JavaScript string literal.
QString ScriptString(const QString& text) {
    const QByteArray array = QJsonDocument(QJsonArray{text}).toJson(QJsonDocument::Compact);
    return QString::fromUtf8(array.mid(1, array.size() - 2));
}

QString ScriptString(const QUrl& url) {
    return ScriptString(url.toString(QUrl::FullyEncoded));
}

bool IsSameDocument(const QUrl& a, const QUrl& b) {
    return a.adjusted(QUrl::RemoveFragment) == b.adjusted(QUrl::RemoveFragment);
}

} // namespace

CQuindServerView::CQuindServerView(ViewState& state, QWidget* parent)
    : QWebEngineView(parent), state_(state), page_(new HelpPage(this)), addApis_([this] {
          // Over the main window; reloading the search files is the dialog's own business.
          CApiListDlg dialog(window());
          dialog.exec();
      }) {
    setPage(page_);
    connect(page_, &QWebEnginePage::loadStarted, this, [this] {
        awaitingStart_ = false;
        loading_ = true;
    });
    connect(page_, &QWebEnginePage::loadFinished, this, [this](bool ok) {
        loading_ = awaitingStart_; // the end of an earlier load does not end one asked for since
        showingError_ = !ok;
        if (!ok) {
            OnNavigateComplete2(page_->requestedUrl()); // no document of its own reports a failed load
        }
    });
    connect(page_, &HelpPage::navigationCompleted, this, &CQuindServerView::OnNavigateComplete2);
    connect(page_, &QWebEnginePage::urlChanged, this, [this](const QUrl& url) {
        if (IsSameDocument(url, shownUrl_)) {
            OnNavigateComplete2(url); // a move within the document shown, which loads nothing
        }
        shownUrl_ = url;
    });
    connect(page_, &HelpPage::openInView, this, [this](const QUrl& url) { navigate(url, QString(), false); });
}

CQuindServerView::~CQuindServerView() {
    // The page is unbound and deleted before the view's own teardown: a frame still loading (an error page
    // in a frame, say) otherwise asks the view being destroyed for a surface, and the engine crashes. None of
    // the page's signals may reach this object's members meanwhile.
    disconnect(page_, nullptr, this, nullptr);
    setPage(nullptr);
    delete page_;
}

void CQuindServerView::setAddApisHandler(std::function<void()> handler) {
    addApis_ = std::move(handler);
}

void CQuindServerView::OnInitialUpdate() {
    if (!quind::LoadSearchFiles()) {
        OnAddApis();
    }
    applyTextSize();
}

void CQuindServerView::OnBack() {
    // The history object, not the page action: the action is not told of frame navigations.
    page_->history()->back();
}

void CQuindServerView::OnForward() {
    page_->history()->forward();
}

void CQuindServerView::OnTextSize() {
    state_.TextSizeLevel = NextTextSizeLevel(state_.TextSizeLevel);
    applyTextSize();
}

void CQuindServerView::OnAddApis() {
    if (addApis_) {
        addApis_();
    }
}

void CQuindServerView::applyTextSize() {
    if (const auto factor = ZoomFactorForLevel(state_.TextSizeLevel)) {
        setZoomFactor(*factor);
    }
}

void CQuindServerView::OnNavigateComplete2(const QUrl& url) {
    const std::string title =
        WindowTitleFor(url.toString().toStdString(), quind::LoadedSearchFileCount(), state_.CurrentApiDir);
    window()->setWindowTitle(QString::fromStdString(title));
    emit navigationCompleted(url);
}

void CQuindServerView::navigate(const QUrl& url, const QString& targetFrame, bool noHistory) {
    if (!targetFrame.isEmpty()) {
        navigateFrame(url, targetFrame);
    } else if (noHistory && !page_->url().isEmpty() && !showingError_) {
        replacePage(url);
    } else {
        if (!isFragmentOf(url)) {
            expectLoad();
        }
        load(url);
    }
}

bool CQuindServerView::isFragmentOf(const QUrl& url) const {
    // Another place in the document shown: the engine only scrolls and reports no load.
    return !awaitingStart_ && !showingError_ && url.hasFragment() && url != page_->url() &&
           IsSameDocument(url, page_->url());
}

void CQuindServerView::expectLoad() {
    awaitingStart_ = true;
    loading_ = true;
}

void CQuindServerView::replacePage(const QUrl& url) {
    // Replacing the current entry is as close as the engine comes to a load without a history entry. An
    // error page may not do it: it is not allowed to open local files.
    expectLoad();
    QPointer<CQuindServerView> self(this);
    page_->runJavaScript(QStringLiteral("location.replace(%1); true;").arg(ScriptString(url)),
                         QWebEngineScript::ApplicationWorld, [self, url](const QVariant& done) {
                             if (self && !done.toBool()) {
                                 self->load(url);
                             }
                         });
}

void CQuindServerView::navigateFrame(const QUrl& url, const QString& frame) {
    // Runs in a world of its own, so page scripts cannot change what it finds. Frames may nest.
    static const QString kScript = QStringLiteral(R"((function (url, name) {
    function find(w) {
        for (var i = 0; i < w.frames.length; ++i) {
            var f = w.frames[i];
            try {
                if (f.name === name) return f;
                var inner = find(f);
                if (inner) return inner;
            } catch (e) {}
        }
        return null;
    }
    var frame = find(window);
    if (!frame) return false;
    frame.location.href = url;
    return true;
})(%1, %2);)");
    QPointer<CQuindServerView> self(this);
    page_->runJavaScript(kScript.arg(ScriptString(url), ScriptString(frame)),
                         QWebEngineScript::ApplicationWorld, [self, url](const QVariant& found) {
                             if (self && !found.toBool()) {
                                 self->expectLoad();
                                 self->load(url);
                             }
                         });
}

void CQuindServerView::pump() {
    if (!loading_) {
        return;
    }
    QEventLoop wait;
    connect(page_, &QWebEnginePage::loadFinished, &wait, [this, &wait] {
        if (!loading_) {
            wait.quit();
        }
    });
    QTimer::singleShot(kLoadSafetyLimit, &wait, &QEventLoop::quit);
    wait.exec();
}
