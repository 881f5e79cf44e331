// The API list dialog apart from Add New: its first state, Delete, Refresh, Help, OK and Cancel, the
// process exits, and input given while the builder runs.
#include "ApiListFixture.h"

#include "SearchFile.h"
#include "SettingsApiListStore.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QListWidget>
#include <QTest>
#include <chrono>
#include <thread>

using quind::MessageAnswer;

namespace {

const char* const kNeedOne =
    "You need to specify at least one API directory\nin order to use Quindaloo. You want to exit?";
const char* const kStillCurrent = "The search file appears to be current.\nStill you want to regenerate it?";

class ApiListDlg : public ApiListFixture {
protected:
    // Rows count from 0 in the order of the names given to Open.
    void Select(int row) { dialog->findChild<QListWidget*>(QStringLiteral("apiList"))->setCurrentRow(row); }
    // The stored form of a list: each full path followed by ";", the last one too, so two
    // directories give two semicolons and none gives an empty string. It is put together here
    // without quind::FormatApiList, so a mistake in that function shows up as a difference.
    std::string Value(const Names& directories) const {
        std::string value;
        for (const std::string& directory : directories)
            value += Dir(QString::fromStdString(directory)).toStdString() + ";";
        return value;
    }
};

TEST_F(ApiListDlg, OpensOnTheListWithNothingSelected) {
    Open({"current/", "stale/"});
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Quindaloo - APIs To Be Searched"));
    EXPECT_EQ(Listed(), (Names{"current/", "stale/"}));
    EXPECT_FALSE(Enabled("delete"));
    EXPECT_FALSE(Enabled("refresh"));
    Select(1);
    EXPECT_TRUE(Enabled("delete"));
    EXPECT_TRUE(Enabled("refresh"));
}

TEST_F(ApiListDlg, DeleteRemovesWithoutAskingAndLeavesTheFiles) {
    Open({"current/", "stale/"});
    Select(0);
    Click("delete");
    EXPECT_EQ(Listed(), Names{"stale/"});
    // The selection does not move on to the entry that took the deleted one's place, so a second
    // click cannot delete that one by accident.
    EXPECT_FALSE(Enabled("delete"));
    EXPECT_FALSE(Enabled("refresh"));
    EXPECT_TRUE(messages.shown().empty());
    EXPECT_TRUE(QFile::exists(Dir(QStringLiteral("current/Search.txt"))));
    Click("ok");
    EXPECT_EQ(store.value, Value({"stale/"}));
    // Open loaded two search files and set the count of reads to 0. One read and one loaded file
    // show that OK stored the shorter list first and then loaded from it.
    EXPECT_EQ(store.reads, 1);
    EXPECT_EQ(quind::LoadedSearchFileCount(), 1);
}

TEST_F(ApiListDlg, RefreshOfACurrentIndexAsksFirst) {
    Open({"current/"});
    Select(0);
    // The answer has to be in place before the click, since the question is asked during it.
    messages.Answer({MessageAnswer::No});
    Click("refresh");
    EXPECT_EQ(messages.shown(), std::vector<std::string>{kStillCurrent});
    EXPECT_TRUE(Builds().empty());
    // Even the answer No leaves no search file loaded, which is why the Cancel below has something
    // to reload.
    EXPECT_EQ(quind::LoadedSearchFileCount(), 0) << "closed before the question";
    messages.Answer({MessageAnswer::Yes});
    Click("refresh");
    // The build log grows over the whole test, so a single line also proves that the declined
    // refresh built nothing.
    EXPECT_EQ(Builds(), Names{"1|current/"});
    EXPECT_EQ(Listed(), Names{"current/"});
    // Declined or not, the files were closed: Cancel loads them again.
    Click("cancel");
    EXPECT_EQ(store.reads, 1);
    EXPECT_EQ(quind::LoadedSearchFileCount(), 1);
}

TEST_F(ApiListDlg, RefreshOfAnOutOfDateIndexBuildsWithoutAsking) {
    Open({"current/", "stale/"});
    Select(1);
    Click("refresh");
    // The question guards only an index that is still current; an outdated one is rebuilt at once.
    EXPECT_TRUE(messages.shown().empty());
    EXPECT_EQ(Builds(), Names{"1|stale/"});
    EXPECT_TRUE(quind::IsSearchFileCurrent(Dir(QStringLiteral("stale/")).toStdString()));
}

TEST_F(ApiListDlg, RefreshThatLeavesNoIndexRemovesTheEntry) {
    Open({"current/", "nobuild/"});
    // Loading a directory without a search file may already have shown messages, so the check
    // below compares with this count instead of expecting none.
    const std::size_t shownOnLoading = messages.shown().size();
    Select(1);
    Click("refresh");
    EXPECT_EQ(Builds(), Names{"1|nobuild/"});
    // The builder ran but left no search file, and an entry without one cannot stay in the list.
    EXPECT_EQ(Listed(), Names{"current/"});
    EXPECT_EQ(messages.shown().size(), shownOnLoading) << "removed without a message";
    EXPECT_FALSE(Enabled("delete"));
}

TEST_F(ApiListDlg, OkWritesEveryEntryInOrderAndReloadsOnlyAfterChanges) {
    Open({"current/", "stale/"});
    Click("ok");
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    EXPECT_EQ(store.value, Value({"current/", "stale/"}));
    EXPECT_EQ(store.writes, 1) << "written on every OK";
    // Nothing was changed, so the loaded files still match the list and are not read again,
    // although the value was written.
    EXPECT_EQ(store.reads, 0);

    // A second Open replaces the dialog and sets both counts back to 0, so the checks below cover
    // this half alone.
    Open({"current/"});
    PickNext(QStringLiteral("indexonly"));
    Click("addNew");
    Click("ok");
    EXPECT_EQ(store.value, Value({"current/", "indexonly/"}));
    EXPECT_EQ(store.reads, 1);
    EXPECT_EQ(quind::LoadedSearchFileCount(), 2);
    EXPECT_TRUE(messages.shown().empty());
}

TEST_F(ApiListDlg, OkWithAnEmptyListAsksAndExitsOnOk) {
    Open({"current/"});
    Select(0);
    Click("delete");
    // Cancel on the question returns to the dialog: no exit, no write, and the user can still add
    // a directory.
    messages.Answer({MessageAnswer::Cancel});
    Click("ok");
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_TRUE(exits.empty());
    EXPECT_EQ(store.writes, 0);
    messages.Answer({MessageAnswer::Ok});
    Click("ok");
    // The fixture records the exit code and returns, so the test goes on where the real program
    // would have ended.
    EXPECT_EQ(exits, std::vector<int>{-1});
    // The store holds an empty string, not nullopt: the emptied list was written before the exit.
    EXPECT_EQ(store.value, std::string()) << "the list is removed";
    EXPECT_EQ(messages.shown(), (std::vector<std::string>{kNeedOne, kNeedOne}));
}

TEST_F(ApiListDlg, CancelAfterChangesKeepsTheValueAndLoadsItAgain) {
    Open({"current/"});
    const std::optional<std::string> before = store.value;
    PickNext(QStringLiteral("indexonly"));
    Click("addNew");
    Select(0);
    Click("delete");
    // The edited list now shares no entry with the stored one, so the checks below can tell which
    // of them was loaded.
    ASSERT_EQ(Listed(), Names{"indexonly/"});
    Click("cancel");
    EXPECT_EQ(dialog->result(), QDialog::Rejected);
    EXPECT_EQ(store.value, before);
    EXPECT_EQ(store.writes, 0);
    EXPECT_EQ(store.reads, 1);
    EXPECT_EQ(quind::LoadedSearchFileCount(), 1);
    // The count alone would also be 1 for the edited list; the directory shows that the stored one
    // came back.
    EXPECT_EQ(quind::LoadedSearchFiles().front().directory(), Dir(QStringLiteral("current/")).toStdString());
}

TEST_F(ApiListDlg, CancelWithAnEmptyListCloses) {
    Open({});
    Click("cancel");
    EXPECT_FALSE(dialog->isVisible());
    // An empty list is questioned on OK but not on Cancel.
    EXPECT_TRUE(messages.shown().empty());
    EXPECT_TRUE(exits.empty());
    EXPECT_EQ(store.reads, 0);
}

TEST_F(ApiListDlg, UnwritableSettingsAreReportedAndEndTheProcess) {
    Open({"current/"});
    store.failWrites = true;
    Click("ok");
    EXPECT_EQ(messages.shown(), std::vector<std::string>{"Failed to update settings"});
    EXPECT_EQ(exits, std::vector<int>{-2});

    // The recorded exit did not end anything, so the same dialog serves for the second half: an
    // emptied list whose write fails.
    Select(0);
    Click("delete");
    messages.Answer({MessageAnswer::Ok});
    Click("ok");
    EXPECT_EQ(messages.shown().back(), "Failed to update settings");
    // The second code is -2 and not -1: a failed write takes precedence over the exit for an empty
    // list.
    EXPECT_EQ(exits, (std::vector<int>{-2, -2}));
}

TEST_F(ApiListDlg, HelpButtonAndF1OpenTheHelpOnAddingApis) {
    Open({});
    Click("help");
    QTest::keyClick(dialog.get(), Qt::Key_F1);
    // An assertion, so that a missing document ends the test before the loop could pass on too few
    // paths.
    ASSERT_EQ(openedDocuments.size(), 2u);
    for (const std::string& path : openedDocuments)
        EXPECT_TRUE(path.ends_with("/Adding APIs.htm")) << path;
}

TEST_F(ApiListDlg, InputGivenWhileTheBuilderRunsIsDropped) {
    Open({});
    QPointer<QWidget> target = dialog.get();
    // Posted from another thread while the user-interface thread waits for the builder; delivered
    // later, Escape would cancel the dialog. The event is made here: making it registers the keyboard
    // device, which only the user-interface thread may do.
    auto* escape = new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    std::thread user([&] {
        const QString building = Dir(QStringLiteral("held/building"));
        // Waits for the builder to create this file, at most 1000 times 10 ms, about ten seconds;
        // after that the thread goes on, so a builder that never starts cannot hang the test here.
        for (int i = 0; i < 1000 && !QFile::exists(building); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        // Posted before the release below, so the key press is queued while the builder is still
        // held. The event queue takes ownership of the event.
        QCoreApplication::postEvent(target, escape);
        QFile(Dir(QStringLiteral("held/release-build"))).open(QIODevice::WriteOnly);
    });
    PickNext(QStringLiteral("held"));
    Click("addNew");
    // The thread uses local variables by reference and has to end before they do.
    user.join();
    // Delivers whatever is still queued. An Escape that had not been dropped would close the
    // dialog here and fail the visibility check.
    QCoreApplication::processEvents();
    EXPECT_EQ(Builds(), Names{"1|held/"});
    EXPECT_EQ(Listed(), Names{"held/"});
    EXPECT_TRUE(dialog->isVisible());
    // The wait must leave no override cursor behind.
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

TEST_F(ApiListDlg, WritesTheSettingsFileAndReportsOneThatCannotBeWritten) {
    // Read once per process, at the first use of the settings: no other test here uses them.
    qputenv("XDG_CONFIG_HOME", Dir(QStringLiteral("config")).toUtf8());
    SettingsApiListStore settings;
    // Replaces the fixture's memory store for this test; the fixture's destructor puts the earlier
    // store back.
    quind::SetApiListStore(&settings);
    quind::ReadApiList(Dir(QStringLiteral("current/")).toStdString() + ";");
    CApiListDlg written(nullptr);
    // Called directly, since accepting does not need the dialog to be shown.
    written.accept();
    EXPECT_EQ(written.result(), QDialog::Accepted);
    EXPECT_EQ(settings.ReadApis(), Value({"current/"}));

    // Where the settings folder should be there is a file: the settings cannot be saved.
    ASSERT_TRUE(QDir(Dir(QStringLiteral("config/Tessal"))).removeRecursively());
    // A file under the folder's name keeps the folder from being created again, and this fails for
    // root too, unlike a folder without write permission.
    tree.File(QStringLiteral("config/Tessal"));
    CApiListDlg refused(nullptr);
    refused.accept();
    EXPECT_EQ(messages.shown(), std::vector<std::string>{"Failed to update settings"});
    // One code for two dialogs: the first, which could save, did not exit.
    EXPECT_EQ(exits, std::vector<int>{-2});
    qunsetenv("XDG_CONFIG_HOME");
}

// The real exits, each in a process of its own.
void OkOnEmptyList(bool settingsWritable) {
    // No fixture here, so the process exit is the real one. If accept returned instead of exiting,
    // EXPECT_EXIT would report a failure.
    MemoryApiListStore store;
    store.failWrites = !settingsWritable;
    quind::SetApiListStore(&store);
    ScriptedMessages messages({MessageAnswer::Ok});
    CApiListDlg dialog(nullptr);
    dialog.accept();
}

TEST(ApiListDlgExit, EmptyListEndsTheProcessWithMinusOne) {
    // A parent process sees only the low eight bits of an exit code, so -1 arrives as 255.
    EXPECT_EXIT(OkOnEmptyList(true), testing::ExitedWithCode(255), "");
}

TEST(ApiListDlgExit, UnwritableSettingsEndTheProcessWithMinusTwo) {
    // The low eight bits of -2 are 254.
    EXPECT_EXIT(OkOnEmptyList(false), testing::ExitedWithCode(254), "");
}

} // namespace
