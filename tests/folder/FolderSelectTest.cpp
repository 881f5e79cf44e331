// Select: what a typed folder leads to, on a temporary tree.
#include "CFolderDialog.h"
#include "CFolderEdit.h"
#include "FolderTree.h"
#include "ScriptedMessages.h"

#include <QPushButton>
#include <gtest/gtest.h>

using quind::MessageAnswer;

namespace {

// A null `folder` means the text must be refused, and it selects which checks run. `typed`,
// `messages` and `folder` pass through Expand, while `created` is relative to the tree and takes
// no marker: MissingAnsweredYes has "{R}/a/b/c/" for the one and "a/b/c" for the other. Answers
// are used front to back, one for each message shown.
struct SelectCase {
    const char* name;
    const char* typed; // "{R}" is the tree's root
    std::vector<MessageAnswer> answers;
    std::vector<const char*> messages;
    const char* folder; // the dialog's result when it ends, nullptr when it stays open
    const char* created = nullptr;
};

// GoogleTest finds this by argument-dependent lookup and prints the case name in a failure instead
// of the bytes of the struct.
void PrintTo(const SelectCase& c, std::ostream* os) {
    *os << c.name;
}

const char* const kCreate = "\nThis folder does not exist.\n\nDo you want to create it?";

class FolderSelect : public testing::TestWithParam<SelectCase> {
protected:
    void SetUp() override {
        tree.Folder(QStringLiteral("docs"));
        tree.File(QStringLiteral("file.txt"));
        // HOME has to point into the tree before a test builds its dialog, so that "~" leads to
        // {R}/home whoever runs the test. The mkpath behind the next call creates home itself
        // along with api.
        qputenv("HOME", tree.Path(QStringLiteral("home")).toUtf8());
        tree.Folder(QStringLiteral("home/api"));
    }
    void TearDown() override { qputenv("HOME", home); }

    // Read while the fixture is constructed, before SetUp replaces HOME, so TearDown can put the
    // earlier value back for the tests that follow.
    QByteArray home = qgetenv("HOME");
    FolderTree tree;
};

TEST_P(FolderSelect, EndsWithTheFolderOrSaysWhy) {
    const SelectCase& c = GetParam();
    ScriptedMessages messages(c.answers);
    // The dialog starts at the root, which is why the relative "docs" is expected to end as
    // {R}/docs/ and an empty text as {R}/.
    CFolderDialog dialog(tree.root(), {}, nullptr);
    dialog.show();
    const QString typed = tree.Expand(QString::fromUtf8(c.typed));
    dialog.folderEdit()->setText(typed);
    dialog.selectButton()->click();

    std::vector<std::string> expected;
    for (const char* message : c.messages)
        expected.push_back(tree.Expand(QString::fromUtf8(message)).toStdString());
    // Compares number and order as well as wording. An unplanned yes/no question would be declined
    // and still show up here, while the next check catches a scripted answer that no message used.
    EXPECT_EQ(messages.shown(), expected);
    EXPECT_TRUE(messages.Exhausted());
    if (c.folder) {
        EXPECT_FALSE(dialog.isVisible());
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
        EXPECT_EQ(dialog.GetFolder(), tree.Expand(QString::fromUtf8(c.folder)));
    } else {
        EXPECT_TRUE(dialog.isVisible());
        EXPECT_EQ(dialog.folderEdit()->text(), typed) << "a refused text stays as typed";
        // A refusal leaves the result at the folder the dialog started with, ending in a
        // separator.
        EXPECT_EQ(dialog.GetFolder(), tree.root() + QLatin1Char('/'));
    }
    if (c.created) {
        EXPECT_TRUE(tree.IsFolder(QString::fromUtf8(c.created)));
    }
}

// Blanks count as part of the name: " docs" misses the existing docs folder and leads to the
// question, and "docs " is created beside it. Nobody can create a directory in procfs, so
// CreationRefused fails for root too; its script holds only the Yes, and the notice that follows
// gets the handler's default answer.
INSTANTIATE_TEST_SUITE_P(
    Typed, FolderSelect,
    testing::Values(
        SelectCase{"Empty", "", {}, {}, "{R}/"}, SelectCase{"Root", "/", {}, {}, "/"},
        SelectCase{"RootTwice", "//", {}, {}, "/"}, SelectCase{"Folder", "{R}/docs", {}, {}, "{R}/docs/"},
        SelectCase{"TrailingSeparator", "{R}/docs/", {}, {}, "{R}/docs/"},
        SelectCase{"TwoTrailingSeparators", "{R}/docs//", {}, {}, "{R}/docs/"},
        SelectCase{"Relative", "docs", {}, {}, "{R}/docs/"}, SelectCase{"Home", "~", {}, {}, "{R}/home/"},
        SelectCase{"BelowHome", "~/api/", {}, {}, "{R}/home/api/"},
        SelectCase{"File", "{R}/file.txt", {}, {"{R}/file.txt\nThis is a file not a directory."}, nullptr},
        // One trailing separator is dropped, and the message shows the shortened path.
        SelectCase{"FileWithSeparator",
                   "{R}/file.txt/",
                   {},
                   {"{R}/file.txt\nThis is a file not a directory."},
                   nullptr},
        SelectCase{"FileWithTwoSeparators",
                   "{R}/file.txt//",
                   {},
                   {"{R}/file.txt/\nThis is not a valid folder."},
                   nullptr},
        SelectCase{
            "BelowAFile", "{R}/file.txt/sub", {}, {"{R}/file.txt/sub\nThis is not a valid folder."}, nullptr},
        SelectCase{"MissingAnsweredNo",
                   "{R}/new",
                   {MessageAnswer::No},
                   {"{R}/new\nThis folder does not exist.\n\nDo you want to create it?"},
                   nullptr},
        SelectCase{"MissingAnsweredYes",
                   "{R}/a/b/c/",
                   {MessageAnswer::Yes},
                   {"{R}/a/b/c\nThis folder does not exist.\n\nDo you want to create it?"},
                   "{R}/a/b/c/",
                   "a/b/c"},
        SelectCase{"CreationRefused",
                   "/proc/quind-no-such-folder/x",
                   {MessageAnswer::Yes},
                   {"/proc/quind-no-such-folder/x\nThis folder does not exist.\n\nDo you want to create it?",
                    "You do not have permission\nto create this folder."},
                   nullptr},
        SelectCase{"LeadingBlankKept",
                   " docs",
                   {MessageAnswer::No},
                   {" docs\nThis folder does not exist.\n\nDo you want to create it?"},
                   nullptr},
        SelectCase{"TrailingBlankKept",
                   "{R}/docs ",
                   {MessageAnswer::Yes},
                   {"{R}/docs \nThis folder does not exist.\n\nDo you want to create it?"},
                   "{R}/docs /",
                   "docs "}),
    [](const testing::TestParamInfo<SelectCase>& info) { return std::string(info.param.name); });

TEST(FolderSelectMissing, AnsweredNoCreatesNothingAndKeepsTheFocus) {
    FolderTree tree;
    ScriptedMessages messages({MessageAnswer::No});
    CFolderDialog dialog(tree.root(), {}, nullptr);
    dialog.show();
    dialog.activateWindow();
    dialog.folderEdit()->setText(tree.Path(QStringLiteral("new")));
    // Takes the focus off the edit first; otherwise the last check could hold without the dialog
    // having moved it back.
    dialog.selectButton()->setFocus();
    dialog.selectButton()->click();
    EXPECT_FALSE(tree.IsFolder(QStringLiteral("new")));
    EXPECT_EQ(dialog.focusWidget(), dialog.folderEdit());
}

// Needs a read-only file system: the ctest entry folder_readonly_creation provides one.
TEST(ReadOnlyLocation, CreationNamesAWriteProtectedMedium) {
    // An unset variable and an empty one both read as empty, and either skips the test.
    const QString readOnly = qEnvironmentVariable("QUIND_TEST_READONLY_DIR");
    if (readOnly.isEmpty())
        GTEST_SKIP() << "no read-only file system here";
    ScriptedMessages messages({MessageAnswer::Yes});
    CFolderDialog dialog(readOnly, {}, nullptr);
    dialog.show();
    const QString typed = readOnly + QStringLiteral("/a/b");
    dialog.folderEdit()->setText(typed);
    dialog.selectButton()->click();
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(messages.shown(), (std::vector<std::string>{
                                    typed.toStdString() + kCreate,
                                    "You cannot create this folder.\nThe medium may be write-protected."}));
}

} // namespace
