/*
 * Checks the dialog that offers several lookup hits: the rows it lists, how its selection moves
 * and which hit it answers with. Open builds it from result rows and the number of loaded indexes;
 * the tests then send mouse and key events and read the outcome. Two numberings run side by side:
 * a position counts list rows including directory headers, an answer counts hits alone, and
 * listRowMap leads from the first to the second.
 */
#include "CChooseItemDlg.h"

#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

namespace {

const std::string kDirA = "/docs/a/";
const std::string kDirB = "/docs/b/";

// A result row is three fields joined by tabs: the text shown, the page and the directory.
// Row("h0", kDirA) gives h0, pkg/h0.html and /docs/a/.
quind::ResultRow Row(const std::string& display, const std::string& dir) {
    return display + "\tpkg/" + display + ".html\t" + dir;
}

// Hits 0 and 1 in A, hit 2 in B; with two indexes loaded: header A, hit 0, hit 1, header B, hit 2.
const quind::LookupResults kTwoGroups{Row("h0", kDirA), Row("h1", kDirA), Row("h2", kDirB)};

class ChooseItemDlg_ : public testing::Test {
protected:
    // May be called again within a test: the assignment deletes the previous dialog, so list_ has
    // to be looked up anew. Waiting for the window to be exposed lets the layout settle before
    // item rectangles are used for clicks.
    void Open(const quind::LookupResults& rows, int loadedIndexes) {
        dialog_ = std::make_unique<CChooseItemDlg>(rows, loadedIndexes, nullptr);
        dialog_->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog_.get()));
        list_ = dialog_->findChild<QListWidget*>();
        ASSERT_NE(list_, nullptr);
    }
    // Compares the whole text, so a label with a mnemonic '&' would not match its plain name; null
    // when no button fits.
    QPushButton* Button(const char* text) {
        for (auto* button : dialog_->findChildren<QPushButton*>()) {
            if (button->text() == QLatin1String(text)) {
                return button;
            }
        }
        return nullptr;
    }
    // The point is in viewport coordinates, so clicks on it go to list_->viewport() and not to the
    // list.
    QPoint CentreOf(int position) { return list_->visualItemRect(list_->item(position)).center(); }

    std::unique_ptr<CChooseItemDlg> dialog_;
    QListWidget* list_ = nullptr;
};

TEST_F(ChooseItemDlg_, OneIndexListsHitsOnlyAndStartsAtTheFirst) {
    Open({Row("a", kDirA), Row("b", kDirA), Row("c", kDirA)}, 1);
    EXPECT_EQ(dialog_->listTexts(),
              (QStringList{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")}));
    EXPECT_EQ(dialog_->selectedPosition(), 0);
    EXPECT_EQ(dialog_->answer(), -1);
    QTest::mouseClick(Button("OK"), Qt::LeftButton);
    EXPECT_EQ(dialog_->result(), QDialog::Accepted);
    EXPECT_EQ(dialog_->answer(), 0);
}

TEST_F(ChooseItemDlg_, TwoIndexesPutAHeaderAboveEachDirectorysHits) {
    Open(kTwoGroups, 2);
    EXPECT_EQ(dialog_->listTexts(),
              (QStringList{QStringLiteral("       /docs/a/"), QStringLiteral("h0"), QStringLiteral("h1"),
                           QStringLiteral("       /docs/b/"), QStringLiteral("h2")}));
    // Headers map to -1 and hits to their own number, so position 4 stands for hit 2.
    EXPECT_EQ(dialog_->listRowMap(), (std::vector<int>{-1, 0, 1, -1, 2}));
    EXPECT_EQ(dialog_->selectedPosition(), 1);
}

TEST_F(ChooseItemDlg_, HeaderCountsLoadedIndexesNotDirectoriesAmongTheHits) {
    // Both hits come from one directory, yet a header is expected because two indexes are loaded.
    Open({Row("x", kDirB), Row("y", kDirB)}, 2);
    EXPECT_EQ(dialog_->listTexts().front(), QStringLiteral("       /docs/b/"));
    EXPECT_EQ(dialog_->selectedPosition(), 1);
}

// start and expected are list positions, not hit numbers.
struct KeyCase {
    const char* name;
    int start;
    std::vector<Qt::Key> keys;
    int expected;
};

class ChooseItemKeys_ : public ChooseItemDlg_, public testing::WithParamInterface<KeyCase> {};

TEST_P(ChooseItemKeys_, SelectionStaysOffHeaders) {
    const auto& c = GetParam();
    Open(kTwoGroups, 2);
    list_->setCurrentRow(c.start);
    for (Qt::Key key : c.keys) {
        QTest::keyClick(list_, key);
    }
    EXPECT_EQ(dialog_->selectedPosition(), c.expected);
}

// In kTwoGroups the headers are at positions 0 and 3. Down from 2 would land on 3 and goes on to
// 4; Up from 1 would land on 0, with no hit above it, and stays at 1.
INSTANTIATE_TEST_SUITE_P(
    Keys, ChooseItemKeys_,
    testing::Values(KeyCase{"DownOverHeader", 2, {Qt::Key_Down}, 4},
                    KeyCase{"UpOverHeader", 4, {Qt::Key_Up}, 2}, KeyCase{"UpAtTopHeader", 1, {Qt::Key_Up}, 1},
                    KeyCase{"Home", 4, {Qt::Key_Home}, 1}, KeyCase{"End", 1, {Qt::Key_End}, 4},
                    KeyCase{"PageDown", 1, {Qt::Key_PageDown}, 4}, KeyCase{"PageUp", 4, {Qt::Key_PageUp}, 1},
                    KeyCase{"DownWithinGroup", 1, {Qt::Key_Down}, 2},
                    KeyCase{"DownAtEnd", 4, {Qt::Key_Down}, 4}),
    [](const testing::TestParamInfo<KeyCase>& info) { return std::string(info.param.name); });

TEST_F(ChooseItemDlg_, ClickOnHeaderSelectsTheHitBelow) {
    Open(kTwoGroups, 2);
    QTest::mouseClick(list_->viewport(), Qt::LeftButton, {}, CentreOf(3));
    EXPECT_EQ(dialog_->selectedPosition(), 4);
    QTest::mouseClick(list_->viewport(), Qt::LeftButton, {}, CentreOf(2));
    EXPECT_EQ(dialog_->selectedPosition(), 2);
}

TEST_F(ChooseItemDlg_, DoubleClickOnHeaderChoosesTheHitBelow) {
    Open(kTwoGroups, 2);
    // A real double-click: a click, then the second press that arrives as the double-click.
    QTest::mouseClick(list_->viewport(), Qt::LeftButton, {}, CentreOf(3));
    QTest::mouseDClick(list_->viewport(), Qt::LeftButton, {}, CentreOf(3));
    EXPECT_EQ(dialog_->result(), QDialog::Accepted);
    EXPECT_EQ(dialog_->answer(), 2);
}

TEST_F(ChooseItemDlg_, OkOnAHeaderReachedByTypingABlankAnswersTheHitBelow) {
    Open(kTwoGroups, 2);
    // Headers begin with blanks, so the list's search by typed text finds one, which the arrow
    // keys do not reach. The 5 is a delay in milliseconds.
    QTest::keyClick(list_, Qt::Key_Space, {}, 5);
    ASSERT_TRUE(dialog_->listRowMap()[static_cast<std::size_t>(dialog_->selectedPosition())] < 0)
        << "typing a blank reaches a header";
    const int header = dialog_->selectedPosition();
    QTest::keyClick(list_, Qt::Key_Return);
    EXPECT_EQ(dialog_->result(), QDialog::Accepted);
    EXPECT_EQ(dialog_->answer(), dialog_->listRowMap()[static_cast<std::size_t>(header + 1)]);
}

TEST_F(ChooseItemDlg_, EnterChoosesTheSelectedHit) {
    Open(kTwoGroups, 2);
    QTest::keyClick(list_, Qt::Key_End);
    QTest::keyClick(list_, Qt::Key_Enter);
    EXPECT_EQ(dialog_->answer(), 2);
}

TEST_F(ChooseItemDlg_, CancelEscAndCloseBoxAnswerMinusOne) {
    for (int way = 0; way < 3; ++way) {
        Open(kTwoGroups, 2);
        if (way == 0) {
            QTest::mouseClick(Button("Cancel"), Qt::LeftButton);
        } else if (way == 1) {
            QTest::keyClick(list_, Qt::Key_Escape);
        } else {
            dialog_->close();
        }
        EXPECT_EQ(dialog_->result(), QDialog::Rejected) << way;
        EXPECT_FALSE(dialog_->isVisible()) << way;
        EXPECT_EQ(dialog_->answer(), -1) << way;
    }
}

TEST_F(ChooseItemDlg_, LongItemsScrollSidewaysToTheirEnd) {
    // 400 wide letters make the item broader than the list, so a sideways scroll range must exist.
    Open({Row(std::string(400, 'w'), kDirA), Row("short", kDirA)}, 1);
    QScrollBar* bar = list_->horizontalScrollBar();
    EXPECT_GT(bar->maximum(), 0);
    bar->setValue(bar->maximum());
    // Item rectangles move with scrolling. At the far end the item's right edge has to be inside
    // the viewport, give or take a pixel.
    const QRect item = list_->visualItemRect(list_->item(0));
    EXPECT_LE(item.right(), list_->viewport()->width() + 1);
}

} // namespace
