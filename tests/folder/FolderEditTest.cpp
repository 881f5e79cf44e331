// The folder edit with real key events: following, completion and its own keys.
#include "CFolderDialog.h"
#include "CFolderEdit.h"
#include "FolderTree.h"
#include "ScriptedMessages.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

using quind::MessageAnswer;

namespace {

// The names are chosen for completion: "alpha" is alone with its first letter, "beta" is also the
// start of "betamax", "gammas" competes with a file, and "Delta" and "delta2" differ in case.
class FolderEdit : public testing::Test {
protected:
    void SetUp() override {
        for (const char* folder : {"alpha", "beta", "betamax", "gammas", "Delta", "delta2"})
            tree.Folder(QString::fromUtf8(folder));
        tree.File(QStringLiteral("gamma.txt"));
        dialog.show();
        dialog.activateWindow();
        // Without an active window the edit has no focus, and the focus checks would fail for the
        // wrong reason.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    }

    // Puts TEXT (with "{R}") into the edit with the caret at CARET (default: the end).
    void Start(const char* text, int caret = -1) {
        edit->setText(tree.Expand(QString::fromUtf8(text)));
        // Set after the text, because setText moves the caret to the end.
        edit->setCursorPosition(caret < 0 ? static_cast<int>(edit->text().size()) : caret);
        edit->setFocus();
    }
    QString Text() const { return edit->text(); }
    QString Shown() const { return dialog.findChild<QLabel*>(QStringLiteral("lookIn"))->text(); }
    QString R(const char* text) const { return tree.Expand(QString::fromUtf8(text)); }

    FolderTree tree;
    // Members are built in this order, and each one uses those above it: the dialog needs the
    // root, and the edit belongs to the dialog.
    CFolderDialog dialog{tree.root(), {}, nullptr};
    CFolderEdit* edit = dialog.folderEdit();
};

TEST_F(FolderEdit, OneMatchCompletesWithTheAddedPartSelected) {
    Start("{R}/");
    // The key adds "a", and the single match adds "lpha" as a selection. The next key, "l",
    // replaces that selection, which leaves "al" to be completed with "pha".
    QTest::keyClick(edit, Qt::Key_A);
    EXPECT_EQ(Text(), R("{R}/alpha"));
    EXPECT_EQ(edit->selectedText(), QStringLiteral("lpha"));
    // Typing on replaces the selection and completes again.
    QTest::keyClick(edit, Qt::Key_L);
    EXPECT_EQ(Text(), R("{R}/alpha"));
    EXPECT_EQ(edit->selectedText(), QStringLiteral("pha"));
}

TEST_F(FolderEdit, FilesDoNotCountAndCaseCounts) {
    Start("{R}/");
    QTest::keyClick(edit, Qt::Key_G);
    EXPECT_EQ(Text(), R("{R}/gammas")) << "gamma.txt is a file";
    Start("{R}/");
    // Typed as text to get a capital letter. A plain key code, as used for G above, types a small
    // one.
    QTest::keyClicks(edit, QStringLiteral("D"));
    EXPECT_EQ(Text(), R("{R}/Delta")) << "delta2 differs in case";
}

TEST_F(FolderEdit, TwoMatchesCompleteNothing) {
    Start("{R}/");
    QTest::keyClick(edit, Qt::Key_B);
    EXPECT_EQ(Text(), R("{R}/b"));
    // Even the full name "beta" still has two matches, so an exact name gets no preference over a
    // longer one.
    QTest::keyClicks(edit, QStringLiteral("eta"));
    EXPECT_EQ(Text(), R("{R}/beta")) << "beta and betamax";
    EXPECT_FALSE(edit->hasSelectedText());
}

TEST_F(FolderEdit, CaretBeforeTheEndCompletesNothing) {
    // The caret stands right after the root's slash, so the key makes "alph". At the end of the
    // text that would complete to "alpha".
    Start("{R}/lph", static_cast<int>(tree.root().size()) + 1);
    QTest::keyClick(edit, Qt::Key_A);
    EXPECT_EQ(Text(), R("{R}/alph"));
    EXPECT_FALSE(edit->hasSelectedText());
}

TEST_F(FolderEdit, BackspaceNeverCompletes) {
    Start("{R}/alx");
    // "al" has a single match. Completing it would put text back that the user is deleting.
    QTest::keyClick(edit, Qt::Key_Backspace);
    EXPECT_EQ(Text(), R("{R}/al"));
    EXPECT_FALSE(edit->hasSelectedText());
}

TEST_F(FolderEdit, SeparatorAfterAnExistingFolderFollowsIt) {
    Start("{R}/alpha");
    QTest::keyClick(edit, Qt::Key_Slash);
    // Following changes the folder shown but leaves the typed separator and the caret at the end,
    // so the next name can be typed at once.
    EXPECT_EQ(Shown(), R("{R}/alpha"));
    EXPECT_EQ(Text(), R("{R}/alpha/"));
    EXPECT_EQ(edit->cursorPosition(), Text().size());
    EXPECT_EQ(dialog.GetFolder(), R("{R}/alpha/"));
}

TEST_F(FolderEdit, SeparatorAfterAMissingNameFollowsNothing) {
    Start("{R}/nothing");
    QTest::keyClick(edit, Qt::Key_Slash);
    EXPECT_EQ(Shown(), tree.root());
    EXPECT_EQ(Text(), R("{R}/nothing/"));
}

TEST_F(FolderEdit, FollowedFolderKeepsAnotherSpellingAsTyped) {
    const QByteArray home = qgetenv("HOME");
    // HOME is changed for the key press alone, as that is when "~" is resolved. The text must not
    // be rewritten to the full path.
    qputenv("HOME", tree.root().toUtf8());
    Start("~/beta");
    QTest::keyClick(edit, Qt::Key_Slash);
    qputenv("HOME", home);
    EXPECT_EQ(Shown(), R("{R}/beta"));
    EXPECT_EQ(Text(), QStringLiteral("~/beta/"));
}

TEST_F(FolderEdit, DeleteFollows) {
    // "/alpha/" has seven characters, so the caret stands before the "x". Removing it leaves a
    // path that ends with a separator, which is followed as if the separator had just been typed.
    Start("{R}/alpha/x", static_cast<int>(tree.root().size()) + 7);
    QTest::keyClick(edit, Qt::Key_Delete);
    EXPECT_EQ(Shown(), R("{R}/alpha"));
    EXPECT_EQ(Text(), R("{R}/alpha/"));
}

TEST_F(FolderEdit, EnterOnAFolderOpensItAndKeepsTheDialogOpen) {
    Start("{R}/beta");
    QTest::keyClick(edit, Qt::Key_Return);
    EXPECT_EQ(Shown(), R("{R}/beta"));
    EXPECT_EQ(Text(), R("{R}/beta/"));
    EXPECT_TRUE(dialog.isVisible());
}

TEST_F(FolderEdit, EnterOnAFileAddsASeparator) {
    Start("{R}/gamma.txt");
    // This is the keypad's Enter key, a different code from Key_Return, and both must work. The
    // file is not opened as a folder, so the one shown stays the same.
    QTest::keyClick(edit, Qt::Key_Enter);
    EXPECT_EQ(Shown(), tree.root());
    EXPECT_EQ(Text(), R("{R}/gamma.txt/"));
    EXPECT_TRUE(dialog.isVisible());
}

TEST_F(FolderEdit, EnterOnAMissingFolderAsks) {
    // Answers are used in order: No must leave the disk and the text alone, and Yes must create
    // both missing levels, "new" and "new/deep".
    ScriptedMessages messages({MessageAnswer::No, MessageAnswer::Yes});
    Start("{R}/new/deep");
    QTest::keyClick(edit, Qt::Key_Return);
    EXPECT_FALSE(tree.IsFolder(QStringLiteral("new")));
    EXPECT_EQ(Text(), R("{R}/new/deep"));
    QTest::keyClick(edit, Qt::Key_Return);
    EXPECT_TRUE(tree.IsFolder(QStringLiteral("new/deep")));
    EXPECT_EQ(Shown(), R("{R}/new/deep"));
    EXPECT_EQ(Text(), R("{R}/new/deep/"));
    const std::string question =
        R("{R}/new/deep").toStdString() + "\nThis folder does not exist.\n\nDo you want to create it?";
    EXPECT_EQ(messages.shown(), (std::vector<std::string>{question, question}));
    EXPECT_TRUE(dialog.isVisible());
}

TEST_F(FolderEdit, EnterWhereCreationFailsSaysSo) {
    ScriptedMessages messages({MessageAnswer::Yes});
    // Folders cannot be created in /proc by any user, so the test also works when it runs as root.
    Start("/proc/quind-no-such-folder");
    QTest::keyClick(edit, Qt::Key_Return);
    // The question comes first and the failure second. The check stops the test before it reads an
    // entry that isn't there.
    ASSERT_EQ(messages.shown().size(), 2u);
    EXPECT_EQ(messages.shown()[1], "You do not have permission or\notherwise cannot create this folder.");
    EXPECT_EQ(Text(), QStringLiteral("/proc/quind-no-such-folder"));
}

TEST_F(FolderEdit, TabAndShiftTabGoToSelect) {
    Start("{R}/");
    QTest::keyClick(edit, Qt::Key_Tab);
    EXPECT_TRUE(dialog.selectButton()->hasFocus());
    edit->setFocus();
    // Going backwards also leads to the select button, not to the widget before the edit.
    QTest::keyClick(edit, Qt::Key_Tab, Qt::ShiftModifier);
    EXPECT_TRUE(dialog.selectButton()->hasFocus());
    EXPECT_EQ(Text(), R("{R}/"));
}

TEST_F(FolderEdit, EscapeDoesNotCancel) {
    Start("{R}/alph");
    // From the list the same key closes the dialog, so the edit has to take it before the dialog
    // sees it.
    QTest::keyClick(edit, Qt::Key_Escape);
    EXPECT_TRUE(dialog.isVisible());
    // It goes through the same steps as a character: with the caret at the end, it completes.
    EXPECT_EQ(Text(), R("{R}/alpha"));
}

} // namespace
