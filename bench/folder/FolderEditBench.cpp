// Time per key press in the folder edit when the typed folder holds 10,000 entries: every press
// follows and completes afresh over the whole folder.
#include "CFolderDialog.h"
#include "CFolderEdit.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <benchmark/benchmark.h>

namespace {

constexpr int kEntries = 10000;

// A folder of KENTRIES entries in which only "unique" starts with 'u'; FOLDERS decides whether the
// others are folders or files.
QString MakeBigFolder(const QTemporaryDir& root, bool folders) {
    const QString big = root.path() + (folders ? QStringLiteral("/folders") : QStringLiteral("/files"));
    QDir().mkpath(big + QStringLiteral("/unique"));
    for (int i = 1; i < kEntries; ++i) {
        const QString name = big + QStringLiteral("/entry%1").arg(i, 5, 10, QLatin1Char('0'));
        if (folders)
            QDir().mkdir(name);
        else
            QFile(name).open(QIODevice::WriteOnly);
    }
    return big;
}

void KeyPress(benchmark::State& state, bool folders, Qt::Key key, const char* expected) {
    QTemporaryDir root;
    const QString big = MakeBigFolder(root, folders);
    CFolderDialog dialog(root.path(), {}, nullptr);
    dialog.show();
    CFolderEdit* edit = dialog.folderEdit();
    for (auto _ : state) {
        state.PauseTiming();
        edit->setText(big + QLatin1Char('/'));
        edit->setCursorPosition(static_cast<int>(edit->text().size()));
        state.ResumeTiming();
        QTest::keyClick(edit, key);
    }
    if (edit->text() != big + QLatin1Char('/') + QString::fromUtf8(expected))
        state.SkipWithError("the key press did not give the expected text");
}

// One folder matches among 10,000 files or folders: the whole folder is read and the name completed.
void CompleteAmongFiles(benchmark::State& state) {
    KeyPress(state, false, Qt::Key_U, "unique");
}
void CompleteAmongFolders(benchmark::State& state) {
    KeyPress(state, true, Qt::Key_U, "unique");
}
// Every entry matches: the search stops at the second folder.
void ManyMatches(benchmark::State& state) {
    KeyPress(state, true, Qt::Key_E, "e");
}

BENCHMARK(CompleteAmongFiles)->Unit(benchmark::kMillisecond);
BENCHMARK(CompleteAmongFolders)->Unit(benchmark::kMillisecond);
BENCHMARK(ManyMatches)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
