// The dialog around the folder edit: file types, the list, folder changes and how it ends.
#include "CFolderDialog.h"
#include "CFolderEdit.h"
#include "FolderTree.h"

#include <QComboBox>
#include <QFileSystemModel>
#include <QLabel>
#include <QListView>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

// Pairs of label and patterns separated by '|', closed by an extra '|'. This one holds two pairs,
// and the patterns within a pair are separated by ';'.
const QString kApiFilter =
    QStringLiteral("HTML and Text files (*.html;*.htm;*.txt)|*.html;*.htm;*.txt|All Files (*.*)|*.*||");

// Finds the box by its object name, so renaming it in the dialog breaks these tests.
QStringList TypeNames(const CFolderDialog& dialog) {
    auto* box = dialog.findChild<QComboBox*>(QStringLiteral("fileTypes"));
    QStringList names;
    for (int i = 0; i < box->count(); ++i)
        names << box->itemText(i);
    return names;
}

// The tree has five entries at the top: one folder, two files that match the API filter and two
// that don't. Each file type therefore lists a different number of entries: 1, 3 or 5.
class FolderDialog : public testing::Test {
protected:
    void SetUp() override {
        tree.Folder(QStringLiteral("api"));
        tree.Folder(QStringLiteral("api/pkg"));
        tree.File(QStringLiteral("index.html"));
        tree.File(QStringLiteral("notes.txt"));
        tree.File(QStringLiteral("README"));
        tree.File(QStringLiteral("logo.png"));
    }

    QListView* List(const CFolderDialog& dialog) const {
        return dialog.findChild<QListView*>(QStringLiteral("folderList"));
    }
    // The names listed once the folder has been read.
    QStringList Listed(const CFolderDialog& dialog, int expectedCount) const {
        QListView* list = List(dialog);
        // The file system model reads folders in the background, so this runs the event loop until
        // the count fits, for at most five seconds. To wait for a change, the expected count must
        // differ from the one before it. Otherwise the old list passes at once.
        EXPECT_TRUE(QTest::qWaitFor(
            [&] { return list->model()->rowCount(list->rootIndex()) == expectedCount; }, 5000));
        QStringList names;
        for (int row = 0; row < list->model()->rowCount(list->rootIndex()); ++row)
            names << list->model()->index(row, 0, list->rootIndex()).data().toString();
        // Sorting makes the result independent of the view's order. It goes by character code, so
        // "README" comes before "api".
        names.sort();
        return names;
    }
    QModelIndex Entry(const CFolderDialog& dialog, const QString& name) const {
        // Holds only while the list shows the file system model directly. With a proxy model in
        // between, the cast would be wrong.
        auto* model = static_cast<QFileSystemModel*>(List(dialog)->model());
        return model->index(tree.Path(name));
    }
    void DoubleClick(const CFolderDialog& dialog, const QString& name) const {
        QListView* list = List(dialog);
        const QModelIndex index = Entry(dialog, name);
        // An entry outside the visible part could not be hit by a click, as the position below is
        // relative to the viewport.
        list->scrollTo(index);
        // The list lays out its items late.
        EXPECT_TRUE(QTest::qWaitFor([&] { return list->visualRect(index).isValid(); }, 5000));
        // A double click is a click followed by the double-click event.
        const QPoint where = list->visualRect(index).center();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, where);
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, where);
    }
    QString Shown(const CFolderDialog& dialog) const {
        return dialog.findChild<QLabel*>(QStringLiteral("lookIn"))->text();
    }

    FolderTree tree;
};

TEST_F(FolderDialog, WithoutAFilterOffersFoldersOnlyAndAllFiles) {
    CFolderDialog dialog(tree.root(), {}, nullptr);
    EXPECT_EQ(TypeNames(dialog),
              (QStringList{QStringLiteral("Show Folders Only"), QStringLiteral("All Files (*.*)")}));
    // Entry 0 is always the folders-only choice, so the dialog starts on 1, the first real file
    // type.
    EXPECT_EQ(dialog.findChild<QComboBox*>(QStringLiteral("fileTypes"))->currentIndex(), 1);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Select Folder"));
}

TEST_F(FolderDialog, FileTypesDecideWhatIsListed) {
    CFolderDialog dialog(tree.root(), kApiFilter, nullptr);
    dialog.show();
    auto* box = dialog.findChild<QComboBox*>(QStringLiteral("fileTypes"));
    EXPECT_EQ(TypeNames(dialog), (QStringList{QStringLiteral("Show Folders Only"),
                                              QStringLiteral("HTML and Text files (*.html;*.htm;*.txt)"),
                                              QStringLiteral("All Files (*.*)")}));
    ASSERT_EQ(box->currentIndex(), 1);
    EXPECT_EQ(Listed(dialog, 3), (QStringList{QStringLiteral("api"), QStringLiteral("index.html"),
                                              QStringLiteral("notes.txt")}));
    box->setCurrentIndex(0);
    EXPECT_EQ(Listed(dialog, 1), QStringList{QStringLiteral("api")});
    // "README" has no dot, yet *.* must list it.
    box->setCurrentIndex(2);
    EXPECT_EQ(Listed(dialog, 5),
              (QStringList{QStringLiteral("README"), QStringLiteral("api"), QStringLiteral("index.html"),
                           QStringLiteral("logo.png"), QStringLiteral("notes.txt")}));
}

TEST_F(FolderDialog, DoubleClickOnAFolderEntersIt) {
    CFolderDialog dialog(tree.root(), kApiFilter, nullptr);
    dialog.show();
    dialog.activateWindow();
    // A widget has focus only in an active window, so the focus check below depends on this wait.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    // Called for its wait alone: the entry must be loaded before it can be clicked.
    Listed(dialog, 3);
    DoubleClick(dialog, QStringLiteral("api"));
    EXPECT_EQ(Shown(dialog), tree.Path(QStringLiteral("api")));
    // GetFolder and the edit end with a separator, the label above the list does not. The caret
    // stands after the separator, ready for the next name.
    EXPECT_EQ(dialog.GetFolder(), tree.Path(QStringLiteral("api/")));
    EXPECT_EQ(dialog.folderEdit()->text(), tree.Path(QStringLiteral("api/")));
    EXPECT_EQ(dialog.folderEdit()->cursorPosition(), dialog.folderEdit()->text().size());
    EXPECT_TRUE(dialog.folderEdit()->hasFocus());
    EXPECT_TRUE(dialog.isVisible());
}

TEST_F(FolderDialog, FilesNeverEndTheDialog) {
    CFolderDialog dialog(tree.root(), kApiFilter, nullptr);
    dialog.show();
    Listed(dialog, 3);
    DoubleClick(dialog, QStringLiteral("index.html"));
    QListView* list = List(dialog);
    list->setCurrentIndex(Entry(dialog, QStringLiteral("notes.txt")));
    // The double click and the Enter key are separate ways to activate an entry, and neither may
    // close the dialog or change the folder.
    QTest::keyClick(list, Qt::Key_Return);
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(dialog.GetFolder(), tree.root() + QLatin1Char('/'));
    EXPECT_EQ(dialog.folderEdit()->text(), tree.root() + QLatin1Char('/'));
}

TEST_F(FolderDialog, EnterOnAFolderEntryOpensItWithoutSelecting) {
    CFolderDialog dialog(tree.root(), kApiFilter, nullptr);
    dialog.show();
    Listed(dialog, 3);
    QListView* list = List(dialog);
    list->setCurrentIndex(Entry(dialog, QStringLiteral("api")));
    // A QDialog presses its default button for an Enter key that reaches it. The dialog staying
    // open shows that the list's key did not get that far.
    QTest::keyClick(list, Qt::Key_Return);
    EXPECT_EQ(Shown(dialog), tree.Path(QStringLiteral("api")));
    EXPECT_TRUE(dialog.isVisible());
}

TEST_F(FolderDialog, RootHasOneSeparatorAndUpStopsThere) {
    CFolderDialog dialog(QStringLiteral("/"), {}, nullptr);
    // Adding a separator to "/" without a check would give "//".
    EXPECT_EQ(dialog.GetFolder(), QStringLiteral("/"));
    EXPECT_EQ(dialog.folderEdit()->text(), QStringLiteral("/"));
    CFolderDialog below(tree.root(), {}, nullptr);
    // Takes the first tool button found, whatever its name, so a second one in the dialog could
    // change what is clicked.
    auto* up = below.findChild<QToolButton*>();
    up->click();
    // Dropping the last part gives the parent: "/tmp/x" becomes "/tmp", then "/tmp/".
    EXPECT_EQ(below.GetFolder(), tree.root().section(QLatin1Char('/'), 0, -2) + QLatin1Char('/'));
}

TEST_F(FolderDialog, AMissingOrNoInitialFolderStartsAtHome) {
    const QByteArray home = qgetenv("HOME");
    // HOME points into the tree just while the two dialogs are built, so the start folder must be
    // settled in the constructor.
    qputenv("HOME", tree.Path(QStringLiteral("api")).toUtf8());
    CFolderDialog missing(tree.Path(QStringLiteral("gone")), {}, nullptr);
    CFolderDialog none(QString(), {}, nullptr);
    qputenv("HOME", home);
    EXPECT_EQ(missing.GetFolder(), tree.Path(QStringLiteral("api/")));
    EXPECT_EQ(none.GetFolder(), tree.Path(QStringLiteral("api/")));
}

TEST_F(FolderDialog, TabOrderRunsEditSelectCancel) {
    CFolderDialog dialog(tree.root(), {}, nullptr);
    dialog.show();
    dialog.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    EXPECT_TRUE(dialog.folderEdit()->hasFocus());
    // A line edit often selects all its text when it gets focus. Here that would let the first key
    // typed wipe out the path.
    EXPECT_FALSE(dialog.folderEdit()->hasSelectedText());
    EXPECT_EQ(dialog.folderEdit()->cursorPosition(), dialog.folderEdit()->text().size());
    EXPECT_TRUE(dialog.selectButton()->isDefault());
    QTest::keyClick(dialog.folderEdit(), Qt::Key_Tab);
    ASSERT_TRUE(dialog.selectButton()->hasFocus());
    QTest::keyClick(dialog.selectButton(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), dialog.findChild<QPushButton*>(QStringLiteral("cancelButton")));
}

TEST_F(FolderDialog, CancelAndEscapeOutsideTheEditReject) {
    CFolderDialog cancelled(tree.root(), {}, nullptr);
    cancelled.show();
    cancelled.findChild<QPushButton*>(QStringLiteral("cancelButton"))->click();
    EXPECT_EQ(cancelled.result(), QDialog::Rejected);
    // A dialog's result is Rejected from the start, so the visibility check is what proves that it
    // ended.
    EXPECT_FALSE(cancelled.isVisible());

    CFolderDialog escaped(tree.root(), {}, nullptr);
    escaped.show();
    // Sent to the list because the folder edit keeps Escape for itself.
    QTest::keyClick(List(escaped), Qt::Key_Escape);
    EXPECT_EQ(escaped.result(), QDialog::Rejected);
    EXPECT_FALSE(escaped.isVisible());
}

} // namespace
