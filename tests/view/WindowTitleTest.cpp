/*
 * Checks the window title derived from a page address, and the text size levels with their zoom
 * factors. Titles are checked through a table of addresses, index counts and directories, the text
 * sizes through direct calls.
 */
#include "WindowTitle.h"
#include "TextSize.h"

#include <gtest/gtest.h>

namespace {

struct TitleCase {
    std::string url;
    int loadedIndexes;
    std::string currentApiDir;
    std::string title;
};

class WindowTitle_ : public testing::TestWithParam<TitleCase> {};

TEST_P(WindowTitle_, FollowsThePageName) {
    const auto& c = GetParam();
    EXPECT_EQ(WindowTitleFor(c.url, c.loadedIndexes, c.currentApiDir), c.title);
}

// A short name needs both a separator and ".html" after it; otherwise the whole address is shown,
// as for "Widget.html" or "Widget.htm". The directory follows once more than one index is loaded,
// even when it is empty.
INSTANTIATE_TEST_SUITE_P(
    Rules, WindowTitle_,
    testing::Values(
        TitleCase{"file:///docs/api/pkg/Widget.html#resize(int)", 1, "/docs/api/", "Quindaloo - Widget"},
        TitleCase{"file:///docs/api/index.html", 1, "", "Quindaloo - index"},
        TitleCase{"file:C:\\docs\\api\\index.html", 1, "", "Quindaloo - index"},
        // a mixed address: the last '/' wins over any backslash
        TitleCase{"file:C:\\docs\\api\\pkg/Widget.html#resize(int)", 1, "", "Quindaloo - Widget"},
        TitleCase{"about:blank", 1, "", "Quindaloo - about:blank"},
        TitleCase{"Widget.html", 1, "", "Quindaloo - Widget.html"},
        TitleCase{"file:///docs/Widget.htm", 1, "", "Quindaloo - file:///docs/Widget.htm"},
        // a '/' in the fragment lies after ".html": the name is empty
        TitleCase{"file:///docs/A.html#x/y", 1, "", "Quindaloo - "},
        TitleCase{"file:///docs/api/pkg/Widget.html", 2, "/docs/api/", "Quindaloo - Widget  -  /docs/api/"},
        TitleCase{"file:///docs/api/pkg/Widget.html", 2, "", "Quindaloo - Widget  -  "}));

TEST(TextSize, CyclesThroughFiveLevelsAndWrapsAnyHigherLevel) {
    int level = kDefaultTextSizeLevel;
    std::vector<int> seen;
    for (int press = 0; press < 5; ++press) {
        level = NextTextSizeLevel(level);
        seen.push_back(level);
    }
    // The start level is 2, so five presses pass 4, wrap to 0 and end at 2 again.
    EXPECT_EQ(seen, (std::vector<int>{3, 4, 0, 1, 2}));
    EXPECT_EQ(NextTextSizeLevel(7), 0);
    EXPECT_EQ(NextTextSizeLevel(-1), 0);
}

// These factors are exact binary fractions, so they can be compared without a tolerance. Levels
// outside 0 to 4 yield no factor at all.
TEST(TextSize, LevelsMapToZoomFactorsAndOthersToNone) {
    EXPECT_EQ(ZoomFactorForLevel(0), 0.75);
    EXPECT_EQ(ZoomFactorForLevel(1), 0.875);
    EXPECT_EQ(ZoomFactorForLevel(2), 1.0);
    EXPECT_EQ(ZoomFactorForLevel(3), 1.25);
    EXPECT_EQ(ZoomFactorForLevel(4), 1.5);
    EXPECT_FALSE(ZoomFactorForLevel(5));
    EXPECT_FALSE(ZoomFactorForLevel(-1));
}

} // namespace
