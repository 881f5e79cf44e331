/*
 * Assembles the main window and turns user actions into calls on the view or the lookup code.
 * Enter, a pick from the search list and a word from another program all end in ResolveQuery with
 * the view and the shared state in app_. Each route first points State.HistoryCombo at this
 * window's history, and the destructor clears that pointer again. A filter on the application
 * object catches keys before the focused widget does, and also keeps the lock key panes up to
 * date.
 */
#include "CMainFrame.h"

#include "CAboutDlg.h"
#include "CApiListDlg.h"
#include "CQuindServerApp.h"
#include "CQuindServerView.h"
#include "DesktopLinks.h"
#include "DocSet.h"
#include "Images.h"
#include "LockKeys.h"
#include "QueryResolution.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QScreen>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>

namespace {

// The prompt becomes the status tip, which Qt shows in the status bar while the pointer is over
// the action. The parent owns the action.
QAction* MakeAction(QObject* parent, const QIcon& icon, const QString& text, const QString& prompt) {
    auto* action = new QAction(icon, text, parent);
    action->setStatusTip(prompt);
    return action;
}

QLabel* MakeIndicatorPane(QWidget* parent, const QString& widest) {
    auto* pane = new QLabel(parent);
    pane->setAlignment(Qt::AlignCenter);
    pane->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    // Reserves room for the text plus 12 pixels, so the pane keeps its width when updateLockKeys
    // blanks it.
    pane->setMinimumWidth(pane->fontMetrics().horizontalAdvance(widest) + 12);
    return pane;
}

} // namespace

// The order matters: the view exists before the toolbar connects to its slots, and the search box
// before the history that wraps it. The event filter goes in last, because it uses the panes, bars
// and search box.
CMainFrame::CMainFrame(CQuindServerApp& app, QWidget* parent) : QMainWindow(parent), app_(app) {
    setObjectName(QStringLiteral("MainFrame"));
    view_ = new CQuindServerView(app_.State, this);
    view_->setAddApisHandler([this] {
        CApiListDlg dialog(this);
        dialog.exec();
    });
    setCentralWidget(view_);
    createToolBar();
    createSearchBar();
    createStatusBar();
    // There is no menu bar: the toolbar and its fifth button's menu offer every command.
    setMenuBar(nullptr);
    // The box is connected by clicked, which setChecked() does not emit, so restoring the state
    // does not reshow a page.
    framesBox_->setChecked(app_.State.FramesMode);
    // Where no placement is stored the window system picks the place; the size is a reader's page.
    resize(QSize(960, 720).boundedTo(screen()->availableSize()));
    history_ = std::make_unique<ComboHistoryBox>(searchBox_);
    qApp->installEventFilter(this);
}

// The filter is removed first, so no event reaches a half-destroyed frame. The shared history
// pointer is cleared only if it is this window's own. The placement is read here, while the window
// still has its geometry; the child widgets go later, in the base destructor, after history_ has
// been destroyed.
CMainFrame::~CMainFrame() {
    qApp->removeEventFilter(this);
    if (app_.State.HistoryCombo == history_.get())
        app_.State.HistoryCombo = nullptr;
    app_.RecordPlacement(*this);
}

void CMainFrame::createToolBar() {
    toolBar_ = new QToolBar(QStringLiteral("Toolbar"), this);
    toolBar_->setObjectName(QStringLiteral("ToolBar"));
    toolBar_->setIconSize(QSize(22, 20));
    toolBar_->setToolButtonStyle(Qt::ToolButtonIconOnly);
    using quind::ToolbarIcon;
    using quind::ToolbarImage;
    QAction* back = MakeAction(this, ToolbarIcon(ToolbarImage::Back), QStringLiteral("Back"),
                               QStringLiteral("Back one step"));
    QAction* forward = MakeAction(this, ToolbarIcon(ToolbarImage::Forward), QStringLiteral("Forward"),
                                  QStringLiteral("Forward one step"));
    QAction* textSize = MakeAction(this, ToolbarIcon(ToolbarImage::TextSize), QStringLiteral("Text Size"),
                                   QStringLiteral("Change text size"));
    QAction* addApis = MakeAction(this, ToolbarIcon(ToolbarImage::AddApis), QStringLiteral("Add APIs"),
                                  QStringLiteral("Add or remove APIs"));
    QAction* menuButton =
        MakeAction(this, ToolbarIcon(ToolbarImage::Menu), QStringLiteral("Help Menu"), QString());
    connect(back, &QAction::triggered, view_, &CQuindServerView::OnBack);
    connect(forward, &QAction::triggered, view_, &CQuindServerView::OnForward);
    connect(textSize, &QAction::triggered, view_, &CQuindServerView::OnTextSize);
    connect(addApis, &QAction::triggered, view_, &CQuindServerView::OnAddApis);
    connect(menuButton, &QAction::triggered, this, &CMainFrame::OnMenuButton);
    // The menu button has to stay last: OnMenuButton finds it as the final action of the toolbar.
    toolBar_->addActions({back, forward, textSize, addApis, menuButton});
    addToolBar(Qt::TopToolBarArea, toolBar_);

    menu_ = new QMenu(this);
    // The text after the tab is only displayed in the menu's shortcut column. The action has no
    // shortcut set; eventFilter handles the key itself.
    help_ = MakeAction(this, QIcon(), QStringLiteral("Help\tF1"), QStringLiteral("Display help"));
    webPage_ = MakeAction(this, QIcon(), QStringLiteral("Quindaloo Web Page"),
                          QStringLiteral("Visit Quindaloo on the Internet"));
    about_ = MakeAction(this, QIcon(), QStringLiteral("About Quindaloo"),
                        QStringLiteral("Display program information and copyright"));
    connect(help_, &QAction::triggered, this, &CMainFrame::OnHelp);
    connect(webPage_, &QAction::triggered, this, &CMainFrame::OnWebPage);
    connect(about_, &QAction::triggered, this, &CMainFrame::OnAppAbout);
    menu_->addAction(help_);
    menu_->addSeparator();
    menu_->addAction(webPage_);
    menu_->addSeparator();
    menu_->addAction(about_);
}

void CMainFrame::createSearchBar() {
    searchBar_ = new QToolBar(QStringLiteral("Search bar"), this);
    searchBar_->setObjectName(QStringLiteral("SearchBar"));
    auto* bar = new QWidget(searchBar_);
    searchBox_ = new QComboBox(bar);
    searchBox_->setObjectName(QStringLiteral("SearchBox"));
    searchBox_->setEditable(true);
    // Only found words enter the list, and in sorted order: the history does that, not the box.
    searchBox_->setInsertPolicy(QComboBox::NoInsert);
    // Without a completer the box does not extend typed text to a history entry, so Enter looks up
    // what was typed.
    searchBox_->setCompleter(nullptr);
    searchBox_->setMinimumContentsLength(22);
    // The width comes from the 22-character minimum, so long words added to the history do not
    // widen the bar.
    searchBox_->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    searchBox_->setMaxVisibleItems(16);
    auto* label = new QLabel(QStringLiteral("Search"), bar);
    framesBox_ = new QCheckBox(QStringLiteral("Frames"), bar);
    framesBox_->setObjectName(QStringLiteral("FramesBox"));
    auto* layout = new QHBoxLayout(bar);
    layout->setContentsMargins(2, 0, 2, 0);
    layout->addWidget(searchBox_);
    layout->addWidget(label);
    layout->addSpacing(6);
    layout->addWidget(framesBox_);
    searchBar_->addWidget(bar);
    addToolBar(Qt::TopToolBarArea, searchBar_);
    // activated reports picks by the user only; changes the program makes to the list or its
    // current entry start no lookup.
    connect(searchBox_, &QComboBox::activated, this, &CMainFrame::OnSelchangeSearch);
    connect(framesBox_, &QCheckBox::clicked, this, &CMainFrame::OnFrames);
}

void CMainFrame::createStatusBar() {
    auto* ready = new QLabel(QStringLiteral("Ready"), statusBar());
    ready->setObjectName(QStringLiteral("ReadyPane"));
    // A normal pane: a command's prompt covers it while shown.
    statusBar()->addWidget(ready, 1);
    capsPane_ = MakeIndicatorPane(statusBar(), QStringLiteral("CAP"));
    numPane_ = MakeIndicatorPane(statusBar(), QStringLiteral("NUM"));
    scrollPane_ = MakeIndicatorPane(statusBar(), QStringLiteral("SCRL"));
    statusBar()->addPermanentWidget(capsPane_);
    statusBar()->addPermanentWidget(numPane_);
    statusBar()->addPermanentWidget(scrollPane_);
    updateLockKeys();
}

// A dialog opened from this frame is its own window(), so its keys are left alone. The application
// filter also sees objects that are not widgets, for which the cast gives null and the answer is
// false.
bool CMainFrame::belongsHere(QObject* watched) const {
    auto* widget = qobject_cast<QWidget*>(watched);
    return widget && widget->window() == this;
}

// Runs for events throughout the application, so each case narrows down what it takes. Returning
// true ends delivery; what is not taken goes to the base class or on to its receiver.
bool CMainFrame::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::KeyPress:
        if (belongsHere(watched)) {
            int key = static_cast<QKeyEvent*>(event)->key();
            // Enter is consumed only if there was text to look up; with an empty search box it
            // goes on to the focused widget.
            if (key == Qt::Key_Return || key == Qt::Key_Enter)
                return resolveSearchText();
            if (key == Qt::Key_F1) {
                OnHelp();
                return true;
            }
        }
        break;
    case QEvent::KeyRelease:
    // A lock key may have been pressed while another program was active, without a key event here,
    // so the panes are refreshed on return.
    case QEvent::ApplicationActivate:
        updateLockKeys();
        break;
    case QEvent::ToolTip:
        // The buttons' prompts are shown in the status bar; they carry no tooltip.
        if (auto* button = qobject_cast<QToolButton*>(watched); button && button->parentWidget() == toolBar_)
            return true;
        break;
    default:
        break;
    }
    return QMainWindow::eventFilter(watched, event);
}

// Looks up the text in the box and reports whether there was any, which eventFilter returns as its
// verdict on the key. The focus is not moved here, unlike after a pick from the list.
bool CMainFrame::resolveSearchText() {
    app_.State.HistoryCombo = history_.get();
    QString text = searchBox_->currentText();
    if (text.isEmpty())
        return false;
    ResolveQuery(*view_, app_.State, text.toStdString());
    return true;
}

// Queries the state anew instead of tracking key presses. If it cannot be determined, the panes
// are left blank, just as when the keys are off.
void CMainFrame::updateLockKeys() {
    std::optional<LockKeyStates> keys = QueryLockKeys();
    capsPane_->setText(keys && keys->caps ? QStringLiteral("CAP") : QString());
    numPane_->setText(keys && keys->num ? QStringLiteral("NUM") : QString());
    scrollPane_->setText(keys && keys->scroll ? QStringLiteral("SCRL") : QString());
}

void CMainFrame::OnSelchangeSearch(int index) {
    app_.State.HistoryCombo = history_.get();
    if (index < 0)
        return;
    // Takes the text by the reported index, so the lookup uses the entry that was picked.
    ResolveQuery(*view_, app_.State, searchBox_->itemText(index).toStdString());
    view_->setFocus();
}

void CMainFrame::OnFrames(bool checked) {
    // The mode is stored first, because ReshowLastPage is given the same state.
    app_.State.FramesMode = checked;
    ReshowLastPage(*view_, app_.State);
}

void CMainFrame::OnMenuButton() {
    QAction* menuButton = toolBar_->actions().constLast();
    QRect button = toolBar_->widgetForAction(menuButton)->geometry();
    // The button's geometry is relative to the toolbar, hence the mapping to the screen.
    // QRect::bottom() is top + height - 1, so the sum is used: with left 100, top 2 and height 26
    // the corner is (100, 28), and the menu opens one pixel lower, at (100, 29).
    QPoint corner = toolBar_->mapToGlobal(QPoint(button.left(), button.top() + button.height()));
    menu_->exec(corner + QPoint(0, 1));
}

void CMainFrame::OnHelp() {
    quind::OpenProgramDocument("Quindaloo.htm");
}

void CMainFrame::OnWebPage() {
    OpenOnDesktop(app_.WebPage());
}

void CMainFrame::OnAppAbout() {
    CAboutDlg about(this);
    about.exec();
}

// Takes the same path as a typed word, but passes the received bytes on directly, with no check
// for empty text and without putting them in the search box first.
void CMainFrame::OnCopyData(const QByteArray& text) {
    // No other process can bring this window forward here: it comes forward itself, before the lookup.
    setWindowState(windowState() & ~Qt::WindowMinimized);
    // Clearing the minimised flag above keeps a maximised window maximised, but a hidden one still
    // needs show().
    show();
    raise();
    activateWindow();
    app_.State.HistoryCombo = history_.get();
    // The view passed on refers to the caller's bytes with an explicit length, so no terminator is
    // needed, but the array must stay alive and unchanged until the lookup returns.
    ResolveQuery(*view_, app_.State,
                 std::string_view(text.constData(), static_cast<std::size_t>(text.size())));
    // The frame hands its focus on to the view, as after a pick from the search box's list.
    view_->setFocus();
}
