/*
 * Checks how the application reads and writes its settings file, and how SettingsApiListStore
 * keeps the API list in the same file. Each test first creates a TemporarySettings, which supplies
 * the user and system files, and only then the application or store that works on them. Tests of
 * writing let one application save its state and usually start a second one to see what it makes
 * of the file.
 */
#include "AppTestSupport.h"
#include "CQuindServerApp.h"
#include "SettingsApiListStore.h"

#include <QFile>
#include <QTest>

// Lets a ScreenRect travel through a test column, which stores its values in a QVariant.
Q_DECLARE_METATYPE(ScreenRect)

namespace {
// Expected wherever no rectangle was accepted: the application's WindowRect then still equals a
// value-initialised one.
const ScreenRect kNoRect{};
const ScreenRect kStoredRect{100, 50, 900, 650};
} // namespace

class SettingsTest final : public QObject {
    Q_OBJECT

private slots:
    void readSettings_data();
    void readSettings();
    void readsTheSystemWideFileBeneathTheUsers();
    void writeSettingsRoundTrip();
    void closedMinimisedKeepsTheStoredRectangle();
    void firstRunEndingMinimisedStartsWithDefaults();
    void writeSettingsKeepsTheOtherValues();
    void apiListStore();
    void apiListStoreReportsAnUnwritableFile();
    void webPageDefaultsWhenUnset();
};

// The rows show a reading order of Frames, Maximized, WRect, TextSize that ends at the first
// missing value. What was read before that point stays, except that Frames=1 takes effect only
// when all four are present. With Frames=1, Maximized=1 and TextSize=4 but no WRect, the window is
// maximized, frames are off and the text size stays 2.
void SettingsTest::readSettings_data() {
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<bool>("framesMode");
    QTest::addColumn<bool>("maximized");
    QTest::addColumn<bool>("rectValid");
    QTest::addColumn<ScreenRect>("rect");
    QTest::addColumn<int>("textSize");

    const QByteArray rect = "WRect=100, 50, 900, 650\n";
    // An empty array makes readSettings write no file at all, so this row shows the plain
    // defaults.
    QTest::newRow("no settings file") << QByteArray() << false << false << false << kNoRect << 2;
    QTest::newRow("Frames missing") << QByteArray("[General]\nMaximized=1\n" + rect + "TextSize=3\n") << false
                                    << false << false << kNoRect << 2;
    QTest::newRow("Frames only") << QByteArray("[General]\nFrames=1\n") << false << false << false << kNoRect
                                 << 2;
    QTest::newRow("Frames, Maximized")
        << QByteArray("[General]\nFrames=1\nMaximized=1\n") << false << true << false << kNoRect << 2;
    QTest::newRow("Frames, Maximized, WRect") << QByteArray("[General]\nFrames=1\nMaximized=0\n" + rect)
                                              << false << false << true << kStoredRect << 2;
    QTest::newRow("all four") << QByteArray("[General]\nFrames=1\nMaximized=0\n" + rect + "TextSize=3\n")
                              << true << false << true << kStoredRect << 3;
    // Of the values tried, only 1 turns frames on. A 2 is still an integer, so reading goes on and
    // the text size of 3 is taken.
    QTest::newRow("Frames 2 is off") << QByteArray("[General]\nFrames=2\nMaximized=0\n" + rect +
                                                   "TextSize=3\n")
                                     << false << false << true << kStoredRect << 3;
    QTest::newRow("WRect missing: frames off, text size 2")
        << QByteArray("[General]\nFrames=1\nMaximized=1\nTextSize=4\n") << false << true << false << kNoRect
        << 2;
    // Frames comes first, so failing there also discards the good Maximized, WRect and TextSize
    // that follow.
    QTest::newRow("Frames not an integer counts as missing")
        << QByteArray("[General]\nFrames=yes\nMaximized=1\n" + rect + "TextSize=3\n") << false << false
        << false << kNoRect << 2;
    // An unquoted comma turns the value into a list, which is not accepted as an integer.
    QTest::newRow("Maximized a list counts as missing")
        << QByteArray("[General]\nFrames=1\nMaximized=1, 2\n" + rect + "TextSize=3\n") << false << false
        << false << kNoRect << 2;
    QTest::newRow("WRect with three numbers counts as missing")
        << QByteArray("[General]\nFrames=1\nMaximized=1\nWRect=100, 50, 900\nTextSize=3\n") << false << true
        << false << kNoRect << 2;
    QTest::newRow("WRect with a word counts as missing")
        << QByteArray("[General]\nFrames=1\nMaximized=0\nWRect=100, 50, wide, 650\nTextSize=3\n") << false
        << false << false << kNoRect << 2;
    // The last value fails here: the rectangle read before it is kept, but Frames=1 no longer
    // takes effect.
    QTest::newRow("TextSize not an integer counts as missing")
        << QByteArray("[General]\nFrames=1\nMaximized=0\n" + rect + "TextSize=large\n") << false << false
        << true << kStoredRect << 2;
    QTest::newRow("TextSize outside 0 to 4 is kept")
        << QByteArray("[General]\nFrames=1\nMaximized=0\n" + rect + "TextSize=7\n") << true << false << true
        << kStoredRect << 7;
    // Coordinates left of or above the origin are ordinary values, as on a second screen placed to
    // the left.
    QTest::newRow("negative coordinates are kept")
        << QByteArray("[General]\nFrames=0\nMaximized=0\nWRect=-1280, -20, -480, 580\nTextSize=1\n") << false
        << false << true << ScreenRect{-1280, -20, -480, 580} << 1;
    // A 1 followed by 120 zeros, far beyond what an integer can hold.
    QTest::newRow("a number too long for an integer counts as missing")
        << QByteArray("[General]\nFrames=1" + QByteArray(120, '0') + "\n") << false << false << false
        << kNoRect << 2;
}

void SettingsTest::readSettings() {
    QFETCH(QByteArray, file);
    TemporarySettings settings;
    if (!file.isEmpty())
        settings.writeUserFile(file);

    // The settings are read while the application is constructed, so the file has to be in place
    // by now.
    CQuindServerApp app;

    QTEST(app.State.FramesMode, "framesMode");
    QTEST(app.WindowMaximized, "maximized");
    QTEST(app.WindowRectValid, "rectValid");
    QTEST(app.WindowRect, "rect");
    QTEST(app.State.TextSizeLevel, "textSize");
    QVERIFY(!app.WindowMinimized);
}

// The two files are merged value by value: the user's TextSize=4 hides the system's 0, while
// Frames, Maximized and WRect come from the system file. Together they make up the four values
// that Frames=1 needs.
void SettingsTest::readsTheSystemWideFileBeneathTheUsers() {
    TemporarySettings settings;
    settings.writeSystemFile("[General]\nFrames=1\nMaximized=0\nWRect=1, 2, 301, 202\nTextSize=0\n");
    settings.writeUserFile("[General]\nTextSize=4\n");

    CQuindServerApp app;

    QVERIFY(app.State.FramesMode);
    QCOMPARE(app.WindowRect, (ScreenRect{1, 2, 301, 202}));
    QCOMPARE(app.State.TextSizeLevel, 4);
}

// Checks the written text as well as what a second application reads from it, since a writer and a
// reader sharing the same mistake would still agree with each other.
void SettingsTest::writeSettingsRoundTrip() {
    TemporarySettings settings;
    {
        CQuindServerApp app;
        app.State.FramesMode = true;
        app.State.TextSizeLevel = 3;
        app.WindowRect = kStoredRect;
        app.WriteSettings();
    }
    const QByteArray text = settings.userFileText();
    QVERIFY2(text.contains("Frames=1\n"), text.constData());
    QVERIFY2(text.contains("Maximized=0\n"), text.constData());
    // The rectangle is a plain list without quotes, the same form the rows of readSettings_data
    // use.
    QVERIFY2(text.contains("WRect=100, 50, 900, 650\n"), text.constData());
    QVERIFY2(text.contains("TextSize=3\n"), text.constData());

    CQuindServerApp next;
    QVERIFY(next.State.FramesMode);
    QVERIFY(next.WindowRectValid);
    QCOMPARE(next.WindowRect, kStoredRect);
    QCOMPARE(next.State.TextSizeLevel, 3);
}

// A minimised window's own rectangle is not one to restore, so WriteSettings leaves the stored
// WRect alone. The other state is still saved: Maximized goes from 1 to 0.
void SettingsTest::closedMinimisedKeepsTheStoredRectangle() {
    TemporarySettings settings;
    settings.writeUserFile("[General]\nFrames=1\nMaximized=1\nWRect=100, 50, 900, 650\nTextSize=2\n");
    {
        CQuindServerApp app;
        app.WindowMaximized = false;
        app.WindowMinimized = true;
        app.WindowRect = {0, 1040, 160, 1080};
        app.WriteSettings();
    }
    CQuindServerApp next;
    QVERIFY(!next.WindowMaximized);
    QCOMPARE(next.WindowRect, kStoredRect);
    QVERIFY(next.State.FramesMode);
}

// With no stored rectangle to keep, ending minimised leaves WRect out of the file. The next start
// stops reading there, so the saved frames mode and text size 4 are not applied and the defaults
// return.
void SettingsTest::firstRunEndingMinimisedStartsWithDefaults() {
    TemporarySettings settings;
    {
        CQuindServerApp app;
        app.State.FramesMode = true;
        app.State.TextSizeLevel = 4;
        app.WindowMinimized = true;
        app.WriteSettings();
    }
    QVERIFY(!settings.userFileText().contains("WRect"));
    CQuindServerApp next;
    QVERIFY(!next.State.FramesMode);
    QCOMPARE(next.State.TextSizeLevel, 2);
    QVERIFY(!next.WindowRectValid);
}

// Saving the window state must not drop keys that WriteSettings does not own. The API list holds
// both a comma and semicolons, so it also shows that the quoted value survives the rewrite.
void SettingsTest::writeSettingsKeepsTheOtherValues() {
    TemporarySettings settings;
    settings.writeUserFile(
        "[General]\nAPIs=\"/docs/a, b/;/docs/c/;\"\nWebPage=https://example.org/Quindaloo.htm\n");
    CQuindServerApp app;
    app.WriteSettings();

    SettingsApiListStore store;
    QCOMPARE(store.ReadApis(), std::optional<std::string>("/docs/a, b/;/docs/c/;"));
    QCOMPARE(app.WebPage(), QUrl(QStringLiteral("https://example.org/Quindaloo.htm")));
}

// One store object is used throughout, and it has to notice a file that was rewritten behind its
// back.
void SettingsTest::apiListStore() {
    TemporarySettings settings;
    SettingsApiListStore store;
    QCOMPARE(store.ReadApis(), std::nullopt);

    QVERIFY(store.WriteApis("/docs/one, two/;/docs/three/;"));
    QCOMPARE(store.ReadApis(), std::optional<std::string>("/docs/one, two/;/docs/three/;"));

    // Written by hand without quotes, a comma makes a list of the pieces (and a ';' would start a comment).
    settings.writeUserFile("[General]\nAPIs=/docs/one, two/\n");
    // The pieces are joined again with a comma and a blank, which gives back the text as typed
    // here.
    QCOMPARE(store.ReadApis(), std::optional<std::string>("/docs/one, two/"));

    // Writing an empty list removes the key, so reading afterwards reports no value instead of an
    // empty string.
    QVERIFY(store.WriteApis(""));
    QCOMPARE(store.ReadApis(), std::nullopt);
    QVERIFY(!settings.userFileText().contains("APIs"));
}

void SettingsTest::apiListStoreReportsAnUnwritableFile() {
    TemporarySettings settings;
    // The settings folder's place taken by a file: the settings file cannot be created.
    QFile blocker(settings.folder() + QStringLiteral("/user/Tessal"));
    // The parent folder must exist before the blocker can be opened; QFile does not create
    // folders.
    QDir().mkpath(settings.folder() + QStringLiteral("/user"));
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();

    SettingsApiListStore store;
    QVERIFY(!store.WriteApis("/docs/api/;"));
}

// An unset address and an unusable one both have to give the same built-in page, so the first
// result serves as the expected value for the second.
void SettingsTest::webPageDefaultsWhenUnset() {
    TemporarySettings settings;
    CQuindServerApp app;
    QUrl page = app.WebPage();
    QVERIFY(page.isValid());
    QVERIFY(page.path().endsWith(QStringLiteral("Quindaloo.htm")));
    settings.writeUserFile("[General]\nWebPage=not an address\n");
    QCOMPARE(app.WebPage(), page);
}

int main(int argc, char** argv) {
    SettingsTest test;
    return RunAppTest(test, argc, argv);
}

#include "SettingsTest.moc"
