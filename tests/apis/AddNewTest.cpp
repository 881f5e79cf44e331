// Add New through the real folder picker and a stand-in builder: what is added, asked and built, and
// whether closing reloads the search files.
#include "ApiListFixture.h"

#include <QCoreApplication>
#include <QListWidget>

using quind::MessageAnswer;

namespace {

// The message texts are compared whole, line breaks included, so a change of wording in the dialog
// has to be made here as well.
const char* const kLimit = "You can't add more than 20 APIs.\nThere has to be SOME limit, after all!";
const char* const kOutOfDate =
    "The search file appears to be out of date.\nThis may be because you regenerated "
    "the API.\nYou want to update the search file?";
const char* const kNoIndexPage =
    "This directory doesn't contain Index.html.\nAre you sure this is an API directory?";

// One pick in the dialog and what must follow from it. Paths are relative to the fixture's tree;
// those in the list end in '/', while pick has none, so a row also checks that the slash is
// appended.
struct AddCase {
    // Becomes the end of the test's name, so it has to be unique in the suite and may hold only
    // letters, digits and underscores.
    const char* name;
    Names listed;
    const char* pick; // nullptr: the picker, if it opens, is cancelled
    std::vector<MessageAnswer> answers;
    std::vector<std::string> messages;
    Names builds;
    const char* added;    // the new last entry, or nullptr
    const char* selected; // the selection afterwards
};

// GoogleTest finds this by argument-dependent lookup; without it a failing case would be printed
// as the raw bytes of the struct.
void PrintTo(const AddCase& c, std::ostream* os) {
    *os << c.name;
}

class AddNew : public ApiListFixture, public testing::WithParamInterface<AddCase> {};

TEST_P(AddNew, AddsAsksAndBuildsAsTheIndexRequires) {
    const AddCase& c = GetParam();
    Open(c.listed);
    // Taken after Open, which itself sets the stored value.
    const std::optional<std::string> before = store.value;
    messages.Answer(c.answers);
    // Scheduled before the click, because the click does not return while the picker is open.
    PickNext(c.pick ? std::optional(QString::fromUtf8(c.pick)) : std::nullopt);
    Click("addNew");
    // With twenty entries no picker opens and the scheduled answer is still pending; this lets it
    // run, find no picker and do nothing.
    QCoreApplication::processEvents();

    // Nineteen entries still open the picker; twenty give the limit message instead.
    EXPECT_EQ(pickerOpened, c.listed.size() < 20);
    EXPECT_EQ(messages.shown(), c.messages);
    EXPECT_TRUE(messages.Exhausted());
    EXPECT_EQ(Builds(), c.builds);
    // A new directory goes to the end, so the list keeps the order of adding and is not sorted.
    Names expected = c.listed;
    if (c.added)
        expected.push_back(c.added);
    EXPECT_EQ(Listed(), expected);
    EXPECT_EQ(Selected(), c.selected ? c.selected : "");
    // Both buttons need a selected entry, so they follow the selection whether it came from an
    // addition or from a directory already listed.
    EXPECT_EQ(Enabled("delete"), c.selected != nullptr);
    EXPECT_EQ(Enabled("refresh"), c.selected != nullptr);

    // Cancel keeps the value and reloads exactly when the list changed or a build closed the files.
    Click("cancel");
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(store.value, before);
    EXPECT_EQ(store.writes, 0);
    // Open set the count to 0, so this sees just the reload on closing. OutOfDateAnsweredNo adds
    // without a build and expects 1, BuildThatWritesNothingAddsNothing builds without adding and
    // expects 1, PickerCancelled does neither and expects 0.
    EXPECT_EQ(store.reads, c.added || !c.builds.empty() ? 1 : 0);
    EXPECT_TRUE(exits.empty());
}

// pre00/ to pre18/, which leaves room for one more; kTwenty goes on to pre19/ and is full.
const Names kNineteen = Filled(19);
const Names kTwenty = Filled(20);

// The state of the picked directory decides the course: a stale search file asks about updating,
// an index page alone builds at once, and neither file asks whether this is an API directory.
// Picking the tree's root, "", selects stale/, the first entry beneath it, and adds nothing.
// LetterCaseCounts needs a file system that tells Docs from docs.
INSTANTIATE_TEST_SUITE_P(
    Picks, AddNew,
    testing::Values(
        AddCase{"TwentyEntriesOpenNoPicker", kTwenty, nullptr, {}, {kLimit}, {}, nullptr, nullptr},
        AddCase{"NineteenEntriesTakeATwentieth", kNineteen, "current", {}, {}, {}, "current/", "current/"},
        AddCase{"PickerCancelled", {"current/"}, nullptr, {}, {}, {}, nullptr, nullptr},
        AddCase{
            "AlreadyListedIsSelected", {"stale/", "current/"}, "current", {}, {}, {}, nullptr, "current/"},
        AddCase{"ParentOfAnEntryIsSelected", {"stale/", "current/"}, "", {}, {}, {}, nullptr, "stale/"},
        AddCase{"LetterCaseCounts", {"Docs/"}, "docs", {}, {}, {"1|docs/"}, "docs/", "docs/"},
        AddCase{"CurrentIsAddedAsItIs", {}, "current", {}, {}, {}, "current/", "current/"},
        AddCase{"SearchFileWithoutPageCountsAsCurrent",
                {},
                "searchonly",
                {},
                {},
                {},
                "searchonly/",
                "searchonly/"},
        AddCase{
            "OutOfDateCancelled", {}, "stale", {MessageAnswer::Cancel}, {kOutOfDate}, {}, nullptr, nullptr},
        AddCase{
            "OutOfDateAnsweredNo", {}, "stale", {MessageAnswer::No}, {kOutOfDate}, {}, "stale/", "stale/"},
        AddCase{"OutOfDateAnsweredYes",
                {},
                "stale",
                {MessageAnswer::Yes},
                {kOutOfDate},
                {"1|stale/"},
                "stale/",
                "stale/"},
        AddCase{"IndexPageOnlyIsBuiltWithoutAsking",
                {},
                "indexonly",
                {},
                {},
                {"1|indexonly/"},
                "indexonly/",
                "indexonly/"},
        AddCase{
            "NeitherAnsweredNo", {}, "neither", {MessageAnswer::No}, {kNoIndexPage}, {}, nullptr, nullptr},
        AddCase{"NeitherAnsweredYes",
                {},
                "neither",
                {MessageAnswer::Yes},
                {kNoIndexPage},
                {"1|neither/"},
                "neither/",
                "neither/"},
        AddCase{"BuildThatWritesNothingAddsNothing", {}, "nobuild", {}, {}, {"1|nobuild/"}, nullptr, nullptr},
        AddCase{"BlanksReachTheBuilderAsOneArgument",
                {},
                "with blanks",
                {},
                {},
                {"1|with blanks/"},
                "with blanks/",
                "with blanks/"}),
    [](const testing::TestParamInfo<AddCase>& info) { return std::string(info.param.name); });

class AddNewStart : public ApiListFixture {};

TEST_F(AddNewStart, PickerStartsAtTheSelectedEntryOrTheRoot) {
    Open({"stale/", "current/"});
    PickNext(std::nullopt);
    Click("addNew");
    // Nothing is selected yet, so the picker starts at the root although the list has entries.
    EXPECT_EQ(pickerStart, QStringLiteral("/"));
    dialog->findChild<QListWidget*>(QStringLiteral("apiList"))->setCurrentRow(1);
    // The first picker was cancelled, so the list is unchanged and row 1 is still current/.
    PickNext(std::nullopt);
    Click("addNew");
    EXPECT_EQ(pickerStart, Dir(QStringLiteral("current/")));
}

} // namespace
