/*
 * Drives a browser view through documentation lookups and checks which page it shows, in which
 * frame, under which title and with what history. The fixture writes two small documentation sets,
 * registers both and lets OnInitialUpdate load their search files; a test then resolves a word and
 * waits for navigationCompleted with the expected address. ViewState is shared by the view and the
 * lookups, so a field set on it takes effect at the next lookup or reshow. Pages load
 * asynchronously, so a check on a page follows a wait.
 */
#include "CApiListDlg.h"
#include "CQuindServerView.h"
#include "DesktopLinks.h"
#include "PageScript.h"
#include "QtPrinters.h"
#include "QueryResolution.h"
#include "ViewState.h"

#include "SearchFile.h"
#include "SearchFileFixture.h"

#include <QApplication>
#include <QEventLoop>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QWebEngineHistory>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

namespace {

using quind::test::WriteFile;

// Upper limit in milliseconds. The waits end as soon as their condition holds, so the full time is
// spent only on a failure.
constexpr int kWaitMs = 15000;

class BrowserView_ : public testing::Test {
protected:
    void SetUp() override {
        // The blanks and the '#' have to be escaped in an address: a bare '#' would start the
        // fragment and cut the path after "Doc Set ".
        docs_ = temp_.ApiDir("Doc Set #1");
        std::filesystem::create_directories(docs_ + "pkg");
        // The frame name classFrame matters: ClassFrameAddress looks the frame up by it, and the
        // frames tests expect looked-up pages there.
        WriteFile(docs_ + "index.html",
                  "<html><frameset cols=\"20%,80%\"><frame src=\"list.html\" name=\"packageFrame\">"
                  "<frame src=\"overview.html\" name=\"classFrame\"></frameset></html>");
        WriteFile(docs_ + "list.html", "<html><body>classes</body></html>");
        WriteFile(docs_ + "overview.html", "<html><body>overview</body></html>");
        WriteFile(docs_ + "pkg/Widget.html",
                  "<html><body><a id=\"ext\" href=\"https://example.invalid/w\">web</a>"
                  "<a name=\"resize(int)\">resize</a></body></html>");
        WriteFile(docs_ + "pkg/Other.html",
                  "<html><body><a id=\"page\" target=\"_blank\" href=\"Widget.html\">w</a>"
                  "<a id=\"web\" target=\"_blank\" href=\"https://example.invalid/o\">o</a></body></html>");
        // Page paths are relative to the set's directory. pkg/Missing.html is not written, which
        // gives the test of a missing page its case, and size leads to the same file as Widget
        // with another fragment, which gives a move within one page.
        WriteFile(docs_ + "Search.txt",
                  quind::test::SearchFileBytes({{"Widget", "Widget", "pkg/Widget.html#resize(int)"},
                                                {"Other", "Other", "pkg/Other.html"},
                                                {"Missing", "Missing", "pkg/Missing.html"},
                                                {"size", "size()", "pkg/Widget.html#size()"}}));
        // A documentation set whose index.html is an ordinary page, as in newer Javadoc.
        flat_ = temp_.ApiDir("flat");
        WriteFile(flat_ + "index.html", "<html><body>overview</body></html>");
        WriteFile(flat_ + "Thing.html", "<html><body>thing</body></html>");
        WriteFile(flat_ + "Search.txt", quind::test::SearchFileBytes({{"Thing", "Thing", "Thing.html"}}));
        // The list has to be in place before OnInitialUpdate, which loads the search files; the
        // count of 2 below confirms that both directories were taken from it.
        scope_.apis = docs_ + ";" + flat_ + ";";

        view_ = std::make_unique<CQuindServerView>(state_, nullptr);
        view_->resize(800, 600);
        view_->show();
        view_->OnInitialUpdate();
        ASSERT_EQ(quind::LoadedSearchFileCount(), 2);
    }

    // Dispatches events until CONDITION holds; false when it does not within the wait.
    static bool WaitUntil(const std::function<bool()>& condition) {
        QElapsedTimer clock;
        clock.start();
        while (!condition()) {
            if (clock.elapsed() > kWaitMs) {
                return false;
            }
            QTest::qWait(20);
        }
        return true;
    }

    // Waits for a completed navigation to an address ending with SUFFIX.
    bool WaitForPage(QSignalSpy& spy, const QString& suffix) {
        QElapsedTimer clock;
        clock.start();
        // Signals already looked at are not looked at again, but the scan starts at the spy's
        // first one, so a navigation that completed before this call is found too.
        int seen = 0;
        while (clock.elapsed() < kWaitMs) {
            for (; seen < spy.count(); ++seen) {
                // The fully encoded form keeps escapes in the address, so a suffix has to be given
                // as it is spelled in an encoded URL.
                if (spy.at(seen).at(0).toUrl().toString(QUrl::FullyEncoded).endsWith(suffix)) {
                    return true;
                }
            }
            // Returns at the next signal or after 200 ms, whichever comes first, so the time limit
            // is looked at again even when nothing happens.
            spy.wait(200);
        }
        return false;
    }
    bool Resolve(const char* word, const QString& suffix) {
        // The spy has to exist before the query is resolved, as it records only signals emitted
        // after its creation.
        QSignalSpy done(view_.get(), &CQuindServerView::navigationCompleted);
        ResolveQuery(*view_, state_, word);
        return WaitForPage(done, suffix);
    }
    QVariant RunScript(const QString& script) { return RunPageScript(view_->page(), script, kWaitMs); }
    // Asks the page itself, because the view's own address stays at index.html while the frame
    // moves. The result is empty text when the page has no frame of that name.
    QString ClassFrameAddress() {
        return RunScript(QStringLiteral(
                             "window.frames['classFrame'] ? window.frames['classFrame'].location.href : ''"))
            .toString();
    }

    quind::test::TempDir temp_;
    quind::test::LoadingScope scope_;
    std::string docs_;
    std::string flat_;
    ViewState state_;
    // Declared last and so destroyed first, while the state it works on and the files it shows
    // still exist.
    std::unique_ptr<CQuindServerView> view_;
};

TEST_F(BrowserView_, FramesModeShowsThePageInClassFrameAndKeepsTheFrameset) {
    state_.FramesMode = true;
    ASSERT_TRUE(Resolve("Widget", QStringLiteral("pkg/Widget.html#resize(int)")));
    EXPECT_EQ(view_->url(), PageUrl(docs_, "index.html"));
    EXPECT_TRUE(ClassFrameAddress().endsWith(QStringLiteral("pkg/Widget.html#resize(int)")));
    EXPECT_EQ(view_->windowTitle(), QString::fromStdString("Quindaloo - Widget  -  " + docs_));

    // Created after the first lookup has brought in the frameset, so it counts only loads begun by
    // the second one. That lookup is in the same set and should navigate just the frame.
    QSignalSpy reloads(view_->page(), &QWebEnginePage::loadStarted);
    ASSERT_TRUE(Resolve("Other", QStringLiteral("pkg/Other.html")));
    EXPECT_EQ(reloads.count(), 0) << "the frameset is not loaded again";
    EXPECT_TRUE(ClassFrameAddress().endsWith(QStringLiteral("pkg/Other.html")));
    EXPECT_EQ(view_->url(), PageUrl(docs_, "index.html"));
    EXPECT_EQ(view_->windowTitle(), QString::fromStdString("Quindaloo - Other  -  " + docs_));
}

TEST_F(BrowserView_, BackAndForwardMoveThroughShownPages) {
    ASSERT_TRUE(Resolve("Widget", QStringLiteral("pkg/Widget.html#resize(int)")));
    ASSERT_TRUE(Resolve("Other", QStringLiteral("pkg/Other.html")));
    EXPECT_EQ(view_->url(), PageUrl(docs_, "pkg/Other.html"));

    // Both waits below share this spy, and WaitForPage scans it from the start each time. That
    // works because the two suffixes differ: the recorded Widget signal cannot satisfy the wait
    // for Other.
    QSignalSpy done(view_.get(), &CQuindServerView::navigationCompleted);
    view_->OnBack();
    ASSERT_TRUE(WaitForPage(done, QStringLiteral("pkg/Widget.html#resize(int)")));
    EXPECT_EQ(view_->windowTitle(), QString::fromStdString("Quindaloo - Widget  -  " + docs_));
    view_->OnForward();
    ASSERT_TRUE(WaitForPage(done, QStringLiteral("pkg/Other.html")));
    EXPECT_EQ(view_->windowTitle(), QString::fromStdString("Quindaloo - Other  -  " + docs_));
}

TEST_F(BrowserView_, SwitchingFramesOnReshowsThePageInsideTheFramesetWithoutAHistoryEntry) {
    ASSERT_TRUE(Resolve("Widget", QStringLiteral("pkg/Widget.html#resize(int)")));
    ASSERT_EQ(view_->history()->count(), 1);

    QSignalSpy done(view_.get(), &CQuindServerView::navigationCompleted);
    // Changing the mode alone is not what the test relies on to move the view; ReshowLastPage then
    // shows the last page again under the new mode.
    state_.FramesMode = true;
    ReshowLastPage(*view_, state_);
    ASSERT_TRUE(WaitForPage(done, QStringLiteral("pkg/Widget.html#resize(int)")));
    EXPECT_EQ(view_->url(), PageUrl(docs_, "index.html"));
    EXPECT_TRUE(ClassFrameAddress().endsWith(QStringLiteral("pkg/Widget.html#resize(int)")));
    // The frameset took the place of the page alone; only the frame's navigation adds an entry.
    EXPECT_EQ(view_->history()->count(), 2);

    state_.FramesMode = false;
    // A new spy is needed here. The earlier one already holds a signal with this same suffix, so a
    // wait on it would succeed at once without any navigation.
    QSignalSpy alone(view_.get(), &CQuindServerView::navigationCompleted);
    ReshowLastPage(*view_, state_);
    ASSERT_TRUE(WaitForPage(alone, QStringLiteral("pkg/Widget.html#resize(int)")));
    EXPECT_EQ(view_->url(), PageUrl(docs_, "pkg/Widget.html#resize(int)"));
}

TEST_F(BrowserView_, AnotherPlaceOnThePageShownMovesThereAndEndsNoLoad) {
    ASSERT_TRUE(Resolve("Widget", QStringLiteral("pkg/Widget.html#resize(int)")));
    // Only the fragment changes, from #resize(int) to #size(), so the file does not have to load
    // again. The title expected below is still Widget's, although the word looked up was size.
    ASSERT_TRUE(Resolve("size", QStringLiteral("pkg/Widget.html#size()")));
    EXPECT_EQ(view_->url(), PageUrl(docs_, "pkg/Widget.html#size()"));
    EXPECT_TRUE(WaitUntil([&] { return !view_->isLoading(); }))
        << "a move within the page leaves no load open";
    EXPECT_EQ(view_->windowTitle(), QString::fromStdString("Quindaloo - Widget  -  " + docs_));
}

TEST_F(BrowserView_, FramesetWithoutClassFrameShowsThePageInTheView) {
    state_.FramesMode = true;
    // The index.html of this set has no frames, so there is no classFrame to fill and the page has
    // to take the whole view even in frames mode.
    ASSERT_TRUE(Resolve("Thing", QStringLiteral("flat/Thing.html")));
    EXPECT_EQ(view_->url(), PageUrl(flat_, "Thing.html"));
    EXPECT_EQ(view_->windowTitle(), QString::fromStdString("Quindaloo - Thing  -  " + flat_));
}

TEST_F(BrowserView_, WebLinksOpenOnTheDesktopAndTheViewStays) {
    std::vector<QUrl> opened;
    // The replacement records addresses in place of starting a browser, and hands back the opener
    // that was set before so that it can be put back.
    const DesktopOpener previous = SetDesktopOpener([&](const QUrl& url) { opened.push_back(url); });
    ASSERT_TRUE(Resolve("Widget", QStringLiteral("pkg/Widget.html#resize(int)")));
    RunScript(QStringLiteral("document.getElementById('ext').click()"));
    ASSERT_TRUE(WaitUntil([&] { return !opened.empty(); }));
    SetDesktopOpener(previous);
    EXPECT_EQ(opened, std::vector<QUrl>{QUrl(QStringLiteral("https://example.invalid/w"))});
    EXPECT_EQ(view_->url(), PageUrl(docs_, "pkg/Widget.html#resize(int)"));
}

TEST_F(BrowserView_, LinksForANewWindowShowDocumentationHereAndTheWebOnTheDesktop) {
    std::vector<QUrl> opened;
    const DesktopOpener previous = SetDesktopOpener([&](const QUrl& url) { opened.push_back(url); });
    ASSERT_TRUE(Resolve("Other", QStringLiteral("pkg/Other.html")));
    // The web link is clicked first because it should leave Other.html in place; the documentation
    // link replaces that page and with it both links.
    RunScript(QStringLiteral("document.getElementById('web').click()"));
    ASSERT_TRUE(WaitUntil([&] { return !opened.empty(); }));
    SetDesktopOpener(previous);
    EXPECT_EQ(opened, std::vector<QUrl>{QUrl(QStringLiteral("https://example.invalid/o"))});

    QSignalSpy done(view_.get(), &CQuindServerView::navigationCompleted);
    RunScript(QStringLiteral("document.getElementById('page').click()"));
    ASSERT_TRUE(WaitForPage(done, QStringLiteral("pkg/Widget.html")));
    EXPECT_EQ(view_->url(), PageUrl(docs_, "pkg/Widget.html"));
}

TEST_F(BrowserView_, AMissingPageNamesTheWindowAndFramesStillLoadAfterIt) {
    // A completed navigation is expected even though the file does not exist, and the title still
    // has to name the page asked for.
    ASSERT_TRUE(Resolve("Missing", QStringLiteral("pkg/Missing.html")));
    EXPECT_EQ(view_->windowTitle(), QString::fromStdString("Quindaloo - Missing  -  " + docs_));

    state_.FramesMode = true;
    QSignalSpy done(view_.get(), &CQuindServerView::navigationCompleted);
    ReshowLastPage(*view_, state_);
    // overview.html is the page the frameset itself puts in classFrame, so its arrival shows that
    // the frameset loaded after the failed page.
    ASSERT_TRUE(WaitForPage(done, QStringLiteral("overview.html")));
    // The signal awaited above concerns the frame's page, so the view's own address is polled
    // until it matches and not compared just once.
    EXPECT_TRUE(WaitUntil([&] { return view_->url() == PageUrl(docs_, "index.html"); }))
        << view_->url().toString().toStdString();
}

TEST_F(BrowserView_, TextSizeSetsTheZoomOfItsLevel) {
    EXPECT_DOUBLE_EQ(view_->zoomFactor(), 1.0);
    view_->OnTextSize();
    EXPECT_EQ(state_.TextSizeLevel, 3);
    EXPECT_DOUBLE_EQ(view_->zoomFactor(), 1.25);
    ASSERT_TRUE(Resolve("Other", QStringLiteral("pkg/Other.html")));
    EXPECT_DOUBLE_EQ(view_->zoomFactor(), 1.25) << "the size carries over to the next page";
    // Level 7 is the last one: the next step wraps to level 0, whose zoom is 0.75. The step above
    // led to level 3 at 1.25, and the start test below has level 4 at 1.5.
    state_.TextSizeLevel = 7;
    view_->OnTextSize();
    EXPECT_EQ(state_.TextSizeLevel, 0);
    EXPECT_DOUBLE_EQ(view_->zoomFactor(), 0.75);
}

TEST(BrowserViewStart, FirstUpdateOpensTheApiListWithoutOneAndAppliesTheStoredTextSize) {
    quind::test::LoadingScope noApis;
    ViewState state;
    state.TextSizeLevel = 4;
    CQuindServerView view(state, nullptr);
    int apiListOpened = 0;
    // The handler stands in for the dialog. Both the first update without any API directory and
    // OnAddApis go through it, which is why the count goes from 1 to 2.
    view.setAddApisHandler([&] { ++apiListOpened; });
    view.OnInitialUpdate();
    EXPECT_EQ(apiListOpened, 1);
    EXPECT_DOUBLE_EQ(view.zoomFactor(), 1.5);
    EXPECT_TRUE(view.url().isEmpty()) << "no page before the first query";
    view.OnAddApis();
    EXPECT_EQ(apiListOpened, 2);
}

TEST(BrowserViewStart, AddApisShowsTheApiListDialog) {
    quind::test::LoadingScope noApis;
    ViewState state;
    CQuindServerView view(state, nullptr);
    bool shown = false;
    QTimer poll;
    // OnAddApis returns only after the dialog has closed, so the test cannot act on it from the
    // next statement. The timer is started beforehand and fires inside the dialog's event loop,
    // where reject() closes the dialog and lets the call return.
    QObject::connect(&poll, &QTimer::timeout, &poll, [&] {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (auto* dialog = qobject_cast<CApiListDlg*>(widget); dialog != nullptr && dialog->isVisible()) {
                shown = true;
                dialog->reject();
            }
        }
    });
    poll.start(10);
    view.OnAddApis();
    EXPECT_TRUE(shown);
}

} // namespace
