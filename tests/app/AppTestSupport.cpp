/*
 * Prepares the surroundings for tests of the whole viewer: a QApplication with private settings,
 * temporary settings files, recorded message boxes and an indexed copy of the sample set. The
 * helpers change state of the whole process, namely environment variables, QSettings paths and the
 * message handler, so they have to be in place before the code under test uses it. The temporary
 * folders are removed with the objects that own them.
 */
#include "AppTestSupport.h"

#include "DocSet.h"

#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>
#include <QTest>

#include <unistd.h>

int RunAppTest(QObject& test, int argc, char** argv) {
    // Nothing a test does may reach the user's own settings.
    QTemporaryDir config;
    qputenv("XDG_CONFIG_HOME", config.path().toUtf8());
    QStandardPaths::setTestModeEnabled(true);
    // Chromium refuses to start as root while its sandbox is on.
    if (geteuid() == 0)
        qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "--no-sandbox");
    // Has an effect only when set before the application object is constructed.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication application(argc, argv);
    return QTest::qExec(&test, argc, argv);
}

TemporarySettings::TemporarySettings() {
    // Applies to QSettings objects created from now on; one that already exists keeps its file.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, dir_.path() + QStringLiteral("/user"));
    QSettings::setPath(QSettings::NativeFormat, QSettings::SystemScope,
                       dir_.path() + QStringLiteral("/system"));
}

QString TemporarySettings::userFile() const {
    return dir_.path() + QStringLiteral("/user/Tessal/Quind.conf");
}

QString TemporarySettings::systemFile() const {
    return dir_.path() + QStringLiteral("/system/Tessal/Quind.conf");
}

namespace {
void WriteFile(const QString& path, const QByteArray& text) {
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    // A short write counts as a failure too, and qFatal ends the test program instead of letting
    // it run on a partial file.
    if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size())
        qFatal("cannot write %s", qPrintable(path));
}
} // namespace

void TemporarySettings::writeUserFile(const QByteArray& text) const {
    WriteFile(userFile(), text);
}

void TemporarySettings::writeSystemFile(const QByteArray& text) const {
    WriteFile(systemFile(), text);
}

QByteArray TemporarySettings::userFileText() const {
    QFile file(userFile());
    // A missing file reads as empty text, the same as an empty one.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

RecordedMessages::RecordedMessages() {
    // The handler refers to this object, so the destructor must take it out again. Objects that
    // overlap have to be destroyed in reverse order, or an earlier handler would be restored too
    // soon.
    before_ = quind::SetMessageHandler(
        [this](const std::string& text, quind::MessageButtons buttons, quind::MessageIcon) {
            texts.push_back(text);
            return buttons == quind::MessageButtons::YesNo || buttons == quind::MessageButtons::YesNoCancel
                       ? quind::MessageAnswer::Yes
                       : quind::MessageAnswer::Ok;
        });
}

RecordedMessages::~RecordedMessages() {
    quind::SetMessageHandler(before_);
}

SampleSet::SampleSet() {
    const QString source = QStringLiteral(QUIND_SAMPLE_DIR);
    QDirIterator it(source, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QString from = it.next();
        // The path relative to the source keeps the subfolders of the sample.
        QString to = dir_.path() + QStringLiteral("/") + QDir(source).relativeFilePath(from);
        QDir().mkpath(QFileInfo(to).path());
        if (!QFile::copy(from, to))
            qFatal("cannot copy %s", qPrintable(from));
    }
    // Runs after the last copy, so the index covers the whole set; success is judged by the search
    // file, not by a result of the call.
    quind::RunIndexBuilder(directory());
    if (!quind::SearchFileExists(directory()))
        qFatal("BuildQuind wrote no index for the sample in %s", qPrintable(dir_.path()));
}

std::string SampleSet::directory() const {
    return (dir_.path() + QStringLiteral("/")).toStdString();
}
