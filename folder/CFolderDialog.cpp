/*
 * Shows one folder at a time and keeps the label, the folder edit and the result in step with it.
 * Up, an opened list entry and a typed path all end in ShowFolder, which sets m_shownFolder and
 * then has OnFolderChange rewrite the result and the edit. ResolvePath reads m_shownFolder, so the
 * same relative text names another folder after each move. Select is handled by the host, which
 * may accept the dialog; Cancel rejects it directly.
 */
#include "CFolderDialog.h"

#include "CFolderDialogHost.h"
#include "CFolderEdit.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListView>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>

CFolderDialog::CFolderDialog(const QString& initialFolder, const QString& extraFilters, QWidget* parent)
    : QDialog(parent), m_fileTypes(quind::PickerFileTypes(extraFilters)), m_model(new QFileSystemModel(this)),
      m_lookIn(new QLabel(this)), m_btnUp(new QToolButton(this)), m_list(new QListView(this)),
      m_comboTypes(new QComboBox(this)), m_wndHost(new CFolderDialogHost(this)),
      m_editFolder(new CFolderEdit(this)), m_btnSelect(new QPushButton(tr("Select"), this)),
      m_btnCancel(new QPushButton(tr("Cancel"), this)) {
    setWindowTitle(tr("Select Folder"));
    setObjectName(QStringLiteral("folderDialog"));

    m_model->setReadOnly(true);
    // Files that fail the name filters are hidden; by default the model would list them greyed
    // out.
    m_model->setNameFilterDisables(false);
    m_list->setModel(m_model);
    m_list->setObjectName(QStringLiteral("folderList"));
    m_list->setFlow(QListView::TopToBottom);
    m_list->setWrapping(true);
    m_list->setResizeMode(QListView::Adjust);
    m_list->setUniformItemSizes(true);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->installEventFilter(this);
    m_list->setMinimumSize(420, 220);

    m_btnUp->setIcon(style()->standardIcon(QStyle::SP_FileDialogToParent));
    m_btnUp->setToolTip(tr("Up One Level"));
    m_lookIn->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_lookIn->setObjectName(QStringLiteral("lookIn"));

    for (const quind::FileType& type : m_fileTypes)
        m_comboTypes->addItem(type.name);
    m_comboTypes->setObjectName(QStringLiteral("fileTypes"));
    m_editFolder->setObjectName(QStringLiteral("folderEdit"));
    m_btnSelect->setObjectName(QStringLiteral("selectButton"));
    m_btnCancel->setObjectName(QStringLiteral("cancelButton"));
    m_btnSelect->setDefault(true);
    // An auto-default button takes over Enter while it has the focus. With this off, Select stays
    // the default button.
    m_btnCancel->setAutoDefault(false);

    auto* folderLabel = new QLabel(tr("Folder:"), this);
    folderLabel->setBuddy(m_editFolder);
    auto* typesLabel = new QLabel(tr("Files of type:"), this);
    typesLabel->setBuddy(m_comboTypes);

    auto* lookInRow = new QHBoxLayout;
    lookInRow->addWidget(new QLabel(tr("Look in:"), this));
    lookInRow->addWidget(m_lookIn, 1);
    lookInRow->addWidget(m_btnUp);
    auto* grid = new QGridLayout(this);
    grid->addLayout(lookInRow, 0, 0, 1, 3);
    grid->addWidget(m_list, 1, 0, 1, 3);
    grid->addWidget(folderLabel, 2, 0);
    grid->addWidget(m_editFolder, 2, 1);
    grid->addWidget(m_btnSelect, 2, 2);
    grid->addWidget(typesLabel, 3, 0);
    grid->addWidget(m_comboTypes, 3, 1);
    grid->addWidget(m_btnCancel, 3, 2);
    grid->setColumnStretch(1, 1);

    // The folder edit, Select and Cancel follow each other, as in the open-file dialog they replace.
    setTabOrder(m_btnUp, m_list);
    setTabOrder(m_list, m_editFolder);
    setTabOrder(m_editFolder, m_btnSelect);
    setTabOrder(m_btnSelect, m_btnCancel);
    setTabOrder(m_btnCancel, m_comboTypes);

    connect(m_btnSelect, &QPushButton::clicked, m_wndHost, &CFolderDialogHost::OnSelect);
    connect(m_btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    // m_shownFolder has no closing '/', so path() yields its parent: "/usr/lib" becomes "/usr".
    connect(m_btnUp, &QToolButton::clicked, this, [this] { ShowFolder(QFileInfo(m_shownFolder).path()); });
    connect(m_list, &QListView::activated, this, &CFolderDialog::OpenEntry);
    connect(m_comboTypes, &QComboBox::currentIndexChanged, this, &CFolderDialog::ApplyFileType);

    // The first file type after "Show Folders Only" is the one the caller asked for.
    const int initialType = m_fileTypes.size() > 1 ? 1 : 0;
    m_comboTypes->setCurrentIndex(initialType);
    // The combo box already stands at 0 once it has entries, so setting 0 again sends no signal.
    // The direct call applies the filter in that case too.
    ApplyFileType(initialType);

    m_strFolder = initialFolder;
    m_editFolder->setText(initialFolder);
    // No folder is shown yet and m_shownFolder is empty, so a relative initial folder is resolved
    // against the working directory.
    const QFileInfo initial(ResolvePath(initialFolder));
    ShowFolder(!initialFolder.isEmpty() && initial.isDir() ? initial.absoluteFilePath() : QDir::homePath());
}

QString CFolderDialog::GetFolder() const {
    return m_strFolder;
}

// The result comes from the folder shown and not from the edit, because ChangeFolder may put the
// typed text back after this has run.
void CFolderDialog::OnFolderChange() {
    m_strFolder = m_shownFolder;
    // The root is already "/" and gets no second slash; "/usr" becomes "/usr/". With the caret
    // behind that slash, the next key starts the name of a subfolder.
    if (!m_strFolder.isEmpty() && !m_strFolder.endsWith(QLatin1Char('/')))
        m_strFolder += QLatin1Char('/');
    m_editFolder->setText(m_strFolder);
    m_editFolder->setCursorPosition(static_cast<int>(m_strFolder.size()));
    m_editFolder->setFocus();
}

void CFolderDialog::OpenName(const QString& name) {
    // Empty text keeps the folder shown, so Select with an empty edit returns that folder.
    if (name.isEmpty())
        return;
    const QFileInfo target(ResolvePath(name));
    // A folder that cannot be listed cannot be shown; the folder shown stays.
    if (target.isDir() && target.isExecutable() && target.isReadable())
        ShowFolder(target.absoluteFilePath());
}

QString CFolderDialog::ResolvePath(const QString& typed) const {
    if (typed == QLatin1String("~"))
        return QDir::homePath();
    // mid(1) drops the '~' but keeps the slash, so "~/src" becomes the home path plus "/src". A
    // name such as "~old" is not expanded and counts as relative: with "/usr" shown it gives
    // "/usr/~old".
    if (typed.startsWith(QLatin1String("~/")))
        return QDir::homePath() + typed.mid(1);
    if (QDir::isRelativePath(typed))
        return QDir(m_shownFolder).filePath(typed);
    return typed;
}

bool CFolderDialog::eventFilter(QObject* watched, QEvent* event) {
    // Enter on an entry opens it; without this the list would pass Enter on to the default button too.
    if (watched == m_list && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // Without a current entry there is nothing to open, and the key takes its normal way.
        if ((key == Qt::Key_Return || key == Qt::Key_Enter) && m_list->currentIndex().isValid()) {
            OpenEntry(m_list->currentIndex());
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void CFolderDialog::ShowFolder(const QString& path) {
    // Cleaning resolves ".." and drops a closing slash: "/usr/lib/../share/" becomes "/usr/share".
    // The Up button and the comparison with "/" below rely on this form.
    m_shownFolder = QDir::cleanPath(path);
    m_model->setRootPath(m_shownFolder);
    // The model's root path makes it read and watch the folder, but the view keeps its own root
    // and would go on showing the old folder without this.
    m_list->setRootIndex(m_model->index(m_shownFolder));
    m_lookIn->setText(m_shownFolder);
    m_btnUp->setEnabled(m_shownFolder != QLatin1String("/"));
    OnFolderChange();
}

void CFolderDialog::ApplyFileType(int index) {
    if (index < 0 || index >= m_fileTypes.size())
        return;
    const QStringList& patterns = m_fileTypes[index].patterns;
    // AllDirs exempts folders from the name filters, so with "*.txt" chosen the subfolders stay
    // visible and can still be opened.
    const QDir::Filters folders = QDir::AllDirs | QDir::NoDotAndDotDot;
    m_model->setFilter(patterns.isEmpty() ? folders : folders | QDir::Files);
    m_model->setNameFilters(patterns);
}

void CFolderDialog::OpenEntry(const QModelIndex& index) {
    // filePath gives a full path, which ResolvePath returns unchanged. Activating a file ends in
    // OpenName's folder test and does nothing.
    OpenName(m_model->filePath(index));
}
