/*
 * Works the main window with simulated keys, clicks and events and checks what it shows, stores
 * and opens. A Viewer builds the application and window on a sample set and records documents and
 * web addresses instead of opening them; start() then runs the start-up and waits until the window
 * is active, which typing needs. Pages load asynchronously, so titles and addresses are waited
 * for, while messages and history are compared directly after the key press. Menus and modal
 * dialogs hold up the call that opens them, so the code that inspects and closes them is queued
 * with a timer beforehand.
 */
#include "AppTestSupport.h"
#include "CAboutDlg.h"
#include "CApiListDlg.h"
#include "CMainFrame.h"
#include "CQuindServerApp.h"
#include "CQuindServerView.h"
#include "DesktopLinks.h"
#include "DocSet.h"
#include "SearchFile.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QEnterEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QStatusBar>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QToolTip>

#include <functional>
#include <memory>

namespace {

// One viewer as main starts it, on a copy of the sample set, with every outside effect recorded.
class Viewer final {
public:
    // withApiList decides whether the store starts with the sample folder or with no value at all,
    // as on a machine where no list was ever saved. sample_ is declared before store_, so its
    // folder exists when the store is built.
    explicit Viewer(const QByteArray& settingsFile = {}, bool withApiList = true)
        : store_(withApiList ? std::optional<std::string>(sample_.directory()) : std::nullopt) {
        // The file has to be written before the application object exists, so that start-up finds
        // it.
        if (!settingsFile.isEmpty())
            settings.writeUserFile(settingsFile);
        quind::SetApiListStore(&store_);
        // The openers refer to this object, so the earlier ones are kept and put back in the
        // destructor.
        documentsBefore_ =
            quind::SetDocumentOpener([this](const std::string& path) { documents.push_back(path); });
        desktopBefore_ = SetDesktopOpener([this](const QUrl& url) { desktop.push_back(url); });
        app = std::make_unique<CQuindServerApp>();
        frame = std::make_unique<CMainFrame>(*app);
    }
    ~Viewer() {
        // The window was built on *app and goes while the application, store and openers are still
        // in place. What points into this object is undone after that, before its members
        // disappear.
        frame.reset();
        quind::CloseSearchFiles();
        quind::SetApiListStore(nullptr);
        quind::SetDocumentOpener(documentsBefore_);
        SetDesktopOpener(desktopBefore_);
    }

    // Start-up as main runs it, then the window made active so that keys reach it.
    bool start() {
        app->InitInstance(*frame);
        frame->activateWindow();
        // False if the window doesn't become active within Qt's default time; keys sent after that
        // could miss their target.
        return QTest::qWaitForWindowActive(frame.get());
    }
    CQuindServerView* view() const { return frame->activeView(); }
    QLineEdit* edit() const { return frame->searchBox()->lineEdit(); }
    // Keys for the page go to the widget that takes the focus on the view's behalf, if there is
    // one, because a key event sent to the view itself would not reach that widget.
    QWidget* page() const { return view()->focusProxy() ? view()->focusProxy() : view(); }
    QStringList history() const {
        QStringList items;
        for (int i = 0; i < frame->searchBox()->count(); ++i)
            items << frame->searchBox()->itemText(i);
        return items;
    }
    // Replaces the text and presses Return as a user would. With an empty word only the Return key
    // is sent. The key events are handled before this returns, but a page they request may still
    // be loading.
    void enter(const QString& word) {
        edit()->setFocus();
        edit()->clear();
        QTest::keyClicks(edit(), word);
        QTest::keyClick(edit(), Qt::Key_Return);
    }
    bool hasFocusInView() const {
        // The window's focus: a closed popup leaves no active window behind on the offscreen platform.
        QWidget* focus = frame->focusWidget();
        return focus == view() || view()->isAncestorOf(focus);
    }
    // Opens the fifth button's menu and runs INSIDE while it is shown; INSIDE must close it.
    void withMenu(const std::function<void(QMenu*)>& inside) {
        // Queued before the trigger below, which does not return until the menu closes; the timer
        // then fires inside the menu's own event loop. A failed QVERIFY in here leaves only this
        // function, not the test.
        QTimer::singleShot(0, frame.get(), [inside] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            QVERIFY(menu);
            inside(menu);
            // A menu that inside left open is closed here, as the trigger below would otherwise
            // not return.
            if (menu->isVisible())
                menu->close();
        });
        frame->toolBar()->actions().constLast()->trigger();
    }

    TemporarySettings settings;
    RecordedMessages messages;
    std::vector<std::string> documents;
    std::vector<QUrl> desktop;
    std::unique_ptr<CQuindServerApp> app;
    std::unique_ptr<CMainFrame> frame;

private:
    SampleSet sample_;
    MemoryApiListStore store_;
    quind::DocumentOpener documentsBefore_;
    DesktopOpener desktopBefore_;
};

// In milliseconds, generous because it covers the loading of a page; a wait ends as soon as its
// condition holds.
const int kPageTimeout = 15000;

// Runs INSIDE on the next modal dialog once it is shown (INSIDE must close it); gives up after a while so
// that a dialog that never comes does not hang the test.
void WhenModalShown(const std::function<void(QWidget*)>& inside, int triesLeft = 500) {
    // Looks again every 10 ms with one try fewer, so 500 tries give up after about five seconds.
    // If no dialog appears, inside is never called; callers notice because their variables keep
    // the starting values. A modal window that isn't visible yet counts as not there.
    QTimer::singleShot(10, qApp, [inside, triesLeft] {
        if (QWidget* modal = QApplication::activeModalWidget(); modal && modal->isVisible())
            inside(modal);
        else if (triesLeft > 0)
            WhenModalShown(inside, triesLeft - 1);
    });
}

} // namespace

class MainFrameTest final : public QObject {
    Q_OBJECT

private slots:
    void enterInTheSearchBoxResolvesItsText();
    void enterInThePageResolvesTheSearchBoxAgain();
    void enterWithAnEmptySearchBoxResolvesNothing();
    void aWordNoIndexHoldsIsReported();
    void aPickFromTheListResolvesItAndFocusesTheView();
    void historyIsSortedAndHoldsEachWordOnce();
    void framesBoxShowsTheLastPageInsideOrAlone();
    void f1OpensTheHelpDocumentWhereverTheFocusIs();
    void menuOpensOnePixelBelowItsButton();
    void menuHelpAndWebPageCommands();
    void aboutBoxIsModalWithIconVersionAndOk();
    void statusBarShowsReadyAndThePrompts();
    void toolbarHasFiveImageButtonsAndNoMenuBar();
    // Qt Test takes a slot ending in _data as the source of rows for the test of the same name and
    // doesn't run it as a test itself.
    void placementIsRecordedWhenTheWindowGoes_data();
    void placementIsRecordedWhenTheWindowGoes();
    void startUpRestoresTheStoredSettings();
    void firstStartUsesTheDefaults();
    void noApiListAsksForOneBeforeTheWindowIsShown();
};

void MainFrameTest::enterInTheSearchBoxResolvesItsText() {
    Viewer viewer;
    QVERIFY(viewer.start());
    viewer.enter(QStringLiteral("intersection"));
    QTRY_COMPARE_WITH_TIMEOUT(viewer.frame->windowTitle(), QStringLiteral("Quindaloo - Rectangle"),
                              kPageTimeout);
    QCOMPARE(viewer.history(), QStringList{QStringLiteral("intersection")});
    // Return in the search box leaves the focus there, unlike a pick from the list, which moves it
    // to the page.
    QVERIFY(viewer.edit()->hasFocus());
    QVERIFY(viewer.messages.texts.empty());
}

void MainFrameTest::enterInThePageResolvesTheSearchBoxAgain() {
    Viewer viewer;
    QVERIFY(viewer.start());
    viewer.enter(QStringLiteral("intersection"));
    QTRY_COMPARE_WITH_TIMEOUT(viewer.frame->windowTitle(), QStringLiteral("Quindaloo - Rectangle"),
                              kPageTimeout);
    // Setting the text starts no lookup by itself. The Return key in the page then has to take the
    // box's present text, "distance", and not the word looked up before.
    viewer.edit()->setText(QStringLiteral("distance"));
    viewer.view()->setFocus();
    QTest::keyClick(viewer.page(), Qt::Key_Return);
    QTRY_COMPARE_WITH_TIMEOUT(viewer.frame->windowTitle(), QStringLiteral("Quindaloo - Point"), kPageTimeout);
    QVERIFY(viewer.hasFocusInView());
}

void MainFrameTest::enterWithAnEmptySearchBoxResolvesNothing() {
    Viewer viewer;
    QVERIFY(viewer.start());
    viewer.enter(QString());
    // Leaves time for a page load or a late message that should not come, so the checks below
    // don't pass merely by being early.
    QTest::qWait(100);
    QVERIFY(viewer.messages.texts.empty());
    QVERIFY(viewer.app->State.LastUrl.isEmpty());
    QCOMPARE(viewer.frame->windowTitle(), QStringLiteral("Quindaloo"));
}

void MainFrameTest::aWordNoIndexHoldsIsReported() {
    Viewer viewer;
    QVERIFY(viewer.start());
    viewer.enter(QStringLiteral("nosuchname"));
    // Compared without waiting: the message is raised while the Return key is being handled. The
    // word is then kept out of the history.
    QCOMPARE(viewer.messages.texts, std::vector<std::string>{"No help for nosuchname"});
    QVERIFY(viewer.history().isEmpty());
}

void MainFrameTest::aPickFromTheListResolvesItAndFocusesTheView() {
    Viewer viewer;
    QVERIFY(viewer.start());
    viewer.enter(QStringLiteral("intersection"));
    QTRY_COMPARE_WITH_TIMEOUT(viewer.frame->windowTitle(), QStringLiteral("Quindaloo - Rectangle"),
                              kPageTimeout);
    // The title has to move away from "Rectangle" first; otherwise the wait after the pick would
    // succeed at once without any lookup.
    viewer.enter(QStringLiteral("distance"));
    QTRY_COMPARE_WITH_TIMEOUT(viewer.frame->windowTitle(), QStringLiteral("Quindaloo - Point"), kPageTimeout);

    QComboBox* box = viewer.frame->searchBox();
    box->showPopup();
    QAbstractItemView* list = box->view();
    QTRY_VERIFY(list->isVisible());
    // The row is searched by text because the history is sorted, so its position doesn't follow
    // the order of entry.
    const int row = box->findText(QStringLiteral("intersection"));
    // An item view takes its mouse events through the viewport, and visualRect gives positions in
    // the viewport's coordinates.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                      list->visualRect(list->model()->index(row, 0)).center());
    QTRY_COMPARE_WITH_TIMEOUT(viewer.frame->windowTitle(), QStringLiteral("Quindaloo - Rectangle"),
                              kPageTimeout);
    QVERIFY(viewer.hasFocusInView());
}

void MainFrameTest::historyIsSortedAndHoldsEachWordOnce() {
    Viewer viewer;
    QVERIFY(viewer.start());
    // Five entries give three items: the spellings of "distance" differ only in case and count as
    // one word, kept in the form entered first, "DISTANCE".
    for (const char* word : {"intersection", "getRadius", "DISTANCE", "Distance", "distance"})
        viewer.enter(QString::fromUtf8(word));
    QCOMPARE(viewer.history(), (QStringList{QStringLiteral("DISTANCE"), QStringLiteral("getRadius"),
                                            QStringLiteral("intersection")}));
    // The last word typed was "distance", but the box ends up showing the stored spelling.
    QCOMPARE(viewer.frame->searchBox()->currentText(), QStringLiteral("DISTANCE"));
}

void MainFrameTest::framesBoxShowsTheLastPageInsideOrAlone() {
    Viewer viewer;
    QVERIFY(viewer.start());
    // Before any page has been shown, the box only switches the mode. The second click puts it
    // back to off, so the next part starts from a page shown alone.
    QTest::mouseClick(viewer.frame->framesBox(), Qt::LeftButton);
    QVERIFY(viewer.app->State.FramesMode);
    QVERIFY(viewer.view()->url().isEmpty()); // nothing shown yet: nothing to show again
    QTest::mouseClick(viewer.frame->framesBox(), Qt::LeftButton);
    QVERIFY(!viewer.app->State.FramesMode);

    viewer.enter(QStringLiteral("intersection"));
    QTRY_COMPARE_WITH_TIMEOUT(viewer.frame->windowTitle(), QStringLiteral("Quindaloo - Rectangle"),
                              kPageTimeout);
    // The title can change before loading has finished, so the end of loading is awaited before
    // the next click asks for another page.
    QTRY_VERIFY_WITH_TIMEOUT(!viewer.view()->isLoading(), kPageTimeout);
    QTest::mouseClick(viewer.frame->framesBox(), Qt::LeftButton);
    QVERIFY(viewer.app->State.FramesMode);
    // The same page is now shown inside the frame set, so the view's address names index.html;
    // with the box off again it names Rectangle.html itself.
    QTRY_COMPARE_WITH_TIMEOUT(viewer.view()->url().fileName(), QStringLiteral("index.html"), kPageTimeout);
    QTRY_VERIFY_WITH_TIMEOUT(!viewer.view()->isLoading(), kPageTimeout);
    QTest::mouseClick(viewer.frame->framesBox(), Qt::LeftButton);
    QTRY_COMPARE_WITH_TIMEOUT(viewer.view()->url().fileName(), QStringLiteral("Rectangle.html"),
                              kPageTimeout);
}

void MainFrameTest::f1OpensTheHelpDocumentWhereverTheFocusIs() {
    Viewer viewer;
    QVERIFY(viewer.start());
    QTest::keyClick(viewer.edit(), Qt::Key_F1);
    viewer.enter(QStringLiteral("intersection"));
    QTRY_COMPARE_WITH_TIMEOUT(viewer.frame->windowTitle(), QStringLiteral("Quindaloo - Rectangle"),
                              kPageTimeout);
    viewer.view()->setFocus();
    QTest::keyClick(viewer.page(), Qt::Key_F1);
    QTest::keyClick(viewer.frame->framesBox(), Qt::Key_F1);
    // One for each place the key was pressed: the search box, the page and the frames box. This
    // also shows that no press opened the document twice.
    QCOMPARE(viewer.documents.size(), 3u);
    for (const std::string& path : viewer.documents)
        QVERIFY2(QString::fromStdString(path).endsWith(QStringLiteral("/Quindaloo.htm")), path.c_str());
}

void MainFrameTest::menuOpensOnePixelBelowItsButton() {
    Viewer viewer;
    QVERIFY(viewer.start());
    QToolBar* toolBar = viewer.frame->toolBar();
    QRect button = toolBar->widgetForAction(toolBar->actions().constLast())->geometry();
    // The button's geometry is relative to the toolbar, so the point is mapped to the screen. A
    // button with top 2 and height 30 covers rows 2 to 31; the menu is expected at 33, which
    // leaves row 32 free.
    QPoint expected = toolBar->mapToGlobal(QPoint(button.left(), button.top() + button.height() + 1));
    QPoint shownAt;
    QStringList items;
    viewer.withMenu([&](QMenu* menu) {
        // Read while the menu is shown and compared after it has closed. As the menu is a window
        // of its own, its geometry is in screen coordinates.
        shownAt = menu->geometry().topLeft();
        for (QAction* action : menu->actions())
            items << (action->isSeparator() ? QStringLiteral("-") : action->text());
    });
    QCOMPARE(shownAt, expected);
    // The tab separates the label from the shortcut, which the menu draws in a column of its own.
    QCOMPARE(items, (QStringList{QStringLiteral("Help\tF1"), QStringLiteral("-"),
                                 QStringLiteral("Quindaloo Web Page"), QStringLiteral("-"),
                                 QStringLiteral("About Quindaloo")}));
}

void MainFrameTest::menuHelpAndWebPageCommands() {
    Viewer viewer;
    QVERIFY(viewer.start());
    viewer.withMenu([&](QMenu* menu) {
        // Highlighting the entry and pressing Return both runs the command and closes the menu, as
        // withMenu needs.
        menu->setActiveAction(viewer.frame->helpAction());
        QTest::keyClick(menu, Qt::Key_Return);
    });
    QCOMPARE(viewer.documents.size(), 1u);
    QVERIFY(QString::fromStdString(viewer.documents[0]).endsWith(QStringLiteral("/Quindaloo.htm")));

    viewer.withMenu([&](QMenu* menu) {
        menu->setActiveAction(viewer.frame->webPageAction());
        QTest::keyClick(menu, Qt::Key_Return);
    });
    QCOMPARE(viewer.desktop, std::vector<QUrl>{viewer.app->WebPage()});
    // The address went to the desktop and the viewer's own page stayed as it was, so the title is
    // still the bare name.
    QCOMPARE(viewer.frame->windowTitle(), QStringLiteral("Quindaloo"));
}

void MainFrameTest::aboutBoxIsModalWithIconVersionAndOk() {
    Viewer viewer;
    QVERIFY(viewer.start());
    bool seen = false;
    viewer.withMenu([&](QMenu* menu) {
        // Queued before the command is chosen, because the box is modal and holds up the call that
        // opens it. The check then runs within the box's own event loop.
        WhenModalShown([&](QWidget* modal) {
            auto* about = qobject_cast<CAboutDlg*>(modal);
            auto* ok = modal->findChild<QPushButton*>(QStringLiteral("ok"));
            // The result is stored instead of asserted, so a wrong detail still leads to the click
            // on OK below. An assertion would leave early, with the box open and the test stuck
            // behind it.
            seen = about && about->windowTitle() == QStringLiteral("About Quindaloo") && about->isModal() &&
                   about->parentWidget() == viewer.frame.get() &&
                   !about->findChild<QLabel*>(QStringLiteral("icon"))->pixmap().isNull() &&
                   about->findChild<QLabel*>(QStringLiteral("version"))->text() ==
                       QStringLiteral("Quindaloo Version 2.0") &&
                   ok->text() == QStringLiteral("OK") && ok->isDefault();
            QTest::mouseClick(ok, Qt::LeftButton);
        });
        menu->setActiveAction(viewer.frame->aboutAction());
        QTest::keyClick(menu, Qt::Key_Return);
    });
    // Also fails if the box never appeared, since seen is then still false.
    QVERIFY(seen);
    QVERIFY(!QApplication::activeModalWidget());
}

void MainFrameTest::statusBarShowsReadyAndThePrompts() {
    Viewer viewer;
    QVERIFY(viewer.start());
    QStatusBar* status = viewer.frame->statusBar();
    auto* ready = status->findChild<QLabel*>(QStringLiteral("ReadyPane"));
    QCOMPARE(ready->text(), QStringLiteral("Ready"));
    QVERIFY(ready->isVisible());

    // In button order; the empty last entry means that the fifth button, which opens the menu, has
    // no prompt.
    const QStringList prompts{QStringLiteral("Back one step"), QStringLiteral("Forward one step"),
                              QStringLiteral("Change text size"), QStringLiteral("Add or remove APIs"),
                              QString()};
    QToolBar* toolBar = viewer.frame->toolBar();
    for (int i = 0; i < 5; ++i) {
        QWidget* button = toolBar->widgetForAction(toolBar->actions()[i]);
        // The enter, tooltip and leave events are built by hand and sent straight to the button,
        // so the test doesn't depend on where the real pointer is.
        QEnterEvent enter(QPointF(2, 2), button->mapToGlobal(QPointF(2, 2)),
                          button->mapToGlobal(QPointF(2, 2)));
        QApplication::sendEvent(button, &enter);
        QCOMPARE(status->currentMessage(), prompts[i]);
        QHelpEvent tip(QEvent::ToolTip, QPoint(2, 2), button->mapToGlobal(QPoint(2, 2)));
        QApplication::sendEvent(button, &tip);
        // The prompt appears in the status bar only; a tooltip request must not bring up a tip as
        // well.
        QVERIFY(!QToolTip::isVisible());
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(button, &leave);
        QVERIFY(status->currentMessage().isEmpty());
        // A status bar hides its ordinary widgets during a temporary message, so "Ready" has to
        // come back once the prompt is gone.
        QVERIFY(ready->isVisible());
    }

    QStringList menuPrompts;
    viewer.withMenu([&](QMenu* menu) {
        for (QAction* action :
             {viewer.frame->helpAction(), viewer.frame->webPageAction(), viewer.frame->aboutAction()}) {
            // Making an entry active is enough to show its prompt without running the command. The
            // prompt is read right away, before the next entry replaces it, and withMenu closes
            // the menu afterwards.
            menu->setActiveAction(action);
            menuPrompts << status->currentMessage();
        }
    });
    QCOMPARE(menuPrompts,
             (QStringList{QStringLiteral("Display help"), QStringLiteral("Visit Quindaloo on the Internet"),
                          QStringLiteral("Display program information and copyright")}));
}

void MainFrameTest::toolbarHasFiveImageButtonsAndNoMenuBar() {
    Viewer viewer;
    QVERIFY(viewer.start());
    // menuBar() would create a menu bar if there were none, so the test asks menuWidget(), which
    // only reports.
    QVERIFY(!viewer.frame->menuWidget());
    const QList<QAction*> actions = viewer.frame->toolBar()->actions();
    QCOMPARE(actions.size(), 5);
    for (QAction* action : actions) {
        QVERIFY(!action->icon().isNull());
        auto* button = qobject_cast<QToolButton*>(viewer.frame->toolBar()->widgetForAction(action));
        QCOMPARE(button->toolButtonStyle(), Qt::ToolButtonIconOnly);
    }
    QCOMPARE(viewer.frame->windowIcon().isNull(), false);
}

// Each row gives the state in which the window is closed and a line that the settings file must
// then contain.
void MainFrameTest::placementIsRecordedWhenTheWindowGoes_data() {
    QTest::addColumn<Qt::WindowState>("state");
    QTest::addColumn<QByteArray>("written");
    // The rectangle is stored as left, top, right and bottom: the window placed at 100, 50 with
    // size 800 by 600 gives 100 + 800 = 900 and 50 + 600 = 650.
    QTest::newRow("normal") << Qt::WindowNoState << QByteArray("WRect=100, 50, 900, 650\n");
    QTest::newRow("maximised") << Qt::WindowMaximized << QByteArray("Maximized=1\n");
    QTest::newRow("minimised keeps the rectangle before")
        << Qt::WindowMinimized << QByteArray("WRect=1, 2, 3, 4\n");
}

void MainFrameTest::placementIsRecordedWhenTheWindowGoes() {
    QFETCH(Qt::WindowState, state);
    // Starts from a rectangle that the window never takes later, so an overwritten value can be
    // told from one left alone. The minimised row expects exactly this one.
    Viewer viewer("[General]\nWRect=1, 2, 3, 4\n");
    QVERIFY(viewer.start());
    // The frame's place and the window's own size, as the settings keep them.
    viewer.frame->move(100, 50);
    viewer.frame->resize(800, 600);
    // A move or a change of state may take effect only after some events, so each is waited for
    // before the next step builds on it.
    QTRY_COMPARE(viewer.frame->frameGeometry().topLeft(), QPoint(100, 50));
    viewer.frame->setWindowState(state);
    QTRY_COMPARE(viewer.frame->windowState(), state);
    viewer.frame->close();
    // The placement is looked at only after the window is destroyed; the application object lives
    // on and holds the recorded values.
    viewer.frame.reset();

    QCOMPARE(viewer.app->WindowMaximized, state == Qt::WindowMaximized);
    QCOMPARE(viewer.app->WindowMinimized, state == Qt::WindowMinimized);
    // Only the normal state has to record the present rectangle. For a minimised window the stored
    // text below shows that the earlier one was kept.
    if (state == Qt::WindowNoState)
        QCOMPARE(viewer.app->WindowRect, (ScreenRect{100, 50, 900, 650}));
    viewer.app->WriteSettings();
    const QByteArray text = viewer.settings.userFileText();
    // The flag is checked in each row: 1 for the maximised one and 0 for both others, so a
    // minimised window must not be stored as maximised.
    QVERIFY2(
        text.contains(QTest::currentDataTag() == QByteArray("maximised") ? "Maximized=1\n" : "Maximized=0\n"),
        text.constData());
    QFETCH(QByteArray, written);
    QVERIFY2(text.contains(written), text.constData());
}

void MainFrameTest::startUpRestoresTheStoredSettings() {
    {
        // The stored corners give the size back: 900 - 100 = 800 and 650 - 50 = 600. Text size 3
        // is expected to show as a zoom factor of 1.25.
        Viewer viewer("[General]\nFrames=1\nMaximized=0\nWRect=100, 50, 900, 650\nTextSize=3\n");
        QVERIFY(viewer.start());
        QCOMPARE(viewer.frame->frameGeometry().topLeft(), QPoint(100, 50));
        QCOMPARE(viewer.frame->size(), QSize(800, 600));
        QVERIFY(viewer.frame->framesBox()->isChecked());
        QCOMPARE(viewer.view()->zoomFactor(), 1.25);
        QCOMPARE(viewer.frame->windowTitle(), QStringLiteral("Quindaloo"));
    }
    // Built after the block above has destroyed the first viewer, as both set the same global
    // store and openers. The same rectangle is stored here, yet with Maximized=1 the window has to
    // open maximised.
    Viewer viewer("[General]\nFrames=0\nMaximized=1\nWRect=100, 50, 900, 650\nTextSize=2\n");
    QVERIFY(viewer.start());
    QVERIFY(viewer.frame->isMaximized());
}

void MainFrameTest::firstStartUsesTheDefaults() {
    Viewer viewer;
    QVERIFY(viewer.start());
    QVERIFY(!viewer.frame->framesBox()->isChecked());
    QVERIFY(!viewer.frame->isMaximized());
    QCOMPARE(viewer.view()->zoomFactor(), 1.0);
    // Lower bounds only: the default size is not fixed by this test, but it has to be usable.
    QVERIFY(viewer.frame->width() > 400 && viewer.frame->height() > 300);
}

void MainFrameTest::noApiListAsksForOneBeforeTheWindowIsShown() {
    // Empty settings and a store without a value, so start-up finds no list to load.
    Viewer viewer({}, false);
    QString asked;
    // Starts out as true so that the check below fails if the dialog never appears.
    bool shownWhenAsked = true;
    // Queued before start(), because start-up opens the dialog and goes on only after it has been
    // closed.
    WhenModalShown([&](QWidget* modal) {
        asked = modal->windowTitle();
        shownWhenAsked = viewer.frame->isVisible();
        QVERIFY(qobject_cast<CApiListDlg*>(modal));
        // Cancelling must not stop the start-up: the window still opens and becomes active, with
        // no search file loaded.
        static_cast<QDialog*>(modal)->reject();
    });
    QVERIFY(viewer.start());
    QCOMPARE(asked, QStringLiteral("Quindaloo - APIs To Be Searched"));
    QVERIFY(!shownWhenAsked);
    QCOMPARE(quind::LoadedSearchFileCount(), 0);
    QCOMPARE(viewer.frame->windowTitle(), QStringLiteral("Quindaloo"));
}

int main(int argc, char** argv) {
    MainFrameTest test;
    return RunAppTest(test, argc, argv);
}

#include "MainFrameTest.moc"
