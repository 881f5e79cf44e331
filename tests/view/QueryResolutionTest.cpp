/*
 * Runs ResolveQuery and ReshowLastPage against a recording browser and checks which pages they ask
 * for, what they add to the history box and which directory and address they remember. A test of
 * the fixture writes index files with AddIndex, calls Load, runs one or more queries and compares
 * what was recorded. AddIndex must come before Load, since it extends the directory list that
 * loading works from. Dialog answers are registered before the query, because the modal choice
 * runs inside the ResolveQuery call. A separate table of cases covers the file addresses built by
 * PageUrl.
 */
#include "QueryResolution.h"
#include "ComboHistoryBox.h"
#include "DialogScript.h"
#include "QtPrinters.h"
#include "RecordingBrowser.h"
#include "ViewState.h"

#include "SearchFile.h"
#include "SearchFileFixture.h"

#include <QComboBox>
#include <QListWidget>

#include <gtest/gtest.h>

namespace {

using quind::test::FixtureEntry;
using Navigation = RecordingBrowser::Navigation;

class ResolveQuery_ : public testing::Test {
protected:
    // The state refers to history_ by address; both are members of the same fixture object, so the
    // address holds for the whole test.
    ResolveQuery_() { state_.HistoryCombo = &history_; }

    // An API directory holding an index of ENTRIES and, unless FRAMESET is empty, a frameset page.
    std::string AddIndex(const std::string& name, std::vector<FixtureEntry> entries,
                         const std::string& frameset = "index.html") {
        // File names are appended directly to this directory, so it has to end in a separator.
        std::string dir = temp_.ApiDir(name);
        quind::test::WriteFile(dir + "Search.txt", quind::test::SearchFileBytes(std::move(entries)));
        if (!frameset.empty()) {
            quind::test::WriteFile(dir + frameset, "<frameset><frame name=\"classFrame\"></frameset>");
        }
        // Each call appends one directory and a ';', so two calls give "a/;b/;" with the first
        // directory still in front. The value_or covers the first call, when no list is set yet.
        scope_.apis = scope_.apis.value_or("") + dir + ";";
        return dir;
    }
    // ASSERT_TRUE returns from the function it stands in, so this helper must return void, and a
    // failure ends Load but not the test that called it.
    void Load() { ASSERT_TRUE(quind::LoadSearchFiles()); }

    QStringList HistoryItems() const {
        QStringList items;
        for (int i = 0; i < combo_.count(); ++i) {
            items << combo_.itemText(i);
        }
        return items;
    }

    quind::test::TempDir temp_;
    quind::test::LoadingScope scope_;
    QComboBox combo_;
    // Members are built in the order declared, so combo_ has to stand above the history box that
    // is constructed on it.
    ComboHistoryBox history_{&combo_};
    ViewState state_;
    RecordingBrowser view_;
};

TEST_F(ResolveQuery_, EmptyOrBlankLedWordDoesNothing) {
    // The index really holds the keyword with the leading blank, so silence for that word cannot
    // be explained by a failed lookup. A miss would also have left a "No help for" message.
    AddIndex("api", {{" Widget", "Widget", "pkg/Widget.html"}});
    Load();
    ResolveQuery(view_, state_, "");
    ResolveQuery(view_, state_, " Widget");
    EXPECT_TRUE(view_.navigations.empty());
    EXPECT_TRUE(scope_.messages.empty());
    EXPECT_EQ(combo_.count(), 0);
    EXPECT_TRUE(state_.CurrentApiDir.empty());
}

TEST_F(ResolveQuery_, MissSaysNoHelpAndChangesNothing) {
    AddIndex("api", {{"Widget", "Widget", "pkg/Widget.html"}});
    Load();
    // An item already present lets the test tell an untouched history from one that was cleared or
    // extended.
    combo_.addItem(QStringLiteral("Older"));
    ResolveQuery(view_, state_, "Gadget");
    EXPECT_EQ(scope_.messages, std::vector<std::string>{"No help for Gadget"});
    EXPECT_TRUE(view_.navigations.empty());
    EXPECT_EQ(HistoryItems(), QStringList{QStringLiteral("Older")});
    EXPECT_TRUE(state_.LastUrl.isEmpty());
}

TEST_F(ResolveQuery_, OneHitShowsPageAloneAndRecordsWord) {
    const std::string dir = AddIndex("api", {{"Widget", "Widget", "pkg/Widget.html#resize(int)"}});
    Load();
    // The index spells the word "Widget", so this hit shows that case is ignored, and the history
    // item checked below shows that the word is kept as typed.
    ResolveQuery(view_, state_, "widget");
    const QUrl page = PageUrl(dir, "pkg/Widget.html#resize(int)");
    EXPECT_EQ(view_.navigations, (std::vector<Navigation>{{page, QString(), false}}));
    EXPECT_EQ(state_.CurrentApiDir, dir);
    EXPECT_EQ(state_.LastUrl, page);
    EXPECT_EQ(HistoryItems(), QStringList{QStringLiteral("widget")});
    EXPECT_EQ(combo_.currentIndex(), 0);
    EXPECT_TRUE(scope_.messages.empty());
}

TEST_F(ResolveQuery_, HistoryKeepsOneSortedItemPerWordWhateverItsCase) {
    AddIndex("api", {{"Widget", "Widget", "a.html"}, {"beta", "beta", "b.html"}, {"zeta", "zeta", "z.html"}});
    Load();
    // In an editable combo box currentText() returns the edit line, so the last check covers the
    // text shown there as well as the item.
    combo_.setEditable(true);
    ResolveQuery(view_, state_, "Widget");
    ResolveQuery(view_, state_, "zeta");
    ResolveQuery(view_, state_, "Beta");
    EXPECT_EQ(HistoryItems(),
              (QStringList{QStringLiteral("Beta"), QStringLiteral("Widget"), QStringLiteral("zeta")}));
    // This matches the item at index 1: the count stays 3, that item becomes current and its first
    // spelling, "Widget", survives.
    ResolveQuery(view_, state_, "WIDGET");
    EXPECT_EQ(combo_.count(), 3);
    EXPECT_EQ(combo_.currentIndex(), 1);
    EXPECT_EQ(combo_.currentText(), QStringLiteral("Widget"));
}

TEST_F(ResolveQuery_, WordIsRecordedBeforeTheChoiceAndCancelKeepsIt) {
    const std::string dir = AddIndex(
        "api", {{"size", "size()", "pkg/Box.html#size()"}, {"size", "size(int)", "pkg/Grid.html#size(int)"}});
    Load();
    // A value that matches no index directory makes any write to it visible after the cancel.
    state_.CurrentApiDir = "/elsewhere/";
    QStringList historyWhileChoosing;
    // The handler runs while ResolveQuery waits in the dialog, so the history it reads is the one
    // that exists before any choice is made. Capturing locals by reference works because the query
    // returns before they go out of scope.
    OnNextChooseItemDlg([&](CChooseItemDlg& dialog) {
        historyWhileChoosing = HistoryItems();
        dialog.reject();
    });
    ResolveQuery(view_, state_, "size");
    EXPECT_EQ(historyWhileChoosing, QStringList{QStringLiteral("size")});
    EXPECT_EQ(HistoryItems(), QStringList{QStringLiteral("size")});
    EXPECT_TRUE(view_.navigations.empty());
    EXPECT_EQ(state_.CurrentApiDir, "/elsewhere/");
}

TEST_F(ResolveQuery_, ChosenRowIsShown) {
    const std::string dir = AddIndex(
        "api", {{"size", "size()", "pkg/Box.html#size()"}, {"size", "size(int)", "pkg/Grid.html#size(int)"}});
    Load();
    OnNextChooseItemDlg([](CChooseItemDlg& dialog) {
        dialog.findChild<QListWidget*>()->setCurrentRow(1);
        dialog.accept();
    });
    ResolveQuery(view_, state_, "size");
    ASSERT_EQ(view_.navigations.size(), 1U);
    EXPECT_EQ(view_.navigations[0].url, PageUrl(dir, "pkg/Grid.html#size(int)"));
}

TEST_F(ResolveQuery_, FramesModeLoadsFramesetOnlyWhenTheDirectoryChanges) {
    const std::string a =
        AddIndex("a", {{"Widget", "Widget", "pkg/Widget.html"}, {"Gadget", "Gadget", "Gadget.html"}});
    const std::string b = AddIndex("b", {{"Button", "Button", "ui/Button.html"}}, "Index.html");
    Load();
    // In frames mode the page goes into a frame that exists only once the frameset is loaded. That
    // is why the first query below records two navigations and one pump: the frameset without
    // history, a wait, then the page in the class frame.
    state_.FramesMode = true;

    ResolveQuery(view_, state_, "Widget");
    EXPECT_EQ(view_.navigations,
              (std::vector<Navigation>{{PageUrl(a, "index.html"), QString(), true},
                                       {PageUrl(a, "pkg/Widget.html"), kClassFrame, false}}));
    EXPECT_EQ(view_.pumps, 1);

    view_.navigations.clear();
    // Gadget lies in the same directory as Widget, so the frameset stays and just the frame's page
    // changes.
    ResolveQuery(view_, state_, "Gadget");
    EXPECT_EQ(view_.navigations, (std::vector<Navigation>{{PageUrl(a, "Gadget.html"), kClassFrame, false}}));

    view_.navigations.clear();
    // Directory b names its frameset "Index.html" with a capital, and the navigation must use the
    // name as the file has it.
    ResolveQuery(view_, state_, "Button");
    EXPECT_EQ(view_.navigations,
              (std::vector<Navigation>{{PageUrl(b, "Index.html"), QString(), true},
                                       {PageUrl(b, "ui/Button.html"), kClassFrame, false}}));
    EXPECT_EQ(state_.CurrentApiDir, b);
}

TEST_F(ResolveQuery_, WithoutFramesADirectoryChangeShowsThePageAlone) {
    AddIndex("a", {{"Widget", "Widget", "pkg/Widget.html"}});
    const std::string b = AddIndex("b", {{"Button", "Button", "ui/Button.html"}});
    Load();
    ResolveQuery(view_, state_, "Widget");
    view_.navigations.clear();
    ResolveQuery(view_, state_, "Button");
    EXPECT_EQ(view_.navigations, (std::vector<Navigation>{{PageUrl(b, "ui/Button.html"), QString(), false}}));
    EXPECT_EQ(state_.CurrentApiDir, b);
    // No frameset is loaded, so there is nothing to wait for.
    EXPECT_EQ(view_.pumps, 0);
}

TEST_F(ResolveQuery_, DocumentationWithoutFramesetShowsThePageAloneInFramesMode) {
    // The empty last argument leaves the directory without a frameset page. Frames mode then falls
    // back to the page alone, with no target frame, and the current directory is still updated.
    const std::string dir = AddIndex("jdk17", {{"Widget", "Widget", "pkg/Widget.html"}}, "");
    Load();
    state_.FramesMode = true;
    ResolveQuery(view_, state_, "Widget");
    EXPECT_EQ(view_.navigations,
              (std::vector<Navigation>{{PageUrl(dir, "pkg/Widget.html"), QString(), false}}));
    EXPECT_EQ(state_.CurrentApiDir, dir);
}

TEST_F(ResolveQuery_, ReshowLastPageFollowsTheFramesMode) {
    const std::string dir = AddIndex("api", {{"Widget", "Widget", "pkg/Widget.html"}});
    Load();
    ReshowLastPage(view_, state_);
    EXPECT_TRUE(view_.navigations.empty()) << "nothing before the first page";

    ResolveQuery(view_, state_, "Widget");
    const QUrl page = PageUrl(dir, "pkg/Widget.html");
    view_.navigations.clear();
    state_.FramesMode = true;
    // The frameset is loaded again although the directory is the same as before, because the page
    // shown until now stood alone without frames.
    ReshowLastPage(view_, state_);
    EXPECT_EQ(view_.navigations, (std::vector<Navigation>{{PageUrl(dir, "index.html"), QString(), true},
                                                          {page, kClassFrame, false}}));
    view_.navigations.clear();
    state_.FramesMode = false;
    ReshowLastPage(view_, state_);
    EXPECT_EQ(view_.navigations, (std::vector<Navigation>{{page, QString(), false}}));
}

TEST_F(ResolveQuery_, NestedQueryDuringFramesetWaitDoesNotRedirectTheOuterPage) {
    const std::string a = AddIndex("a", {{"Widget", "Widget", "pkg/Widget.html"}});
    const std::string b = AddIndex("b", {{"Button", "Button", "ui/Button.html"}});
    Load();
    state_.FramesMode = true;
    // This fires while the outer query waits for a's frameset. The recorder empties duringPump
    // before running it, so the nested query's own wait does not start another one.
    view_.duringPump = [&] { ResolveQuery(view_, state_, "Button"); };
    ResolveQuery(view_, state_, "Widget");
    ASSERT_FALSE(view_.navigations.empty());
    // The nested query has moved on to directory b in the meantime, yet the outer page must come
    // last and keep its address in a, so it cannot be worked out from state the nested query
    // changes.
    EXPECT_EQ(view_.navigations.back(), (Navigation{PageUrl(a, "pkg/Widget.html"), kClassFrame, false}));
    EXPECT_EQ(state_.LastUrl, PageUrl(a, "pkg/Widget.html"));
}

TEST_F(ResolveQuery_, NestedQueryDuringChoiceKeepsTheFirstDialogsRows) {
    const std::string dir = AddIndex("api", {{"size", "size()", "pkg/Box.html#size()"},
                                             {"size", "size(int)", "pkg/Grid.html#size(int)"},
                                             {"get", "get()", "pkg/Map.html#get()"},
                                             {"get", "get(int)", "pkg/List.html#get(int)"},
                                             {"get", "get(long)", "pkg/Buf.html#get(long)"}});
    Load();
    QStringList before, after;
    OnNextChooseItemDlg([&](CChooseItemDlg& outer) {
        before = outer.listTexts();
        OnNextChooseItemDlg([](CChooseItemDlg& inner) {
            inner.findChild<QListWidget*>()->setCurrentRow(2);
            inner.accept();
        });
        ResolveQuery(view_, state_, "get");
        after = outer.listTexts();
        outer.findChild<QListWidget*>()->setCurrentRow(1);
        outer.accept();
    });
    ResolveQuery(view_, state_, "size");
    EXPECT_EQ(before, after);
    EXPECT_EQ(before, (QStringList{QStringLiteral("size()"), QStringLiteral("size(int)")}));
    ASSERT_EQ(view_.navigations.size(), 2U);
    // The nested query finishes while the outer dialog is still open, so its page is recorded
    // first.
    EXPECT_EQ(view_.navigations[0].url, PageUrl(dir, "pkg/Buf.html#get(long)"));
    EXPECT_EQ(view_.navigations[1].url, PageUrl(dir, "pkg/Grid.html#size(int)"));
}

struct PageUrlCase {
    std::string directory;
    std::string relative;
    QString expectedFile;
    QString expectedFragment;
};

class PageUrl_ : public testing::TestWithParam<PageUrlCase> {};

TEST_P(PageUrl_, NamesTheFileAndKeepsTheFragment) {
    const auto& c = GetParam();
    const QUrl url = PageUrl(c.directory, c.relative);
    EXPECT_TRUE(url.isValid()) << url.errorString().toStdString();
    EXPECT_EQ(url.scheme(), QStringLiteral("file"));
    EXPECT_EQ(url.toLocalFile(), c.expectedFile);
    // The fragment is compared in its encoded form, so escapes such as %3C must survive, whereas
    // toLocalFile() above yields the decoded path.
    EXPECT_EQ(url.fragment(QUrl::FullyEncoded), c.expectedFragment);
}

// The directory is a plain path, so '#', '%' and '?' in it stay part of the file name. The
// relative part is already an address: "my%20pkg" becomes "my pkg" and its '#' starts the
// fragment. In the last case the directory lacks its final '/', and one is put in before the page
// name.
INSTANTIATE_TEST_SUITE_P(
    Addresses, PageUrl_,
    testing::Values(
        PageUrlCase{"/docs/api/", "pkg/Widget.html#resize(int)", QStringLiteral("/docs/api/pkg/Widget.html"),
                    QStringLiteral("resize(int)")},
        PageUrlCase{"/docs/my api #2 100% ?/", "Widget.html",
                    QStringLiteral("/docs/my api #2 100% ?/Widget.html"), QString()},
        PageUrlCase{"/docs/api/", "pkg/Widget.html#%3Cinit%3E()", QStringLiteral("/docs/api/pkg/Widget.html"),
                    QStringLiteral("%3Cinit%3E()")},
        PageUrlCase{"/docs/api/", "my%20pkg/Widget.html", QStringLiteral("/docs/api/my pkg/Widget.html"),
                    QString()},
        PageUrlCase{"/docs/\u00e4pi/", "pkg/Gr\u00fc\u00dfe.html#f\u00fc()",
                    QStringLiteral("/docs/\u00e4pi/pkg/Gr\u00fc\u00dfe.html"), QStringLiteral("f%C3%BC()")},
        PageUrlCase{"/docs/api", "Widget.html", QStringLiteral("/docs/api/Widget.html"), QString()}));

} // namespace
