// Documentation sets in directories whose names shells, URLs and text codecs treat specially: each page
// is looked up, shown, and is the page of its own directory.
#include "CQuindServerView.h"
#include "QtPrinters.h"
#include "QueryResolution.h"
#include "ViewState.h"

#include "SearchFile.h"
#include "SearchFileFixture.h"

#include <QEventLoop>
#include <QSignalSpy>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// Limit in milliseconds for each directory's page, not for the whole run.
constexpr int kWaitMs = 15000;

// Placed in a URL unescaped, '#' would start the fragment, '?' the query, and %25 would turn into
// a plain '%'. The bytes \xff\xfe\xe9 are not valid UTF-8, so a round trip through text would lose
// them.
const std::vector<std::string> kNames{"with  blanks",     "two\nlines", "-rf",
                                      "\"quoted\" 'too'", "$(x)`y`",    "not utf-8 \xff\xfe\xe9",
                                      "caf\xc3\xa9",      "#hash%25?q", "a;b"};

TEST(DirectoryNames, ReachTheBrowserUnchanged) {
    quind::test::TempDir temp;
    quind::test::LoadingScope scope;
    std::string apis;
    for (std::size_t i = 0; i < kNames.size(); ++i) {
        if (kNames[i].find(';') != std::string::npos)
            continue; // ';' separates the list's directories: such a directory cannot be registered
        const std::string directory = temp.ApiDir(kNames[i]);
        // The index goes into both the page title and the search word, so Odd3 belongs to one
        // directory and the title "page 3" proves that this directory's page was shown.
        quind::test::WriteFile(directory + "Page.html",
                               "<html><head><title>page " + std::to_string(i) + "</title></head></html>");
        quind::test::WriteFile(
            directory + "Search.txt",
            quind::test::SearchFileBytes({{"Odd" + std::to_string(i), "Odd", "Page.html"}}));
        apis += directory + ";";
    }
    scope.apis = apis;
    ViewState state;
    CQuindServerView view(state, nullptr);
    view.resize(400, 300);
    view.show();
    view.OnInitialUpdate();
    // One name contains ';' and was left out above, hence the minus one.
    ASSERT_EQ(quind::LoadedSearchFileCount(), static_cast<int>(kNames.size()) - 1);

    for (std::size_t i = 0; i < kNames.size(); ++i) {
        if (kNames[i].find(';') != std::string::npos)
            continue;
        QSignalSpy done(&view, &CQuindServerView::titleChanged);
        ResolveQuery(view, state, "Odd" + std::to_string(i));
        const QString expected = QStringLiteral("page %1").arg(i);
        // The signal merely ends a wait early; the title itself decides. Each round counts as 100
        // ms even when it was shorter, so there are at most 150 rounds.
        for (int waited = 0; view.title() != expected && waited < kWaitMs; waited += 100)
            done.wait(100);
        EXPECT_EQ(view.title(), expected)
            << "the page in " << kNames[i] << " at " << view.url().toString().toStdString();
    }
}

} // namespace
