/*
 * Lays out a tree of documentation sets, puts recorders in place of the settings store, the
 * process exit and the document opener, and drives the API list dialog through its widgets. Open
 * stores a list, loads its search files and shows a new dialog, so it has to come before the
 * helpers that look into the dialog. PickNext only schedules an answer and has to precede the
 * click that opens the picker. Paths read back from the dialog or the build log are made relative
 * to the tree, so tests can compare short names.
 */
#include "ApiListFixture.h"

#include "CFolderDialog.h"
#include "CFolderEdit.h"
#include "SearchFile.h"

#include <QApplication>
#include <QDateTime>
#include <QFile>
#include <QListWidget>
#include <QProcess>
#include <QPushButton>
#include <QTimer>

std::optional<std::string> MemoryApiListStore::ReadApis() {
    ++reads;
    return value;
}

bool MemoryApiListStore::WriteApis(const std::string& newValue) {
    // Counts attempts, so a refused write is counted too, while the value stays as it was.
    ++writes;
    if (failWrites)
        return false;
    value = newValue;
    return true;
}

// Each setter returns what was in place before, kept for the destructor. The store and the
// recording vectors are declared ahead of these members and so exist before anything can refer to
// them.
ApiListFixture::ApiListFixture()
    : previousStore_(quind::SetApiListStore(&store)),
      previousExit_(quind::SetProcessExit([this](int code) { exits.push_back(code); })),
      previousOpener_(
          quind::SetDocumentOpener([this](const std::string& path) { openedDocuments.push_back(path); })) {
    for (const char* set :
         {"current", "stale", "indexonly", "nobuild", "with blanks", "Docs", "docs", "held"})
        tree.File(QString::fromUtf8(set) + QStringLiteral("/Index.html"), "<html></html>");
    tree.Folder(QStringLiteral("neither"));
    tree.File(QStringLiteral("nobuild/no-index"));
    tree.File(QStringLiteral("held/hold-build"));
    for (const char* set : {"current", "stale", "searchonly", "Docs"})
        Build(QString::fromUtf8(set));
    // Dated 100 seconds ahead after the build, so the page is newer than Search.txt however coarse
    // the file times are.
    QFile stalePage(tree.Path(QStringLiteral("stale/Index.html")));
    EXPECT_TRUE(stalePage.open(QIODevice::ReadWrite));
    EXPECT_TRUE(
        stalePage.setFileTime(QDateTime::currentDateTime().addSecs(100), QFileDevice::FileModificationTime));
    // Filled gives names such as "pre07/"; chopping one character leaves the folder name "pre07".
    for (const std::string& set : Filled(20))
        Build(QString::fromStdString(set).chopped(1));
    // Set after the builds above, so that Builds reports only those a test causes.
    qputenv("QUIND_TEST_BUILD_LOG", tree.Path(QStringLiteral("build.log")).toUtf8());
}

ApiListFixture::~ApiListFixture() {
    // The dialog goes first, while the recorders it may still call are in place.
    dialog.reset();
    qunsetenv("QUIND_TEST_BUILD_LOG");
    quind::CloseSearchFiles();
    quind::SetApiListStore(previousStore_);
    quind::SetProcessExit(std::move(previousExit_));
    quind::SetDocumentOpener(std::move(previousOpener_));
}

void ApiListFixture::Build(const QString& relative) const {
    const QString program = QCoreApplication::applicationDirPath() + QStringLiteral("/BuildQuind");
    // This set must have no Index.html, so it gets just a folder before the builder runs.
    if (relative == QLatin1String("searchonly")) {
        tree.Folder(relative);
        EXPECT_EQ(QProcess::execute(program, {tree.Path(relative)}), 0);
        return;
    }
    if (!QFile::exists(tree.Path(relative + QStringLiteral("/Index.html"))))
        tree.File(relative + QStringLiteral("/Index.html"), "<html></html>");
    EXPECT_EQ(QProcess::execute(program, {tree.Path(relative)}), 0);
}

void ApiListFixture::Open(const Names& directories) {
    quind::ApiList list;
    for (const std::string& directory : directories)
        list.directories.push_back(Dir(QString::fromStdString(directory)).toStdString());
    store.value = quind::FormatApiList(list);
    // Loading reports false for an empty list, which is expected here and not an error.
    EXPECT_EQ(quind::LoadSearchFiles(), !directories.empty());
    // The load above has already read the value once; tests count from the opened dialog on.
    store.reads = 0;
    store.writes = 0;
    dialog = std::make_unique<CApiListDlg>(nullptr);
    dialog->show();
}

// Pads the number to two digits, so 7 gives "pre07/". A count of 0 gives an empty list.
Names Filled(int count) {
    Names sets;
    for (int i = 0; i < count; ++i)
        sets.push_back(QStringLiteral("pre%1/").arg(i, 2, 10, QLatin1Char('0')).toStdString());
    return sets;
}

std::string ApiListFixture::Relative(QString path) const {
    // Removes the root wherever it stands, not just at the start, so a log line "1|<root>/stale/"
    // becomes "1|stale/".
    return path.replace(tree.root() + QLatin1Char('/'), QString()).toStdString();
}

Names ApiListFixture::Listed() const {
    auto* list = dialog->findChild<QListWidget*>(QStringLiteral("apiList"));
    Names entries;
    for (int row = 0; row < list->count(); ++row)
        entries.push_back(Relative(list->item(row)->text()));
    return entries;
}

std::string ApiListFixture::Selected() const {
    const auto selected = dialog->findChild<QListWidget*>(QStringLiteral("apiList"))->selectedItems();
    return selected.isEmpty() ? std::string() : Relative(selected.front()->text());
}

bool ApiListFixture::Enabled(const char* button) const {
    return dialog->findChild<QPushButton*>(QString::fromLatin1(button))->isEnabled();
}

void ApiListFixture::Click(const char* button) {
    dialog->findChild<QPushButton*>(QString::fromLatin1(button))->click();
}

Names ApiListFixture::Builds() const {
    QFile log(tree.Path(QStringLiteral("build.log")));
    // Before the first logged build there is no log file, which counts as no builds.
    if (!log.open(QIODevice::ReadOnly))
        return {};
    Names builds;
    for (const QString& line : QString::fromUtf8(log.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts))
        builds.push_back(Relative(line));
    return builds;
}

void ApiListFixture::PickNext(std::optional<QString> folder) {
    // Runs inside the picker's modal loop, or at the next event processing when no picker opened.
    QTimer::singleShot(0, dialog.get(), [this, folder] {
        auto* picker = qobject_cast<CFolderDialog*>(QApplication::activeModalWidget());
        if (!picker)
            return;
        pickerOpened = true;
        // Read before the answer changes the folder.
        pickerStart = picker->GetFolder();
        if (!folder)
            return picker->reject();
        picker->folderEdit()->setText(tree.Path(*folder));
        picker->selectButton()->click();
    });
}
